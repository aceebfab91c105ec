// The kernel's memory figures as its files write them (/proc/meminfo,
// /proc/self/statm, /proc/self/cgroup and the cgroup limit files), read
// from their text. Anything that is not a figure reads as unknown.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace zor::platform {

inline constexpr std::size_t kUnknownFigure = std::numeric_limits<std::size_t>::max();

// The bytes after "MemAvailable:" (given in kB) in /proc/meminfo.
std::size_t MemAvailableFigure(const std::string& meminfo);
// A limit or usage file: one number of bytes; "max" is no limit (unknown).
std::size_t NumberFigure(const std::string& text);
// Fields 1 and 6 of /proc/self/statm (virtual size, data + stack) in bytes;
// false when the file does not hold seven numbers.
bool StatmFigures(const std::string& statm, std::size_t pageSize, std::size_t& vmSize, std::size_t& vmData);

// Where the process's memory cgroup lies: the path of a version-1 memory
// controller line ("4:memory:/a/b"), else of the version-2 line ("0::/a/b").
struct CgroupPlace {
  bool v1 = false;
  bool v2 = false;
  std::string path;
};
CgroupPlace CgroupPlaceOf(const std::string& cgroupFile);

}  // namespace zor::platform
