#include "tools/zordata/help_source.h"

#include <iostream>
#include <map>

#include "tools/zordata/command.h"

namespace zor::zordata {
namespace {

// Where a topic's parts stand in the source, for messages after the first pass.
struct TopicLines {
  // The line of the topic itself until a context is found, then the line of that context.
  int context = 0;
  // Needed because topic.context stays 0 without a readable context, and 0 is itself a valid
  // context number.
  bool hasContext = false;
  // Runs parallel to HelpTopic::references: entry k is the line of reference k.
  std::vector<int> references;
};

// The 9 is made of the eight characters of " Hilfe: " and one blank after the title, which leaves
// 67.
constexpr std::size_t kTitleShownWidth = 76 - 9;  // " Hilfe: " + title + " " is cut to 76

// Keeps reading after a mistake and fills in what it can, so several errors of one topic come out
// together. The result tells whether this topic added any error.
bool ReadTopic(const YAML::Node& node, const YamlSource& source, HelpTopic& topic,
               TopicLines& lines, Diagnostics& diag) {
  // `diag` is shared by all topics, so success is measured against the count at entry.
  const int errorsBefore = diag.Errors();
  if (!node.IsMap()) {
    diag.Error(LineOf(node), "ein Thema muss aus context, title, text und see bestehen");
    return false;
  }
  CheckKeys(node, {"context", "title", "text", "see"}, diag);
  lines.context = LineOf(node);

  // A missing key gives a node that tests false, which leads to the else branch.
  if (const YAML::Node context = node["context"]) {
    lines.context = LineOf(context);
    if (auto value = ReadInteger(context, 0, 65535, "Kontext", diag)) {
      topic.context = static_cast<std::uint16_t>(*value);
      lines.hasContext = true;
    }
  } else {
    diag.Error(LineOf(node), "das Thema hat keinen Kontext (context:)");
  }

  if (const YAML::Node title = node["title"]) {
    if (auto text = ReadString(title, "Titel", diag)) {
      if (auto cp = ToCp437(*text, LineOf(title), diag)) {
        // Lengths are taken after conversion, where a character is one byte: "ü" counts once here
        // but is two bytes in UTF-8. Up to 76 characters fit the text record. From 68 on the title
        // is stored whole but cut in the header, hence just a warning.
        if (cp->size() > kHelpLineWidth) {
          diag.Error(LineOf(title), "der Titel hat " + std::to_string(cp->size()) +
                                        " Zeichen, erlaubt sind höchstens 76");
        } else if (cp->size() > kTitleShownWidth) {
          diag.Warning(LineOf(title), "der Titel hat " + std::to_string(cp->size()) +
                                          " Zeichen; in der Kopfzeile stehen nur 67");
        }
        topic.title = std::move(*cp);
      }
    }
  } else {
    diag.Error(LineOf(node), "das Thema hat keinen Titel (title:)");
  }

  std::vector<SourceLine> text;
  if (ReadTextLines(node["text"], source, text, diag)) {
    for (const SourceLine& line : text) {
      auto cp = ToCp437(line.utf8, line.line, diag);
      // A line that cannot be converted is left out, so topic.lines can be shorter than `text`,
      // but never longer.
      if (!cp) continue;
      if (cp->size() > kHelpLineWidth) {
        diag.Error(line.line, "die Zeile hat " + std::to_string(cp->size()) +
                                  " Zeichen, erlaubt sind höchstens 76");
      }
      topic.lines.push_back(std::move(*cp));
    }
    // The index record counts the title and the lines in one byte, 1 + 254 = 255. text[254] is the
    // 255th line, the first one too many.
    if (text.size() > 254) {
      diag.Error(text[254].line, "ein Thema hat höchstens 254 Textzeilen");
    }
  }

  if (const YAML::Node see = node["see"]) {
    if (!see.IsSequence()) {
      diag.Error(LineOf(see), "Querverweise als Liste von Kontexten erwarten, etwa [10, 11]");
    } else {
      for (const YAML::Node& ref : see) {
        // Value and line are added together, which keeps the two lists in step when an entry is
        // unreadable.
        if (auto value = ReadInteger(ref, 0, 65535, "Querverweis", diag)) {
          topic.references.push_back(static_cast<std::uint16_t>(*value));
          lines.references.push_back(LineOf(ref));
        }
      }
      // Uses the size of the YAML list, so entries that could not be read count as well.
      if (see.size() > kHelpMaxReferences) {
        diag.Error(LineOf(see), "das Thema hat " + std::to_string(see.size()) +
                                    " Querverweise, erlaubt sind höchstens neun");
      }
    }
  }

  // What the window shows: text on rows 4–23, then a blank row, the heading
  // and one row per reference.
  const std::size_t rows = topic.lines.size();
  if (rows > kHelpShownRows) {
    // More than 20 converted lines mean that `text` has at least 21, so index 20, the first hidden
    // line, exists.
    diag.Warning(text[kHelpShownRows].line,
                 "ab hier wird der Text nicht mehr angezeigt (nur 20 Zeilen passen ins Fenster)");
  } else if (!topic.references.empty() &&
             rows + 2 + topic.references.size() > kHelpShownRows) {
    // The 2 stands for the blank row and the heading. 15 lines with three references fill exactly
    // 20 rows; a fourth reference makes 21 and gives this warning.
    diag.Warning(lines.context, "nicht alle Querverweise passen unter den Text ins Fenster (" +
                                    std::to_string(rows) + " Textzeilen + 2 + " +
                                    std::to_string(topic.references.size()) + " > 20)");
  }
  return diag.Errors() == errorsBefore;
}

std::string ContextList(const std::vector<std::uint16_t>& refs) {
  std::string out = "[";
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(refs[i]);
  }
  return out + "]";
}

}  // namespace

