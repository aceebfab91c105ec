// The report and the comparison chart printed into a PDF and a UTF-8 text
// file, read back with poppler and iconv as a user's tools would read them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "analyse/statistics/comparison_chart.h"
#include "tests/e2e/printout_fixture.h"

namespace zor::testing {
namespace {

namespace fs = std::filesystem;

int Mode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Prints ERGEBNIS.TXT of a fresh evaluation to the target.
void PrintEvaluationTo(const std::string& target, int model = 1) {
  CopyExtintFiles();
  HeadlessBackend s;
  RunPrintSession(s, [&] {
    WriteBergerEvaluation();
    printer::SetPrinterType(model);
    printer::SetPrinterTarget(platform::Utf8ToCp437(target));
    evaluation::PrintResultFile();
  });
}

// ERGEBNIS.TXT through iconv, then read as the viewer reads it: CR LF and
// form feeds gone, the bold marker dropped, an emphasised line spaced out,
// no blanks at a line's end.
std::string ViewerTextThroughIconv() {
  int code = -1;
  const std::string utf8 = Output("iconv -f CP437 -t UTF-8 ERGEBNIS.TXT", &code);
  EXPECT_EQ(code, 0);
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t end = utf8.find("\r\n", at);
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(at, end - at);
    at = end + 2;
    std::erase(line, '\f');
    if (!line.empty() && line[0] == '\x02') line.erase(0, 1);
    if (!line.empty() && line[0] == '\x01') {
      std::string spaced;
      std::size_t i = 1;
      while (i < line.size()) {
        std::size_t n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
        if (!spaced.empty()) spaced += ' ';
        spaced += line.substr(i, n);
        i += n;
      }
      line = spaced;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

TEST(PrintoutFiles, ReportAsUtf8TextIsWhatTheViewerReads) {
  TempDir dir;
  PrintEvaluationTo("Bericht.UTF8.txt");
  ASSERT_TRUE(fs::exists("Bericht.UTF8.txt"));
  const std::string text = TempDir::ReadFile("Bericht.UTF8.txt");
  EXPECT_EQ(text, ViewerTextThroughIconv());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("P E R S Ö N L I C H K E I T S A N A L Y S E"), std::string::npos);
  EXPECT_EQ(Output("file -b --mime-encoding Bericht.UTF8.txt"), "utf-8\n");
  EXPECT_EQ(Mode("Bericht.UTF8.txt"), 0600);
}

TEST(PrintoutFiles, ReportAsPdfWithItsPagesNameAndTexts) {
  TempDir dir;
  fs::create_directory("berichte");
  const std::string pdf = (dir.Path() / "berichte" / "Ausdruck Berger.pdf").string();
  // A dot-matrix model: its sequences must not reach the PDF.
  PrintEvaluationTo(pdf, 21);
  ASSERT_TRUE(fs::exists(pdf)) << "the name keeps its folder and its case";
  EXPECT_EQ(Mode(pdf), 0600);
  const std::string report = TempDir::ReadFile("ERGEBNIS.TXT");
  const auto pages = std::count(report.begin(), report.end(), '\f');
  const std::string info = Output("pdfinfo " + Quote(pdf));
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Persönlichkeitsanalyse\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_EQ(info.find("Berger"), std::string::npos) << "no name in the metadata:\n" << info;
  const std::string fonts = Output("pdffonts " + Quote(pdf));
  EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;

  const std::string text = Squeezed(Output("pdftotext -layout " + Quote(pdf) + " -"));
  EXPECT_NE(text.find("Herrn Berger Klaus,"), std::string::npos);
  EXPECT_NE(text.find("geboren am: 02 Juli 1961"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  // Every line of a report text block stands in the PDF as it stands in the file.
  const std::string header = platform::Utf8ToCp437("Ergebnis im Teilbereich \"Aktivität\":");
  const std::size_t at = report.find(header);
  ASSERT_NE(at, std::string::npos);
  std::size_t from = at;
  for (int i = 0; i < 6; ++i) from = report.find("\r\n", from) + 2;
  const std::string block = platform::Cp437ToUtf8(report.substr(from, report.find("\r\n", from) - from));
  ASSERT_GT(block.size(), 40u) << block;
  EXPECT_NE(text.find(Squeezed(block)), std::string::npos) << block;

  fs::create_directories(ZOR_ARTEFACT_DIR);
  EXPECT_EQ(std::system(("pdftoppm -r 60 -png -f 1 -l 1 " + Quote(pdf) + " " +
                         Quote(std::string(ZOR_ARTEFACT_DIR) + "/report-page")).c_str()),
            0);
  EXPECT_TRUE(fs::exists(std::string(ZOR_ARTEFACT_DIR) + "/report-page-1.png") ||
              fs::exists(std::string(ZOR_ARTEFACT_DIR) + "/report-page-01.png"));
}

TEST(PrintoutFiles, ChartAsPdfHasThePictureAboveTheTextChart) {
  TempDir dir;
  persons::PersonRecord person = Berger();
  statistics::RunList runs;
  for (const int score : {20, 40}) {
    persons::ResultRecord r = CompletedExtint();
    r.Score[persons::ScaleIndex('A')] = static_cast<std::int16_t>(score);
    runs.push_front(r);
  }
  HeadlessBackend s;
  s.Expect([&s] { return s.InGraphicsMode(); }, "the chart on the graphics screen").Type("d").ExpectText("Druckvorgang starten?").Type("j");
  RunPrintSession(s, [&] {
    printer::SetPrinterTarget("chart.pdf");
    statistics::DrawComparisonChart(1, 'A', platform::Utf8ToCp437("Aktivität"), person, runs);
  });
  ASSERT_TRUE(fs::exists("chart.pdf"));
  const std::string images = Output("pdfimages -list chart.pdf");
  EXPECT_NE(images.find("   640   350  rgb"), std::string::npos) << images;
  const std::string text = Squeezed(Output("pdftotext -layout chart.pdf -"));
  EXPECT_NE(text.find("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"), std::string::npos) << text;
  EXPECT_NE(text.find("Testperson: Herr Klaus Berger"), std::string::npos) << text;
  EXPECT_NE(text.find("100% _"), std::string::npos) << text;
  EXPECT_NE(text.find("░░"), std::string::npos) << text;
  fs::create_directories(ZOR_ARTEFACT_DIR);
  EXPECT_EQ(std::system(("pdftoppm -r 60 -png -f 1 -l 1 chart.pdf " + Quote(std::string(ZOR_ARTEFACT_DIR) + "/chart-page")).c_str()), 0);
}

TEST(PrintoutFiles, FailuresSayWhyAndLeaveNoFileBehind) {
  TempDir dir;
  CopyExtintFiles();
  {
    HeadlessBackend s;
    s.ExpectText("Fehler beim Schreibzugriff auf fehlt/Bericht.pdf").ExpectText("Den Ordner gibt es nicht.").Enter();
    RunPrintSession(s, [&] {
      WriteBergerEvaluation();
      printer::SetPrinterTarget("fehlt/Bericht.pdf");
      evaluation::PrintResultFile();
    });
  }
  {
    HeadlessBackend s;
    s.ExpectText("Fehler beim Schreibzugriff auf Bericht.pdf")
        .ExpectText("Das Druckprogramm zordruck ist nicht installiert.")
        .Enter();
    RunPrintSession(s, [&] {
      WriteBergerEvaluation();
      printer::SetPrintHelperPath((dir.Path() / "kein-zordruck").string());
      printer::SetPrinterTarget("Bericht.pdf");
      evaluation::PrintResultFile();
    });
    EXPECT_FALSE(fs::exists("Bericht.pdf"));
  }
  {
    // A long name loses its beginning in the message, never its end.
    const std::string longName = std::string(40, 'x') + "/" + std::string(20, 'y') + "/Bericht.utf8.txt";
    HeadlessBackend s;
    s.ExpectText("Fehler beim Schreibzugriff auf").ExpectText("...xxxxxxxxxxxxxxxxxxx/yyyyyyyyyyyyyyyyyyyy/Bericht.utf8.txt").ExpectText("Den Ordner gibt es nicht.").Enter();
    RunPrintSession(s, [&] {
      WriteBergerEvaluation();
      printer::SetPrinterTarget(longName);
      evaluation::PrintResultFile();
    });
  }
}

}  // namespace
}  // namespace zor::testing

namespace zor::testing {
namespace {

// analyse starts as light as before: the libraries of PDF and CUPS are the
// print helper's alone.
TEST(PrintoutFiles, AnalyseLinksNoneOfThePrintingLibraries) {
  const std::string analyse = Output("readelf -d " + Quote(std::string(ZOR_RUN_DIR) + "/analyse"));
  const std::string helper = Output("readelf -d " + Quote(std::string(ZOR_RUN_DIR) + "/zordruck"));
  ASSERT_NE(analyse.find("(NEEDED)"), std::string::npos) << analyse;
  for (const char* lib : {"libcairo", "libpango", "libcups"}) {
    EXPECT_EQ(analyse.find(std::string("[") + lib), std::string::npos) << lib;
    EXPECT_NE(helper.find(std::string("[") + lib), std::string::npos) << lib;
  }
}

}  // namespace
}  // namespace zor::testing
