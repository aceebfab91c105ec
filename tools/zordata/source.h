// What the compilers share: YAML sources with line numbers for every message,
// UTF-8 ↔ CP437 per line, the YAML writer of the decompilers, and file output.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::zordata {

// Collects the messages of one run as "file:line: message"; line 0 means the
// file as a whole ("file: message").
class Diagnostics {
 public:
  Diagnostics(std::string file, std::ostream& out) : file_(std::move(file)), out_(&out) {}
  void Error(int line, std::string_view message);
  void Warning(int line, std::string_view message);
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  const std::string& File() const { return file_; }

 private:
  void Write(int line, std::string_view kind, std::string_view message);
  std::string file_;
  std::ostream* out_;
  int errors_ = 0;
  int warnings_ = 0;
};

// A YAML file with its raw text, so that the style of a scalar can be looked up.
struct YamlSource {
  std::string path;
  std::string text;
  YAML::Node root;
};

// Reads and parses; a missing file or a syntax error is reported and gives false.
bool LoadYamlSource(const std::string& path, YamlSource& source, Diagnostics& diag);

// 1-based line of a node in its file.
int LineOf(const YAML::Node& node);

// One text line of a source with the file line it stands on.
struct SourceLine {
  std::string utf8;
  int line = 0;
};

// The lines of a text node: a literal block (`|`, each line numbered by where it
// stands), a list of strings, or any other scalar (split at its line breaks).
bool ReadTextLines(const YAML::Node& node, const YamlSource& source,
                   std::vector<SourceLine>& lines, Diagnostics& diag);

// A whole number in [low, high], with a message naming `what` otherwise.
std::optional<long> ReadInteger(const YAML::Node& node, long low, long high,
                                std::string_view what, Diagnostics& diag);

// A plain string scalar; reports and gives nullopt for maps and lists.
std::optional<std::string> ReadString(const YAML::Node& node, std::string_view what,
                                      Diagnostics& diag);

// Reports every key of a map that is not in `known`.
void CheckKeys(const YAML::Node& map, const std::vector<std::string_view>& known,
               Diagnostics& diag);

// UTF-8 → CP437. A character without a CP437 form, a control character or a
// broken UTF-8 sequence is reported at `line` and gives nullopt.
std::optional<std::string> ToCp437(std::string_view utf8, int line, Diagnostics& diag);

// CP437 → UTF-8 for the decompilers: every byte as the screen shows it.
std::string FromCp437(std::string_view cp437);

// YAML writer pieces. Quoted() gives a double-quoted scalar; AppendTextBlock
// writes `key:` with the lines as a literal block (or as a list where a block
// cannot hold them), indented by `indent` spaces.
std::string Quoted(std::string_view utf8);
void AppendTextBlock(std::string& out, std::string_view key,
                     const std::vector<std::string>& utf8Lines, int indent);

// Whole files. WriteFileReplacing writes a temporary file beside the target and
// renames it, so that an interrupted build never leaves half a data file.
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error);
// WriteFileReplacing for a command: 0, or 1 after the message on err.
int WriteOutput(const std::string& path, std::string_view bytes, std::ostream& err);
// ReadFileBytes for a command: false after the message on err.
bool ReadInput(const std::string& path, std::string& bytes, std::ostream& err);
// Whether a source that was read (`read`: no error stopped it) may be
// compiled: no errors, and with `strict` no warnings either. Otherwise says on
// err that nothing was written.
bool SourceAccepted(bool read, const Diagnostics& diag, bool strict, std::ostream& err);

}  // namespace zor::zordata
