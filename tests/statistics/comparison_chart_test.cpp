#include "analyse/statistics/comparison_chart.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "tests/printer/printer_session.h"
#include "tests/statistics/chart_fixtures.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;
using namespace testing;
using platform::headless::HeadlessBackend;

// The chart of Dogmatismus for Herr Karl Meier, with sequences that show
// where they are sent.
void ShowChart(HeadlessBackend& s, const std::vector<persons::ResultRecord>& runs) {
  // The reset comes first, so that the markers set after it stay in force. They turn invisible
  // control sequences into text: a wide title arrives as "<W>...</W>" and can be compared as a
  // string.
  printer::testing::RunPrinter(s, [&] {
    printer::ResetPrinterSettings();
    printer::PrinterType.InitSeq.Set("");
    printer::PrinterType.WideOn.Set("<W>");
    printer::PrinterType.WideOff.Set("</W>");
    printer::PrinterType.BoldOn.Set("<B>");
    printer::PrinterType.BoldOff.Set("</B>");
    DrawComparisonChart(4, 'D', "Dogmatismus", Person("Karl", "Meier", true), ListOf(runs));
  });
}

// Keys chained to the result are held back until graphics mode is on, so they go to the chart and
// not to something before it.
HeadlessBackend& UntilChart(HeadlessBackend& s) {
  return s.Expect([] { return platform::GraphicsActive(); }, "the chart in graphics mode");
}

// Splits at CR LF and keeps what follows the last one, even if it is empty. The result thus has
// one entry more than there are line ends, and a closing form feed stays visible in the last
// entry.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  lines.push_back(bytes.substr(at));
  return lines;
}

TEST(ComparisonChart, EscLeavesWithoutAQuestionAndGivesTheScreenBack) {
  HeadlessBackend s;
  printer::testing::FakeChannel channel;
  UntilChart(s).Esc();
  platform::CellBuffer before{};
  printer::testing::RunPrinter(s, [&] {
    // A coloured cell makes the screen differ from a blank one; a chart that only cleared the text
    // screen on leaving would fail the comparison of the whole buffer.
    platform::WriteCell(40, 12, platform::Cell{'X', 0x1E});
    before = platform::Cells();
    DrawComparisonChart(4, 'D', "Dogmatismus", Person("Karl", "Meier", true), ListOf({Completed(7, 4, 'D', 1, 2)}));
    EXPECT_EQ(platform::Cells(), before);
    EXPECT_FALSE(platform::GraphicsActive());
  });
  EXPECT_EQ(channel.opens, 0);
  EXPECT_EQ(s.GraphicsModeEntries(), 1);
  // The frame as it was left: buttons cleared away, the chart drawn.
  EXPECT_EQ(Px(s.LastFrame(), 550, 10), 7);
  EXPECT_EQ(Px(s.LastFrame(), 600, 100), 1);
}

TEST(ComparisonChart, PrintoutOfFiftyAndHundredPercent) {
  HeadlessBackend s;
  printer::testing::FakeChannel channel;
  UntilChart(s).Type("d").ExpectText("Bitte Drucker einschalten.").ExpectText("Druckvorgang starten?").Type("j");
  ShowChart(s, {Completed(7, 4, 'D', 20, 40, 5, 3, 1993), Completed(7, 4, 'D', 33, 33, 6, 4, 2001)});
  ASSERT_EQ(channel.opens, 1);
  const std::string bytes = channel.Bytes();
  const auto lines = Lines(bytes);
  // Seven heading lines, 21 rows from 100 % down to 0 % in steps of 5, then a blank line and the
  // three date lines.
  ASSERT_EQ(lines.size(), 7u + 21u + 4u);
  EXPECT_EQ(lines[0], " <W>" + std::string("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"_cp) + "</W>");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "      Testname:<B>" + std::string(" Feingefühl "_cp) + "</B>");
  EXPECT_EQ(lines[3], "   Teilbereich: <B>Dogmatismus</B>");
  EXPECT_EQ(lines[4], "    Testperson: <B>Herr Karl Meier</B>");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "");
  const std::string blocks = "\xB0\xB0";
  // Nine characters of label and axis, then 22 columns of three characters: 9 + 66 = 75.
  EXPECT_EQ(lines[7], "   100% _" + std::string(66, '_'));
  EXPECT_EQ(lines[8], std::string(9, ' ') + "   " + blocks + " " + std::string(60, ' '));  // 95
  // A bar starts below its own value: the 50 % run is missing from the 50 % row and first appears
  // in the 45 % row.
  EXPECT_EQ(lines[17], "    50% _" + std::string(3, '_') + blocks + "_" + std::string(60, '_'));
  EXPECT_EQ(lines[18], std::string(9, ' ') + blocks + " " + blocks + " " + std::string(60, ' '));  // 45
  EXPECT_EQ(lines[27], "     0% _" + blocks + "_" + blocks + "_" + std::string(60, '_'));
  for (int r = 0; r < 21; ++r) {
    const int v = 100 - 5 * r;
    const std::string& line = lines[static_cast<std::size_t>(7 + r)];
    ASSERT_EQ(line.size(), 75u) << v;
    // Column k starts at 9 + 3k, so the two runs stand at 9 and 12, and from 15 on the row has to
    // be free of blocks.
    EXPECT_EQ(line.substr(9, 2) == blocks, v <= 45) << v;
    EXPECT_EQ(line.substr(12, 2) == blocks, v <= 95) << v;
    EXPECT_EQ(line.find('\xB0', 15), std::string::npos) << v;
  }
  EXPECT_EQ(lines[28], "");
  EXPECT_EQ(lines[29], "    Tag: 05 06 ");
  EXPECT_EQ(lines[30], "  Monat: 03 04 ");
  EXPECT_EQ(lines[31], "   Jahr: 93 01 \f");  // the form feed with no line end before it
}

