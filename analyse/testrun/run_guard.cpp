#include "analyse/testrun/run_guard.h"

#include <signal.h>

namespace zor::testrun {

namespace {

bool armed = false;
bool held = false;
sigset_t before;

sigset_t RunSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void ArmRunGuard(bool on) {
  if (!on) ReleaseRunSignals();
  armed = on;
}

void HoldRunSignals() {
  if (!armed || held) return;
  const sigset_t set = RunSignals();
  sigprocmask(SIG_BLOCK, &set, &before);
  held = true;
}

void ReleaseRunSignals() {
  if (!held) return;
  held = false;
  // Only what this guard blocked is unblocked; a pending signal is delivered here.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool RunSignalsHeld() { return held; }

}  // namespace zor::testrun
