#include "platform/headless/headless_backend.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "tests/support/session.h"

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
    // A zero byte announces an extended key and the next read delivers its scan code. Both reads
    // belong together, or the scan code would be echoed as a character.
    if (ch == 0) {
      const std::uint8_t scan = ReadKey();
      GotoXY(1, 3);
      WriteText("Scan " + std::to_string(scan));
      continue;
    }
    // There is no continue here, so the b is also echoed after its tone.
    if (ch == 'b') {
      Sound(1000);
      Delay(100);
      NoSound();
    }
    // Tested before the echo, so a q never reaches the screen; Run then returns 7 instead of the 3
    // of Esc.
    if (ch == 'q') ExitProgram(7, "Tschüß\r\n"_cp);
    GotoXY(1, 2);
    WriteChar(ch);
  }
}

TEST(Headless, KeysExpectationsAndExitCode) {
  HeadlessBackend session;
  // Each expectation stands between the key that causes the output and the key that follows. The ä
  // is one CP437 byte, so it arrives as one key and fills one cell.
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
  // The x is read and echoed; the next ReadKey finds no step left, which counts as a failure
  // because the program is still running.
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
  // Only the distance is compared: Sound at time t, Delay(100), then NoSound recorded as 0 Hz at t
  // + 100.
  EXPECT_EQ(session.Tones()[1].atMs - session.Tones()[0].atMs, 100u);
  EXPECT_TRUE(session.Restored());
  EXPECT_EQ(session.LastWords(), "Tsch\x81\xE1\r\n");
}

TEST(Headless, ActionsRunInScriptOrder) {
  HeadlessBackend session;
  int seen = 0;
  // The action runs after the a has been echoed and before Esc is delivered, so the cell is
  // already filled when it is read.
  session.Type("a").Do([&] { seen = ReadCell(1, 2).ch; }).Esc();
  session.Run(EchoProgram);
  EXPECT_EQ(seen, 'a');
}

TEST(Headless, ProgramEndingBeforeAnExpectationFails) {
  HeadlessBackend session;
  // Esc ends the program with code 3 while an expectation is still open. It does not hold on the
  // last screen, so kFailed replaces the 3.
  session.Esc().ExpectText("Auf Wiedersehen");
  EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kFailed);
  EXPECT_NE(session.Failure().find("exit code 3"), std::string::npos) << session.Failure();
  EXPECT_NE(session.Failure().find("Auf Wiedersehen"), std::string::npos) << session.Failure();
  EXPECT_NE(session.Failure().find("Taste drücken:"), std::string::npos) << "the screen is shown";
}

TEST(Headless, ProgramEndingBeforeTheNextKeyFails) {
  HeadlessBackend session;
  // An unread key fails the session even though the program ended by itself with 7; leftover
  // expectations, in contrast, may still be met by the last screen.
  session.Type("q").Type("x");
  EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kFailed);
  EXPECT_NE(session.Failure().find("next key"), std::string::npos) << session.Failure();
}

TEST(Headless, ExpectationsOnTheLastScreenStillCount) {
  HeadlessBackend session;
  session.Type("z").Esc().ExpectAt(1, 2, "z").ExpectNoText("Nirgends");
  EXPECT_EQ(session.Run(EchoProgram), 3);
  EXPECT_TRUE(session.Ok()) << session.Failure();
}

TEST(Headless, AttributeExpectation) {
  const auto program = [] {
    ResetScreen();
    SetTextAttr(0x1E);
    GotoXY(1, 1);
    WriteChar('A');
    return ReadKey() == 27 ? 3 : 0;
  };
  HeadlessBackend session;
  session.ExpectAttr(1, 1, 0x1E).Esc();
  EXPECT_EQ(session.Run(program), 3);
  EXPECT_TRUE(session.Ok()) << session.Failure();

  HeadlessBackend wrong;
  wrong.ExpectAttr(1, 1, 0x4F).Esc();
  EXPECT_EQ(wrong.Run(program), HeadlessBackend::kFailed);
  // The message gives the attribute in decimal: 0x4F is 4 * 16 + 15 = 79.
  EXPECT_NE(wrong.Failure().find("attribute 79"), std::string::npos) << wrong.Failure();
}

// Shows the driver state in row 1 and ends on a right click.
int MouseProgram() {
  ResetScreen();
  MouseDriver mouse;
  if (MouseReset(mouse) == 0) return 9;
  for (;;) {
    int x = -1, y = -1, buttons = 0;
    MouseGetState(mouse, x, y, buttons);
    GotoXY(1, 1);
    WriteText("Maus " + std::to_string(buttons) + " " + std::to_string(x) + " " + std::to_string(y) + "   ");
    if (buttons == 2) return 4;
    if (KeyPressed() && ReadKey() == 27) return 3;
    WaitForInput();
  }
}

TEST(Headless, MouseStepsAreTheDriverStateInPixels) {
  HeadlessBackend session;
  // Press and Click take text cells counted from 1, and the driver reports pixels at 8 per cell:
  // column 10 gives (10 - 1) * 8 = 72, row 5 gives 32. MouseAtPixel passes its coordinates through
  // unchanged.
  session.Press(10, 5)
      .ExpectRow(1, "Maus 1 72 32")
      .Release()
      .ExpectRow(1, "Maus 0 72 32")
      .MouseAtPixel(3, 199, 4)
      .ExpectRow(1, "Maus 4 3 199")
      .Click(80, 25, 2);
  EXPECT_EQ(session.Run(MouseProgram), 4);
  EXPECT_TRUE(session.Ok()) << session.Failure();
}

TEST(Headless, WithoutAMouseDriverMouseStepsAreNeverRead) {
  HeadlessBackend session;
  session.SetMousePresent(false);
  EXPECT_EQ(session.Run(MouseProgram), 9);

  HeadlessBackend waiting;
  // EchoProgram never asks for the mouse, so the click stays at the head of the script and the Esc
  // behind it is not delivered. The small patience keeps that wait short.
  waiting.SetPatience(20);
  waiting.Click(1, 1).Esc();
  EXPECT_EQ(waiting.Run(EchoProgram), HeadlessBackend::kFailed);
  EXPECT_NE(waiting.Failure().find("mouse"), std::string::npos) << waiting.Failure();
}

// The test helper turns a failed session into a failed test showing the screen.
TEST(Headless, RunSessionReportsTheFailureToTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        HeadlessBackend session;
        session.ExpectText("Nirgends");
        zor::testing::RunSession(session, EchoProgram);
      },
      "Taste drücken:");
}

// A quiet session keeps its failure to itself: the fuzz targets end early as a rule.
TEST(Headless, AQuietSessionPrintsNoFailure) {
  for (const bool quiet : {false, true}) {
    HeadlessBackend session;
    session.SetQuiet(quiet);
    session.SetPatience(5);
    session.ExpectText("nie zu sehen");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(session.Run(EchoProgram), HeadlessBackend::kFailed);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // One comparison covers both rounds: output is required when quiet is false and forbidden when
    // it is true. Failure() must hold the text either way.
    EXPECT_EQ(printed.empty(), quiet) << printed;
    EXPECT_NE(session.Failure().find("nie zu sehen"), std::string::npos);
  }
}

}  // namespace
}  // namespace zor::platform::headless
