// Printing through CUPS: a scheduler of the test's own, its queues listed in
// the port menu's list box, a real evaluation handed over as a PDF (model
// Standarddrucker) or as the raw bytes of a dot-matrix model, and the German
// reasons of a refused job.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "analyse/printer/cups_printers.h"
#include "tests/e2e/printout_fixture.h"
#include "tests/support/private_cups.h"

namespace zor::testing {
namespace {

namespace fs = std::filesystem;

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(cups_.Start(dir_.Path() / "cups", why)) << why;
    ASSERT_TRUE(cups_.AddQueue("T")) << cups_.Log();
  }

  // Prints a fresh evaluation to the target with the model; the keys of
  // the script answer what the print asks.
  void PrintEvaluation(const std::string& target, int model, HeadlessBackend& s) {
    RunPrintSession(s, [&] {
      WriteBergerEvaluation();
      printer::SetPrinterType(model);
      printer::SetPrinterTarget(target);
      evaluation::PrintResultFile();
    });
  }

  TempDir dir_;
  PrivateCups cups_;
};

TEST_F(CupsPrinting, TheSystemsQueuesDefaultFirstAndTheChosenOneBecomesThePort) {
  ASSERT_TRUE(cups_.AddQueue("Buero"));
  ASSERT_TRUE(cups_.SetDefault("T"));
  HeadlessBackend s;
  s.ExpectText(" Drucker des Systems: ")
      .Expect([&s] { return s.Row(7).find(" T  (Standard) ") != std::string::npos; }, "T first, as the default")
      .Expect([&s] { return s.Row(8).find(" Buero ") != std::string::npos; }, "Buero second")
      .Extended(80)  // ↓
      .Enter()
      .ExpectText("Neuer Druckerport ist")
      .ExpectText("CUPS:Buero")
      .Enter();
  RunPrintSession(s, [] { printer::ChooseSystemPrinter(); });
  EXPECT_TRUE(s.ScriptDone());
}

TEST_F(CupsPrinting, AnEvaluationGoesToTheQueueAsAPdfTitledWithoutAName) {
  CopyExtintFiles();
  HeadlessBackend s;
  PrintEvaluation("CUPS:T", 1, s);
  const std::string spooled = cups_.SpooledJob(1);
  ASSERT_TRUE(spooled.starts_with("%PDF-")) << cups_.Log();
  TempDir::WriteFile("job.pdf", spooled);
  const std::string text = Squeezed(Output("pdftotext -layout job.pdf -"));
  EXPECT_NE(text.find("Herrn Berger Klaus,"), std::string::npos);
  const std::string report = TempDir::ReadFile("ERGEBNIS.TXT");
  EXPECT_NE(Output("pdfinfo job.pdf").find("Pages:           " +
                                           std::to_string(std::count(report.begin(), report.end(), '\f')) + "\n"),
            std::string::npos);
  const std::string log = cups_.Log(true);
  EXPECT_NE(log.find("argv[3]=\"Persönlichkeitsanalyse\""), std::string::npos) << cups_.Log();
  EXPECT_EQ(log.find("Berger"), std::string::npos) << "the name reached the scheduler";
}

TEST_F(CupsPrinting, ADotMatrixModelGetsTheSameBytesAsItsPrinterFile) {
  CopyExtintFiles();
  {
    HeadlessBackend s;
    PrintEvaluation("Nadel.prn", 21, s);
  }
  HeadlessBackend s;
  PrintEvaluation("CUPS:T", 21, s);
  const std::string expected = TempDir::ReadFile("Nadel.prn");
  ASSERT_GT(expected.size(), 1000u);
  EXPECT_EQ(expected.substr(0, 2), "\x1b@");
  EXPECT_TRUE(cups_.SpooledJob(1) == expected) << "the spooled job differs from the printer file";
  EXPECT_NE(cups_.Log(true).find("application/vnd.cups-raw"), std::string::npos);
}

TEST_F(CupsPrinting, RefusedJobsAreToldWithTheirReason) {
  CopyExtintFiles();
  ASSERT_TRUE(cups_.Reject("T"));
  {
    HeadlessBackend s;
    s.ExpectText("Fehler beim Zugriff auf Drucker an CUPS:T.")
        .ExpectText("Druckvorgang wird abgebrochen.")
        .ExpectText("Der Drucker nimmt zur Zeit keine Aufträge an.")
        .Enter();
    PrintEvaluation("CUPS:T", 1, s);
    EXPECT_TRUE(s.ScriptDone());
  }
  HeadlessBackend s;
  s.ExpectText("Fehler beim Zugriff auf Drucker an CUPS:Fehlt.")
      .ExpectText("Diesen Drucker gibt es im System nicht (mehr).")
      .Enter();
  PrintEvaluation("CUPS:Fehlt", 21, s);
  EXPECT_TRUE(s.ScriptDone());
  // "CUPS:" alone is no printer, not the default one.
  ASSERT_TRUE(cups_.SetDefault("T"));
  HeadlessBackend empty;
  empty.ExpectText("Fehler beim Zugriff auf Drucker an CUPS:.")
      .ExpectText("Diesen Drucker gibt es im System nicht (mehr).")
      .Enter();
  PrintEvaluation("CUPS:", 1, empty);
  EXPECT_TRUE(empty.ScriptDone());
}

// A scheduler that does not answer: the hand-over gives up at its limit
// and stops the helper, the job is told as failed.
TEST(CupsAbsent, AHelperThatHangsIsStoppedAtTheTimeLimit) {
  TempDir dir;
  CopyExtintFiles();
  TempDir::WriteFile("haengt.sh", "#!/bin/sh\necho $$ > haengt.pid\nexec sleep 60\n");
  fs::permissions("haengt.sh", fs::perms::owner_all);
  HeadlessBackend s;
  s.ExpectText("Fehler beim Zugriff auf Drucker an CUPS:T.")
      .ExpectText("Der Druckdienst antwortet nicht (nach 10 Sekunden).")
      .Enter();
  RunPrintSession(s, [&] {
    WriteBergerEvaluation();
    printer::SetPrintHelperPath((dir.Path() / "haengt.sh").string());
    printer::SetPrintHelperTimeLimit(500);
    printer::SetPrinterTarget("CUPS:T");
    evaluation::PrintResultFile();
    printer::SetPrintHelperTimeLimit(0);
  });
  EXPECT_TRUE(s.ScriptDone());
  const pid_t pid = std::stoi(TempDir::ReadFile("haengt.pid"));
  EXPECT_NE(::kill(pid, 0), 0) << "the helper still runs";
}

TEST(CupsAbsent, WithoutASchedulerTheListSaysSo) {
  TempDir dir;
  ::setenv("CUPS_SERVER", (dir.Path() / "kein.sock").c_str(), 1);
  HeadlessBackend s;
  s.ExpectText("Die Drucker des Systems lassen sich nicht abfragen.")
      .ExpectText("Der Druckdienst (CUPS) ist nicht erreichbar.")
      .Enter();
  RunPrintSession(s, [] { printer::ChooseSystemPrinter(); });
  ::unsetenv("CUPS_SERVER");
  EXPECT_TRUE(s.ScriptDone());
}

}  // namespace
}  // namespace zor::testing
