#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"
#include "platform/rom.h"
#include "tests/support/session.h"

namespace zor::platform {
namespace {

using namespace zor::literals;

TEST(Memory, FiguresArePlausible) {
  const std::size_t total = TotalFreeMemory();
  const std::size_t largest = LargestFreeBlock();
  EXPECT_GT(total, std::size_t{1} << 20);  // a test process can get a megabyte
  EXPECT_GT(largest, std::size_t{1} << 20);
  EXPECT_LE(largest, total + (std::size_t{64} << 20));  // figures move a little between calls
  // Never more than the machine has (MemTotal) plus swap.
  std::ifstream in("/proc/meminfo");
  std::string key, unit;
  std::size_t kb = 0, limit = 0;
  while (in >> key >> kb >> unit)
    if (key == "MemTotal:" || key == "SwapTotal:") limit += kb * 1024;
  ASSERT_GT(limit, 0u);
  EXPECT_LE(total, limit + (std::size_t{64} << 20));
}

// Under an address-space limit the figures follow the limit, not the machine.
TEST(Memory, FiguresHonourTheAddressSpaceLimit) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::size_t vmKb = 0;
    while (std::getline(in, line))
      if (line.rfind("VmSize:", 0) == 0) vmKb = std::stoul(line.substr(7));
    const std::size_t room = std::size_t{48} << 20;
    struct rlimit rl {};
    rl.rlim_cur = rl.rlim_max = vmKb * 1024 + room;
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(2);
    const std::size_t total = TotalFreeMemory();
    const std::size_t largest = LargestFreeBlock();
    // The heap's own free bytes may come on top of the room.
    const bool ok = total > 0 && total <= room + (std::size_t{16} << 20) && largest > 0 && largest <= total;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Memory, HeapOverflowStopEndsWithCodeOneAndItsLastWords) {
  headless::HeadlessBackend session;
  const int code = zor::testing::RunSession(session, []() -> int { HeapOverflowStop(); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(session.LastWords(), std::string("\r\n") + std::string("Speicherüberlauf - Programm angehalten"_cp) + "\r\n");
}

TEST(Rom, ReadsInFullOrNotAtAll) {
  std::vector<std::uint8_t> bytes{1, 2, 3};
  if (ReadRom(kSystemRomAddress, 1024, bytes)) EXPECT_EQ(bytes.size(), 1024u);
  else EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace zor::platform
