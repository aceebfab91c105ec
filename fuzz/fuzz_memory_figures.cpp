// The memory figures read from the kernel's files (/proc/meminfo,
// /proc/self/statm, /proc/self/cgroup, the cgroup limit files): any text in
// their place.
//
// Input: Part() meminfo, Part() statm, Part() cgroup, the rest a limit file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/memory_figures.h"

using namespace zor::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  const std::string meminfo(in.Part());
  const std::string statm(in.Part());
  const std::string cgroup(in.Part());
  const std::string limit(in.Rest());

  const std::size_t available = MemAvailableFigure(meminfo);
  // Whole kilobytes, or unknown.
  if (available != kUnknownFigure && available % 1024 != 0) std::abort();
  std::size_t vmSize = 1, vmData = 1;
  if (!StatmFigures(statm, 4096, vmSize, vmData) && (vmSize != 0 || vmData != 0)) std::abort();
  if (vmSize != kUnknownFigure && vmSize % 4096 != 0) std::abort();
  const CgroupPlace place = CgroupPlaceOf(cgroup);
  if (place.v1 && place.path.empty()) std::abort();
  if (!place.v1 && !place.v2 && !place.path.empty()) std::abort();
  if (place.path.find('\n') != std::string::npos) std::abort();
  const std::size_t number = NumberFigure(limit);
  if (limit.rfind("max", 0) == 0 && number != kUnknownFigure) std::abort();
  return 0;
}
