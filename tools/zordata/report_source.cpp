#include "tools/zordata/report_source.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "analyse/evaluation/report_records.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "tools/zordata/command.h"

namespace zor::zordata {

using evaluation::IndexRecord;
using evaluation::kIndexRecordSize;
using evaluation::kTextPieceCapacity;
using evaluation::kTextRecordSize;
using evaluation::TextRecord;

namespace {

// Block numbers end up in a std::int16_t, and this is the largest one that fits.
constexpr long kHighestBlock = 32767;
// Counts text without its indentation; with the six blanks that AppendTextBlock puts before it
// here, a full line is 76 columns wide.
constexpr std::size_t kSourceLineWidth = 70;

// Gives no empty words, so leading, trailing and repeated blanks vanish: "  ab   c " gives "ab"
// and "c".
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', i), text.size());
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// What to write instead of a look-alike that CP437 lacks; empty where
// nothing plainly fits.
std::string ReplacementFor(char32_t cp) {
  switch (cp) {
    case U'\u201E': case U'\u201C': case U'\u201D': return "\"";  // „ “ ”
    case U'\u201A': case U'\u2018': case U'\u2019': return "'";   // ‚ ‘ ’
    case U'\u2013': case U'\u2014': return "-";                   // – —
    case U'\u2026': return "...";                                  // …
    case U'\u1E9E': case U'\u03B2': return "ß";                   // ẞ, β
    case U'\u20AC': return "EUR";
    case U'\u2030': return "Promille";
    default: return {};
  }
}

// Report texts take only characters that CP437 holds as they are: the
// look-alikes that the conversion folds („ “ – … and the like) would print as
// something else than the author wrote.
bool OnlyExactCp437(std::string_view utf8, int line, Diagnostics& diag) {
  std::size_t i = 0;
  int column = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t cp = platform::DecodeUtf8(utf8, i);
    ++column;
    const int c = platform::UnicodeToCp437(cp);
    const bool exact = c >= 0x20 && c < 0x7F ? cp == static_cast<char32_t>(c)
                                             : c >= 0 && platform::kCp437Unicode[static_cast<std::size_t>(c)] == cp;
    if (exact) continue;
    std::string message = "das Zeichen \"" + std::string(utf8.substr(start, i - start)) + "\" (Zeichen " +
                          std::to_string(column) + ") hat keine CP437-Form";
    if (const std::string instead = ReplacementFor(cp); !instead.empty()) {
      message += "; bitte stattdessen " + instead + " schreiben";
    }
    diag.Error(line, message);
    return false;
  }
  return true;
}

bool IsBlank(std::string_view cp437) { return cp437.find_first_not_of(' ') == std::string_view::npos; }

// Errors also go to diag, so a caller may ignore the result and rely on the error count, as
// ReadReportSource does. A well-formed code that is unknown draws a warning and is kept.
bool ReadCode(const YAML::Node& root, ReportSource& report, Diagnostics& diag) {
  if (!root["code"]) {
    diag.Error(1, "das Testkürzel fehlt (code:)");
    return false;
  }
  auto code = ReadString(root["code"], "Testkürzel", diag);
  if (!code) return false;
  bool plain = !code->empty() && code->size() <= 8;
  for (char c : *code) plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  if (!plain) {
    diag.Error(LineOf(root["code"]), "Testkürzel \"" + *code + "\": 1 bis 8 Großbuchstaben oder Ziffern");
    return false;
  }
  report.code = *code;
  if (testrun::TestNumberOfCode(*code) == 0) {
    diag.Warning(LineOf(root["code"]), "das Programm kennt keinen Test " + *code);
  }
  return true;
}

// The paragraphs of a text: blank lines separate them, the lines of one are
// joined by single blanks.
void ReadParagraphs(const YAML::Node& node, const YamlSource& source, ReportBlock& block,
                    Diagnostics& diag) {
  std::vector<SourceLine> lines;
  if (!ReadTextLines(node, source, lines, diag)) return;
  std::string paragraph;
  for (const SourceLine& line : lines) {
    auto cp = ToCp437(line.utf8, line.line, diag);
    if (!cp || !OnlyExactCp437(line.utf8, line.line, diag)) continue;
    if (IsBlank(*cp)) {
      if (!paragraph.empty()) block.paragraphs.push_back(std::move(paragraph));
      paragraph.clear();
      continue;
    }
    for (const std::string& word : Words(*cp)) {
      if (word.size() > kTextPieceCapacity) {
        diag.Error(line.line, "das Wort \"" + FromCp437(word) + "\" hat " + std::to_string(word.size()) +
                                  " Zeichen; ein Textstück faßt höchstens 65");
        continue;
      }
      if (word.size() > kTextPieceCapacity / 2) {
        diag.Warning(line.line, "das Wort \"" + FromCp437(word) + "\" hat " + std::to_string(word.size()) +
                                    " Zeichen; ein Wort von mehr als 32 Zeichen kann im Bericht Zeilen über 65 "
                                    "Zeichen ergeben");
      }
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += word;
    }
  }
  if (!paragraph.empty()) block.paragraphs.push_back(std::move(paragraph));
}

// A missing or invalid number leaves block.number at 0, which ReadReportSource takes as the sign
// to skip the block. The text is read even then, so that its errors show up in the same run.
void ReadBlock(const YAML::Node& node, const YamlSource& source, ReportBlock& block,
               Diagnostics& diag) {
  CheckKeys(node, {"block", "end", "text"}, diag);
  if (!node["block"]) {
    diag.Error(LineOf(node), "der Textblock hat keine Nummer (block:)");
  } else if (auto number = ReadInteger(node["block"], 1, kHighestBlock, "Blocknummer", diag)) {
    block.number = static_cast<std::int16_t>(*number);
  }
  if (const YAML::Node end = node["end"]) {
    // A map or a list becomes an empty string and so ends in the error branch, as do other
    // spellings such as yes.
    const std::string value = end.IsScalar() ? end.Scalar() : std::string();
    if (value == "true" || value == "false") {
      block.end = value == "true";
    } else {
      diag.Error(LineOf(end), "end: true oder false erwartet");
    }
  }
  if (!node["text"]) {
    diag.Error(LineOf(node), "der Block hat keinen Text (text:)");
    return;
  }
  // The count taken before reading tells an empty text from one whose lines were rejected; the
  // latter already has its messages.
  const int errors = diag.Errors();
  ReadParagraphs(node["text"], source, block, diag);
  if (block.paragraphs.empty() && diag.Errors() == errors) {
    diag.Error(LineOf(node["text"]), "der Text des Blocks ist leer");
  }
}

}  // namespace

