// The print helper zordruck, started for the jobs analyse does not do
// itself: a PDF, a job for CUPS, the list of the system's printers. It is
// looked for beside the running program, else in PATH. Every call ends
// within 10 seconds; a helper that takes longer is stopped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyse/printer/print_document.h"

namespace zor::printer {

inline constexpr int kHelperTimeLimitMs = 10000;

// The PDF of the document into the open file descriptor. False with the
// reason (CP437, one line) when it failed.
bool WritePdf(const PrintDocument& document, int fd, std::string& reason);

// Hands a job to the CUPS queue: the document as a PDF, or raw printer
// bytes. False with the reason (CP437, one line).
bool SubmitPdfJob(std::string_view queue, const PrintDocument& document, std::string& reason);
bool SubmitRawJob(std::string_view queue, std::string_view bytes, std::string& reason);

// The system's printers (CUPS queue names, CP437), the default one first.
// False with the reason when the helper could not be asked.
bool ListSystemPrinters(std::vector<std::string>& queues, std::string& reason);

// For tests: the helper to start ("" for the default search), and its time
// limit (0 for the 10 seconds).
void SetPrintHelperPath(std::string path);
void SetPrintHelperTimeLimit(int ms);

}  // namespace zor::printer
