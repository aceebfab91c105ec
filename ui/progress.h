// The progress window: a title, a bar of 50 cells and a percentage scale.
#pragma once

#include <string_view>

namespace zor::ui {

void ProgressOpen(std::string_view title);
// Fills the bar to the percentage (≤ 0 nothing, above 100 taken as 100).
void ProgressUpdate(double percent);
void ProgressClose();

}  // namespace zor::ui
