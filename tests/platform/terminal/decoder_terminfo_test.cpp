// The keys each terminal says it sends, read from its own terminfo entry: every
// one decodes to the PC key. The terminfo strings are the keypad-transmit
// forms (ESC O A …); the table test covers the normal forms (ESC [ A …).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/input_decoder.h"
#include "tests/platform/terminal/terminfo_keys.h"

namespace zor::platform::terminal {
namespace {

struct Wanted {
  const char* capability;
  KeyStroke key;
};

const Wanted kWanted[] = {
    {"kcuu1", {0, 72}}, {"kcud1", {0, 80}}, {"kcub1", {0, 75}}, {"kcuf1", {0, 77}},
    {"khome", {0, 71}}, {"kend", {0, 79}},  {"kpp", {0, 73}},   {"knp", {0, 81}},
    {"kich1", {0, 82}}, {"kdch1", {0, 83}}, {"kf1", {0, 59}},   {"kf2", {0, 60}},
    {"kf3", {0, 61}},   {"kf4", {0, 62}},   {"kf5", {0, 63}},   {"kf6", {0, 64}},
    {"kf7", {0, 65}},   {"kf8", {0, 66}},   {"kf9", {0, 67}},   {"kf10", {0, 68}},
    {"kf11", {0, 133}}, {"kf12", {0, 134}}, {"kcbt", {0, 15}},  {"kLFT5", {0, 115}},
    {"kRIT5", {0, 116}}, {"kbs", {8, 14}},
};

// Capabilities an entry may lack (the Linux console has no Ctrl-arrows of its own).
bool Optional(const std::string& cap) { return cap == "kLFT5" || cap == "kRIT5" || cap == "kcbt"; }

class TerminfoKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminfoKeys, EveryKeyOfTheEntryIsThePcKey) {
  if (!zor::testing::TerminfoString(GetParam(), "kcuu1")) GTEST_SKIP() << "no terminfo entry " << GetParam();
  int checked = 0;
  for (const Wanted& w : kWanted) {
    const auto seq = zor::testing::TerminfoString(GetParam(), w.capability);
    if (!seq) {
      EXPECT_TRUE(Optional(w.capability)) << GetParam() << " lacks " << w.capability;
      continue;
    }
    InputDecoder d;
    d.Feed(*seq, 0);
    std::vector<KeyStroke> keys;
    InputEvent e;
    while (d.Next(e, 10'000))
      if (e.type == InputEvent::Type::kKey) keys.push_back(e.key);
    ASSERT_EQ(keys.size(), 1u) << GetParam() << " " << w.capability;
    EXPECT_EQ(keys[0].ch, w.key.ch) << GetParam() << " " << w.capability;
    EXPECT_EQ(keys[0].scan, w.key.scan) << GetParam() << " " << w.capability;
    ++checked;
  }
  EXPECT_GE(checked, 23) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminfoKeys,
                         ::testing::Values("xterm", "xterm-256color", "vte-256color", "rxvt", "rxvt-unicode",
                                           "linux", "tmux-256color", "screen", "screen-256color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zor::platform::terminal
