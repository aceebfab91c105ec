// The YAML source of a help file pair:
//
//   topics:
//     - context: 100            # help context number, 0..65535, each once
//       title: Die Testdurchführung
//       see: [101, 102]         # cross-references by context, at most nine
//       text: |                 # lines of at most 76 characters
//         Erste Zeile
//         zweite Zeile
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/zordata/help_files.h"
#include "tools/zordata/source.h"

namespace zor::zordata {

// Reads and checks a source; false if any error was reported. Text that the
// viewer would not show (beyond its 20 rows, a cut title) gives warnings.
bool ReadHelpSource(const std::string& path, std::vector<HelpTopic>& topics, Diagnostics& diag);

// The YAML source of topics, as the decompiler writes it.
std::string WriteHelpSource(const std::vector<HelpTopic>& topics, const std::string& comment);

// `zordata help compile`: returns 0 on success, 1 after errors (nothing is
// written then). With `strict` warnings count as errors.
int CompileHelp(const std::string& sourcePath, const std::string& outDir, const std::string& base,
                bool strict, std::ostream& err);

// `zordata help decompile`: <dir>/<BASE>.HIX + .HLP → YAML.
int DecompileHelp(const std::string& dir, const std::string& base, const std::string& outPath,
                  std::ostream& err);

}  // namespace zor::zordata
