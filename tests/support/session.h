// Runs a program on the headless backend inside a GoogleTest test and turns a
// failed session (unmet expectation, script run dry) into a test failure that
// shows the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless_backend.h"

namespace zor::testing {

inline int RunSession(platform::headless::HeadlessBackend& session, const std::function<int()>& program) {
  const int code = session.Run(program);
  EXPECT_TRUE(session.Ok()) << session.Failure();
  return code;
}

}  // namespace zor::testing
