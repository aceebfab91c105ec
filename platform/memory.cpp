#include "platform/memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace zor::platform {

namespace {

constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// "MemAvailable:  123456 kB" from /proc/meminfo.
std::size_t MemAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return static_cast<std::size_t>(value * 1024);
  }
  return kUnknown;
}

// The first line of a file as a number; kUnknown for "max", missing or junk.
std::size_t NumberFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!std::getline(in, text) || text.empty() || text == "max") return kUnknown;
  try {
    std::size_t used = 0;
    const unsigned long long v = std::stoull(text, &used);
    return used == 0 ? kUnknown : static_cast<std::size_t>(v);
  } catch (...) {
    return kUnknown;
  }
}

// This process's cgroup (v2 "0::/path", or the v1 memory controller).
std::string CgroupPath(bool& v2) {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  std::string v1path;
  while (std::getline(in, line)) {
    if (line.rfind("0::", 0) == 0) {
      v2 = true;
      return line.substr(3);
    }
    const auto colon1 = line.find(':');
    const auto colon2 = line.find(':', colon1 + 1);
    if (colon1 == std::string::npos || colon2 == std::string::npos) continue;
    std::stringstream controllers(line.substr(colon1 + 1, colon2 - colon1 - 1));
    std::string c;
    while (std::getline(controllers, c, ','))
      if (c == "memory") v1path = line.substr(colon2 + 1);
  }
  v2 = false;
  return v1path;
}

// Room left under the cgroup memory limit, if there is one.
std::size_t CgroupRoom() {
  bool v2 = false;
  const std::string path = CgroupPath(v2);
  std::size_t limit = kUnknown;
  std::size_t usage = kUnknown;
  if (v2) {
    // Limits can be set on any ancestor; the tightest one counts.
    std::string p = path;
    for (;;) {
      const std::string dir = "/sys/fs/cgroup" + (p == "/" ? std::string() : p);
      const std::size_t l = NumberFile(dir + "/memory.max");
      if (l != kUnknown) {
        const std::size_t u = NumberFile(dir + "/memory.current");
        const std::size_t room = (u == kUnknown || u >= l) ? (u == kUnknown ? l : 0) : l - u;
        if (limit == kUnknown || room < limit) limit = room;
      }
      if (p.empty() || p == "/") break;
      const auto slash = p.find_last_of('/');
      p = slash == 0 || slash == std::string::npos ? "/" : p.substr(0, slash);
    }
    return limit;
  }
  if (path.empty()) return kUnknown;
  for (const std::string& dir : {"/sys/fs/cgroup/memory" + path, std::string("/sys/fs/cgroup/memory")}) {
    limit = NumberFile(dir + "/memory.limit_in_bytes");
    usage = NumberFile(dir + "/memory.usage_in_bytes");
    if (limit != kUnknown) break;
  }
  // v1 reports "no limit" as a huge page-aligned number.
  if (limit == kUnknown || limit >= (std::size_t{1} << 60)) return kUnknown;
  if (usage == kUnknown) return limit;
  return usage >= limit ? 0 : limit - usage;
}

// Room left under an rlimit, given what the process already uses of it.
std::size_t RlimitRoom(int resource, std::size_t used) {
  struct rlimit rl {};
  if (::getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return kUnknown;
  const auto cur = static_cast<std::size_t>(rl.rlim_cur);
  return used >= cur ? 0 : cur - used;
}

// Virtual size and data (+ stack) size of the process, from /proc/self/status.
void ProcessSizes(std::size_t& vmSize, std::size_t& vmData) {
  vmSize = vmData = 0;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string key;
    std::uint64_t kb = 0;
    s >> key >> kb;
    if (key == "VmSize:") vmSize = static_cast<std::size_t>(kb * 1024);
    if (key == "VmData:") vmData = static_cast<std::size_t>(kb * 1024);
  }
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
  const std::size_t biggest = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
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
