// A small box that says what the program is waiting for (a print helper
// that renders or hands over a job), shown at once and closed with the
// object.
#pragma once

#include <string_view>

namespace zor::printer {

class Notice {
 public:
  explicit Notice(std::string_view text);
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;
};

}  // namespace zor::printer
