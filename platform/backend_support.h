// What backends need beyond backend.h; not for the programs.
#pragma once

#include <ctime>

#include "platform/backend.h"

namespace zor::platform {

void SetMonochromeAdapter(bool mono);

// The calendar fields of a broken-down time.
DateTime DateTimeOf(const std::tm& t, int hundredths);

}  // namespace zor::platform
