// PRINTER.OPT as any bytes give it: the channel name and the model with its
// control sequences are loaded, shown, written back, and a short job is
// printed with the loaded sequences into a printer file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analyse/printer/printer.h"
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor::printer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  zor::fuzz::WriteFile("PRINTER.OPT", file);

  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  zor::fuzz::AddScript(session, "\x09\x09");  // Enter for each message
  session.Stop();
  zor::platform::FlushKeys();
  session.Run([&] {
    zor::platform::ResetScreen();
    zor::ui::InitScreen();
    ResetPrinterSettings();
    const std::string before = PackPrinterSettings();
    if (LoadPrinterSettings(kPrinterSettingsFile) != 0) std::abort();
    const std::string packed = PackPrinterSettings();
    if (packed.size() != kPrinterSettingsSize) std::abort();
    // A short file changes nothing.
    if (size < kPrinterSettingsSize && packed != before) std::abort();
    if (PrinterTarget.size() > kPrinterTargetCapacity) std::abort();

    // What was saved loads as the same settings.
    SavePrinterSettings("PRINTER2.OPT");
    if (zor::fuzz::ReadFile("PRINTER2.OPT") != packed) std::abort();
    if (LoadPrinterSettings("PRINTER2.OPT") != 0 || PackPrinterSettings() != packed) std::abort();

    ShowPrinterSettings();

    // The loaded sequences at the ends of a job, into a printer file of our own.
    zor::fuzz::RemoveFile("FUZZ.PRN");
    SetPrinterTarget("FUZZ.PRN");
    if (OpenPrinter() != kPrinterOpened) std::abort();
    PrintRaw(PrinterType.BoldOn.Text());
    PrintLine("Probe");
    PrintRaw(PrinterType.BoldOff.Text());
    ClosePrinter();
    return 0;
  });
  return 0;
}
