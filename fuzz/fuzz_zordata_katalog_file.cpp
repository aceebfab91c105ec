// zordata's decompiler on any KATALOG.DAT. Files it can read give a source
// that compiles again; without notes, to the very same bytes.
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
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const KatalogDecodeResult decoded = DecodeKatalog(bytes);
  if (!decoded.errors.empty()) return 0;
  const bool exact = decoded.notes.empty() && bytes.find('\0') == std::string_view::npos;
  if (exact && EncodeKatalog(decoded.blocks) != bytes) {
    std::fprintf(stderr, "KATALOG.DAT without notes does not compile back to its bytes\n");
    std::abort();
  }
  // That the decompiled source compiles again is checked on request only: the
  // decompiler takes some files that the compiler refuses (see fuzz/README.md).
  if (!zor::fuzz::Strict()) return 0;
  zor::fuzz::WriteFile("katalog.yaml", WriteKatalogSource(decoded.blocks));
  std::ostringstream messages;
  Diagnostics diag("katalog.yaml", messages);
  std::vector<KatalogBlock> again;
  if (!ReadKatalogSource("katalog.yaml", again, diag)) {
    std::fprintf(stderr, "decompiled source does not compile:\n%s\n", messages.str().c_str());
    std::abort();
  }
  if (exact && !zor::fuzz::SameBlocks(again, decoded.blocks)) std::abort();
  return 0;
}
