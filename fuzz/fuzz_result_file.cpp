// ERGEBNIS.TXT as the viewer and the printout read it, whatever it holds:
// lines ended by CR LF, a lone CR or LF or nothing, the markers of wide and
// bold lines anywhere, control characters, long lines. The viewer is driven
// by a key script; the printout on the standard printer is every line as
// the file splits it, behind its margin, the markers turned into
// letter-spacing or dropped.
//
// Input: Part() key script for the viewer (see AddScript), the rest the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analyse/evaluation/result_file.h"
#include "analyse/printer/printer.h"
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor;

namespace {

// The printout of the file on the standard printer, written out: the lines
// as CR LF, a lone CR or a lone LF end them; a wide line letter-spaced with
// a blank after every character, a bold line without its marker.
std::string StandardPrintout(const std::string& file) {
  std::string out;
  std::size_t at = 0;
  while (at < file.size()) {
    std::size_t end = at;
    while (end < file.size() && file[end] != '\r' && file[end] != '\n') ++end;
    std::string line = file.substr(at, end - at);
    if (!line.empty() && line[0] == '\x01') {
      std::string spaced;
      for (std::size_t i = 1; i < line.size(); ++i) spaced += std::string(1, line[i]) + " ";
      line = spaced;
    }
    if (!line.empty() && line[0] == '\x02') line.erase(0, 1);
    out += "        " + line + "\r\n";
    at = end;
    if (at < file.size()) at += file[at] == '\r' && at + 1 < file.size() && file[at + 1] == '\n' ? 2 : 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterPrivateDirectory();
  fuzz::Input in(data, size);
  const std::string_view keys = in.Part();
  const std::string file(in.Rest());
  fuzz::WriteFile("ERGEBNIS.TXT", file);
  std::vector<std::uint8_t>& printer = fuzz::MemoryPrinter();
  printer.clear();

  platform::headless::HeadlessBackend session;
  fuzz::QuietSession(session);
  fuzz::AddScript(session, keys);
  session.Stop();
  platform::FlushKeys();
  bool printed = false;
  session.Run([&] {
    platform::ResetScreen();
    ui::InitScreen();
    printer::ResetPrinterSettings();
    printer::SetPrinterTarget("DRUCK.PRN");
    evaluation::SetReportTitle("Testergebnis");
    evaluation::ShowResultFile();
    evaluation::PrintResultFile();
    printed = true;
    return 0;
  });
  if (printed && !file.empty() && std::string(printer.begin(), printer.end()) != StandardPrintout(file)) {
    std::fprintf(stderr, "the printout is not the file line by line\n");
    std::abort();
  }
  return 0;
}