// Mistakes in the outer structure end the reading at once, while those inside a topic do not.
// After a false result `topics` may hold incomplete entries and must not be encoded.
bool ReadHelpSource(const std::string& path, std::vector<HelpTopic>& topics, Diagnostics& diag) {
  topics.clear();
  YamlSource source;
  if (!LoadYamlSource(path, source, diag)) return false;
  // The map test comes first because looking up a key is meant for maps.
  if (!source.root.IsMap() || !source.root["topics"]) {
    diag.Error(source.root ? LineOf(source.root) : 1, "die Datei braucht eine Liste \"topics:\"");
    return false;
  }
  CheckKeys(source.root, {"topics"}, diag);
  const YAML::Node list = source.root["topics"];
  if (!list.IsSequence()) {
    diag.Error(LineOf(list), "\"topics:\" muss eine Liste von Themen sein");
    return false;
  }
  std::vector<TopicLines> where;
  // Serves twice: it finds duplicate contexts while reading, and afterwards tells which contexts
  // exist as reference targets.
  std::map<std::uint16_t, int> firstLine;
  for (const YAML::Node& node : list) {
    HelpTopic topic;
    TopicLines lines;
    ReadTopic(node, source, topic, lines, diag);
    // Without this test a topic lacking a context would claim context 0.
    if (lines.hasContext) {
      const auto [it, fresh] = firstLine.emplace(topic.context, lines.context);
      if (!fresh) {
        diag.Error(lines.context, "Kontext " + std::to_string(topic.context) +
                                      " ist doppelt vergeben (zuerst in Zeile " +
                                      std::to_string(it->second) + ")");
      }
    }
    // Faulty topics are kept too, so that `topics` and `where` share their indexes and the
    // references of such topics are still checked.
    topics.push_back(std::move(topic));
    where.push_back(std::move(lines));
  }
  // References can point forward, so they are checked once all topics are known.
  for (std::size_t i = 0; i < topics.size(); ++i) {
    for (std::size_t k = 0; k < topics[i].references.size() && k < where[i].references.size(); ++k) {
      const std::uint16_t target = topics[i].references[k];
      if (firstLine.find(target) == firstLine.end()) {
        diag.Error(where[i].references[k], "Querverweis auf Kontext " + std::to_string(target) +
                                               ", zu dem es kein Thema gibt");
      }
    }
  }
  if (topics.empty()) diag.Error(LineOf(list), "die Liste der Themen ist leer");
  // Looks at the total count, so `diag` has to be free of errors when it is passed in.
  return diag.Errors() == 0;
}

