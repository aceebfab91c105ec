// Helpers of the library's tests: a session that starts the library, and
// screen reads in UTF-8.
#pragma once

#include <functional>
#include <string>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "ui/screen.h"

namespace zor::ui::testing {

using platform::headless::HeadlessBackend;

// Runs body on a freshly initialised library inside the session.
inline int RunUi(HeadlessBackend& session, const std::function<void()>& body) {
  platform::FlushKeys();  // leftovers of an earlier session, before the script's keys arrive
  return zor::testing::RunSession(session, [&] {
    platform::ResetScreen();
    InitScreen();
    body();
    return 0;
  });
}

inline std::string TextAt(int col, int row, int count) {
  std::string cp;
  for (int c = col; c < col + count && c <= 80; ++c) cp += static_cast<char>(platform::ReadCell(c, row).ch);
  return platform::Cp437ToUtf8(cp);
}

inline std::string RowText(int row) { return TextAt(1, row, 80); }

inline std::uint8_t AttrAt(int col, int row) { return platform::ReadCell(col, row).attr; }

inline std::uint8_t A(int fg, int bg) { return static_cast<std::uint8_t>(fg | (bg << 4)); }

}  // namespace zor::ui::testing