TEST(ComparisonChart, TwentyThreeRunsPrintTheTwentyTwoNewestNewestLeft) {
  HeadlessBackend s;
  printer::testing::FakeChannel channel;
  UntilChart(s).Type("D").ExpectText("Druckvorgang starten?").Type("j");
  std::vector<persons::ResultRecord> runs;
  // Newest first: the newest at 100 %, then lower and lower.
  for (int k = 0; k < 23; ++k) runs.push_back(Completed(7, 4, 'D', 40 - k, 40, k + 1, 1, 2000 + k));
  // Being at 100 %, this run would put blocks into the 95 % row if it were drawn by mistake.
  runs[22] = Completed(7, 4, 'D', 40, 40, 28, 2, 1990);  // the oldest, at 100 %, is left out
  ShowChart(s, runs);
  const auto lines = Lines(channel.Bytes());
  ASSERT_EQ(lines.size(), 32u);
  // The second run has 39 of 40, or 97.5 %, and still leaves the 95 % row blank, so passing a
  // row's value is not enough to fill it.
  const std::string& top = lines[8];  // 95 %: only the 100 % run of the first column
  EXPECT_EQ(top.substr(9, 3), "\xB0\xB0 ");
  EXPECT_EQ(top.find('\xB0', 12), std::string::npos);
  EXPECT_EQ(lines[7].size(), 75u);
  EXPECT_EQ(lines[29].size(), 9u + 22u * 3u);
  EXPECT_EQ(lines[29].substr(0, 15), "    Tag: 01 02 ");
  // The last column belongs to the 22nd run, k = 21, whose year 2021 prints as "21".
  EXPECT_EQ(lines[31].substr(lines[31].size() - 4), "21 \f");
}

TEST(ComparisonChart, NeinAtTheQuestionPrintsNothing) {
  HeadlessBackend s;
  printer::testing::FakeChannel channel;
  UntilChart(s).Type("d").ExpectText("Druckvorgang starten?").Type("n");
  // With 0 of 0 points the chart also has to get past a maximum of zero before the question comes
  // up.
  ShowChart(s, {Completed(7, 4, 'D', 0, 0)});
  EXPECT_EQ(channel.opens, 0);
}

TEST(ComparisonChart, WithoutGraphicsTheProgramEndsWithTheMessage) {
  // A backend without graphics output: the fatal stop leaves its message
  // as the last words.
  class Refusing final : public platform::Backend {
   public:
    void Present() override {}
    bool PollKey(platform::KeyStroke&) override { return false; }
    void Idle() override {}
    bool MousePresent() override { return false; }
    platform::MouseReport Mouse() override { return {}; }
    void SetMouseCursorVisible(bool) override {}
    void Sound(unsigned) override {}
    void NoSound() override {}
    void Delay(unsigned) override {}
    platform::DateTime Now() override { return {}; }
    void Restore(std::string_view words) override { lastWords = words; }
    [[noreturn]] void Exit(int code) override { throw code; }
    std::string lastWords;
  } refusing;
  platform::InstallBackend(&refusing);
  int code = -1;
  try {
    InitGraphics();
  } catch (int c) {
    code = c;
  }
  platform::InstallBackend(nullptr);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(refusing.lastWords,
            "Fataler Fehler: Grafikmodus kann nicht aktiviert werden.\r\n"
            "Vermutlich defekte oder nicht kompatible Grafikkarte im System.\r\n"
            "Programm wird abgebrochen.\r\n");
}

}  // namespace
}  // namespace zor::statistics
