#include "platform/button_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor::platform {
namespace {

// A script of what happens, one character a step: 'p' press and 'r' release
// of the left button arrive, 's' another screen is shown, 'd' the program
// drops what is waiting, '.' the program polls (its reading is recorded as
// 1 or 0).
std::string Play(const std::string& script) {
  ButtonChanges mouse;
  std::uint64_t shown = 1;
  std::string seen;
  for (const char c : script) {
    switch (c) {
      case 'p': mouse.Arrive(MouseReport{1, 16, 24}, shown); break;
      case 'r': mouse.Arrive(MouseReport{0, 16, 24}, shown); break;
      case 's': ++shown; break;
      case 'd': mouse.Drop(); break;
      case '.': seen += mouse.Read(shown).buttons != 0 ? '1' : '0'; break;
    }
  }
  return seen;
}

TEST(ButtonChanges, AClickActsOnlyOnTheScreenItWasMadeOn) {
  struct Case {
    const char* script;
    const char* seen;
    const char* why;
  } cases[] = {
      {"pr..", "10", "a click shorter than a poll is still seen"},
      {"p..r..", "1100", "a held button stays down until released"},
      {"prpr.s...", "1000", "a double click: the second click came on the old screen"},
      {"pr.prs..", "100", "a click during the feedback is gone once the next screen is shown"},
      {"pr.s.pr..", "1010", "a click on the next screen counts"},
      {"pd..r..", "0000", "a press dropped with the waiting keys counts as up while held"},
      {"pd.r.p..", "0011", "after its release the button counts again"},
      {"p.sd.r.", "110", "a press already read stays down through a drop (a drag)"},
      {"ps.r.", "00", "a press made on an earlier screen does not act on this one"},
      {"p.r.sd.", "100", "nothing waiting: a drop changes nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.script), c.seen) << c.script << ": " << c.why;
}

TEST(ButtonChanges, MovementsKeepTheirButtonsAndTheLastPosition) {
  ButtonChanges mouse;
  mouse.Arrive(MouseReport{1, 8, 8}, 1);
  mouse.Arrive(MouseReport{1, 40, 16}, 1);
  mouse.Arrive(MouseReport{0, 48, 16}, 1);
  const MouseReport pressed = mouse.Read(1);
  EXPECT_EQ(pressed.buttons, 1);
  EXPECT_EQ(pressed.x, 40);
  const MouseReport released = mouse.Read(1);
  EXPECT_EQ(released.buttons, 0);
  EXPECT_EQ(released.x, 48);
  EXPECT_FALSE(mouse.Pending());
}

}  // namespace
}  // namespace zor::platform
