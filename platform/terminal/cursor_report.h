// The answer to "where is the cursor?" (ESC [ row ; column R) looked for in
// what the terminal sends, in pieces as they come: at exit the program reads
// until it has seen it, so that nothing the terminal still had on its way
// (a mouse report) reaches the shell.
#pragma once

#include <cstddef>
#include <string_view>

namespace zor::platform::terminal {

class CursorReportScanner {
 public:
  // The position just after the report's R in bytes, or npos while it has
  // not ended yet; what came before is carried into the next piece.
  std::size_t Feed(std::string_view bytes);

 private:
  int state_ = 0;  // 0 nothing, 1 ESC, 2 ESC [ digits, 3 … ; digits
};

}  // namespace zor::platform::terminal
