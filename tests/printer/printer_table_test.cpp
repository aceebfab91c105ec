// The model table against an independent listing in mnemonic notation:
// control bytes by their ASCII names (ESC, NUL, SOH, … SP), printable
// characters for themselves, "—" for nothing. A wrong byte anywhere fails.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/printer/printer.h"

namespace zor::printer {
namespace {

// No. | name | InitSeq | BoldOn | BoldOff | WideOn | WideOff | CondensedOn |
// CondensedOff | Spacing8 | Spacing6 | Spacing5 | Spacing4
constexpr const char* kListing = R"(
1|Standarddrucker|—|—|—|—|—|—|—|—|—|—|—
2|AEG LASERSTAR 6|ESC @|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
3|AEG NP|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
4|ANADEX DP|ESC @|ESC p|ESC q|ESC|ESC|ESC R|ESC Q|—|—|—|—
5|BLAZER|ESC (|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
6|BROTHER LASER|ESC @|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
7|BROTHER HR|ESC @|ESC W|ESC &|ESC|ESC|ESC M|ESC P|—|—|—|—
8|BROTHER 2024L|ESC SUB I|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC SI|ESC P|—|—|—|—
9|BROTHER TWINWRITER|ESC @|ESC W|ESC &|ESC|ESC|ESC M|ESC P|—|—|—|—
10|CANON LASER LBP 4/8|ESC < ESC [ 1 4 p|ESC [ 1 m|ESC [ 2 2 m|ESC|ESC|ESC ( ' $ 2 ESC [ ? 3 2 h ESC [ 3 y ESC [ ? 1 6 6 6 SP K|ESC ( K ESC [ 0 SP K|—|—|—|—
11|CENTRONICS 351|ESC @|ESC G|ESC H|ESC|ESC|ESC [ 4 w|ESC [ 1 w|—|—|—|—
12|CENTRONICS H80|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
13|CENTRONICS PS|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
14|CITIZEN MSP|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P|—|—|—|—
15|COMREX CR-I|ESC @|ESC F|ESC &|ESC|ESC|ESC M|ESC P|—|—|—|—
16|COMREX CR-II|DC1 ESC CR P|ESC F|ESC &|ESC|ESC|ESC US HT|ESC US CR|—|—|—|—
17|C. ITOH LASER|ESC @|ESC ( s 4 B|ESC ( s 0 B|ESC|ESC|ESC & k 2 S|ESC & k 0 S|—|—|—|—
18|DAISYWRITER 2000|DC1 ESC SUB S|ESC O|ESC &|ESC|ESC|ESC M|ESC P|—|—|—|—
19|DATA PRODUCTS|DC1 CAN|ESC d|ESC e|ESC|ESC|US|GS|—|—|—|—
20|DIABLO|DC1 ESC CR P|ESC F|ESC &|ESC|ESC|ESC US HT|ESC US CR|—|—|—|—
21|EPSON FX/EX/LQ/JX|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
22|EPSON LASER|ESC E ESC & l 0 O|ESC ( s 4 B|ESC ( s 0 B|ESC|ESC|ESC & k 2 S|ESC & k 1 2 H|—|—|—|—
23|FUJITSU DL|ESC SUB I|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC SI|ESC P|—|—|—|—
24|FUJITSU LASER|ESC E ESC & l 0 O|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 1 2 H|—|—|—|—
25|HP DESKJET|ESC E|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC ( s 2 0 H|ESC ( s 1 0 H|ESC & l 8 D|ESC & l 6 D|ESC & l 5 D|ESC & l 4 D
26|HP LASER PORTRAIT|ESC E ESC & l 0 O|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 8 H|ESC & k 1 2 H|—|—|—|—
27|HP LASERJET|ESC E|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 8 H|ESC & k 1 2 H|—|—|—|—
28|HP LASERJET 500 PLUS|ESC E|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
29|HP LASERJET PLUS|ESC E|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
30|HP THINK JET|ESC E|ESC ( s 1 B|ESC ( s 0 B|ESC ( s 5 H|ESC|ESC & k 2 S|ESC & k 0 S|—|—|—|—
31|IBM 420X|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
32|IBM COLORJET PRINTER|ESC ?|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
33|IBM PROPRINTER|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
34|IBM QUIETWRITER|ESC @|ESC E|ESC F|ESC|ESC|SI|DC2|—|—|—|—
35|JUKI 6100|ESC SUB I ESC Q|ESC O|ESC &|ESC|ESC|ESC US HT|ESC US CR|—|—|—|—
36|MANNESMANN TALLY|ESC [ 6 ~|ESC [ = z|ESC [ > z|ESC|ESC|ESC [ 6 w|ESC [ 4 w|—|—|—|—
37|NEC PINWRITER P2|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC ? BEL|ESC ? SOH|—|—|—|—
38|NEC PINWRITER P3|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC ? BEL|ESC ? SOH|—|—|—|—
39|NEC PINWRITER P5|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC g|ESC P|—|—|—|—
40|NEC PINWRITER P6|FS @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|FS 3 -|FS 3 <|FS 3 H|FS 3 Z
41|NEC PINWRITER P7|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC g|ESC P|FS 3 -|FS 3 <|FS 3 H|FS 3 Z
42|OKI LASER|ESC E|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
43|OKI MICROLINE 182|ESC @|ESC G|ESC H|ESC W 1|ESC W 0|SI|DC2|—|—|—|—
44|OKI MICROLINE 800 LASER|ESC E ESC & l 0 O|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 8 H|ESC & k 1 2 H|—|—|—|—
45|OKI OKIMATE 20|ESC @|ESC E|ESC F|ESC|ESC|SI|DC2|—|—|—|—
46|OKI PACEMARK 2350|ESC @|ESC G|ESC H|ESC|ESC|ESC B|ESC 6|—|—|—|—
47|OKI PACEMARK 2410|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
48|OLYMPIA LASERSTAR 6|ESC @|ESC ( s 4 B|ESC ( s 0 B|ESC ( s 5 H|ESC ( s 1 0 H|ESC & k 2 S|ESC & k 0 S|—|—|—|—
49|PANASONIC KX-P 1080|DC1 ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P|—|—|—|—
50|PANASONIC KX-P 1090|DC1 ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC P NUL SI|ESC P SOH|—|—|—|—
51|PANASONIC KX-P 1091|DC1 ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P|—|—|—|—
52|PANASONIC KX-P 1092|DC1 ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P|—|—|—|—
53|PANASONIC KX-P 1124|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
54|QUME SPRINT|ESC SUB I|ESC K STX|ESC M|ESC|ESC|ESC US BS|ESC US FF|—|—|—|—
55|SEIKOSHA BP 5420|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
56|SEIKOSHA SBP 10|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
57|SEIKOSHA SL 230|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
58|SEIKOSHA SL 80|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC g|ESC P|—|—|—|—
59|SEIKOSHA SP 1600|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
60|SILVER REED EXP-550|ESC CR P|ESC O|ESC &|ESC|ESC|ESC US BS|ESC US FF|—|—|—|—
61|SILVER REED EXP-770|ESC CR P|ESC O|ESC &|ESC|ESC|ESC US HT|ESC US CR|—|—|—|—
62|STAR LC 10|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|ESC P DC2|—|—|—|—
63|STAR LC 24-10|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|ESC g|ESC P|—|—|—|—
64|TI 850|ESC @|ESC K STX|ESC M|ESC|ESC|SI|ESC y|—|—|—|—
65|TI 855|ESC @|ESC K STX|ESC M|ESC|ESC|SI|ESC y|—|—|—|—
66|TOSHIBA P 321|ESC @|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
67|TOSHIBA P 321 SL|ESC C|ESC G|ESC H|ESC W SOH|ESC W NUL|SI|DC2|—|—|—|—
68|TOSHIBA P 351|ESC SUB I|ESC Q|ESC R|ESC|ESC|ESC [|ESC US CR|—|—|—|—
69|TOSHIBA P1340|ESC SUB I|ESC Q|ESC R|ESC|ESC|ESC [|ESC US CR|—|—|—|—
70|TOSHIBA P1350|ESC SUB I|ESC Q|ESC R|ESC|ESC|ESC US HT|ESC US CR|—|—|—|—
71|TOSHIBA P1351|ESC SUB I|ESC Q|ESC R|ESC|ESC|ESC [|ESC US CR|—|—|—|—
)";

// Turns one cell of the listing into raw bytes. Tokens are separated by blanks and looked up as
// names first; any other token must be a single printable character and stands for itself. Digits
// are therefore characters, not numbers: "ESC ( s 1 0 H" gives the six bytes 1B 28 73 31 30 48. A
// token that fits neither rule fails the running test, adds no byte, and decoding goes on with the
// next one.
std::string Decode(const std::string& notation) {
  // A control byte new to the listing needs its name here. A blank inside a sequence is written
  // SP, because a real blank only separates tokens.
  static const std::map<std::string, int> kNames = {
      {"NUL", 0}, {"SOH", 1}, {"STX", 2}, {"BEL", 7}, {"BS", 8},   {"HT", 9},   {"FF", 12},
      {"CR", 13}, {"SI", 15}, {"DC1", 17}, {"DC2", 18}, {"CAN", 24}, {"SUB", 26}, {"ESC", 27},
      {"FS", 28}, {"GS", 29}, {"US", 31},  {"SP", 32}};
  std::string bytes;
  // The dash takes several bytes in UTF-8 and would be reported as an unknown token below, so it
  // is handled before the splitting.
  if (notation == "—") return bytes;
  std::istringstream in(notation);
  std::string token;
  while (in >> token) {
    const auto it = kNames.find(token);
    if (it != kNames.end()) bytes += static_cast<char>(it->second);
    else if (token.size() == 1 && token[0] > 32 && token[0] < 127) bytes += token[0];
    else ADD_FAILURE() << "unknown token in the listing: " << token;
  }
  return bytes;
}

// One parsed line of the listing. The sequences keep the column order, which the tests also expect
// of PrinterModel::sequences, counted from 0, and of PrinterType.Slot(), counted from 1:
// CondensedOn is sequences[5] and Slot(6).
struct Row {
  int number = 0;
  std::string name;
  std::vector<std::string> sequences;  // 11
};

// Splits each line at the bars and decodes the cells from the third on. It reports malformed lines
// itself but does not check how many rows there are; that is left to the caller.
std::vector<Row> ParseListing() {
  std::vector<Row> rows;
  std::istringstream in(kListing);
  std::string line;
  while (std::getline(in, line)) {
    // The raw literal starts with a line break, so the first line read is empty.
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
      const std::size_t bar = line.find('|', start);
      // In the last cell bar is npos, and npos - start is still more than what is left, so substr
      // takes the rest of the line.
      cells.push_back(line.substr(start, bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // Number, name and eleven sequences make 13 cells. ASSERT_EQ cannot be used in a function that
    // returns a value, so the failure is recorded here and the next line skips the row before its
    // cells are indexed.
    EXPECT_EQ(cells.size(), 13u) << line;
    if (cells.size() != 13) continue;
    Row row;
    row.number = std::stoi(cells[0]);
    row.name = cells[1];
    for (std::size_t i = 2; i < 13; ++i) row.sequences.push_back(Decode(cells[i]));
    rows.push_back(row);
  }
  return rows;
}

// Makes control bytes readable in failure messages: ESC @ becomes "1B 40 ", with a blank after
// each byte.
std::string Hex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (const char c : bytes) {
    // The cast keeps the output to two digits, a blank and the closing NUL, which just fill buf. A
    // negative char would be widened to an int, print as eight digits and be cut off.
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
    out += buf;
  }
  return out;
}

// Labels for failure messages, indexed from 0, so kSlotNames[i] belongs to Slot(i + 1).
const char* const kSlotNames[] = {"InitSeq", "BoldOn",  "BoldOff",  "WideOn",   "WideOff",  "CondensedOn",
                                  "CondensedOff", "Spacing8", "Spacing6", "Spacing5", "Spacing4"};

TEST(PrinterModels, EveryRowMatchesTheListingByteForByte) {
  const std::vector<Row> rows = ParseListing();
  // Without this check a model absent from the listing would never be compared, because the loop
  // runs over the listing and not over the table.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kPrinterModelCount));
  for (const Row& row : rows) {
    // Looks the model up by the number written in the listing, so the numbering from 1 is tested
    // along with the contents.
    const PrinterModel& model = PrinterModelAt(row.number);
    EXPECT_EQ(model.name, row.name) << "row " << row.number;
    for (std::size_t i = 0; i < 11; ++i)
      EXPECT_EQ(Hex(model.sequences[i]), Hex(row.sequences[i])) << "row " << row.number << " " << kSlotNames[i];
  }
}

TEST(PrinterModels, SetPrinterTypeFillsTheRecordFromEveryRow) {
  const std::vector<Row> rows = ParseListing();
  // Start from a model with spacing, so that leftovers would show.
  for (const Row& row : rows) {
    // Row 25 has something in all eleven slots. It is loaded again in each round because the row
    // before may have emptied some of them.
    SetPrinterType(25);
    SetPrinterType(row.number);
    EXPECT_EQ(PrinterType.Name.Text(), row.name);
    for (std::size_t i = 0; i < 11; ++i) {
      EXPECT_EQ(Hex(PrinterType.Slot(i + 1).Text()), Hex(row.sequences[i])) << "row " << row.number << " " << kSlotNames[i];
      // A slot is stored as a length byte and 30 bytes of text. A longer sequence would not fit
      // the 31-byte fields of the packed block.
      EXPECT_LE(PrinterType.Slot(i + 1).length, 30) << "row " << row.number;
    }
  }
}

// Line k of the list, counted from 0, stands for model k + 1. The dialog tests reach a model by
// counting cursor keys, so a change of order here would make them pick another printer.
TEST(PrinterModels, ListHasOneLinePerModelWithBlanksAround) {
  ui::LineList list;
  ListPrinterTypes(list);
  const std::vector<Row> rows = ParseListing();
  // Must stop the test on a mismatch, since the loop below indexes list up to rows.size().
  ASSERT_EQ(list.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(list[k], " " + rows[k].name + " ");
  EXPECT_EQ(list.front(), " Standarddrucker ");
  EXPECT_EQ(list.back(), " TOSHIBA P1351 ");
}

// The block is twelve fields of 31 bytes, the name and eleven slots: 12 * 31 = 372. Each field
// starts with its length byte, so the name is at 0 and slot i at i * 31. PRINTER.OPT holds this
// same layout, so changing it would make stored settings unreadable.
TEST(PrinterModels, RecordIsTheStoredBlockOf372Bytes) {
  SetPrinterType(50);  // PANASONIC KX-P 1090: NUL inside CondensedOn
  const std::string block = PackPrinterType(PrinterType);
  ASSERT_EQ(block.size(), 372u);
  EXPECT_EQ(block[0], 19);  // "PANASONIC KX-P 1090"
  EXPECT_EQ(block.substr(1, 19), "PANASONIC KX-P 1090");
  // Length 3 and three bytes of text. The size 4 given to the literal counts the length byte as
  // well.
  EXPECT_EQ(block.substr(31, 4), std::string("\x03\x11\x1b@", 4));  // InitSeq DC1 ESC @
  // CondensedOn is slot 6 and starts at 186: length 4, then ESC P NUL SI. The NUL is data, so the
  // text ends where the length byte says and not at a terminator.
  EXPECT_EQ(block.substr(6 * 31, 5), std::string("\x04\x1bP\0\x0f", 5));  // CondensedOn, NUL kept
  const PrinterTypeRecord back = UnpackPrinterType(block);
  // Compares whole blocks, so the bytes behind each text must survive the round trip too.
  EXPECT_EQ(PackPrinterType(back), block);
}

TEST(PrinterModels, StandarddruckerAndRowWithoutSpacingClearEverySlot) {
  SetPrinterType(25);
  EXPECT_FALSE(PrinterType.Spacing8.Empty());
  SetPrinterType(26);
  // Slots 8 to 11 are the four spacings, which row 25 fills and row 26 leaves empty.
  for (std::size_t i = 8; i <= 11; ++i) EXPECT_TRUE(PrinterType.Slot(i).Empty()) << i;
  // Row 40 fills all eleven slots, so each check after loading row 1 shows a slot that was really
  // emptied.
  SetPrinterType(40);
  SetPrinterType(1);
  EXPECT_EQ(PrinterType.Name.Text(), "Standarddrucker");
  for (std::size_t i = 1; i <= 11; ++i) EXPECT_TRUE(PrinterType.Slot(i).Empty()) << i;
}

// The models run from 1 to 71, so 0 and 72 are the nearest numbers outside and -3 stands for
// negative ones. The call must leave the whole record of row 21 as it was, not fall back to a
// default.
TEST(PrinterModels, NumbersOutsideTheTableChangeNothing) {
  SetPrinterType(21);
  const std::string before = PackPrinterType(PrinterType);
  SetPrinterType(0);
  SetPrinterType(72);
  SetPrinterType(-3);
  EXPECT_EQ(PackPrinterType(PrinterType), before);
}

}  // namespace
}  // namespace zor::printer
