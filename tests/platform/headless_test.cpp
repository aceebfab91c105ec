#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace zor::platform::headless {
namespace {

using namespace zor::literals;

// A tiny program: shows a prompt, echoes keys until Esc, beeps on 'b'.
int EchoProgram() {
  ResetScreen();
  GotoXY(1, 1);
  WriteText("Taste drücken:"_cp);
  for (;;) {
    const std::uint8_t ch = ReadKey();
    if (ch == 27) return 3;
    if (ch == 0) {
      const std::uint8_t scan = ReadKey();
      GotoXY(1, 3);
      WriteText("Scan " + std::to_string(scan));
      continue;
    }
    if (ch == 'b') {
      Sound(1000);
      Delay(100);
      NoSound();
    }
    if (ch == 'q') ExitProgram(7, "Tschüß\r\n"_cp);
    GotoXY(1, 2);
    WriteChar(ch);
  }
}

TEST(Headless, KeysExpectationsAndExitCode) {
  HeadlessBackend session;
  session.ExpectText("Taste drücken:").Type("ä").ExpectAt(1, 2, "ä").Extended(72).ExpectRow(3, "Scan 72").Esc();
  EXPECT_EQ(session.Run(EchoProgram), 3);
  EXPECT_TRUE(session.Ok()) << session.Failure();
  EXPECT_TRUE(session.ScriptDone());
}

TEST(Headless, UnmetExpectationFailsAndPrintsTheScreen) {
  HeadlessBackend session;
  session.ExpectText("Nirgends");
  EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kFailed);
  EXPECT_NE(session.Failure().find("Nirgends"), std::string::npos);
  EXPECT_NE(session.Failure().find("Taste drücken:"), std::string::npos);
}

TEST(Headless, ScriptRunningDryFails) {
  HeadlessBackend session;
  session.Type("x");
  EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kFailed);
  EXPECT_NE(session.Failure().find("script ended"), std::string::npos);
}

TEST(Headless, StopEndsOnPurpose) {
  HeadlessBackend session;
  session.Type("x").Stop();
  EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kStopped);
  EXPECT_TRUE(session.Ok());
}

TEST(Headless, VirtualClockRecordsTonesAndDelaysAndExit) {
  HeadlessBackend session;
  session.Type("bq");
  EXPECT_EQ(session.Run(EchoProgram), 7);
  EXPECT_EQ(session.Delays(), (std::vector<unsigned>{100}));
  ASSERT_EQ(session.Tones().size(), 2u);
  EXPECT_EQ(session.Tones()[0].hz, 1000u);
  EXPECT_EQ(session.Tones()[1].hz, 0u);
  EXPECT_EQ(session.Tones()[1].atMs - session.Tones()[0].atMs, 100u);
  EXPECT_TRUE(session.Restored());
  EXPECT_EQ(session.LastWords(), "Tsch\x81\xE1\r\n");
}

TEST(Headless, ActionsRunInScriptOrder) {
  HeadlessBackend session;
  int seen = 0;
  session.Type("a").Do([&] { seen = ReadCell(1, 2).ch; }).Esc();
  session.Run(EchoProgram);
  EXPECT_EQ(seen, 'a');
}

}  // namespace
}  // namespace zor::platform::headless
