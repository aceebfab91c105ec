// The control sequences of the printer models inside a line of text, taken
// out again: a report line carries the bold sequences of the model that was
// current when it was written, and a PDF or text file gets none of them.
#pragma once

#include <string>
#include <string_view>

namespace zor::printer {

// The line without the current model's sequences and without any sequence
// of the model table that begins with a control character (longest first);
// control characters left over go as well.
std::string WithoutPrinterSequences(std::string_view cp437Line);

}  // namespace zor::printer
