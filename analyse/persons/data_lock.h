// The locks that let several sessions of analyse share one data folder.
//
// Every read-modify-write of PROBAND.DAT, IDNUMBER.CNT and RESULTS.DAT runs
// under the data lock: a lock of an open file description on byte 0 of the
// lock file ANALYSE.LCK, which stays while the data files are replaced
// (their inodes change at every replace, the lock file's never does).
// Readers take it shared. It is never held while the program waits for a
// key, a tone, a printer or a dialogue — except the wait for the lock
// itself: after two seconds that wait says why, and Esc ends the program
// through the write-error stop of the file at stake.
//
// While a session runs a person's test it holds that person's byte of the
// lock file as well, without waiting for it: a second session that wants
// the same person's test is told so and goes back to the menu.
//
// Where no lock file can be made (a read-only folder), the data file itself
// is locked.
#pragma once

#include <cstdint>
#include <string_view>

namespace zor::persons {

inline constexpr std::string_view kLockFileName = "ANALYSE.LCK";

// Holds the data lock from construction to destruction; nested holders in
// one session share the outermost one. stopMessage is what the write-error
// stop says when the user gives up waiting with Esc.
class DataFilesLock {
 public:
  DataFilesLock(bool exclusive, std::string_view stopMessage);
  ~DataFilesLock();
  DataFilesLock(const DataFilesLock&) = delete;
  DataFilesLock& operator=(const DataFilesLock&) = delete;

 private:
  bool outermost_ = false;
};

// Takes the person's test lock without waiting; false when another session
// runs that person's test. A session holds one person's lock at a time.
bool LockPersonForTest(std::int32_t personId);
void UnlockPersonForTest();

// Shows that another session runs the person's test and waits for Okay.
void ShowPersonBusy();

// Forgets the lock file (tests that change the current directory).
void CloseDataLocks();

}  // namespace zor::persons
