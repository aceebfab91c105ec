#include "analyse/printer/channel.h"

#include <cerrno>
#include <memory>

#include "analyse/common/menu_numbers.h"
#include "analyse/common/upper.h"
#include "analyse/printer/document_file.h"
#include "analyse/printer/notice.h"
#include "analyse/printer/print_helper.h"
#include "analyse/printer/printer_types.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/keyboard.h"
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

// Where the open job's printout goes.
enum class JobMode {
  kDevice,        // bytes to a port or a printer file, one at a time
  kDocumentFile,  // the document into a PDF or UTF-8 text file at the end
  kQueueDocument, // the document as a PDF to a system queue at the end
  kQueueRaw,      // the bytes collected, then raw to a system queue
};

struct Job {
  JobMode mode = JobMode::kDevice;
  TargetKind kind = TargetKind::kPrinterFile;
  DocumentFile file;
  std::string bytes;  // kQueueRaw
  PrintDocument document;
};

std::unique_ptr<platform::PrinterDevice> g_channel;
bool g_open = false;
Job g_job;

// No job: nothing collected, no document file left open.
void ResetJob() {
  g_job.file.Discard();
  g_job.mode = JobMode::kDevice;
  g_job.kind = TargetKind::kPrinterFile;
  g_job.bytes.clear();
  g_job.document = PrintDocument{};
}

constexpr unsigned kRetryWaitMs = 10000;
constexpr std::size_t kMessageWidth = 60;

std::string Upper(std::string_view s) { return common::UpperGerman(s); }

std::string AsciiLower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

// InitSeq at the ends of a job; errors there are of no concern.
void SendInitSeq() {
  const std::string_view seq = PrinterType.InitSeq.Text();
  if (g_job.mode == JobMode::kQueueRaw) g_job.bytes += seq;
  if (g_job.mode != JobMode::kDevice || !g_channel) return;
  for (const char c : seq)
    if (g_channel->WriteByte(static_cast<std::uint8_t>(c)) != 0) return;
}

bool PlainModel() {
  for (std::size_t slot = 1; slot < PrinterTypeRecord::kSlots; ++slot)
    if (!PrinterType.Slot(slot).Empty()) return false;
  return true;
}

// A name too long for one line of a message box loses its beginning, never
// its end: the file's own name stays readable.
std::string FitName(std::string_view name, std::size_t room) {
  if (name.size() <= room) return std::string(name);
  return "..." + std::string(name.substr(name.size() - (room - 3)));
}

// "prefix name" on the first line when it fits; else the prefix alone and
// the name on the second line. The lines left over are given back.
struct MessageLines {
  std::string first, second, third;
};
MessageLines WithName(std::string_view prefix, std::string_view name, std::string_view suffix,
                      std::string_view next, std::string_view last) {
  const std::string whole = std::string(prefix) + std::string(name) + std::string(suffix);
  if (whole.size() <= kMessageWidth) return {whole, std::string(next), std::string(last)};
  std::string head(prefix);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return {head, FitName(std::string(name) + std::string(suffix), kMessageWidth), std::string(next)};
}

void ShowFileError(int error) {
  const MessageLines m = WithName("Fehler beim Schreibzugriff auf ", PrinterTarget, "",
                                  platform::GermanErrorText(error), "Druckvorgang wird abgebrochen.");
  ui::MessageOk(m.first, m.second, m.third);
}

void ShowQueueError(std::string_view reason) {
  ui::MessageOk("Fehler beim Zugriff auf Drucker an " + FitName(PrinterTarget, kMessageWidth - 36) + ".",
                "Druckvorgang wird abgebrochen.", reason);
}

void HandOver() {
  std::string reason;
  switch (g_job.mode) {
    case JobMode::kDevice:
      return;
    case JobMode::kDocumentFile: {
      int error = 0;
      bool ok;
      if (g_job.kind == TargetKind::kPdfFile) {
        Notice notice("Die PDF-Datei wird erstellt...");
        ok = WritePdf(g_job.document, g_job.file.Descriptor(), reason);
        if (ok) error = g_job.file.Finish();
      } else {
        error = g_job.file.Write(DocumentAsText(g_job.document));
        if (error == 0) error = g_job.file.Finish();
        ok = error == 0;
      }
      if (ok && error == 0) return;
      g_job.file.Discard();
      if (!ok) {
        const MessageLines m = WithName("Fehler beim Schreibzugriff auf ", PrinterTarget, "", reason,
                                        "Druckvorgang wird abgebrochen.");
        ui::MessageOk(m.first, m.second, m.third);
      } else {
        ShowFileError(error);
      }
      return;
    }
    case JobMode::kQueueDocument:
    case JobMode::kQueueRaw: {
      bool ok;
      {
        Notice notice("Druckauftrag wird übergeben..."_cp);
        const std::string queue(CupsQueueOf(PrinterTarget));
        ok = g_job.mode == JobMode::kQueueRaw ? SubmitRawJob(queue, g_job.bytes, reason)
                                              : SubmitPdfJob(queue, g_job.document, reason);
      }
      if (!ok) ShowQueueError(reason);
      return;
    }
  }
}

