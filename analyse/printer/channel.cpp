#include "analyse/printer/channel.h"

#include <memory>

#include "analyse/common/menu_numbers.h"
#include "analyse/common/upper.h"
#include "analyse/printer/printer_types.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/sound.h"
#include "ui/frames.h"
#include "ui/input_line.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::printer {

using namespace zor::literals;

std::string PrinterTarget = "LPT1";

namespace {

std::unique_ptr<platform::PrinterDevice> g_channel;
bool g_open = false;

constexpr unsigned kRetryWaitMs = 10000;

// InitSeq at the ends of a job; errors there are of no concern.
void SendInitSeq() {
  if (!g_channel) return;
  for (const char c : PrinterType.InitSeq.Text())
    if (g_channel->WriteByte(static_cast<std::uint8_t>(c)) != 0) return;
}

std::string Upper(std::string_view s) { return common::UpperGerman(s); }

}  // namespace

void SetPrinterTarget(std::string_view cp437Name) {
  PrinterTarget = std::string(cp437Name.substr(0, kPrinterTargetCapacity));
}

bool TargetIsPort(std::string_view cp437Name) {
  const std::string prefix = Upper(cp437Name.substr(0, 3));
  return prefix == "LPT" || prefix == "COM";
}

void ResetPrinterSettings() {
  if (g_channel) g_channel->Close();
  g_channel.reset();
  SetPrinterType(1);
  PrinterTarget = "LPT1";
  g_open = false;
}

bool PrinterIsOpen() { return g_open; }

int OpenPrinter() {
  if (g_open) return kPrinterOpened;
  if (PrinterTarget.empty()) {
    ui::MessageOk("Es ist kein Druckerport eingestellt.", "Druckvorgang wird abgebrochen.",
                  "Bitte wählen Sie im Menü \"Optionen\" einen Druckerport."_cp);
    return kPrinterFailed;
  }
  int error = 0;
  if (TargetIsPort(PrinterTarget)) {
    g_channel = platform::OpenPortDevice(PrinterTarget, error);
    if (!g_channel) {
      ui::MessageOk("Fehler beim Zugriff auf Drucker an " + Upper(PrinterTarget) + ".",
                    "Druckvorgang wird abgebrochen.", "Bitte überprüfen Sie Ihren Drucker."_cp);
      return kPrinterFailed;
    }
  } else {
    // A directory of that name is no printer file: no question, the
    // creation below fails with the write-access message.
    if (platform::FileExists(PrinterTarget) && !platform::IsDirectory(PrinterTarget)) {
      if (!ui::AskYesNo("ACHTUNG! Die Druckerdatei " + PrinterTarget, "",
                         "existiert schon. Überschreiben?"_cp))
        return kPrinterRefused;
    }
    g_channel = platform::CreateFileDevice(PrinterTarget, error);
    if (!g_channel) {
      ui::MessageOk("Fehler beim Schreibzugriff auf " + Upper(PrinterTarget), "", "Druckvorgang wird abgebrochen.");
      return kPrinterFailed;
    }
  }
  g_open = true;
  SendInitSeq();
  return kPrinterOpened;
}

bool PrintRaw(std::string_view text) {
  if (!g_open) return false;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (g_channel->WriteByte(byte) == 0) continue;
    // The first failure is retried once silently; the user is asked only
    // when the retry fails as well, and after every further failed retry.
    for (;;) {
      platform::Delay(kRetryWaitMs);
      if (g_channel->WriteByte(byte) == 0) break;
      if (!ui::AskYesNo("Fehler beim Zugriff auf " + PrinterTarget + ".", "", "Noch ein Versuch?")) {
        ClosePrinter();
        return false;
      }
    }
  }
  return true;
}

bool PrintLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return PrintRaw(line);
}

void ClosePrinter() {
  if (!g_open) return;
  SendInitSeq();
  if (g_channel) g_channel->Close();
  g_channel.reset();
  g_open = false;
}

std::string PackPrinterSettings() {
  std::string record(kPrinterTargetCapacity + 1, '\0');
  platform::PutLengthPrefixed(record, 0, kPrinterTargetCapacity, PrinterTarget);
  record += PackPrinterType(PrinterType);
  return record;
}

int LoadPrinterSettings(std::string_view fileName) {
  // One record: only its bytes are read, however long the file is.
  platform::ReadOnlyFile file;
  std::string bytes;
  platform::FileResult r = file.Open(fileName);
  if (r.ok()) r = file.ReadAt(0, kPrinterSettingsSize, bytes);
  if (!r.ok()) return r.error;
  if (bytes.size() < kPrinterSettingsSize) return 0;
  PrinterTarget = platform::GetLengthPrefixed(bytes, 0, kPrinterTargetCapacity);
  PrinterType = UnpackPrinterType(std::string_view(bytes).substr(kPrinterTargetCapacity + 1));
  return 0;
}

void SavePrinterSettings(std::string_view fileName) {
  // Unwritable: the settings of this run are lost without a message. One
  // record, so a read-only directory still lets a writable file be saved.
  (void)platform::ReplaceFile(fileName, PackPrinterSettings(), platform::ReplaceMode::kInPlaceWhenNoTemporary);
}

void AskPrinterFile() {
  ui::Colors().ShadowNext = true;
  ui::OpenWindow(10, 5, 6, 75, 12, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteCentered(8, "Geben Sie einen gültigen Dateinamen für die Druckerdatei ein:"_cp);
  std::string name;
  std::string message;
  if (ui::EditLine(name, static_cast<int>(kPrinterTargetCapacity), 50, 14, 10, "", false)) {
    SetPrinterTarget(Upper(name));
    message = "Neue Druckerdatei ist " + PrinterTarget + ".";
  } else {
    message = "Schnittstelle " + PrinterTarget + std::string(" wurde nicht geändert."_cp);
  }
  ui::MessageOk(message, "", "");
  ui::CloseWindow(10);
  ui::Colors().ShadowNext = false;
}

void ShowPrinterSettings() {
  ui::MessageOk("  Aktiver Druckertyp: " + std::string(PrinterType.Name.Text()), "",
                "Druckerschnittstelle: " + PrinterTarget);
}

bool SelectPrinterPort(int command) {
  switch (command) {
    case common::commands::kPortLpt1: PrinterTarget = "LPT1"; return true;
    case common::commands::kPortLpt2: PrinterTarget = "LPT2"; return true;
    case common::commands::kPortCom1: PrinterTarget = "COM1"; return true;
    case common::commands::kPortCom2: PrinterTarget = "COM2"; return true;
    default: return false;
  }
}

}  // namespace zor::printer
