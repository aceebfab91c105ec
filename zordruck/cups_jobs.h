// The system's printers through CUPS: the list of destinations and the
// hand-over of one job. The scheduler is the one libcups finds (CUPS_SERVER,
// the client configuration, the local socket).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor::zordruck {

// Every job carries this title, never a person's name.
inline constexpr std::string_view kJobTitle = "Persönlichkeitsanalyse";

struct CupsFailure {
  int ippStatus = 0;
  std::string reason;  // German, one line for a message box
};

// The destinations, the default one first, the others in the scheduler's
// order. False with the failure when no scheduler answers.
bool ListDestinations(std::vector<std::string>& names, CupsFailure& failure);

enum class JobFormat { kPdf, kRaw };

// Hands the bytes to the destination as one job. True with the job's
// number; false with the failure.
bool SubmitJob(std::string_view destination, JobFormat format, std::string_view bytes, int& jobId,
               CupsFailure& failure);

// The German reason for an IPP status (and the scheduler's own message,
// shown only where no reason of ours fits).
std::string GermanReason(int ippStatus);

}  // namespace zor::zordruck
