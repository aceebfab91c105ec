/*
 * Feeds the bytes of TooSmallNotice to a libvterm terminal of the same size and checks the text it
 * then shows, so wrapping and centring are judged on the screen, not in the escape sequences.
 * Shown plays that terminal and returns one string per row; Joined takes the layout out again, so
 * the wording can be compared on its own. The size check, HoldsTheScreen, is called directly.
 */
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "platform/terminal/small_screen_notice.h"

namespace zor::platform::terminal {
namespace {

// The notice as a terminal of that size shows it, row by row (UTF-8, right
// blanks trimmed).
std::vector<std::string> Shown(int cols, int rows) {
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  // Text already on the screen, 19 bytes long: a notice that did not erase it would leave it in
  // the rows read below.
  vterm_input_write(vt, "garbage from before", 19);
  const std::string bytes = TooSmallNotice(cols, rows);
  vterm_input_write(vt, bytes.data(), bytes.size());
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) {
    // A UTF-8 character takes at most four bytes; the resize below cuts the row to the length
    // libvterm returns.
    std::string line(static_cast<std::size_t>(cols) * 4 + 1, '\0');
    const VTermRect rect{r, r + 1, 0, cols};
    line.resize(vterm_screen_get_text(screen, line.data(), line.size(), rect));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  vterm_free(vt);
  return lines;
}

// Puts one blank between rows, so a word broken across two rows comes out with a gap and fails the
// comparison.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) {
    const auto first = l.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!all.empty()) all += ' ';
    all += l.substr(first);
  }
  return all;
}

// The boundary itself: 80×25 holds the screen, one column or one row less
// does not (80×24 is the commonest terminal size and would lose row 25).
TEST(SmallScreenNotice, HoldsTheScreenFromExactly80x25) {
  struct Size {
    int cols, rows;
    bool holds;
  };
  // 25 by 80 catches columns and rows being swapped.
  for (const Size s : {Size{80, 25, true}, Size{81, 26, true}, Size{200, 60, true}, Size{80, 24, false},
                       Size{79, 25, false}, Size{79, 24, false}, Size{25, 80, false}}) {
    EXPECT_EQ(HoldsTheScreen(s.cols, s.rows), s.holds) << s.cols << "x" << s.rows;
  }
}

const char* const kWhatToDo = "Bitte das Fenster vergrößern oder mit Strg+C beenden.";

TEST(SmallScreenNotice, TwoCentredLinesWhereTheyFit) {
  const auto lines = Shown(79, 24);
  const std::string text = "Das Fenster ist zu klein: mindestens 80 × 25 Zeichen nötig (jetzt 79 × 24).";
  EXPECT_EQ(Joined(lines), text + " " + kWhatToDo);
  int first = -1, last = -1;
  for (int r = 0; r < 24; ++r)
    if (!lines[static_cast<std::size_t>(r)].empty()) {
      if (first < 0) first = r;
      last = r;
    }
  EXPECT_EQ(first, 11);  // the two middle rows
  EXPECT_EQ(last, 12);
  // find counts bytes, which equal columns here because only ASCII blanks come first.
  EXPECT_EQ(lines[11].find('D'), 2u);  // (79 − 75) / 2 columns before it
  EXPECT_EQ(lines[12].find('B'), 13u);  // (79 − 53) / 2
}

TEST(SmallScreenNotice, WrapsAtWordsInANarrowWindow) {
  const auto lines = Shown(20, 10);
  EXPECT_EQ(Joined(lines), std::string("Das Fenster ist zu klein: mindestens 80 × 25 Zeichen nötig (jetzt 20 × 10). ") +
                               kWhatToDo);
  for (const auto& l : lines) EXPECT_EQ(l.find("garbage"), std::string::npos);
}

TEST(SmallScreenNotice, SizesStayTogether) {
  for (const int cols : {70, 60, 45, 20}) {
    for (const auto& l : Shown(cols, 20)) {
      const auto first = l.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      EXPECT_NE(l.substr(first).rfind("×", 0), 0u) << cols << ": " << l;
      // × is two bytes in UTF-8, hence the last two.
      EXPECT_NE(l.substr(l.size() - 2), "×") << cols << ": " << l;
    }
  }
  // Three lines in 20 rows start at row 8; nine columns in 70 leave 30 blanks before them.
  EXPECT_EQ(Shown(70, 20)[9], std::string(30, ' ') + "70 × 20).") << "the second line of the first sentence, centred";
}

}  // namespace
}  // namespace zor::platform::terminal
