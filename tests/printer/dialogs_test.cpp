#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/printer/printer_session.h"

namespace zor::printer {
namespace {

using namespace zor::literals;
using testing::HeadlessBackend;
using testing::RunPrinter;
using testing::Settle;

// Extended code of the cursor-down key. It has to go through Extended(), since as a plain
// character 80 would be the letter P.
constexpr std::uint8_t kDown = 80;

TEST(ChoosePrinterType, NeinLeavesTheModelAlone) {
  HeadlessBackend s;
  s.ExpectText("Aktueller Drucker ist: HP DESKJET").ExpectText("Wollen Sie ein anderes Gerät wählen?").Type("n");
  std::string before;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(25);
    // Makes the record differ from table row 25, so a dialog that merely reloaded the model on "n"
    // would fail the byte comparison.
    PrinterType.BoldOn.Set("eigen");
    before = PackPrinterType(PrinterType);
    ChoosePrinterType();
    EXPECT_EQ(PackPrinterType(PrinterType), before);
  });
}

TEST(ChoosePrinterType, PickingALineMakesThatModelCurrent) {
  HeadlessBackend s;
  s.ExpectText("Aktueller Drucker ist: HP DESKJET")
      .Type("j")
      .ExpectText("verfügbare Drucker:")
      .ExpectAt(3, 3, "Wählen Sie Ihren Druckertyp aus untenstehender Liste oder drücken Sie <ESC>,")
      .ExpectAt(3, 4, "wenn Sie den momentan eingestellten Drucker nicht ändern wollen:")
      .ExpectText(" Standarddrucker ")
      .ExpectRow(25, "Wählen Sie Ihren Druckertyp aus der Liste.")
      .Extended(kDown)
      .Extended(kDown)
      .Enter()
      .ExpectText("Aktueller Drucker wurde geändert in:")
      .ExpectText("AEG NP")
      .Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(25);
    ChoosePrinterType();
    EXPECT_EQ(PrinterType.Name.Text(), "AEG NP");
    // The explicit length 3 keeps the NUL that ends this sequence; a view of the bare literal
    // would stop after two bytes.
    EXPECT_EQ(PrinterType.WideOff.Text(), std::string_view("\x1bW\0", 3));
    EXPECT_TRUE(PrinterType.Spacing8.Empty());  // HP DESKJET's spacing is gone
  });
}

TEST(ChoosePrinterType, EscInTheListChangesNoByte) {
  HeadlessBackend s;
  s.ExpectText("Wollen Sie ein anderes Gerät wählen?")
      .Type("j")
      .ExpectText("verfügbare Drucker:")
      .Extended(kDown)
      .Esc()
      .ExpectText("Auswahlfunktion abgebrochen.")
      .ExpectText("Drucker wurde nicht geändert.")
      .Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(44);
    // Differs from row 44's own InitSeq, so reloading the row on ESC would be noticed. The length
    // 2 keeps the NUL.
    PrinterType.InitSeq.Set(std::string("\x1b\0", 2));  // as if from PRINTER.OPT
    const std::string before = PackPrinterType(PrinterType);
    ChoosePrinterType();
    EXPECT_EQ(PackPrinterType(PrinterType), before);
  });
}

TEST(ChoosePrinterType, NoModelEverSetStartsFromStandarddrucker) {
  HeadlessBackend s;
  s.ExpectText("Aktueller Drucker ist: Standarddrucker").Type("n");
  RunPrinter(s, [&] {
    // An empty record has no name to show. The dialog must fill in Standarddrucker even when the
    // answer is "n".
    PrinterType = PrinterTypeRecord{};
    ChoosePrinterType();
    EXPECT_EQ(PrinterType.Name.Text(), "Standarddrucker");
  });
}

// On Linux case and folders belong to the name: it is kept as typed.
TEST(AskPrinterFile, AcceptedNameIsKeptAsTyped) {
  struct Case {
    std::string typed;
    std::string stored;  // UTF-8
  };
  for (const Case& c : {Case{"drucker.prn", "drucker.prn"}, Case{"drücker", "drücker"},
                        Case{"/tmp/berichte/Ausdruck.txt", "/tmp/berichte/Ausdruck.txt"}}) {
    HeadlessBackend s;
    s.ExpectText("Geben Sie einen gültigen Dateinamen für die Druckerdatei ein:")
        .Type(c.typed)
        .Enter()
        .ExpectText("Neue Druckerdatei ist " + c.stored + ".")
        .Enter();
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      AskPrinterFile();
      EXPECT_EQ(PrinterTarget, platform::Utf8ToCp437(c.stored));
      EXPECT_FALSE(ui::Colors().ShadowNext);
    });
  }
}

TEST(AskPrinterFile, EscKeepsTheChannel) {
  HeadlessBackend s;
  s.ExpectText("Geben Sie einen gültigen Dateinamen").Type("abc").Esc().ExpectText("Schnittstelle COM1 wurde nicht geändert.").Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    // COM1 differs from the LPT1 that a reset gives, so keeping the channel can be told from
    // resetting it.
    SelectPrinterPort(5013);
    AskPrinterFile();
    EXPECT_EQ(PrinterTarget, "COM1");
  });
}

TEST(ShowPrinterSettings, ShowsModelAndChannel) {
  HeadlessBackend s;
  s.ExpectText("  Aktiver Druckertyp: NEC PINWRITER P7").ExpectText("Druckerschnittstelle: LPT2").Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(41);
    SelectPrinterPort(5012);
    ShowPrinterSettings();
  });
}

TEST(PortCommands, SetTheFourPortsAndNothingElse) {
  ResetPrinterSettings();
  const std::pair<int, const char*> cases[] = {{5011, "LPT1"}, {5012, "LPT2"}, {5013, "COM1"}, {5014, "COM2"}};
  // Starting from a file name makes the first case a real change, because the reset already leaves
  // LPT1.
  SetPrinterTarget("X.PRN");
  for (const auto& [command, port] : cases) {
    EXPECT_TRUE(SelectPrinterPort(command));
    EXPECT_EQ(PrinterTarget, port);
  }
  // The neighbours on both sides of 5011 to 5014 are refused, and the port set last, COM2, stays.
  EXPECT_FALSE(SelectPrinterPort(5015));
  EXPECT_FALSE(SelectPrinterPort(5010));
  EXPECT_EQ(PrinterTarget, "COM2");
}

TEST(PrinterSettings, ResetGivesStandarddruckerOnLpt1) {
  SetPrinterType(30);
  SetPrinterTarget("ABC");
  ResetPrinterSettings();
  EXPECT_EQ(PrinterType.Name.Text(), "Standarddrucker");
  EXPECT_EQ(PrinterTarget, "LPT1");
  EXPECT_FALSE(PrinterIsOpen());
  // A name that is too long is cut to 79 bytes, not refused.
  SetPrinterTarget(std::string(100, 'x'));
  EXPECT_EQ(PrinterTarget.size(), 79u);
}

}  // namespace
}  // namespace zor::printer
