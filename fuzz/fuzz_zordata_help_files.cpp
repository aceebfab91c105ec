// zordata's decompiler on any .HIX/.HLP pair. Files it can read give a source
// that compiles again; without notes, to the very same bytes.
//
// Input: Part() .HIX, the rest .HLP.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "fuzz/zordata_support.h"
#include "tools/zordata/help_source.h"

using namespace zor::zordata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string_view hix = in.Part();
  const std::string_view hlp = in.Rest();
  const HelpDecodeResult decoded = DecodeHelpFiles(hix, hlp);
  if (!decoded.errors.empty()) return 0;

  std::string hix2, hlp2;
  EncodeHelpFiles(decoded.topics, hix2, hlp2);
  if (decoded.notes.empty() && (hix2 != hix || hlp2 != hlp)) {
    std::fprintf(stderr, "help files without notes do not compile back to their bytes\n");
    std::abort();
  }
  // That the decompiled source compiles again is checked on request only: the
  // decompiler takes some files that the compiler refuses (see fuzz/README.md).
  // A pair without topics decodes too, but a source needs at least one.
  if (!zor::fuzz::Strict() || decoded.topics.empty()) return 0;
  zor::fuzz::WriteFile("help.yaml", WriteHelpSource(decoded.topics, "Probe"));
  std::ostringstream messages;
  Diagnostics diag("help.yaml", messages);
  std::vector<HelpTopic> again;
  if (!ReadHelpSource("help.yaml", again, diag)) {
    std::fprintf(stderr, "decompiled source does not compile:\n%s\n", messages.str().c_str());
    std::abort();
  }
  if (decoded.notes.empty() && !zor::fuzz::SameTopics(again, decoded.topics)) std::abort();
  return 0;
}
