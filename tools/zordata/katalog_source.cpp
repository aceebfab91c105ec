#include "tools/zordata/katalog_source.h"

#include <iostream>
#include <map>

#include "tools/zordata/command.h"

namespace zor::zordata {

// Entries may come in any order, but each code of the table must occur exactly once. After a false
// result `blocks` may be incomplete and is not fit for encoding.
bool ReadKatalogSource(const std::string& path, std::vector<KatalogBlock>& blocks, Diagnostics& diag) {
  blocks.clear();
  YamlSource source;
  if (!LoadYamlSource(path, source, diag)) return false;
  if (!source.root.IsMap() || !source.root["blocks"]) {
    diag.Error(source.root ? LineOf(source.root) : 1, "die Datei braucht eine Liste \"blocks:\"");
    return false;
  }
  CheckKeys(source.root, {"blocks"}, diag);
  const YAML::Node list = source.root["blocks"];
  if (!list.IsSequence()) {
    diag.Error(LineOf(list), "\"blocks:\" muss eine Liste von Einträgen sein");
    return false;
  }
  std::map<int, int> firstLine;
  for (const YAML::Node& node : list) {
    if (!node.IsMap()) {
      diag.Error(LineOf(node), "ein Eintrag muss aus code, name und text bestehen");
      // An entry that cannot be tied to a code is skipped, since its text has no line count to be
      // checked against. The loop goes on to report mistakes in later entries.
      continue;
    }
    CheckKeys(node, {"code", "name", "text"}, diag);
    if (!node["code"]) {
      diag.Error(LineOf(node), "der Eintrag hat keinen Code (code:)");
      continue;
    }
    const auto code = ReadInteger(node["code"], 0, 65535, "Code", diag);
    if (!code) continue;
    const int codeLine = LineOf(node["code"]);
    const KatalogEntry* entry = FindKatalogEntry(static_cast<int>(*code));
    if (entry == nullptr) {
      // This string hides the YAML list of the same name within the branch; it collects the known
      // codes for the message.
      std::string list;
      for (const KatalogEntry& e : KatalogTable()) list += (list.empty() ? "" : ", ") + std::to_string(e.code);
      diag.Error(codeLine, "den Code " + std::to_string(*code) + " kennt der Katalog nicht (" + list + ")");
      continue;
    }
    // The code is noted before name and text are checked, so an entry with a faulty text is not
    // reported as missing too.
    const auto [it, fresh] = firstLine.emplace(entry->code, codeLine);
    if (!fresh) {
      diag.Error(codeLine, "Code " + std::to_string(entry->code) + " kommt doppelt vor (zuerst in Zeile " +
                               std::to_string(it->second) + ")");
      continue;
    }
    if (const YAML::Node name = node["name"]) {
      // The name is optional and serves as a cross-check: it must equal the table's name but is
      // not stored. An unreadable name skips the comparison.
      if (auto text = ReadString(name, "Name", diag); text && *text != entry->name) {
        diag.Error(LineOf(name), "Code " + std::to_string(entry->code) + " gehört zu \"" +
                                     std::string(entry->name) + "\", nicht zu \"" + *text + "\"");
      }
    }
    KatalogBlock block;
    block.code = entry->code;
    std::vector<SourceLine> text;
    if (!ReadTextLines(node["text"], source, text, diag)) continue;
    for (const SourceLine& line : text) {
      auto cp = ToCp437(line.utf8, line.line, diag);
      // Lines that cannot be converted are left out of the block. The count check below therefore
      // uses text.size(), so that such a line does not also make the text look too short.
      if (!cp) continue;
      if (cp->size() > kKatalogLineWidth) {
        diag.Error(line.line, "die Zeile hat " + std::to_string(cp->size()) +
                                  " Zeichen, erlaubt sind höchstens 78");
      }
      block.lines.push_back(std::move(*cp));
    }
    if (text.size() != entry->count) {
      // Too many: where the surplus starts; too few: where the text ends.
      const int where = text.size() > entry->count ? text[entry->count].line
                        : !text.empty()               ? text.back().line
                                                      : codeLine;
      diag.Error(where, "\"" + std::string(entry->name) + "\" (Code " + std::to_string(entry->code) +
                            ") hat " + std::to_string(text.size()) + " Zeilen, verlangt sind genau " +
                            std::to_string(entry->count));
    }
    blocks.push_back(std::move(block));
  }
  for (const KatalogEntry& entry : KatalogTable()) {
    if (firstLine.find(entry.code) == firstLine.end()) {
      // A missing entry has no place in the source, so the message points to the list.
      diag.Error(LineOf(list), "es fehlt der Eintrag " + std::to_string(entry.code) + " (\"" +
                                   std::string(entry.name) + "\")");
    }
  }
  // Counts everything reported to `diag`, which must therefore start without errors.
  return diag.Errors() == 0;
}

std::string WriteKatalogSource(const std::vector<KatalogBlock>& blocks) {
  std::string out = "# Katalogtexte, zurückübersetzt aus KATALOG.DAT\nblocks:\n";
  bool blankAllowed = false;
  for (const KatalogBlock& block : blocks) {
    if (blankAllowed) out += "\n";
    const KatalogEntry* entry = FindKatalogEntry(block.code);
    out += "  - code: " + std::to_string(block.code) + "\n";
    // The name is taken from the table and left out for an unknown code.
    if (entry != nullptr) out += "    name: " + Quoted(entry->name) + "\n";
    std::vector<std::string> lines;
    for (const std::string& line : block.lines) lines.push_back(FromCp437(line));
    AppendTextBlock(out, "text", lines, 4);
    // A blank line may follow unless the text itself ends in an empty line, because the reader
    // would then count the separator as one more text line and the fixed count would no longer
    // match.
    blankAllowed = lines.empty() || !lines.back().empty();
  }
  return out;
}

int CompileKatalog(const std::string& sourcePath, const std::string& outDir, std::ostream& err) {
  Diagnostics diag(sourcePath, err);
  std::vector<KatalogBlock> blocks;
  // Strict mode is not offered for the catalog, hence the constant false. EncodeKatalog needs the
  // complete set of blocks that an accepted source provides.
  if (!SourceAccepted(ReadKatalogSource(sourcePath, blocks, diag), diag, false, err)) return 1;
  return WriteOutput(outDir + "/KATALOG.DAT", EncodeKatalog(blocks), err);
}

int DecompileKatalog(const std::string& katalogPath, const std::string& outPath, std::ostream& err) {
  std::string bytes;
  if (!ReadInput(katalogPath, bytes, err)) return 1;
  const KatalogDecodeResult decoded = DecodeKatalog(bytes);
  for (const std::string& e : decoded.errors) err << katalogPath << ": " << e << '\n';
  // With errors the decoder returns no blocks, so nothing is written. Notes are printed and the
  // run continues.
  if (!decoded.errors.empty()) return 1;
  for (const std::string& n : decoded.notes) err << katalogPath << ": Hinweis: " << n << '\n';
  // Searches the raw bytes because DecodeKatalog does not look for zero bytes.
  if (bytes.find('\0') != std::string::npos) {
    err << katalogPath << ": Hinweis: Byte 0 im Text wird als Leerzeichen ausgegeben\n";
  }
  return WriteOutput(outPath, WriteKatalogSource(decoded.blocks), err);
}

namespace {

// The command's own name in argv[0] is dropped, so both forms have three arguments: the action and
// two paths. Anything else prints the usage and returns 2.
int RunKatalog(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "compile") return CompileKatalog(args[1], args[2], std::cerr);
  if (args.size() == 3 && args[0] == "decompile") return DecompileKatalog(args[1], args[2], std::cerr);
  std::cerr << "Aufruf: zordata katalog compile <quelle.yaml> <zielordner>\n"
               "        zordata katalog decompile <KATALOG.DAT> <ziel.yaml>\n";
  return 2;
}

// The initialiser registers the command before main runs; the variable itself is not read here.
const bool registered = RegisterCommand(
    {"katalog",
     "katalog compile <quelle.yaml> <zielordner>   → KATALOG.DAT\n"
     "katalog decompile <KATALOG.DAT> <ziel.yaml>",
     &RunKatalog});

}  // namespace
}  // namespace zor::zordata