int OpenFileTarget(TargetKind kind) {
  // A directory of that name is no printer file: no question, the
  // creation below fails with the write-access message.
  if (DocumentFile::Exists(PrinterTarget)) {
    // Another user's file is refused at once: no question whose Ja cannot work.
    if (DocumentFile::BelongsToAnotherUser(PrinterTarget)) {
      ShowFileError(EEXIST);
      return kPrinterFailed;
    }
    if (!ui::AskYesNo("ACHTUNG! Die Druckerdatei " + FitName(PrinterTarget, kMessageWidth - 26), "",
                       "existiert schon. Überschreiben?"_cp))
      return kPrinterRefused;
  }
  int error = 0;
  if (kind == TargetKind::kPrinterFile) {
    g_channel = platform::CreateFileDevice(PrinterTarget, error);
    if (!g_channel) {
      ShowFileError(error);
      return kPrinterFailed;
    }
    g_job.mode = JobMode::kDevice;
    return kPrinterOpened;
  }
  error = g_job.file.Create(PrinterTarget);
  if (error != 0) {
    ShowFileError(error);
    return kPrinterFailed;
  }
  g_job.mode = JobMode::kDocumentFile;
  return kPrinterOpened;
}

}  // namespace

void SetPrinterTarget(std::string_view cp437Name) {
  PrinterTarget = std::string(cp437Name.substr(0, kPrinterTargetCapacity));
}

TargetKind KindOfTarget(std::string_view cp437Name) {
  const std::string lower = AsciiLower(cp437Name);
  if (lower.starts_with(AsciiLower(kCupsPrefix))) return TargetKind::kCupsQueue;
  if (lower.size() == 4 && (lower.starts_with("lpt") || lower.starts_with("com")) && lower[3] >= '0' &&
      lower[3] <= '9')
    return TargetKind::kPort;
  if (lower.ends_with(".pdf")) return TargetKind::kPdfFile;
  if (lower.ends_with(".utf8.txt")) return TargetKind::kTextFile;
  return TargetKind::kPrinterFile;
}

bool TargetIsPort(std::string_view cp437Name) { return KindOfTarget(cp437Name) == TargetKind::kPort; }

std::string_view CupsQueueOf(std::string_view cp437Name) {
  return KindOfTarget(cp437Name) == TargetKind::kCupsQueue ? cp437Name.substr(kCupsPrefix.size()) : std::string_view{};
}

void ResetPrinterSettings() {
  if (g_channel) g_channel->Close();
  g_channel.reset();
  ResetJob();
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
  ResetJob();
  g_job.kind = KindOfTarget(PrinterTarget);
  int error = 0;
  switch (g_job.kind) {
    case TargetKind::kPort:
      g_channel = platform::OpenPortDevice(PrinterTarget, error);
      if (!g_channel) {
        ui::MessageOk("Fehler beim Zugriff auf Drucker an " + Upper(PrinterTarget) + ".",
                      "Druckvorgang wird abgebrochen.", "Bitte überprüfen Sie Ihren Drucker."_cp);
        return kPrinterFailed;
      }
      break;
    case TargetKind::kCupsQueue:
      // Collected here and handed over whole at the end: nothing can fail
      // byte by byte, so there is nothing to retry either.
      g_job.mode = PlainModel() ? JobMode::kQueueDocument : JobMode::kQueueRaw;
      break;
    case TargetKind::kPrinterFile:
    case TargetKind::kPdfFile:
    case TargetKind::kTextFile:
      if (const int opened = OpenFileTarget(g_job.kind); opened != kPrinterOpened) return opened;
      break;
  }
  g_open = true;
  // A Ctrl+C during the print job is answered when it ends.
  platform::HoldInterrupt();
  SendInitSeq();
  return kPrinterOpened;
}

bool JobTakesDocument() {
  return g_open && (g_job.mode == JobMode::kDocumentFile || g_job.mode == JobMode::kQueueDocument);
}

void SetJobDocument(PrintDocument document) {
  if (JobTakesDocument()) g_job.document = std::move(document);
}

bool PrintRaw(std::string_view text) {
  if (!g_open) return false;
  if (g_job.mode == JobMode::kQueueRaw) {
    g_job.bytes += text;
    return true;
  }
  if (g_job.mode != JobMode::kDevice) return true;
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
  HandOver();
  ResetJob();
  platform::ReleaseInterrupt();
}

std::string PackPrinterSettings() {
  // One length byte and the full capacity come first, then the packed type. LoadPrinterSettings
  // splits the record at the same place.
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
  MessageLines m;
  if (ui::EditLine(name, static_cast<int>(kPrinterTargetCapacity), 50, 14, 10, "", false)) {
    // Kept as typed: on Linux the case and the folders are part of the name.
    SetPrinterTarget(name);
    m = WithName("Neue Druckerdatei ist ", PrinterTarget, ".", "", "");
  } else {
    m = WithName("Schnittstelle ", PrinterTarget, std::string(" wurde nicht geändert."_cp), "", "");
  }
  // One line shows on the middle row of the box, two on the first rows.
  if (m.second.empty()) ui::MessageOk(m.first, "", "");
  else ui::MessageOk(m.first, m.second, "");
  ui::CloseWindow(10);
  ui::Colors().ShadowNext = false;
}

void ShowPrinterSettings() {
  ui::MessageOk("  Aktiver Druckertyp: " + std::string(PrinterType.Name.Text()), "",
                "Druckerschnittstelle: " + FitName(PrinterTarget, kMessageWidth - 22));
}

// False means the command is no port choice and the target stays. A channel that is already open
// keeps its device; the new target counts from the next real opening.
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
