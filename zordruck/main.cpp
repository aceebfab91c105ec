// zordruck: the print helper of analyse. It renders a printout as a PDF and
// hands print jobs to CUPS, so that analyse itself links neither cairo,
// pango nor libcups and starts as fast as ever.
//
//   zordruck pdf                       document on stdin, the PDF on stdout
//   zordruck printers                  the CUPS destinations, default first
//   zordruck print <ziel> pdf|raw      a document as PDF, or raw printer
//                                      bytes, from stdin to a CUPS queue
//
// Exit code 0 when done, 1 with one German line on stderr saying why not,
// 2 for a wrong call.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/printer/print_document.h"
#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/version.h"
#include "zordruck/cups_jobs.h"
#include "zordruck/pdf_render.h"

namespace {

using namespace zor;

constexpr std::size_t kMaxInput = 64u << 20;

constexpr std::string_view kUsage =
    "Aufruf:\n"
    "  zordruck pdf                    Dokument von der Standardeingabe als PDF ausgeben\n"
    "  zordruck printers               die Drucker des Systems (CUPS) auflisten\n"
    "  zordruck print <Drucker> pdf    Dokument als PDF an den Drucker übergeben\n"
    "  zordruck print <Drucker> raw    Druckerdaten unverändert an den Drucker übergeben\n"
    "  zordruck --help | --version\n";

int Fail(std::string_view reasonUtf8) {
  std::cerr << reasonUtf8 << '\n';
  return 1;
}

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool ReadInput(std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    bytes.append(buffer, n);
    if (bytes.size() > kMaxInput) return false;
    if (n < sizeof buffer) return !std::ferror(stdin);
  }
}

bool ReadDocument(printer::PrintDocument& document, std::string& error) {
  std::string stream;
  if (!ReadInput(stream)) {
    error = "Die Druckdaten konnten nicht gelesen werden.";
    return false;
  }
  std::string why;
  if (!printer::DecodeDocument(stream, document, why)) {
    error = "Die Druckdaten sind beschädigt (" + why + ").";
    return false;
  }
  return true;
}

int MakePdf() {
  printer::PrintDocument document;
  std::string error;
  if (!ReadDocument(document, error)) return Fail(error);
  int writeError = 0;
  std::string why;
  bool ok = zordruck::RenderPdf(document, [&](std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
    writeError = errno;
    return false;
  }, why);
  if (ok && std::fflush(stdout) != 0) {
    writeError = errno;
    ok = false;
  }
  if (ok) return 0;
  if (writeError != 0) return Fail(platform::Cp437ToUtf8(platform::GermanErrorText(writeError)));
  return Fail("Das PDF konnte nicht erzeugt werden (" + why + ").");
}

int ListPrinters() {
  std::vector<std::string> names;
  zordruck::CupsFailure failure;
  if (!zordruck::ListDestinations(names, failure)) return Fail(failure.reason);
  for (const std::string& name : names) std::cout << name << '\n';
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int Print(std::string_view destination, std::string_view format) {
  std::string bytes;
  zordruck::JobFormat jobFormat;
  if (format == "raw") {
    jobFormat = zordruck::JobFormat::kRaw;
    if (!ReadInput(bytes)) return Fail("Die Druckdaten konnten nicht gelesen werden.");
  } else if (format == "pdf") {
    jobFormat = zordruck::JobFormat::kPdf;
    printer::PrintDocument document;
    std::string error;
    if (!ReadDocument(document, error)) return Fail(error);
    std::string why;
    if (!zordruck::RenderPdf(document, [&](std::string_view piece) {
          bytes += piece;
          return true;
        }, why)) return Fail("Das PDF konnte nicht erzeugt werden (" + why + ").");
  } else {
    return Usage();
  }
  zordruck::ReleaseFontCaches();
  int jobId = 0;
  zordruck::CupsFailure failure;
  if (!zordruck::SubmitJob(destination, jobFormat, bytes, jobId, failure)) return Fail(failure.reason);
  std::cout << jobId << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away is a write error
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "zordruck " << platform::ProductVersion() << '\n';
    return 0;
  }
  if (command == "pdf" && argc == 2) {
    const int code = MakePdf();
    zordruck::ReleaseFontCaches();
    return code;
  }
  if (command == "printers" && argc == 2) return ListPrinters();
  if (command == "print" && argc == 4) return Print(argv[2], argv[3]);
  return Usage();
}
