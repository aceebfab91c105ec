// Every installed program's manual page, as it is installed: groff finds
// nothing to warn about, lexgrog reads its NAME line (what apropos and whatis
// show), the page carries the product's version, and it has the sections a
// user looks for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/programs.h"
#include "tests/support/tmux_session.h"

namespace {

using zor::testing::InstalledPrograms;
using zor::testing::RunShell;
using zor::testing::ShellQuote;

std::string PagePath(const std::string& program) { return std::string(ZOR_MAN_DIR) + "/" + program + ".1"; }

std::string ReadPage(const std::string& program) {
  std::ifstream in(PagePath(program));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManualPages, GroffFindsNothingToWarnAbout) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string out =
        RunShell("LC_ALL=C.UTF-8 groff -ww -mandoc -Tutf8 -K utf8 -z " + ShellQuote(PagePath(program)) + " 2>&1");
    EXPECT_EQ(out, "") << program;
  }
}

TEST(ManualPages, LexgrogReadsTheNameLine) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string gz = PagePath(program) + ".gz";
    const std::string out = RunShell("lexgrog " + ShellQuote(gz) + " 2>&1; echo \"rc=$?\"");
    EXPECT_NE(out.find(gz + ": \"" + program + " - "), std::string::npos) << out;
    EXPECT_NE(out.find("rc=0"), std::string::npos) << out;
  }
}

TEST(ManualPages, CarryTheProductsVersion) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string page = ReadPage(program);
    const std::string th = page.substr(page.find(".TH "), page.find('\n', page.find(".TH ")) - page.find(".TH "));
    EXPECT_NE(th.find(std::string("\"zor-analyse ") + ZOR_VERSION + "\""), std::string::npos) << th;
  }
}

// The text of the section headed title, up to the next .SH; "" without it.
std::string Section(const std::string& page, const std::string& title) {
  const std::string head = ".SH " + title + "\n";
  const std::size_t at = page.find(head);
  if (at == std::string::npos) return {};
  const std::size_t end = page.find("\n.SH ", at + head.size());
  return page.substr(at + head.size(), end == std::string::npos ? std::string::npos : end + 1 - at - head.size());
}

TEST(ManualPages, HaveTheSectionsAUserLooksFor) {
  const std::vector<std::string> everyPage = {"BEZEICHNUNG", "ÜBERSICHT", "BESCHREIBUNG", "EXIT-STATUS",
                                              "UMGEBUNG",    "COPYRIGHT", "SIEHE AUCH"};
  // what a page must say beyond that: a section and a word in it
  const std::map<std::string, std::vector<std::pair<std::string, std::string>>> more = {
      {"analyse",
       {{"TASTEN", "F1"}, {"DRUCKEN UND EXPORTIEREN", "Druckerport"}, {"DRUCKEN UND EXPORTIEREN", "CUPS"},
        {"DRUCKEN UND EXPORTIEREN", ".pdf"}, {"DRUCKEN UND EXPORTIEREN", "zordata results"}, {"UMGEBUNG", "TERM"}, {"UMGEBUNG", "LC_CTYPE"},
        {"UMGEBUNG", "kitty"}, {"UMGEBUNG", "Sixel"}, {"DATEIEN", "CP437"}, {"DATEIEN", "iconv"},
        {"EXIT-STATUS", "Dateifehler"}}},
      {"katalog", {{"TASTEN", "F1"}, {"UMGEBUNG", "TERM"}, {"DATEIEN", "CP437"}, {"EXIT-STATUS", "KATALOG.DAT"}}},
      {"wahl", {{"TASTEN", "Groß- und Kleinschreibung"}, {"UMGEBUNG", "SSH"}}},
      {"zordata", {{"BESCHREIBUNG", "CP437"}, {"BESCHREIBUNG", "RFC 4180"}, {"EXIT-STATUS", "2"}}},
      {"zordruck", {{"BESCHREIBUNG", "CUPS"}, {"BEFEHLE", "printers"}, {"EXIT-STATUS", "2"}}},
  };
  for (const std::string& program : InstalledPrograms()) {
    const std::string page = ReadPage(program);
    for (const std::string& title : everyPage) EXPECT_NE(Section(page, title), "") << program << ": " << title;
    const std::string copyright = Section(page, "COPYRIGHT");
    EXPECT_NE(copyright.find("MIT-Lizenz"), std::string::npos) << program << "\n" << copyright;
    EXPECT_NE(copyright.find("ZOR-Projekt"), std::string::npos) << program << "\n" << copyright;
    if (const auto it = more.find(program); it != more.end()) {
      for (const auto& [title, word] : it->second)
        EXPECT_NE(Section(page, title).find(word), std::string::npos) << program << ": " << title << " names " << word;
    }
  }
}

}  // namespace
