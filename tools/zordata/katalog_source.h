// The YAML source of KATALOG.DAT:
//
//   blocks:
//     - code: 201              # entry code of the viewer's text table
//       name: Funkelstein      # optional; must then be the entry's name
//       text: |                # exactly the entry's number of lines, ≤ 78 characters
//         …
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/zordata/katalog_files.h"
#include "tools/zordata/source.h"

namespace zor::zordata {

// Reads and checks a source; false if any error was reported.
bool ReadKatalogSource(const std::string& path, std::vector<KatalogBlock>& blocks, Diagnostics& diag);

// The YAML source of blocks, as the decompiler writes it.
std::string WriteKatalogSource(const std::vector<KatalogBlock>& blocks);

// `zordata katalog compile <source.yaml> <outdir>` → <outdir>/KATALOG.DAT.
int CompileKatalog(const std::string& sourcePath, const std::string& outDir, std::ostream& err);

// `zordata katalog decompile <KATALOG.DAT> <out.yaml>`.
int DecompileKatalog(const std::string& katalogPath, const std::string& outPath, std::ostream& err);

}  // namespace zor::zordata
