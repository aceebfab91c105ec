/*
 * Loads YAML files, reads checked values from their nodes, converts text to and from CP437, writes
 * YAML text and replaces files on disk. LoadYamlSource has to come first, since ReadTextLines
 * looks into the raw text it keeps beside the parsed tree. Problems go to a Diagnostics, which
 * prints them at once and counts them. SourceAccepted reads those counts at the end to decide
 * whether output may be written.
 */
#include "tools/zordata/source.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"

namespace zor::zordata {

void Diagnostics::Write(int line, std::string_view kind, std::string_view message) {
  *out_ << file_;
  if (line > 0) *out_ << ':' << line;
  *out_ << ": " << kind << message << '\n';
}

// The count matters as much as the message: callers compare it before and after a step to see
// whether that step failed.
void Diagnostics::Error(int line, std::string_view message) {
  ++errors_;
  Write(line, "", message);
}

void Diagnostics::Warning(int line, std::string_view message) {
  ++warnings_;
  Write(line, "Warnung: ", message);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
  // The process number keeps two runs that write the same target apart. The same directory keeps
  // the rename within one file system.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "kann " + temp + " nicht anlegen";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they reach the disk, so the flush has to come before the
    // state is tested.
    out.flush();
    if (!out) {
      error = "Schreibfehler in " + temp;
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  // The stream was closed at the end of the scope above, so the temporary file is complete here.
  // An existing target is replaced, and a failure comes back in ec instead of as an exception.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "kann " + path + " nicht schreiben: " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool LoadYamlSource(const std::string& path, YamlSource& source, Diagnostics& diag) {
  source.path = path;
  if (!ReadFileBytes(path, source.text)) {
    diag.Error(0, "Datei nicht lesbar");
    return false;
  }
  try {
    source.root = YAML::Load(source.text);
  } catch (const YAML::Exception& e) {
    // yaml-cpp counts lines from 0. Its null mark has line -1, which becomes 0 and so a message
    // about the whole file.
    diag.Error(e.mark.line + 1, "YAML-Fehler: " + e.msg);
    return false;
  }
  return true;
}

int LineOf(const YAML::Node& node) { return node.Mark().line + 1; }

namespace {

// The character at a node's mark, to tell a literal block from other scalars.
char CharAtMark(const YAML::Node& node, const YamlSource& source) {
  const YAML::Mark mark = node.Mark();
  if (mark.pos < 0 || static_cast<std::size_t>(mark.pos) >= source.text.size()) return 0;
  return source.text[static_cast<std::size_t>(mark.pos)];
}

// Removes one final line break and no more: "a\nb\n" gives two lines, while "a\n\n" gives "a" and
// an empty line.
std::vector<std::string> SplitLines(std::string text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  // A block ends with the line break of its last line.
  if (text.back() == '\n') text.pop_back();
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// A missing or null node counts as a text without lines and gives true; whether that is allowed is
// for the caller to decide, as ReadBlock does. Bad list items are reported one by one while the
// good ones are still collected.
bool ReadTextLines(const YAML::Node& node, const YamlSource& source,
                   std::vector<SourceLine>& lines, Diagnostics& diag) {
  lines.clear();
  if (!node || node.IsNull()) return true;
  if (node.IsSequence()) {
    bool ok = true;
    for (const YAML::Node& item : node) {
      if (!item.IsScalar()) {
        diag.Error(LineOf(item), "eine Textzeile muss ein einfacher Text sein");
        ok = false;
        continue;
      }
      lines.push_back({item.Scalar(), LineOf(item)});
    }
    return ok;
  }
  if (!node.IsScalar()) {
    diag.Error(LineOf(node), "Text erwartet (ein Block mit | oder eine Liste von Zeilen)");
    return false;
  }
  const bool literal = CharAtMark(node, source) == '|';
  int line = LineOf(node) + (literal ? 1 : 0);
  for (std::string& text : SplitLines(node.Scalar())) {
    lines.push_back({std::move(text), line});
    if (literal) ++line;
  }
  return true;
}

std::optional<long> ReadInteger(const YAML::Node& node, long low, long high,
                                std::string_view what, Diagnostics& diag) {
  const std::string name(what);
  if (!node || !node.IsScalar()) {
    diag.Error(LineOf(node), name + ": ganze Zahl erwartet");
    return std::nullopt;
  }
  const std::string& text = node.Scalar();
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
  // is refused, as are "+5" and " 5". A number too large for long also lands here, through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    diag.Error(LineOf(node), name + ": \"" + text + "\" ist keine ganze Zahl");
    return std::nullopt;
  }
  if (value < low || value > high) {
    diag.Error(LineOf(node), name + " " + text + " liegt nicht zwischen " + std::to_string(low) +
                                 " und " + std::to_string(high));
    return std::nullopt;
  }
  return value;
}

// A scalar comes back as its text, so an unquoted 123 is accepted as "123". A key without a value
// is null, not a scalar, and is reported.
std::optional<std::string> ReadString(const YAML::Node& node, std::string_view what,
                                      Diagnostics& diag) {
  if (!node || !node.IsScalar()) {
    diag.Error(LineOf(node), std::string(what) + ": Text erwartet");
    return std::nullopt;
  }
  return node.Scalar();
}

// Without this check a misspelled optional key, such as ende: for end:, would be ignored without a
// word.
void CheckKeys(const YAML::Node& map, const std::vector<std::string_view>& known,
               Diagnostics& diag) {
  for (const auto& entry : map) {
    const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
    bool found = false;
    for (std::string_view k : known) found = found || k == key;
    if (!found) {
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      diag.Error(LineOf(entry.first),
                 "unbekannter Schlüssel \"" + key + "\" (erlaubt: " + list + ")");
    }
  }
}

// Gives one byte per character, so sizes taken from the result count characters. Conversion stops
// at the first bad character, and its position is counted in characters, not bytes.
std::optional<std::string> ToCp437(std::string_view utf8, int line, Diagnostics& diag) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  int column = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t cp = platform::DecodeUtf8(utf8, i);
    ++column;
    // The decoder gives U+FFFD for broken input, but the source may also contain that character
    // itself. Its proper three bytes tell the two apart.
    if (cp == U'\uFFFD' && utf8.substr(start, i - start) != "\xEF\xBF\xBD") {
      diag.Error(line, "ungültige UTF-8-Bytefolge (Zeichen " + std::to_string(column) + ")");
      return std::nullopt;
    }
    // Control characters would show as glyphs on the screen; a tab is almost
    // always a slip of the editor.
    if (cp < 0x20 || cp == 0x7F) {
      diag.Error(line, cp == U'\t'
                           ? "Tabulator im Text (Zeichen " + std::to_string(column) + "); bitte Leerzeichen verwenden"
                           : "Steuerzeichen im Text (Zeichen " + std::to_string(column) + ")");
      return std::nullopt;
    }
    const int c = platform::UnicodeToCp437(cp);
    if (c < 0) {
      diag.Error(line, "das Zeichen \"" + std::string(utf8.substr(start, i - start)) +
                           "\" (Zeichen " + std::to_string(column) + ") hat keine CP437-Form");
      return std::nullopt;
    }
    out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string FromCp437(std::string_view cp437) { return platform::Cp437ToUtf8(cp437); }

// An unescaped quote would end the scalar early, and a backslash would start an escape sequence.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Without lines nothing is written, not even the key. The form of the block is chosen so that
// ReadTextLines gets the same lines back.
void AppendTextBlock(std::string& out, std::string_view key,
                     const std::vector<std::string>& utf8Lines, int indent) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
  if (utf8Lines.empty()) return;
  bool anyText = false;
  bool needsIndicator = false;
  bool firstFound = false;
  for (const std::string& line : utf8Lines) {
    // The first line with text sets the block's indentation; a leading space
    // there must be stated explicitly.
    if (!firstFound && !line.empty()) {
      firstFound = true;
      needsIndicator = line.front() == ' ';
    }
    if (!line.empty()) anyText = true;
  }
  // A block of nothing but empty lines reads back as no text at all.
  if (!anyText) {
    out += pad + std::string(key) + ":\n";
    // One empty string for each line keeps their number, since ReadTextLines takes a list item by
    // item.
    for (std::size_t i = 0; i < utf8Lines.size(); ++i) out += inner + "- \"\"\n";
    return;
  }
  out += pad + std::string(key) + ": |";
  // Without the digit, YAML would take the leading blanks of the first text line as indentation
  // and lose them. It is 2 because inner is two blanks deeper than the key.
  if (needsIndicator) out += "2";
  // YAML otherwise drops empty lines at the end of a block. With the plus, "a" followed by an
  // empty line reads back as two lines.
  if (utf8Lines.back().empty()) out += "+";
  out += "\n";
  for (const std::string& line : utf8Lines) {
    if (line.empty()) {
      out += "\n";
    } else {
      out += inner + line + "\n";
    }
  }
}

int WriteOutput(const std::string& path, std::string_view bytes, std::ostream& err) {
  std::string error;
  if (WriteFileReplacing(path, bytes, error)) return 0;
  err << "zordata: " << error << '\n';
  return 1;
}

bool ReadInput(const std::string& path, std::string& bytes, std::ostream& err) {
  if (ReadFileBytes(path, bytes)) return true;
  err << path << ": Datei nicht lesbar\n";
  return false;
}

// The error count is tested besides read because a caller may add errors after reading, as
// CompileReport does for an unexpected code. One warning and no error passes without strict and
// fails with it.
bool SourceAccepted(bool read, const Diagnostics& diag, bool strict, std::ostream& err) {
  if (read && diag.Errors() == 0 && !(strict && diag.Warnings() > 0)) return true;
  err << diag.File() << ": nichts geschrieben (" << diag.Errors() << " Fehler, " << diag.Warnings()
      << " Warnungen)\n";
  return false;
}

}  // namespace zor::zordata
