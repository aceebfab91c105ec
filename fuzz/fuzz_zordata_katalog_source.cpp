// zordata's YAML source of KATALOG.DAT, as anyone may write it. What it
// accepts compiles, decompiles to the same blocks, and its decompiled source
// reads back as the same blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "fuzz/zordata_support.h"
#include "tools/zordata/katalog_source.h"

using namespace zor::zordata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::WriteFile("katalog.yaml", std::string_view(reinterpret_cast<const char*>(data), size));
  std::ostringstream messages;
  Diagnostics diag("katalog.yaml", messages);
  std::vector<KatalogBlock> blocks;
  if (!ReadKatalogSource("katalog.yaml", blocks, diag)) return 0;

  const std::string bytes = EncodeKatalog(blocks);
  const KatalogDecodeResult decoded = DecodeKatalog(bytes);
  if (!decoded.errors.empty() || !zor::fuzz::SameBlocks(decoded.blocks, blocks)) {
    std::fprintf(stderr, "compiled KATALOG.DAT does not decompile to its blocks\n");
    std::abort();
  }
  zor::fuzz::WriteFile("again.yaml", WriteKatalogSource(blocks));
  std::ostringstream againMessages;
  Diagnostics againDiag("again.yaml", againMessages);
  std::vector<KatalogBlock> again;
  if (!ReadKatalogSource("again.yaml", again, againDiag) || !zor::fuzz::SameBlocks(again, blocks)) {
    std::fprintf(stderr, "decompiled source does not read back:\n%s\n", againMessages.str().c_str());
    std::abort();
  }
  return 0;
}
