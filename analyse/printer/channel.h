// The printer channel: where printing goes (a port or a printer file), the
// print job (open, send with retry, close), the settings file PRINTER.OPT and
// the small commands of the port submenu.
//
// A client prints a document as OpenPrinter; if it gave kPrinterOpened, any
// number of PrintRaw/PrintLine; then ClosePrinter. After the user has given
// up on a failing printer every further call returns false at once and the
// final ClosePrinter does nothing.
#pragma once

#include <string>
#include <string_view>

#include "analyse/printer/print_document.h"

namespace zor::printer {

// The channel, CP437, at most 79 characters: a port ("LPT1", "COM2"), a
// printer queue of the system ("CUPS:" and its name) or a printer file, its
// name as typed (with folders, in its own case). Lives for the whole run.
extern std::string PrinterTarget;
inline constexpr std::size_t kPrinterTargetCapacity = 79;
inline constexpr std::string_view kCupsPrefix = "CUPS:";

// Assigns the channel, cut to 79 characters.
void SetPrinterTarget(std::string_view cp437Name);

// What a target is. A port is LPT or COM and one digit, in any case; a
// queue begins with "CUPS:" (any case). Every other name is a file: one
// ending in ".pdf" gets the printout as a PDF, one ending in ".utf8.txt" as
// UTF-8 text (both in any case), any other the printer's bytes.
enum class TargetKind { kPort, kCupsQueue, kPrinterFile, kPdfFile, kTextFile };
TargetKind KindOfTarget(std::string_view cp437Name);
bool TargetIsPort(std::string_view cp437Name);
// The queue name of a "CUPS:" target.
std::string_view CupsQueueOf(std::string_view cp437Name);

// Model 1 ("Standarddrucker") on "LPT1", no job open.
void ResetPrinterSettings();

// Results of OpenPrinter.
inline constexpr int kPrinterFailed = 0;   // the channel could not be opened; a message was shown
inline constexpr int kPrinterRefused = 1;  // the printer file exists and the user kept it
inline constexpr int kPrinterOpened = 2;   // job open, InitSeq sent

// Opens a print job on PrinterTarget. A job that is already open stays as it
// is and gives kPrinterOpened. An empty PrinterTarget opens nothing: a
// message says that no channel is set, result kPrinterFailed.
int OpenPrinter();

// Whether a job is open (from a successful OpenPrinter to ClosePrinter).
bool PrinterIsOpen();

// Whether the open job is made from the printout's document instead of its
// bytes: a PDF or UTF-8 text file, or a system queue with the model
// "Standarddrucker" (no control sequences), which gets a PDF. The client
// then hands the document over with SetJobDocument; its bytes are still
// taken by PrintRaw/PrintLine and dropped. Other queues get the bytes raw.
bool JobTakesDocument();
void SetJobDocument(PrintDocument document);

// Sends the text unchanged, one byte at a time. A byte that fails is tried
// again after 10 seconds; if that fails too the user is asked "Noch ein
// Versuch?" (Ja: wait and try again; Nein: the job is closed, false).
// False at once when no job is open; true for an empty text with a job open.
bool PrintRaw(std::string_view text);
// PrintRaw of the text followed by CR LF.
bool PrintLine(std::string_view text);

// Sends InitSeq and closes the channel, errors ignored. Nothing when no job
// is open. A job for a document file or a queue is handed over here, under
// "Druckauftrag wird übergeben..." and within 10 seconds; a failure is told
// with its reason.
void ClosePrinter();

// PRINTER.OPT: channel and model, one 452-byte record.
inline constexpr std::size_t kPrinterSettingsSize = 452;
inline constexpr std::string_view kPrinterSettingsFile = "PRINTER.OPT";

// Reads the settings; the error (errno value) of opening the file, else 0.
// Only a whole record changes anything: a shorter file leaves the settings
// as they are, bytes after the record are ignored.
int LoadPrinterSettings(std::string_view fileName);
// Writes the settings through the crash-safe replace; failures are silent.
void SavePrinterSettings(std::string_view fileName);
// The 452 bytes of the record (what SavePrinterSettings writes).
std::string PackPrinterSettings();

// Command kPortFile: asks for the name of a printer file (kept as typed).
void AskPrinterFile();
// Command kPrinterSettings: shows the model and the channel.
void ShowPrinterSettings();
// Commands kPortLpt1–kPortCom2: the channel becomes LPT1, LPT2, COM1 or COM2, without
// a message. False (nothing changed) for any other command number.
bool SelectPrinterPort(int command);

}  // namespace zor::printer
