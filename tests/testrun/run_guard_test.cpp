#include "analyse/testrun/run_guard.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace zor::testrun {
namespace {

volatile sig_atomic_t delivered = 0;
void Record(int sig) { delivered = sig; }

// A hang-up during a store waits until the store is done, then takes effect.
TEST(RunGuard, HoldsTheEndingSignalsUntilReleased) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &before);
    delivered = 0;

    ArmRunGuard(true);
    HoldRunSignals();
    EXPECT_TRUE(RunSignalsHeld());
    raise(sig);
    EXPECT_EQ(delivered, 0) << sig;
    ReleaseRunSignals();
    EXPECT_EQ(delivered, sig) << sig;
    ArmRunGuard(false);

    // Outside a run nothing is held.
    delivered = 0;
    HoldRunSignals();
    EXPECT_FALSE(RunSignalsHeld());
    raise(sig);
    EXPECT_EQ(delivered, sig) << sig;
    sigaction(sig, &before, nullptr);
  }
}

}  // namespace
}  // namespace zor::testrun