bool ReadReportSource(const std::string& path, ReportSource& report, Diagnostics& diag) {
  report = ReportSource{};
  YamlSource source;
  if (!LoadYamlSource(path, source, diag)) return false;
  const YAML::Node& root = source.root;
  if (!root.IsMap()) {
    diag.Error(1, "die Datei braucht code: und blocks:");
    return false;
  }
  CheckKeys(root, {"code", "blocks"}, diag);
  ReadCode(root, report, diag);
  const YAML::Node list = root["blocks"];
  if (!list || !list.IsSequence() || list.size() == 0) {
    diag.Error(list ? LineOf(list) : 1, "blocks: eine Liste von Textblöcken erwartet");
    return false;
  }
  std::map<int, int> firstLine;
  for (const YAML::Node& node : list) {
    if (!node.IsMap()) {
      diag.Error(LineOf(node), "ein Textblock besteht aus block:, text: und wahlweise end:");
      continue;
    }
    ReportBlock block;
    ReadBlock(node, source, block, diag);
    if (block.number == 0) continue;
    const auto [it, fresh] = firstLine.emplace(block.number, LineOf(node["block"]));
    if (!fresh) {
      diag.Error(LineOf(node["block"]), "Block " + std::to_string(block.number) +
                                            " ist doppelt (zuerst in Zeile " + std::to_string(it->second) + ")");
      continue;
    }
    std::size_t characters = 0;
    for (const std::string& p : block.paragraphs) characters += p.size();
    // Far more than a report can print; keeps the count of pieces in 16 bits.
    if (characters > 100000) {
      diag.Error(LineOf(node), "Block " + std::to_string(block.number) + " ist zu lang (" +
                                   std::to_string(characters) + " Zeichen, höchstens 100000)");
      continue;
    }
    report.blocks.push_back(std::move(block));
  }
  return diag.Errors() == 0;
}

