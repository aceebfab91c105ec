// Keeps the signals that end the program (SIGHUP when the terminal goes away,
// SIGTERM, SIGINT) from cutting in between an answer and its store: while
// held they wait in the kernel and take effect right after the store. The
// stored run is therefore always the run as an interruption at the last answer
// would have left it.
#pragma once

namespace zor::testrun {

// While a run is armed, HoldRunSignals blocks the three signals until
// ReleaseRunSignals; outside a run both do nothing. Idempotent.
void ArmRunGuard(bool armed);
void HoldRunSignals();
void ReleaseRunSignals();
bool RunSignalsHeld();

}  // namespace zor::testrun
