/*
 * Turns kernel text into byte counts, with kUnknownFigure, the largest size_t, standing for
 * whatever is missing or too big, so a caller taking a minimum passes over it. NumberAt reads the
 * digits and Times scales them, handing an unknown through unchanged.
 */
#include "platform/memory_figures.h"

#include <cstring>

namespace zor::platform {
namespace {

// A number at p after blanks, as the kernel writes it (decimal digits);
// unknown where there is none or it does not fit. end is left after it.
std::size_t NumberAt(const char* p, const char*& end) {
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
  end = p;
  if (*p < '0' || *p > '9') return kUnknownFigure;
  std::size_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const auto digit = static_cast<std::size_t>(*p - '0');
    // Tested before multiplying, so the value neither wraps around nor equals the unknown marker.
    if (value > (kUnknownFigure - 1 - digit) / 10) return kUnknownFigure;
    value = value * 10 + digit;
  }
  end = p;
  return value;
}

// a × b, or unknown where it does not fit.
std::size_t Times(std::size_t a, std::size_t b) {
  if (a == kUnknownFigure || (b != 0 && a > (kUnknownFigure - 1) / b)) return kUnknownFigure;
  return a * b;
}

}  // namespace

std::size_t MemAvailableFigure(const std::string& meminfo) {
  const char* key = "MemAvailable:";
  const std::size_t at = meminfo.find(key);
  if (at == std::string::npos) return kUnknownFigure;
  const char* end = nullptr;
  // "MemAvailable: 2048 kB" gives 2048 × 1024 = 2097152; the unit itself is not read.
  return Times(NumberAt(meminfo.c_str() + at + std::strlen(key), end), 1024);
}

std::size_t NumberFigure(const std::string& text) {
  if (text.rfind("max", 0) == 0) return kUnknownFigure;
  const char* end = nullptr;
  return NumberAt(text.c_str(), end);
}

bool StatmFigures(const std::string& statm, std::size_t pageSize, std::size_t& vmSize, std::size_t& vmData) {
  vmSize = vmData = 0;
  const char* p = statm.c_str();
  std::size_t fields[7] = {};
  // Each pass resumes where the last number ended. A gap in any of the seven fails the whole call,
  // with both sizes still 0.
  for (std::size_t& f : fields) {
    const char* end = nullptr;
    f = NumberAt(p, end);
    if (f == kUnknownFigure) return false;
    p = end;
  }
  vmSize = Times(fields[0], pageSize);
  vmData = Times(fields[5], pageSize);
  return true;
}

CgroupPlace CgroupPlaceOf(const std::string& cgroupFile) {
  CgroupPlace place;
  std::string v1path, v2path;
  std::size_t start = 0;
  while (start < cgroupFile.size()) {
    std::size_t end = cgroupFile.find('\n', start);
    if (end == std::string::npos) end = cgroupFile.size();
    const std::string line = cgroupFile.substr(start, end - start);
    start = end + 1;
    if (line.rfind("0::", 0) == 0) {
      place.v2 = true;
      v2path = line.substr(3);
      continue;
    }
    const auto c1 = line.find(':');
    const auto c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    // The added commas make the search match whole names only: "cpu,memory" becomes ",cpu,memory,"
    // and matches, "memory2" does not.
    const std::string controllers = "," + line.substr(c1 + 1, c2 - c1 - 1) + ",";
    if (controllers.find(",memory,") != std::string::npos) v1path = line.substr(c2 + 1);
  }
  // A version-1 memory path wins even when a "0::" line was also found; v2 then stays true, so
  // callers test v1 first.
  place.v1 = !v1path.empty();
  place.path = place.v1 ? v1path : v2path;
  return place;
}

}  // namespace zor::platform
