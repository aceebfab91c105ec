#include "analyse/common/fatal.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"

namespace zor::common {
namespace {

using platform::headless::HeadlessBackend;

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// A busy screen with a narrow text window and colours, as a dialogue leaves it.
void DrawSomeScreen() {
  platform::SetTextAttr(0x1E);
  platform::ClearScreen();
  platform::SetTextWindow(20, 10, 60, 15);
  platform::SetTextAttr(0x4F);
  platform::ClearScreen();
  platform::WriteText("Frage 17 von 120");
}

TEST(FatalFileError, TextAndLineEnds) {
  const std::string expected =
      "\r\nEin Dateifehler ist aufgetreten:\n\r\nRESULTS.DAT kann nicht geschrieben werden.\r\n"
      "\nProgramm muß angehalten werden. Bitte setzen Sie sich mit dem Programmierer\r\n"
      "in Verbindung.\r\n";
  EXPECT_EQ(FatalFileErrorText("RESULTS.DAT kann nicht geschrieben werden."), platform::Utf8ToCp437(expected));
}

TEST(FatalFileError, StopsFromInsideAScreenWithExitCodeOne) {
  HeadlessBackend session;
  session.ExpectText("Frage 17 von 120");
  bool returned = false;
  const int code = testing::RunSession(session, [&] {
    DrawSomeScreen();
    platform::KeyPressed();  // lets the script look at the screen
    FatalFileError("Fehler beim Schreiben der Datei PROBAND.DAT");
    returned = true;
    return 99;
  });
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(session.Restored());
  // cleared to white on black and written from the top-left corner
  EXPECT_EQ(Trimmed(session.Row(1)), "");
  EXPECT_EQ(Trimmed(session.Row(2)), "Ein Dateifehler ist aufgetreten:");
  EXPECT_EQ(Trimmed(session.Row(3)), "");
  EXPECT_EQ(Trimmed(session.Row(4)), "Fehler beim Schreiben der Datei PROBAND.DAT");
  EXPECT_EQ(Trimmed(session.Row(5)), "");
  EXPECT_EQ(Trimmed(session.Row(6)), "Programm muß angehalten werden. Bitte setzen Sie sich mit dem Programmierer");
  EXPECT_EQ(Trimmed(session.Row(7)), "in Verbindung.");
  EXPECT_EQ(Trimmed(session.Row(8)), "");
  EXPECT_EQ(session.ScreenText().find("Frage 17"), std::string::npos);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(platform::ReadCell(col, row).attr, 0x0F) << col << "," << row;
  // the same text stays readable on the terminal after the screen is restored
  EXPECT_EQ(session.LastWords(), FatalFileErrorText("Fehler beim Schreiben der Datei PROBAND.DAT"));
}

}  // namespace
}  // namespace zor::common