// Paragraphs are wrapped anew here. ReadParagraphs joins their lines again with single blanks, so
// the wrapping does not affect the compiled bytes.
std::string WriteReportSource(const ReportSource& report, const std::string& comment) {
  std::string out;
  if (!comment.empty()) out += "# " + comment + "\n";
  out += "code: " + report.code + "\nblocks:\n";
  bool first = true;
  for (const ReportBlock& block : report.blocks) {
    // This empty line does not become part of the text above it, since a plain | block drops empty
    // lines at its end.
    if (!first) out += "\n";
    first = false;
    out += "  - block: " + std::to_string(block.number) + "\n";
    if (block.end) out += "    end: true\n";
    std::vector<std::string> lines;
    for (const std::string& paragraph : block.paragraphs) {
      if (!lines.empty()) lines.emplace_back();
      std::string line;
      for (const std::string& word : Words(paragraph)) {
        // Measured in CP437, where one byte is one character; in UTF-8 an umlaut would count as
        // two.
        if (!line.empty() && line.size() + 1 + word.size() > kSourceLineWidth) {
          lines.push_back(FromCp437(line));
          line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
      }
      if (!line.empty()) lines.push_back(FromCp437(line));
    }
    AppendTextBlock(out, "text", lines, 4);
  }
  return out;
}

// With a longest word of 20 the width is 65 - 20 = 45; with one of 40 it is 40, since 25 could not
// hold that word. A report without words gives 65. The min keeps the unsigned subtraction from
// wrapping.
std::size_t PieceWidth(const ReportSource& report) {
  std::size_t longest = 0;
  for (const ReportBlock& block : report.blocks) {
    for (const std::string& paragraph : block.paragraphs) {
      for (const std::string& word : Words(paragraph)) longest = std::max(longest, word.size());
    }
  }
  return std::max(kTextPieceCapacity - std::min(longest, kTextPieceCapacity), longest);
}

// At width 6, "aaa bb cccc" gives "aaa bb" (3 + 1 + 2 = 6 still fits) and "cccc". Joining the
// pieces with single blanks restores the words in order, which DecodeReportFiles relies on.
std::vector<std::string> CutParagraph(std::string_view paragraph, std::size_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const std::string& word : Words(paragraph)) {
    if (!piece.empty() && piece.size() + 1 + word.size() > width) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
    if (!piece.empty()) piece += ' ';
    piece += word;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

void EncodeReportFiles(const ReportSource& report, std::string& indexFile, std::string& textFile) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  indexFile.clear();
  textFile.clear();
  // One width serves the whole report, so a longer word in one block can move the cuts in the
  // others.
  const std::size_t width = PieceWidth(report);
  std::int32_t next = 0;
  for (const ReportBlock& block : report.blocks) {
    IndexRecord index;
    index.BlockNo = block.number;
    // Counted in text records from 0: a first block of 3 pieces gets FirstLine 0 and LineCount 3,
    // and the second block starts at 3.
    index.FirstLine = next;
    for (std::size_t p = 0; p < block.paragraphs.size(); ++p) {
      const std::vector<std::string> pieces = CutParagraph(block.paragraphs[p], width);
      const bool last = p + 1 == block.paragraphs.size();
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        TextRecord rec;
        rec.Text = pieces[i];
        // DecodeReportFiles undoes this with the same call and the same stream, one piece at a
        // time.
        testrun::DescrambleText(rec.Text, stream);
        // The flag goes on the last piece of a paragraph. For the last paragraph of a block it
        // also needs block.end; without it the text stays open.
        rec.ParagraphEnd = i + 1 == pieces.size() && (!last || block.end);
        textFile += evaluation::WriteTextRecord(rec);
        ++next;
      }
    }
    index.LineCount = static_cast<std::int16_t>(next - index.FirstLine);
    indexFile += evaluation::WriteIndexRecord(index);
  }
}

