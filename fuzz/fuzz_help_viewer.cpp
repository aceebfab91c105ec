// The help viewer on any <BASE>.HIX / <BASE>.HLP pair: index records with
// wild title positions, line counts and cross-references, text records of
// any length, files that end inside a record; followed by digits and clicks.
//
// Input: two bytes help context, Part() key script (see AddScript),
// Part() HELP.HIX, the rest HELP.HLP.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/help.h"
#include "ui/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const auto context = static_cast<std::int16_t>(in.Word());
  const std::string_view keys = in.Part();
  const std::string_view index = in.Part();
  const std::string_view text = in.Rest();
  zor::fuzz::WriteFile("HELP.HIX", index);
  zor::fuzz::WriteFile("HELP.HLP", text);

  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  zor::fuzz::AddScript(session, keys);
  session.Stop();
  zor::platform::FlushKeys();
  session.Run([&] {
    zor::platform::ResetScreen();
    zor::ui::InitScreen();
    zor::ui::HelpFileBase = "HELP";
    zor::ui::PushHelpContext(context);
    zor::ui::ShowHelp();
    zor::ui::PopHelpContext();
    return 0;
  });
  return 0;
}
