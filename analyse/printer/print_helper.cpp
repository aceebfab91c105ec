#include "analyse/printer/print_helper.h"

#include <unistd.h>

#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/data_files.h"

namespace zor::printer {

using namespace zor::literals;

namespace {

constexpr std::string_view kHelperName = "zordruck";

std::string g_helperPath;
int g_timeLimitMs = 0;

std::string HelperProgram() {
  if (!g_helperPath.empty()) return g_helperPath;
  const std::string beside = platform::ProgramDirectory() + std::string(kHelperName);
  if (!platform::ProgramDirectory().empty() && ::access(beside.c_str(), X_OK) == 0) return beside;
  return std::string(kHelperName);
}

// The helper's first line on standard error as a message line.
std::string ReasonOf(const platform::ChildResult& r) {
  if (!r.started) return "Das Druckprogramm zordruck ist nicht installiert.";
  if (r.timedOut) return "Der Druckdienst antwortet nicht (nach 10 Sekunden).";
  std::string line = r.err.substr(0, r.err.find('\n'));
  if (line.empty()) return "Das Druckprogramm zordruck ist gescheitert.";
  return platform::Utf8ToCp437(line);
}

bool Run(const std::vector<std::string>& args, std::string_view input, int fd, std::string& out,
         std::string& reason) {
  platform::ChildResult r =
      platform::RunChild(HelperProgram(), args, input, fd, g_timeLimitMs > 0 ? g_timeLimitMs : kHelperTimeLimitMs);
  if (r.started && !r.timedOut && r.exitCode == 0) {
    out = std::move(r.out);
    return true;
  }
  reason = ReasonOf(r);
  return false;
}

}  // namespace

bool WritePdf(const PrintDocument& document, int fd, std::string& reason) {
  std::string out;
  return Run({std::string(kHelperName), "pdf"}, EncodeDocument(document), fd, out, reason);
}

bool SubmitPdfJob(std::string_view queue, const PrintDocument& document, std::string& reason) {
  std::string out;
  return Run({std::string(kHelperName), "print", platform::Cp437ToUtf8(queue), "pdf"}, EncodeDocument(document), -1,
             out, reason);
}

bool SubmitRawJob(std::string_view queue, std::string_view bytes, std::string& reason) {
  std::string out;
  return Run({std::string(kHelperName), "print", platform::Cp437ToUtf8(queue), "raw"}, bytes, -1, out, reason);
}

bool ListSystemPrinters(std::vector<std::string>& queues, std::string& reason) {
  std::string out;
  queues.clear();
  if (!Run({std::string(kHelperName), "printers"}, "", -1, out, reason)) return false;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t lf = out.find('\n', at);
    const std::string line = out.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
    if (!line.empty()) queues.push_back(platform::Utf8ToCp437(line));
    if (lf == std::string::npos) break;
    at = lf + 1;
  }
  return true;
}

void SetPrintHelperPath(std::string path) { g_helperPath = std::move(path); }

void SetPrintHelperTimeLimit(int ms) { g_timeLimitMs = ms; }

}  // namespace zor::printer