// A caller must look at errors before using the report: with any error nothing is decoded, while
// notes go with a report that can be used.
ReportDecodeResult DecodeReportFiles(const std::string& code, const std::string& indexFile,
                                     const std::string& textFile) {
  ReportDecodeResult out;
  out.report.code = code;
  if (indexFile.size() % kIndexRecordSize != 0) {
    out.errors.push_back(code + ".I: " + std::to_string(indexFile.size()) +
                         " Bytes sind keine ganze Zahl von 8-Byte-Sätzen");
  }
  if (textFile.size() % kTextRecordSize != 0) {
    out.errors.push_back(code + ".W: " + std::to_string(textFile.size()) +
                         " Bytes sind keine ganze Zahl von 67-Byte-Sätzen");
  }
  if (!out.errors.empty()) return out;

  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  const std::int64_t textRecords = static_cast<std::int64_t>(textFile.size() / kTextRecordSize);
  std::vector<IndexRecord> index;
  // The index is read completely first, because the search for a repeated number looks ahead.
  for (std::size_t at = 0; at < indexFile.size(); at += kIndexRecordSize) {
    IndexRecord rec;
    evaluation::ReadIndexRecord(std::string_view(indexFile).substr(at, kIndexRecordSize), rec);
    index.push_back(rec);
  }
  for (std::size_t i = 0; i < index.size(); ++i) {
    const IndexRecord& rec = index[i];
    const std::string where = code + ".I, Satz " + std::to_string(i + 1) + " (Block " +
                              std::to_string(rec.BlockNo) + ")";
    if (rec.BlockNo < 1) {
      out.notes.push_back(where + ": die Nummer liegt nicht zwischen 1 und 32767; der Block fällt weg");
      continue;
    }
    bool later = false;
    // For the entries 5, 7, 5 the first is dropped and the blocks come out as 7, 5.
    for (std::size_t k = i + 1; k < index.size(); ++k) later = later || index[k].BlockNo == rec.BlockNo;
    if (later) {
      out.notes.push_back(where + ": die Nummer kommt später noch einmal vor, und nur der letzte Eintrag zählt");
      continue;
    }
    // What the program reads: from FirstLine on, as far as the file goes.
    const std::int64_t from = rec.FirstLine;
    // The sum is formed in 64 bits so that a large FirstLine cannot overflow it.
    const std::int64_t to = std::min<std::int64_t>(from + rec.LineCount, textRecords);
    // This is only a note: the part that lies inside the file is still decoded below, with a
    // negative start raised to 0.
    if (from < 0 || rec.LineCount < 0 || from + rec.LineCount > textRecords) {
      out.notes.push_back(where + ": die Sätze " + std::to_string(from + 1) + " bis " +
                          std::to_string(from + rec.LineCount) + " liegen nicht ganz in " + code + ".W");
    }
    ReportBlock block;
    block.number = rec.BlockNo;
    std::string paragraph;
    bool open = false;
    for (std::int64_t r = std::max<std::int64_t>(from, 0); r < to; ++r) {
      const std::string_view bytes =
          std::string_view(textFile).substr(static_cast<std::size_t>(r) * kTextRecordSize, kTextRecordSize);
      TextRecord piece;
      evaluation::ReadTextRecord(bytes, piece);
      testrun::DescrambleText(piece.Text, stream);
      // A paragraph has begun once open is set, even if its text is still empty, so
      // paragraph.empty() could not replace the flag.
      paragraph = open ? paragraph + " " + piece.Text : piece.Text;
      open = true;
      if (piece.ParagraphEnd) {
        block.paragraphs.push_back(std::move(paragraph));
        paragraph.clear();
        open = false;
      }
    }
    if (open) block.paragraphs.push_back(std::move(paragraph));
    // Must be taken before the blank paragraphs are erased, since it describes how the last record
    // read for the block ended.
    block.end = !open && !block.paragraphs.empty();
    std::erase_if(block.paragraphs, [](const std::string& p) { return IsBlank(p); });
    if (block.paragraphs.empty()) {
      out.notes.push_back(where + ": der Block hat keinen Text und fällt weg");
      continue;
    }
    out.report.blocks.push_back(std::move(block));
  }
  // Encoding the result again also catches differences that have no note of their own, such as
  // pieces cut at another width or text records that no index entry covers.
  std::string index2;
  std::string text2;
  EncodeReportFiles(out.report, index2, text2);
  if (index2 != indexFile || text2 != textFile) {
    out.notes.push_back(code + ".I/" + code +
                        ".W: die Dateien sind nicht so aufgebaut, wie zordata sie schreibt; "
                        "übersetzt ergibt die Quelle andere Bytes");
  }
  return out;
}

