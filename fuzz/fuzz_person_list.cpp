// The person lists drawn from PROBAND.DAT (the choice at the start of a test,
// the plain choice of the statistics, the register in memory), driven by
// keys and clicks so that the new-person form is reached too.
//
// Input: a byte choosing the list, Part() key script (see AddScript), then
// the rest is PROBAND.DAT.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <forward_list>

#include "analyse/persons/person_list.h"
#include "analyse/persons/records.h"
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor::persons;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::string_view keys = in.Part();
  const std::string_view file = in.Rest();
  zor::fuzz::WriteFile("PROBAND.DAT", file);

  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  zor::fuzz::AddScript(session, keys);
  // Enough to leave the list, a message box or the form, then stop.
  session.Enter().Esc().Enter().Esc();
  session.Stop();
  zor::platform::FlushKeys();
  session.Run([&] {
    zor::platform::ResetScreen();
    zor::ui::InitScreen();
    PersonRecord person;
    if (mode % 2 == 0) {
      bool cancelled = false;
      SelectPerson(person, cancelled);
    } else {
      PickPerson(person);
    }
    std::forward_list<PersonRecord> head;
    LoadPersonList(head);
    std::size_t n = 0;
    for (const auto& p : head) {
      if (p.Name.size() > kNameCapacity || p.Vorname.size() > kNameCapacity) std::abort();
      ++n;
    }
    if (n != file.size() / kPersonRecordSize) std::abort();
    return 0;
  });
  return 0;
}
