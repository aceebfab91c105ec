// zordata's YAML source of a help file pair, as anyone may write it. What it
// accepts compiles, decompiles to the same topics, and its decompiled source
// reads back as the same topics.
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
  zor::fuzz::WriteFile("help.yaml", std::string_view(reinterpret_cast<const char*>(data), size));
  std::ostringstream messages;
  Diagnostics diag("help.yaml", messages);
  std::vector<HelpTopic> topics;
  if (!ReadHelpSource("help.yaml", topics, diag)) return 0;

  std::string hix, hlp;
  EncodeHelpFiles(topics, hix, hlp);
  const HelpDecodeResult decoded = DecodeHelpFiles(hix, hlp);
  if (!decoded.errors.empty() || !zor::fuzz::SameTopics(decoded.topics, topics)) {
    std::fprintf(stderr, "compiled help files do not decompile to their topics\n");
    std::abort();
  }
  zor::fuzz::WriteFile("again.yaml", WriteHelpSource(topics, "Probe"));
  std::ostringstream againMessages;
  Diagnostics againDiag("again.yaml", againMessages);
  std::vector<HelpTopic> again;
  if (!ReadHelpSource("again.yaml", again, againDiag) || !zor::fuzz::SameTopics(again, topics)) {
    std::fprintf(stderr, "decompiled source does not read back:\n%s\n", againMessages.str().c_str());
    std::abort();
  }
  return 0;
}
