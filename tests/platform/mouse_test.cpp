/*
 * Checks that a MouseDriver keeps its own visible flag, stays silent without a driver and reports
 * its state in pixels. The programs run inside a headless session, which supplies the mouse.
 */
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace zor::platform {
namespace {

TEST(MouseDriver, WithoutDriverEverythingIsSilent) {
  headless::HeadlessBackend session;
  session.SetMousePresent(false);
  session.Run([] {
    MouseDriver m;
    EXPECT_EQ(MouseReset(m), 0);
    // Counted after the reset, so that only the calls below are measured.
    const auto calls = MouseDriverCallCount();
    MouseShow(m);
    MouseHide(m);
    // Odd starting values show what is written: buttons becomes 0, while x and y keep theirs.
    int x = 7, y = 9, buttons = 5;
    MouseGetState(m, x, y, buttons);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_FALSE(MouseButtonDown(m));
    EXPECT_EQ(MouseDriverCallCount(), calls);
    return 0;
  });
}

TEST(MouseDriver, HideTwiceIsOneCallAndInstancesAreIndependent) {
  headless::HeadlessBackend session;
  session.Run([&] {
    MouseDriver text, chart;
    EXPECT_EQ(MouseReset(text), 3);
    EXPECT_FALSE(text.visible);
    MouseReset(chart);
    MouseShow(text);
    MouseShow(chart);
    const auto calls = MouseDriverCallCount();
    MouseHide(text);
    MouseHide(text);
    // The second hide finds the instance already hidden and does not reach the driver.
    EXPECT_EQ(MouseDriverCallCount(), calls + 1);
    EXPECT_TRUE(chart.visible);
    MouseShow(text);
    EXPECT_TRUE(text.visible);
    EXPECT_TRUE(session.MouseCursorVisible());
    return 0;
  });
}

TEST(MouseDriver, StateInDriverPixels) {
  headless::HeadlessBackend session;
  session.Press(5, 3).Release();
  session.Run([] {
    MouseDriver m;
    MouseReset(m);
    int x = 0, y = 0, buttons = 0;
    MouseGetState(m, x, y, buttons);
    EXPECT_EQ(buttons, 1);
    // Cell (5, 3) arrives as pixels (32, 16), and 32 / 8 + 1 leads back to 5.
    EXPECT_EQ(x / 8 + 1, 5);
    EXPECT_EQ(y / 8 + 1, 3);
    MouseWaitRelease(m);
    EXPECT_FALSE(MouseButtonDown(m));
    return 0;
  });
}

}  // namespace
}  // namespace zor::platform
