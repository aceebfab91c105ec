#include "platform/memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace zor::platform {

namespace {

constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// A small kernel file in one go (the figures are asked often; no streams).
bool ReadSmallFile(const char* path, std::string& text) {
  text.clear();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > 65536) break;
  }
  ::close(fd);
  return !text.empty();
}

// The number after `key` in the text, or kUnknown.
std::size_t NumberAfter(const std::string& text, const char* key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return kUnknown;
  const char* p = text.c_str() + at + std::strlen(key);
  char* end = nullptr;
  const unsigned long long v = std::strtoull(p, &end, 10);
  return end == p ? kUnknown : static_cast<std::size_t>(v);
}

// "MemAvailable:  123456 kB" from /proc/meminfo.
std::size_t MemAvailable() {
  std::string text;
  if (!ReadSmallFile("/proc/meminfo", text)) return kUnknown;
  const std::size_t kb = NumberAfter(text, "MemAvailable:");
  return kb == kUnknown ? kUnknown : kb * 1024;
}

// A file holding one number; kUnknown for "max", missing or junk.
std::size_t NumberFile(const std::string& path) {
  std::string text;
  if (!ReadSmallFile(path.c_str(), text) || text.rfind("max", 0) == 0) return kUnknown;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  return end == text.c_str() ? kUnknown : static_cast<std::size_t>(v);
}

// The memory limit files of this process's cgroup and of its ancestors
// (a limit on any of them holds): pairs of limit and usage file. Found once;
// a process does not change its cgroup.
const std::vector<std::pair<std::string, std::string>>& CgroupLimitFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = [] {
    std::vector<std::pair<std::string, std::string>> found;
    std::string text;
    if (!ReadSmallFile("/proc/self/cgroup", text)) return found;
    std::string v2path, v1path;
    bool v2 = false;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (line.rfind("0::", 0) == 0) {
        v2 = true;
        v2path = line.substr(3);
        continue;
      }
      const auto c1 = line.find(':');
      const auto c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
      if (c2 == std::string::npos) continue;
      const std::string controllers = "," + line.substr(c1 + 1, c2 - c1 - 1) + ",";
      if (controllers.find(",memory,") != std::string::npos) v1path = line.substr(c2 + 1);
    }
    // Walk from the process's cgroup up to the root of the hierarchy.
    const bool useV1 = !v1path.empty();
    if (!useV1 && !v2) return found;
    const std::string base = useV1 ? "/sys/fs/cgroup/memory" : "/sys/fs/cgroup";
    const char* limitName = useV1 ? "/memory.limit_in_bytes" : "/memory.max";
    const char* usageName = useV1 ? "/memory.usage_in_bytes" : "/memory.current";
    std::string p = useV1 ? v1path : v2path;
    for (;;) {
      const std::string dir = base + (p == "/" ? std::string() : p);
      if (::access((dir + limitName).c_str(), R_OK) == 0) found.emplace_back(dir + limitName, dir + usageName);
      if (p.empty() || p == "/") break;
      const auto slash = p.find_last_of('/');
      p = (slash == 0 || slash == std::string::npos) ? "/" : p.substr(0, slash);
    }
    return found;
  }();
  return files;
}

// Room left under the tightest cgroup memory limit, if there is one.
std::size_t CgroupRoom() {
  std::size_t room = kUnknown;
  for (const auto& [limitFile, usageFile] : CgroupLimitFiles()) {
    const std::size_t limit = NumberFile(limitFile);
    // v1 says "no limit" with a huge page-aligned number.
    if (limit == kUnknown || limit >= (std::size_t{1} << 60)) continue;
    const std::size_t usage = NumberFile(usageFile);
    const std::size_t left = usage == kUnknown ? limit : (usage >= limit ? 0 : limit - usage);
    room = std::min(room, left);
  }
  return room;
}

// Room left under an rlimit, given what the process already uses of it.
std::size_t RlimitRoom(int resource, std::size_t used) {
  struct rlimit rl {};
  if (::getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return kUnknown;
  const auto cur = static_cast<std::size_t>(rl.rlim_cur);
  return used >= cur ? 0 : cur - used;
}

// Virtual size and data (+ stack) size of the process: fields 1 and 6 of
// /proc/self/statm, in pages.
void ProcessSizes(std::size_t& vmSize, std::size_t& vmData) {
  vmSize = vmData = 0;
  std::string text;
  if (!ReadSmallFile("/proc/self/statm", text)) return;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const char* p = text.c_str();
  std::size_t fields[7] = {};
  for (std::size_t& f : fields) {
    char* end = nullptr;
    f = static_cast<std::size_t>(std::strtoull(p, &end, 10));
    if (end == p) return;
    p = end;
  }
  vmSize = fields[0] * page;
  vmData = fields[5] * page;
}

// Free bytes inside the C library's own heap, which come at no cost.
std::size_t HeapFree() {
  const struct mallinfo2 mi = ::mallinfo2();
  return mi.fordblks;
}

// What the kernel will still give the process, under every limit in force.
std::size_t Room() {
  std::size_t vmSize = 0, vmData = 0;
  ProcessSizes(vmSize, vmData);
  std::size_t room = MemAvailable();
  room = std::min(room, CgroupRoom());
  room = std::min(room, RlimitRoom(RLIMIT_AS, vmSize));
  room = std::min(room, RlimitRoom(RLIMIT_DATA, vmData));
  if (room == kUnknown) room = std::size_t{1} << 30;  // no figure at all: say 1 GiB
  return room;
}

}  // namespace

std::size_t TotalFreeMemory() {
  // What malloc holds free inside its heap can be handed out as well.
  return std::max<std::size_t>(Room() + HeapFree(), 1);
}

std::size_t LargestFreeBlock() {
  // One block comes from fresh pages or from the heap's free space, not both.
  const auto biggest = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
  return std::max<std::size_t>(std::min(std::max(Room(), HeapFree()), biggest), 1);
}

void HeapOverflowStop() {
  using namespace zor::literals;
  std::string words = "\r\n";
  words += "Speicherüberlauf - Programm angehalten"_cp;
  words += "\r\n";
  ExitProgram(1, words);
}

}  // namespace zor::platform
