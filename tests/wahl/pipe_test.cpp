// The built program with its standard input and output on pipes, as a script
// runs it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs wahl with the arguments; writes input to its standard input and then
// closes it unless keepOpen. A child that does not end within a generous
// bound is killed so that a hang fails the test instead of the run.
Outcome RunWahl(std::vector<std::string> args, const std::string& input, bool keepOpen = false) {
  int in[2], out[2], err[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv;
    std::string name = ZOR_WAHL_BINARY;
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(name.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!input.empty()) {
    // A wahl that ends without reading (no parameter) may be gone already:
    // the write then fails instead of killing the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    const ssize_t w = write(in[1], input.data(), input.size());
    if (!(w < 0 && errno == EPIPE)) {
      EXPECT_EQ(w, static_cast<ssize_t>(input.size()));
    }
  }
  if (!keepOpen) close(in[1]);

  Outcome o;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[256];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  if (open > 0) {
    ADD_FAILURE() << "wahl did not end";
    kill(pid, SIGKILL);
  }
  for (auto& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  if (keepOpen) close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return o;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;  // bytes piped in, then the pipe is closed
  int exitCode;
  std::string out;    // exact bytes, UTF-8
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PipedWahl : public ::testing::TestWithParam<Case> {};

TEST_P(PipedWahl, ExitCodeAndExactOutput) {
  const Case& c = GetParam();
  const Outcome o = RunWahl(c.args, c.input);
  EXPECT_EQ(o.exitCode, c.exitCode);
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, "") << "nothing on the error output, not even from the sound system";
}

INSTANTIATE_TEST_SUITE_P(
    Wahl, PipedWahl,
    ::testing::Values(
        Case{"KeyFromPipe", {"abc"}, "b", 2, "Ihre Wahl (A/B/C)? B\r\n"},
        Case{"CapitalFromPipe", {"jn"}, "J", 1, "Ihre Wahl (J/N)? J\r\n"},
        Case{"WrongKeyThenRight", {"abc"}, "db", 2, "Ihre Wahl (A/B/C)? B\r\n"},
        Case{"ClosedInputMeansNoChoice", {"abc"}, "", 0, "Ihre Wahl (A/B/C)? \r\n"},
        Case{"WrongKeysThenEnd", {"jn"}, "x", 0, "Ihre Wahl (J/N)? \r\n"},
        Case{"UmlautArgumentAndKey", {"1ä"}, "ä", 2, "Ihre Wahl (1/ä)? ä\r\n"},
        Case{"CapitalUmlautIsAnotherKey", {"1ä"}, "Ä", 0, "Ihre Wahl (1/ä)? \r\n"},
        Case{"UmlautsAndSharpS", {"äöüß"}, "ß", 4, "Ihre Wahl (ä/ö/ü/ß)? ß\r\n"},
        // ESC [ A is the cursor key ↑, 0 and scan code 72 'H': the scan-code
        // character is allowed here, so it is taken before the q.
        Case{"CursorKeyArrivesAsZeroAndScanCode", {"hq"}, "\x1b[Aq", 1, "Ihre Wahl (H/Q)? H\r\n"},
        Case{"LoneEscThenEnd", {"abc"}, "\x1b", 0, "Ihre Wahl (A/B/C)? \r\n"},
        // Bytes that are no key, and an unknown sequence, only cost beeps.
        Case{"BrokenBytesAndUnknownSequence", {"abc"}, "\xff\xc3\x1b[99~b", 2, "Ihre Wahl (A/B/C)? B\r\n"},
        Case{"OnlyNineKeys", {"ABCDEFGHIJK"}, "jki", 9, "Ihre Wahl (A/B/C/D/E/F/G/H/I)? I\r\n"},
        Case{"FirstMatchWins", {"aba"}, "a", 1, "Ihre Wahl (A/B/A)? A\r\n"},
        Case{"SingleKey", {"x"}, "x", 1, "Ihre Wahl (X)? X\r\n"},
        Case{"OnlyFirstParameter", {"ab", "cd"}, "cb", 2, "Ihre Wahl (A/B)? B\r\n"},
        Case{"NoParameter", {}, "a", 0, ""},
        Case{"EmptyParameter", {""}, "a", 0, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Without a parameter it must not even wait for the input to end.
TEST(PipedWahl, NoParameterDoesNotReadInput) {
  const Outcome o = RunWahl({}, "", /*keepOpen=*/true);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out, "");
}

// Only one key is taken from the input; the rest is left for whoever reads next.
TEST(PipedWahl, LeavesTheFollowingInputUnread) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(write(in[1], "nrest", 5), 5);
  close(in[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(out[0]);
    close(out[1]);
    execl(ZOR_WAHL_BINARY, ZOR_WAHL_BINARY, "jn", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  char rest[16] = {};
  EXPECT_EQ(read(in[0], rest, sizeof rest), 4);
  EXPECT_EQ(std::string(rest), "rest");
  close(in[0]);
}

TEST(PipedWahl, ClosedStandardInputDescriptor) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    close(devnull);
    close(0);
    execl(ZOR_WAHL_BINARY, ZOR_WAHL_BINARY, "jn", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "wahl did not end";
    }
    usleep(10000);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
