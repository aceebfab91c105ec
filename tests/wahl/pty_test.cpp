// wahl on a pseudo-terminal, as a user at a terminal runs it: the bell where
// no tone can be heard, and a terminal in a single-byte locale.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
};

// Runs wahl with one argument on a pty with these environment settings,
// types the keys (one write each, a pause between), and reads what it writes
// until it ends.
Outcome RunOnPty(const std::string& argument, const std::vector<std::pair<std::string, std::string>>& env,
                 const std::vector<std::string>& keys) {
  int master = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::string name = ZOR_WAHL_BINARY;
    std::string arg = argument;
    char* argv[] = {name.data(), arg.data(), nullptr};
    execv(name.c_str(), argv);
    _exit(127);
  }
  Outcome o;
  if (pid < 0) {
    ADD_FAILURE() << "no pty";
    return o;
  }
  const auto readFor = [&](int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return false;
      o.out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  };
  readFor(300);  // the prompt
  for (const std::string& k : keys) {
    EXPECT_EQ(write(master, k.data(), k.size()), static_cast<ssize_t>(k.size()));
    if (!readFor(900)) break;
  }
  int status = 0;
  for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    if (!readFor(50)) usleep(50 * 1000);  // the pty has closed; the process is ending
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    ADD_FAILURE() << "wahl did not end; it wrote: " << o.out;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(master);
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return o;
}

// Over SSH a tone would sound at the far end of the connection: a rejected
// key rings the terminal bell instead.
TEST(WahlOnPty, ARejectedKeyRingsTheBellWhereNoToneIsHeard) {
  const Outcome o = RunOnPty("jn", {{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"}}, {"x", "j"});
  EXPECT_EQ(o.exitCode, 1);
  const auto bell = o.out.find('\a');
  ASSERT_NE(bell, std::string::npos) << o.out;
  EXPECT_LT(o.out.find("Ihre Wahl (J/N)? "), bell);
  EXPECT_EQ(o.out.find('\a', bell + 1), std::string::npos) << "one bell for one rejected key";
  EXPECT_GT(o.out.find("J\r\n"), bell);
}

// A paste is one burst: the valid key in it counts at once, the wrong keys
// before it ring nothing; a burst of wrong keys alone rings once.
TEST(WahlOnPty, APasteOfWrongKeysAndThenAValidOneCountsAtOnce) {
  const std::vector<std::pair<std::string, std::string>> ssh = {{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"}};
  const Outcome pasted = RunOnPty("jn", ssh, {std::string(40, 'x') + "\x1b[Aqn"});
  EXPECT_EQ(pasted.exitCode, 2);
  EXPECT_EQ(pasted.out.find('\a'), std::string::npos) << pasted.out;
  EXPECT_NE(pasted.out.find("N\r\n"), std::string::npos) << pasted.out;

  const Outcome wrongThenValid = RunOnPty("jn", ssh, {std::string(40, 'x'), "j"});
  EXPECT_EQ(wrongThenValid.exitCode, 1);
  const auto bell = wrongThenValid.out.find('\a');
  ASSERT_NE(bell, std::string::npos) << wrongThenValid.out;
  EXPECT_EQ(wrongThenValid.out.find('\a', bell + 1), std::string::npos) << "one bell for the whole burst";
}

// A terminal in a Latin-1 locale: the argument, the keys and the prompt are
// bytes of that set.
TEST(WahlOnPty, SingleByteLocaleReadsArgumentAndKeysInItsSet) {
  zor::testing::TempDir dir;
  const std::string locales = (std::filesystem::current_path() / "locales").string();
  std::filesystem::create_directories(locales);
  const std::string make = "localedef -i de_DE -f ISO-8859-1 " + locales + "/de_DE.ISO-8859-1 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef or the de_DE sources (package locales) missing";
  const std::vector<std::pair<std::string, std::string>> env = {
      {"LOCPATH", locales}, {"LC_ALL", "de_DE.ISO-8859-1"}, {"SSH_CONNECTION", ""}};
  const Outcome o = RunOnPty("1\xE4", env, {"\xE4"});
  EXPECT_EQ(o.exitCode, 2) << o.out;
  EXPECT_NE(o.out.find("Ihre Wahl (1/\xE4)? \xE4\r\n"), std::string::npos) << o.out;
}

}  // namespace
