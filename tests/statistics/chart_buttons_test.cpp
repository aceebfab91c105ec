#include "analyse/statistics/chart_buttons.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tests/statistics/chart_fixtures.h"
#include "tests/support/session.h"

namespace zor::statistics {
namespace {

using platform::headless::HeadlessBackend;
using platform::PixelAt;

// The chart's two buttons on a light grey screen, then the body.
int RunButtons(HeadlessBackend& s, const std::function<void()>& body) {
  platform::FlushKeys();
  return zor::testing::RunSession(s, [&] {
    EXPECT_TRUE(platform::EnterGraphics());
    platform::SetFillColor(7);
    platform::FillRect(0, 0, 639, 349);
    platform::MouseReset(ChartMouse());
    AddButton(472, 1, 17, "Statistik Drucken", 1, 11);
    AddButton(472, 28, 17, "<ESC> = Abbrechen ", 2, 9);
    DrawButtons();
    body();
    FreeButtons(7);
    platform::LeaveGraphics();
    return 0;
  });
}

// Button 1 spans x 472..636, y 1..26.
void ExpectRaised() {
  EXPECT_EQ(PixelAt(473, 10), 15);  // white bevel, left
  EXPECT_EQ(PixelAt(520, 2), 15);   // and top
  EXPECT_EQ(PixelAt(520, 25), 8);   // dark grey bevel, bottom
  EXPECT_EQ(PixelAt(635, 12), 8);   // and right
  EXPECT_EQ(PixelAt(520, 12), 7);   // face
  EXPECT_EQ(PixelAt(520, 27), 0);   // black edge below
  EXPECT_EQ(PixelAt(637, 12), 0);   // and right
  EXPECT_EQ(PixelAt(472, 1), 7);    // light grey mitre at the top-left corner
  EXPECT_EQ(PixelAt(636, 26), 0);   // black one at the bottom-right
}

void ExpectPressed() {
  EXPECT_EQ(PixelAt(472, 10), 0);  // black lines left and top
  EXPECT_EQ(PixelAt(520, 1), 0);
  EXPECT_EQ(PixelAt(474, 10), 15);  // the box one pixel right and down
  EXPECT_EQ(PixelAt(520, 3), 15);
  EXPECT_EQ(PixelAt(520, 26), 8);
  EXPECT_EQ(PixelAt(636, 12), 8);
  EXPECT_EQ(PixelAt(520, 28), 15);  // no black edge below: button 2's top bevel shows
}

TEST(ChartButtons, RaisedBevelsAndCaptions) {
  HeadlessBackend s;
  RunButtons(s, [] {
    ExpectRaised();
    // Caption in black from tx = 472 + 14 = 486, y 11..18; the hot key's
    // underscore under the D at character 11.
    int black = 0;
    for (int y = 11; y <= 18; ++y)
      for (int x = 486; x < 486 + 17 * 8; ++x) black += PixelAt(x, y) == 0;
    EXPECT_GT(black, 100);
    const int ux = 486 + 8 * 10 - 1;
    bool underscore = false;
    for (int y = 12; y <= 19; ++y) underscore = underscore || (PixelAt(ux + 3, y) == 0 && PixelAt(ux + 5, y) == 0);
    EXPECT_TRUE(underscore);
  });
}

struct KeyCase {
  const char* name;
  std::uint8_t ch;
  int id;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WaitButtonKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WaitButtonKeys, HotKeysAndEsc) {
  HeadlessBackend s;
  // An extended key and a key of no button come first and change nothing.
  s.Extended(59).Key('x').Key(GetParam().ch);
  int id = 0;
  RunButtons(s, [&] { id = WaitButton(); });
  EXPECT_EQ(id, GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Keys, WaitButtonKeys,
                         ::testing::Values(KeyCase{"d", 'd', 1}, KeyCase{"D", 'D', 1}, KeyCase{"a", 'a', 2},
                                           KeyCase{"A", 'A', 2}, KeyCase{"Esc", 27, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartButtons, LeftClickShowsThePressedLookUntilReleased) {
  HeadlessBackend s;
  s.MouseAtPixel(300, 100, 1)  // beside the buttons
      .MouseAtPixel(300, 100, 0)
      .MouseAtPixel(550, 40, 2)  // right button on button 2: not a choice
      .MouseAtPixel(550, 40, 0)
      .MouseAtPixel(600, 20, 1)
      .Expect([] { return PixelAt(472, 10) == 0; }, "button 1 pressed")
      .Do([] { ExpectPressed(); })
      .MouseAtPixel(600, 20, 0);
  int id = 0;
  RunButtons(s, [&] {
    id = WaitButton();
    ExpectRaised();
  });
  EXPECT_EQ(id, 1);
  EXPECT_NE(std::find(s.Delays().begin(), s.Delays().end(), 100u), s.Delays().end());
}

TEST(ChartButtons, ClickOnTheEdgeCounts) {
  HeadlessBackend s;
  s.MouseAtPixel(636, 53, 1).MouseAtPixel(636, 53, 0);
  int id = 0;
  RunButtons(s, [&] { id = WaitButton(); });
  EXPECT_EQ(id, 2);
}

TEST(ChartButtons, FreeButtonsClearsTheirPlaceWithTheEdge) {
  HeadlessBackend s;
  RunButtons(s, [] {
    FreeButtons(7);
    for (int y = 0; y <= 55; ++y)
      for (int x = 472; x <= 637; ++x) ASSERT_EQ(PixelAt(x, y), 7) << x << "," << y;
    EXPECT_TRUE(Buttons().empty());
  });
}

}  // namespace
}  // namespace zor::statistics