int CompileReport(const std::string& sourcePath, const std::string& outDir, bool strict,
                  const std::string& expectedCode, std::ostream& err) {
  Diagnostics diag(sourcePath, err);
  ReportSource report;
  const bool read = ReadReportSource(sourcePath, report, diag);
  if (read && !expectedCode.empty() && report.code != expectedCode) {
    diag.Error(0, "das Testkürzel ist " + report.code + ", der Build erwartet " + expectedCode);
  }
  if (!SourceAccepted(read, diag, strict, err)) return 1;
  std::string index;
  std::string text;
  EncodeReportFiles(report, index, text);
  const std::string stem = outDir + "/" + report.code;
  // The text goes first, so if it cannot be written the index is left as it was.
  if (WriteOutput(stem + ".W", text, err) != 0) return 1;
  return WriteOutput(stem + ".I", index, err);
}

// Notes are printed and the source is still written; errors end the run before outPath is touched.
int DecompileReport(const std::string& dir, const std::string& code, const std::string& outPath,
                    std::ostream& err) {
  const std::string stem = dir + "/" + code;
  std::string index;
  std::string text;
  if (!ReadInput(stem + ".I", index, err) || !ReadInput(stem + ".W", text, err)) return 1;
  const ReportDecodeResult decoded = DecodeReportFiles(code, index, text);
  for (const std::string& e : decoded.errors) err << dir << "/" << e << '\n';
  if (!decoded.errors.empty()) return 1;
  for (const std::string& n : decoded.notes) err << dir << "/" << n << " (Hinweis)\n";
  const std::string yaml = WriteReportSource(
      decoded.report, "Berichtstexte " + code + ", zurückübersetzt aus " + code + ".I und " + code + ".W");
  return WriteOutput(outPath, yaml, err);
}

namespace {

// Options are taken out first, wherever they stand, so that the rest can be matched by count and
// position. A wrong call gives 2, a failed run 1.
int RunReport(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool strict = false;
  std::string code;
  // The assignment inside the predicate is intended: it records the option and yields true, so the
  // argument is erased.
  std::erase_if(args, [&](const std::string& a) { return a == "--strict" && (strict = true); });
  // The bound makes sure that a value follows; a --code at the very end stays an ordinary
  // argument.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--code") {
      code = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      break;
    }
  }
  if (args.size() == 3 && args[0] == "compile") return CompileReport(args[1], args[2], strict, code, std::cerr);
  if (args.size() == 4 && args[0] == "decompile") return DecompileReport(args[1], args[2], args[3], std::cerr);
  std::cerr << "Aufruf: zordata report compile [--strict] [--code KÜRZEL] <quelle.yaml> <zielordner>\n"
               "        zordata report decompile <ordner> <KÜRZEL> <ziel.yaml>\n";
  return 2;
}

// The initialiser registers the command during static initialisation, so no function here has to
// do it.
const bool registered = RegisterCommand(
    {"report",
     "report compile [--strict] [--code KÜRZEL] <quelle.yaml> <zielordner>   → KÜRZEL.I, KÜRZEL.W\n"
     "report decompile <ordner> <KÜRZEL> <ziel.yaml>",
     &RunReport});

}  // namespace
}  // namespace zor::zordata
