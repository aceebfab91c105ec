// katalog on any KATALOG.DAT: line ends of every kind, Ctrl-Z, long lines,
// control characters, more or fewer lines than the entries name; the menus
// and the description lists driven by a key script.
//
// Input: Part() key script (see AddScript), the rest KATALOG.DAT.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "katalog/katalog.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string_view keys = in.Part();
  const std::string_view file = in.Rest();
  zor::fuzz::WriteFile("KATALOG.DAT", file);

  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  // Without a script of its own, the first description is opened and scrolled
  // (Enter, Enter, Enter, PgDn, End, Up, Esc).
  static constexpr char kBrowse[] = {9, 9, 9, 33, 31, 26, 10};
  zor::fuzz::AddScript(session, keys.empty() ? std::string_view(kBrowse, sizeof kBrowse) : keys);
  session.Stop();
  zor::platform::FlushKeys();
  session.Run([] { return zor::katalog::KatalogMain(0, nullptr); });

  const auto& lines = zor::katalog::CatalogLines();
  const int count = zor::katalog::CatalogLineCount();
  if (count < 0 || count > zor::katalog::kMaxCatalogLines) std::abort();
  for (int i = 1; i <= zor::katalog::kMaxCatalogLines; ++i) {
    const auto& line = lines[static_cast<std::size_t>(i)];
    if (line.has_value() != (i <= count)) std::abort();
    if (line && line->size() > zor::katalog::kMaxLineLength) std::abort();
  }
  return 0;
}
