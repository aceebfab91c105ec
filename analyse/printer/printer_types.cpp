/*
 * Holds a fixed table of printer models and copies the chosen row into the global PrinterType,
 * whose sequences the printouts use. A model number from 1 to 71 selects a row, and its name and
 * eleven sequences replace all twelve fields of the record. The sequences are views with their own
 * length, so the NUL in ESC W NUL counts as a byte. Packing turns the record into 372 flat bytes
 * and unpacking reverses it. The dialog lists the rows in table order, so a picked line number
 * already is the model number; reordering rows changes what a number means.
 */
#include "analyse/printer/printer_types.h"

#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::printer {

using namespace std::string_view_literals;
using namespace zor::literals;

// Starts with all lengths at zero, so until something fills it the name and the sequences are
// empty texts. ChoosePrinterType takes the empty name as the sign that no model has been set.
PrinterTypeRecord PrinterType;

namespace {

// Names and sequences of the models. Row 29 (HP LASERJET PLUS) initialises
// with ESC E like the other LaserJets of its command family.
constexpr std::array<PrinterModel, kPrinterModelCount> kModels = {{
    {"Standarddrucker", {""sv, ""sv, ""sv, ""sv, ""sv, ""sv, ""sv, ""sv, ""sv, ""sv, ""sv}},  // 1
    {"AEG LASERSTAR 6", {"\033@"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 2
    {"AEG NP", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 3
    {"ANADEX DP", {"\033@"sv, "\033p"sv, "\033q"sv, "\033"sv, "\033"sv, "\033R"sv, "\033Q"sv, ""sv, ""sv, ""sv, ""sv}},  // 4
    {"BLAZER", {"\033("sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 5
    {"BROTHER LASER", {"\033@"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 6
    {"BROTHER HR", {"\033@"sv, "\033W"sv, "\033&"sv, "\033"sv, "\033"sv, "\033M"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 7
    {"BROTHER 2024L", {"\033\032I"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 8
    {"BROTHER TWINWRITER", {"\033@"sv, "\033W"sv, "\033&"sv, "\033"sv, "\033"sv, "\033M"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 9
    {"CANON LASER LBP 4/8", {"\033<\033[14p"sv, "\033[1m"sv, "\033[22m"sv, "\033"sv, "\033"sv, "\033('$2\033[\07732h\033[3y\033[\0771666 K"sv, "\033(K\033[0 K"sv, ""sv, ""sv, ""sv, ""sv}},  // 10
    {"CENTRONICS 351", {"\033@"sv, "\033G"sv, "\033H"sv, "\033"sv, "\033"sv, "\033[4w"sv, "\033[1w"sv, ""sv, ""sv, ""sv, ""sv}},  // 11
    {"CENTRONICS H80", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 12
    {"CENTRONICS PS", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 13
    {"CITIZEN MSP", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 14
    {"COMREX CR-I", {"\033@"sv, "\033F"sv, "\033&"sv, "\033"sv, "\033"sv, "\033M"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 15
    {"COMREX CR-II", {"\021\033\015P"sv, "\033F"sv, "\033&"sv, "\033"sv, "\033"sv, "\033\037\011"sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 16
    {"C. ITOH LASER", {"\033@"sv, "\033(s4B"sv, "\033(s0B"sv, "\033"sv, "\033"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 17
    {"DAISYWRITER 2000", {"\021\033\032S"sv, "\033O"sv, "\033&"sv, "\033"sv, "\033"sv, "\033M"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 18
    {"DATA PRODUCTS", {"\021\030"sv, "\033d"sv, "\033e"sv, "\033"sv, "\033"sv, "\037"sv, "\035"sv, ""sv, ""sv, ""sv, ""sv}},  // 19
    {"DIABLO", {"\021\033\015P"sv, "\033F"sv, "\033&"sv, "\033"sv, "\033"sv, "\033\037\011"sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 20
    {"EPSON FX/EX/LQ/JX", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 21
    {"EPSON LASER", {"\033E\033&l0O"sv, "\033(s4B"sv, "\033(s0B"sv, "\033"sv, "\033"sv, "\033&k2S"sv, "\033&k12H"sv, ""sv, ""sv, ""sv, ""sv}},  // 22
    {"FUJITSU DL", {"\033\032I"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 23
    {"FUJITSU LASER", {"\033E\033&l0O"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k12H"sv, ""sv, ""sv, ""sv, ""sv}},  // 24
    {"HP DESKJET", {"\033E"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033(s20H"sv, "\033(s10H"sv, "\033&l8D"sv, "\033&l6D"sv, "\033&l5D"sv, "\033&l4D"sv}},  // 25
    {"HP LASER PORTRAIT", {"\033E\033&l0O"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k8H"sv, "\033&k12H"sv, ""sv, ""sv, ""sv, ""sv}},  // 26
    {"HP LASERJET", {"\033E"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k8H"sv, "\033&k12H"sv, ""sv, ""sv, ""sv, ""sv}},  // 27
    {"HP LASERJET 500 PLUS", {"\033E"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 28
    {"HP LASERJET PLUS", {"\033E"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 29
    {"HP THINK JET", {"\033E"sv, "\033(s1B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 30
    {"IBM 420X", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 31
    {"IBM COLORJET PRINTER", {"\033\077"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 32
    {"IBM PROPRINTER", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 33
    {"IBM QUIETWRITER", {"\033@"sv, "\033E"sv, "\033F"sv, "\033"sv, "\033"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 34
    {"JUKI 6100", {"\033\032I\033Q"sv, "\033O"sv, "\033&"sv, "\033"sv, "\033"sv, "\033\037\011"sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 35
    {"MANNESMANN TALLY", {"\033[6~"sv, "\033[=z"sv, "\033[>z"sv, "\033"sv, "\033"sv, "\033[6w"sv, "\033[4w"sv, ""sv, ""sv, ""sv, ""sv}},  // 36
    {"NEC PINWRITER P2", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033\077\007"sv, "\033\077\001"sv, ""sv, ""sv, ""sv, ""sv}},  // 37
    {"NEC PINWRITER P3", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033\077\007"sv, "\033\077\001"sv, ""sv, ""sv, ""sv, ""sv}},  // 38
    {"NEC PINWRITER P5", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033g"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 39
    {"NEC PINWRITER P6", {"\034@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, "\0343-"sv, "\0343<"sv, "\0343H"sv, "\0343Z"sv}},  // 40
    {"NEC PINWRITER P7", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033g"sv, "\033P"sv, "\0343-"sv, "\0343<"sv, "\0343H"sv, "\0343Z"sv}},  // 41
    {"OKI LASER", {"\033E"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 42
    {"OKI MICROLINE 182", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W1"sv, "\033W0"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 43
    {"OKI MICROLINE 800 LASER", {"\033E\033&l0O"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k8H"sv, "\033&k12H"sv, ""sv, ""sv, ""sv, ""sv}},  // 44
    {"OKI OKIMATE 20", {"\033@"sv, "\033E"sv, "\033F"sv, "\033"sv, "\033"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 45
    {"OKI PACEMARK 2350", {"\033@"sv, "\033G"sv, "\033H"sv, "\033"sv, "\033"sv, "\033B"sv, "\0336"sv, ""sv, ""sv, ""sv, ""sv}},  // 46
    {"OKI PACEMARK 2410", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 47
    {"OLYMPIA LASERSTAR 6", {"\033@"sv, "\033(s4B"sv, "\033(s0B"sv, "\033(s5H"sv, "\033(s10H"sv, "\033&k2S"sv, "\033&k0S"sv, ""sv, ""sv, ""sv, ""sv}},  // 48
    {"PANASONIC KX-P 1080", {"\021\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 49
    {"PANASONIC KX-P 1090", {"\021\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033P\000\017"sv, "\033P\001"sv, ""sv, ""sv, ""sv, ""sv}},  // 50
    {"PANASONIC KX-P 1091", {"\021\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 51
    {"PANASONIC KX-P 1092", {"\021\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 52
    {"PANASONIC KX-P 1124", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 53
    {"QUME SPRINT", {"\033\032I"sv, "\033K\002"sv, "\033M"sv, "\033"sv, "\033"sv, "\033\037\010"sv, "\033\037\014"sv, ""sv, ""sv, ""sv, ""sv}},  // 54
    {"SEIKOSHA BP 5420", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 55
    {"SEIKOSHA SBP 10", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 56
    {"SEIKOSHA SL 230", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 57
    {"SEIKOSHA SL 80", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033g"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 58
    {"SEIKOSHA SP 1600", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 59
    {"SILVER REED EXP-550", {"\033\015P"sv, "\033O"sv, "\033&"sv, "\033"sv, "\033"sv, "\033\037\010"sv, "\033\037\014"sv, ""sv, ""sv, ""sv, ""sv}},  // 60
    {"SILVER REED EXP-770", {"\033\015P"sv, "\033O"sv, "\033&"sv, "\033"sv, "\033"sv, "\033\037\011"sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 61
    {"STAR LC 10", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\033P\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 62
    {"STAR LC 24-10", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\033g"sv, "\033P"sv, ""sv, ""sv, ""sv, ""sv}},  // 63
    {"TI 850", {"\033@"sv, "\033K\002"sv, "\033M"sv, "\033"sv, "\033"sv, "\017"sv, "\033y"sv, ""sv, ""sv, ""sv, ""sv}},  // 64
    {"TI 855", {"\033@"sv, "\033K\002"sv, "\033M"sv, "\033"sv, "\033"sv, "\017"sv, "\033y"sv, ""sv, ""sv, ""sv, ""sv}},  // 65
    {"TOSHIBA P 321", {"\033@"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 66
    {"TOSHIBA P 321 SL", {"\033C"sv, "\033G"sv, "\033H"sv, "\033W\001"sv, "\033W\000"sv, "\017"sv, "\022"sv, ""sv, ""sv, ""sv, ""sv}},  // 67
    {"TOSHIBA P 351", {"\033\032I"sv, "\033Q"sv, "\033R"sv, "\033"sv, "\033"sv, "\033["sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 68
    {"TOSHIBA P1340", {"\033\032I"sv, "\033Q"sv, "\033R"sv, "\033"sv, "\033"sv, "\033["sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 69
    {"TOSHIBA P1350", {"\033\032I"sv, "\033Q"sv, "\033R"sv, "\033"sv, "\033"sv, "\033\037\011"sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 70
    {"TOSHIBA P1351", {"\033\032I"sv, "\033Q"sv, "\033R"sv, "\033"sv, "\033"sv, "\033["sv, "\033\037\015"sv, ""sv, ""sv, ""sv, ""sv}},  // 71
}};

}  // namespace

// Reuses the const overload so that the slot numbering stands in one place. Casting const away is
// allowed because this overload runs only on a non-const record. The static_cast is needed:
// without it the call would pick this overload again and recurse without end.
SequenceField& PrinterTypeRecord::Slot(std::size_t i) {
  return const_cast<SequenceField&>(static_cast<const PrinterTypeRecord&>(*this).Slot(i));
}

// Gives the named fields an index so that packing, unpacking and SetPrinterType can loop over
// them. The numbers are also the storage order: swapping two cases would load records stored
// earlier into the wrong fields and would put the table's sequences, which fill slots 1 to 11 in
// turn, in the wrong place.
const SequenceField& PrinterTypeRecord::Slot(std::size_t i) const {
  switch (i) {
    case 0: return Name;
    case 1: return InitSeq;
    case 2: return BoldOn;
    case 3: return BoldOff;
    case 4: return WideOn;
    case 5: return WideOff;
    case 6: return CondensedOn;
    case 7: return CondensedOff;
    case 8: return Spacing8;
    case 9: return Spacing6;
    case 10: return Spacing5;
    // Slot 11 lands here, and so does any larger index. Callers keep i below kSlots; a loop that
    // ran one step too far would touch Spacing4 twice instead of failing.
    default: return Spacing4;
  }
}

// Lays the slots end to end, 31 bytes each: the length byte and the full 30-byte field. Slot i
// starts at byte i * 31, so BoldOn (slot 2) starts at 62 and Spacing4 (slot 11) at 341, ending
// with byte 371.
std::string PackPrinterType(const PrinterTypeRecord& type) {
  std::string bytes;
  bytes.reserve(PrinterTypeRecord::kStoredSize);
  for (std::size_t i = 0; i < PrinterTypeRecord::kSlots; ++i) {
    const SequenceField& f = type.Slot(i);
    bytes += static_cast<char>(f.length);
    // The whole field goes out, unused tail included, not just Text(). The fixed width keeps the
    // next slot at its offset, and since Set fills the tail with zeros, the same model gives the
    // same bytes each time.
    bytes.append(f.bytes.data(), f.bytes.size());
  }
  return bytes;
}

// Rebuilds a record from the layout of PackPrinterType. Input that is too short yields a record
// with all fields empty rather than a half-filled one, and bytes after the 372nd are ignored.
// PrinterType is not touched; the caller decides what to do with the result.
PrinterTypeRecord UnpackPrinterType(std::string_view bytes) {
  PrinterTypeRecord type;
  // Checked once up front because the indexing below has no bounds check of its own; the highest
  // index it reads is 341 + 1 + 29 = 371.
  if (bytes.size() < PrinterTypeRecord::kStoredSize) return type;
  for (std::size_t i = 0; i < PrinterTypeRecord::kSlots; ++i) {
    SequenceField& f = type.Slot(i);
    const std::size_t at = i * SequenceField::kStoredSize;
    // A damaged length byte takes the whole field and no more.
    const auto length = static_cast<std::uint8_t>(bytes[at]);
    // The cast to uint8_t above matters where char is signed, since a stored 200 would otherwise
    // read as a negative number. As 200 it exceeds 30 and becomes 30, while 5 stays 5.
    f.length = length > f.bytes.size() ? static_cast<std::uint8_t>(f.bytes.size()) : length;
    // Copies all 30 bytes, also those past length, so packing the record again gives back the same
    // text bytes; Text() hides the tail. The + 1 steps over the length byte: slot 2 takes bytes 63
    // to 92.
    for (std::size_t k = 0; k < f.bytes.size(); ++k) f.bytes[k] = bytes[at + 1 + k];
  }
  return type;
}

// A number outside the table gives model 1, so the reference always points at a real row: 0 and 72
// both give Standarddrucker. The rows are constant and live as long as the program, so the
// reference may be kept.
const PrinterModel& PrinterModelAt(int n) {
  if (n < 1 || n > kPrinterModelCount) n = 1;
  // Model numbers start at 1 and indexes at 0, so model 29 is row 28. The range check has to come
  // first, since n = 0 would turn into a huge unsigned index here.
  return kModels[static_cast<std::size_t>(n - 1)];
}

// Copies the texts of the row, so later changes to PrinterType leave the table alone. Set cuts at
// 30 bytes without notice, so the name and sequences of a new row have to fit in that.
void SetPrinterType(int n) {
  // The range test is repeated on purpose: PrinterModelAt answers a bad number with model 1, so
  // without this line a call with 0 would silently switch to Standarddrucker.
  if (n < 1 || n > kPrinterModelCount) return;
  const PrinterModel& model = PrinterModelAt(n);
  // The name is slot 0 and stands apart from the row's sequences, which is why the loop below
  // writes sequence i to slot i + 1: sequence 0 to InitSeq, sequence 10 to Spacing4.
  PrinterType.Name.Set(model.name);
  // Every slot comes from the row; the spacing slots of rows without them
  // are empty, so a previous model's spacing never stays behind.
  for (std::size_t i = 0; i < model.sequences.size(); ++i) PrinterType.Slot(i + 1).Set(model.sequences[i]);
}

// Line and model numbers agree only if the list is empty on entry, as it is in ChoosePrinterType;
// lines already in it would shift the numbers.
void ListPrinterTypes(ui::LineList& list) {
  for (const PrinterModel& model : kModels) {
    std::string line = " ";
    line += model.name;
    line += ' ';
    ui::AddListLine(list, line);
  }
}

// Asks first, then shows the list, then reports the outcome in a message. The choice changes
// PrinterType in memory only; nothing is written to the settings file here.
void ChoosePrinterType() {
  // Without this the question would show no name. It takes effect even if the user then answers
  // no.
  if (PrinterType.Name.Empty()) SetPrinterType(1);
  std::string current = std::string("Aktueller Drucker ist: ") + std::string(PrinterType.Name.Text());
  // Leaves before the window, the list and the status line exist, so this path has nothing to
  // undo.
  if (!ui::AskYesNo(current, "", "Wollen Sie ein anderes Gerät wählen?"_cp)) return;

  constexpr int kWindow = 64000;
  ui::OpenWindow(kWindow, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Wählen Sie Ihren Druckertyp aus untenstehender Liste oder drücken Sie <ESC>,"_cp);
  ui::WriteAt(3, 4, "wenn Sie den momentan eingestellten Drucker nicht ändern wollen:"_cp);

  ui::LineList list;
  ListPrinterTypes(list);
  ui::PushStatusLine("Wählen Sie Ihren Druckertyp aus der Liste."_cp);
  // The result needs no conversion: picking the 29th line gives 29, which is HP LASERJET PLUS.
  const int k = ui::PickList(6, 22, list, ui::Colors().PrinterListText, ui::Colors().PrinterListBack, ui::kFrameDouble,
                             " verfügbare Drucker: "_cp);
  ui::PopStatusLine();
  // k is a plain number and needs nothing from the list, so freeing it here covers both outcomes
  // below.
  ui::FreeList(list);

  // A click on an empty row below the list gives a number past the models:
  // that chooses nothing.
  if (k >= 1 && k <= kPrinterModelCount) {
    SetPrinterType(k);
    // Reads the name back from PrinterType, so SetPrinterType has to run first or the message
    // would show the former model.
    ui::MessageOk("Aktueller Drucker wurde geändert in:"_cp, "", PrinterType.Name.Text());
  } else {
    // Any k outside 1 to 71 ends here, with PrinterType as it was before the list opened.
    ui::MessageOk("Auswahlfunktion abgebrochen.", "", "Drucker wurde nicht geändert."_cp);
  }
  // Both branches meet here; the window is still open while their message shows.
  ui::CloseWindow(kWindow);
}

}  // namespace zor::printer