std::string WriteHelpSource(const std::vector<HelpTopic>& topics, const std::string& comment) {
  std::string out;
  if (!comment.empty()) out += "# " + comment + "\n";
  out += "topics:\n";
  bool blankAllowed = false;
  for (const HelpTopic& topic : topics) {
    // An empty line after a block that keeps its trailing empty lines would become part of it.
    if (blankAllowed) out += "\n";
    out += "  - context: " + std::to_string(topic.context) + "\n";
    // Quoted because a title containing ": " or " #" would not survive as a plain YAML value.
    out += "    title: " + Quoted(FromCp437(topic.title)) + "\n";
    if (!topic.references.empty()) out += "    see: " + ContextList(topic.references) + "\n";
    std::vector<std::string> lines;
    for (const std::string& line : topic.lines) lines.push_back(FromCp437(line));
    AppendTextBlock(out, "text", lines, 4);
    // Lines ending in "A", "" forbid the separating blank line before the next topic; lines ending
    // in "A" allow it.
    blankAllowed = lines.empty() || !lines.back().empty();
  }
  return out;
}

int CompileHelp(const std::string& sourcePath, const std::string& outDir, const std::string& base,
                bool strict, std::ostream& err) {
  Diagnostics diag(sourcePath, err);
  std::vector<HelpTopic> topics;
  // Encoding relies on what the reader has checked: unique contexts, references that resolve and
  // lengths that fit their records.
  if (!SourceAccepted(ReadHelpSource(sourcePath, topics, diag), diag, strict, err)) return 1;
  std::string hix;
  std::string hlp;
  EncodeHelpFiles(topics, hix, hlp);
  const std::string stem = outDir + "/" + base;
  // The index file goes first; if it cannot be written, the text file is not attempted.
  if (WriteOutput(stem + ".HIX", hix, err) != 0) return 1;
  return WriteOutput(stem + ".HLP", hlp, err);
}

int DecompileHelp(const std::string& dir, const std::string& base, const std::string& outPath,
                  std::ostream& err) {
  const std::string stem = dir + "/" + base;
  std::string hix;
  std::string hlp;
  if (!ReadInput(stem + ".HIX", hix, err) || !ReadInput(stem + ".HLP", hlp, err)) return 1;
  const HelpDecodeResult decoded = DecodeHelpFiles(hix, hlp);
  for (const std::string& e : decoded.errors) err << stem << ".HIX: " << e << '\n';
  // Stops before any output, because topics with errors are absent from the decoded list. Notes do
  // not stop the run.
  if (!decoded.errors.empty()) return 1;
  for (const std::string& n : decoded.notes) err << stem << ".HIX: Hinweis: " << n << '\n';
  // Say so when compiling the result would not give these very bytes.
  std::string hix2;
  std::string hlp2;
  // No lookup can fail here: without errors no record was dropped, so every reference has its
  // topic in the list. With duplicate contexts a reference is encoded as the first match, which is
  // one way the bytes can differ.
  EncodeHelpFiles(decoded.topics, hix2, hlp2);
  if (hix2 != hix || hlp2 != hlp) {
    err << stem << ".HIX: Hinweis: neu übersetzt entstehen nicht dieselben Bytes"
        << " (nur in Teilen, die der Hilfebetrachter nicht liest)\n";
  }
  const std::string yaml = WriteHelpSource(
      decoded.topics, "Hilfethemen, zurückübersetzt aus " + base + ".HIX und " + base + ".HLP");
  return WriteOutput(outPath, yaml, err);
}

namespace {

int RunHelp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool strict = false;
  // The assignment runs only for a matching argument, which is then removed. The flag may
  // therefore stand anywhere, and four arguments remain for the checks below.
  std::erase_if(args, [&](const std::string& a) { return a == "--strict" && (strict = true); });
  if (args.size() == 4 && args[0] == "compile") {
    return CompileHelp(args[1], args[2], args[3], strict, std::cerr);
  }
  if (args.size() == 4 && args[0] == "decompile") {
    return DecompileHelp(args[1], args[2], args[3], std::cerr);
  }
  std::cerr << "Aufruf: zordata help compile [--strict] <quelle.yaml> <zielordner> <BASIS>\n"
               "        zordata help decompile <ordner> <BASIS> <ziel.yaml>\n";
  return 2;
}

// Exists for its initialiser, which registers the command before main runs. The usage text has one
// line per form, and PrintUsage puts the program name before each.
const bool registered = RegisterCommand(
    {"help",
     "help compile [--strict] <quelle.yaml> <zielordner> <BASIS>   → BASIS.HIX, BASIS.HLP\n"
     "help decompile <ordner> <BASIS> <ziel.yaml>",
     &RunHelp});

}  // namespace
}  // namespace zor::zordata
