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
#include "platform/memory_figures.h"

namespace zor::platform {

namespace {

constexpr std::size_t kUnknown = kUnknownFigure;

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

std::size_t MemAvailable() {
  std::string text;
  return ReadSmallFile("/proc/meminfo", text) ? MemAvailableFigure(text) : kUnknown;
}

std::size_t NumberFile(const std::string& path) {
  std::string text;
  return ReadSmallFile(path.c_str(), text) ? NumberFigure(text) : kUnknown;
}

// The memory limit files of this process's cgroup and of its ancestors
// (a limit on any of them holds): pairs of limit and usage file. Found once;
// a process does not change its cgroup.
const std::vector<std::pair<std::string, std::string>>& CgroupLimitFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = [] {
    std::vector<std::pair<std::string, std::string>> found;
    std::string text;
    if (!ReadSmallFile("/proc/self/cgroup", text)) return found;
    const CgroupPlace place = CgroupPlaceOf(text);
    if (!place.v1 && !place.v2) return found;
    const bool useV1 = place.v1;
    const std::string base = useV1 ? "/sys/fs/cgroup/memory" : "/sys/fs/cgroup";
    const char* limitName = useV1 ? "/memory.limit_in_bytes" : "/memory.max";
    const char* usageName = useV1 ? "/memory.usage_in_bytes" : "/memory.current";
    std::string p = place.path;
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
  StatmFigures(text, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), vmSize, vmData);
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
