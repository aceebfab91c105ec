#include "platform/terminal/cursor_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor::platform::terminal {
namespace {

// Where in which piece the report ends: (piece, position after R), or none.
std::pair<int, std::size_t> EndOf(const std::vector<std::string>& pieces) {
  CursorReportScanner scanner;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t end = scanner.Feed(pieces[i]);
    if (end != std::string_view::npos) return {static_cast<int>(i), end};
  }
  return {-1, 0};
}

TEST(CursorReport, FoundWhereverTheTerminalCutsIt) {
  struct Case {
    std::vector<std::string> pieces;
    std::pair<int, std::size_t> end;
  } cases[] = {
      {{"\x1b[25;1R"}, {0, 7}},
      {{"\x1b[<0;3;4m", "\x1b[2", "5;80Rxy"}, {2, 5}},
      {{"\x1b", "[", ";", "R"}, {3, 1}},
      {{"\x1b[12\x1b[3;4R"}, {0, 10}},      // a broken start, then the report
      {{"\x1b[3R\x1b[3;xR\x1b[;"}, {-1, 0}},  // no complete report
      {{"\x1b[1;2", "\x1b[5;6R"}, {1, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(EndOf(c.pieces), c.end) << c.pieces.size();
}

}  // namespace
}  // namespace zor::platform::terminal
