#include "analyse/persons/data_lock.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "analyse/common/fatal.h"
#include "analyse/persons/records.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/frames.h"
#include "ui/key_queue.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::persons {

using namespace zor::literals;

namespace {

// Byte 0 guards the data files; byte kPersonBase + identifier (16 bits, as
// PROBAND.DAT keeps them) a person's running test.
constexpr std::uint64_t kDataByte = 0;
constexpr std::uint64_t kPersonBase = 0x10000;

constexpr auto kQuietWait = std::chrono::seconds(2);
constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr int kWaitWindowId = 997;

struct State {
  platform::LockFile file;
  bool opened = false;
  struct stat folder {};  // the folder the lock file was opened in
  int depth = 0;
  bool exclusive = false;
  bool personHeld = false;
  std::uint64_t personByte = 0;
};
State state;

// The lock file, or in a folder that takes none the data file itself. An
// empty LockFile where neither can be opened: then nothing can be written
// either, and readers go on without a lock.
bool SameFolder(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

platform::LockFile& Lock() {
  struct stat here {};
  (void)::stat(".", &here);
  if (state.opened && state.depth <= 1 && !state.personHeld && !SameFolder(here, state.folder)) {
    state.file.Close();
    state.opened = false;
  }
  if (!state.opened) {
    state.opened = true;
    state.folder = here;
    if (!state.file.Open(kLockFileName, kResultsFileName).ok() &&
        !state.file.OpenExisting(kResultsFileName).ok()) {
      (void)state.file.OpenExisting(kPersonFileName);
    }
  }
  return state.file;
}

// Whether the lock was had; EAGAIN only while another session holds it.
bool Busy(int error) { return error == EAGAIN; }

void OpenWaitNotice() {
  ui::Colors().ShadowNext = true;
  ui::OpenWindow(kWaitWindowId, 6, 10, 75, 15, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteCentered(11, "Die Datendateien werden gerade von einem anderen Programm benutzt.");
  ui::WriteCentered(12, "Bitte warten ...");
  ui::WriteCentered(14, "Mit <ESC> wird das Programm ohne Speichern beendet.");
}

// Waits for the lock: quietly for two seconds, then with the notice, until
// it is had or the user presses Esc.
void WaitFor(platform::LockFile& lock, std::uint64_t start, std::uint64_t length, bool exclusive,
             std::string_view stopMessage) {
  const auto since = std::chrono::steady_clock::now();
  bool shown = false;
  for (;;) {
    const int e = lock.TryLock(start, length, exclusive);
    if (!Busy(e)) break;  // had, or a lock this file cannot give (then none is needed)
    if (!shown && std::chrono::steady_clock::now() - since >= kQuietWait) {
      OpenWaitNotice();
      shown = true;
    }
    if (shown) {
      // Shows the notice; bounded, so that the lock is tried again even
      // while no key comes.
      ui::WaitForInputAtMost(static_cast<unsigned>(kPoll.count()));
      while (ui::KeyWaiting()) {
        if (ui::GetKey() == ui::keys::kEsc) common::FatalFileError(stopMessage);
      }
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (shown) ui::CloseWindow(kWaitWindowId);
}

}  // namespace

DataFilesLock::DataFilesLock(bool exclusive, std::string_view stopMessage) {
  if (state.depth++ > 0) return;
  outermost_ = true;
  state.exclusive = exclusive;
  platform::LockFile& lock = Lock();
  if (lock.IsOpen()) WaitFor(lock, kDataByte, 1, exclusive, stopMessage);
}

DataFilesLock::~DataFilesLock() {
  --state.depth;
  if (outermost_) Lock().Unlock(kDataByte, 1);
}

bool LockPersonForTest(std::int32_t personId) {
  UnlockPersonForTest();
  const std::uint64_t byte = kPersonBase + static_cast<std::uint16_t>(personId);
  platform::LockFile& lock = Lock();
  if (!lock.IsOpen()) return true;
  if (Busy(lock.TryLock(byte, 1, true))) return false;
  state.personHeld = true;
  state.personByte = byte;
  return true;
}

void UnlockPersonForTest() {
  if (!state.personHeld) return;
  Lock().Unlock(state.personByte, 1);
  state.personHeld = false;
}

void ShowPersonBusy() {
  ui::MessageOk("Der Test dieser Person wird gerade an einem", "anderen Bildschirm bearbeitet.", "");
}

void CloseDataLocks() {
  state.file.Close();
  state.opened = false;
  state.depth = 0;
  state.personHeld = false;
}

}  // namespace zor::persons
