/*
 * Collects the bytes in a local buffer and hands them over only when complete, so a partial read
 * leaves the caller's vector empty.
 */
#include "platform/rom.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zor::platform {

bool ReadRom(std::uint32_t physicalAddress, std::size_t count, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const int fd = ::open("/dev/mem", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<std::uint8_t> buffer(count);
  std::size_t done = 0;
  while (done < count) {
    // A read may return fewer bytes than asked, so each pass continues at done.
    const ssize_t n = ::pread(fd, buffer.data() + done, count - done, static_cast<off_t>(physicalAddress + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done != count) return false;
  bytes = std::move(buffer);
  return true;
}

}  // namespace zor::platform
