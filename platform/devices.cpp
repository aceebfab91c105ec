#include "platform/devices.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/files.h"

namespace zor::platform {

namespace {

DeviceOpener g_opener;

// How long one byte may wait for a device that is not ready before it
// counts as failed; the print job then waits and retries on its own.
constexpr int kByteTimeoutMs = 2000;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "LPT" or "COM" and the port number (≥ 1), or 0 for none.
int ParsePort(std::string_view name, bool& parallel) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  if (name.size() < 4 || name.size() > 6) return 0;
  std::string prefix;
  for (std::size_t i = 0; i < 3; ++i) prefix += Upper(name[i]);
  if (prefix == "LPT") parallel = true;
  else if (prefix == "COM") parallel = false;
  else return 0;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// A write to a pipe or socket whose reader has gone must give EPIPE, not
// end the program: SIGPIPE is held back for the write and then dropped.
ssize_t WriteNoSigpipe(int fd, const void* data, std::size_t size) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  const ssize_t n = ::write(fd, data, size);
  const int e = errno;
  if (n < 0 && e == EPIPE && !wasPending) {
    const struct timespec zero {};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = e;
  return n;
}

class FdDevice : public PrinterDevice {
 public:
  explicit FdDevice(int fd) : fd_(fd) {}
  ~FdDevice() override { Close(); }

  int WriteByte(std::uint8_t byte) override {
    if (fd_ < 0) return EBADF;
    for (;;) {
      const ssize_t n = WriteNoSigpipe(fd_, &byte, 1);
      if (n == 1) return 0;
      if (n == 0) return EIO;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
      struct pollfd p {fd_, POLLOUT, 0};
      const int r = ::poll(&p, 1, kByteTimeoutMs);
      if (r == 0) return ETIMEDOUT;
      if (r < 0 && errno != EINTR) return errno;
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) return EIO;
    }
  }

  int Close() override {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// A printer file: a regular file of the current directory and nothing else
// (see OutputFile), new ones for their owner only like the data files.
class FileDevice : public PrinterDevice {
 public:
  explicit FileDevice(std::unique_ptr<OutputFile> out) : out_(std::move(out)) {}
  int WriteByte(std::uint8_t byte) override {
    if (!out_->IsOpen()) return EBADF;
    const char c = static_cast<char>(byte);
    return out_->Write(std::string_view(&c, 1)).error;
  }
  int Close() override { return out_->Close().error; }

 private:
  std::unique_ptr<OutputFile> out_;
};

}  // namespace

bool IsPortName(std::string_view cp437Name) {
  bool parallel = false;
  return ParsePort(cp437Name, parallel) >= 1;
}

std::string PortDevicePath(std::string_view cp437Name) {
  bool parallel = false;
  const int n = ParsePort(cp437Name, parallel);
  if (n < 1) return {};
  return (parallel ? "/dev/lp" : "/dev/ttyS") + std::to_string(n - 1);
}

std::unique_ptr<PrinterDevice> OpenPortDevice(std::string_view cp437Name, int& error) {
  error = 0;
  if (g_opener) {
    auto device = g_opener(cp437Name, true, error);
    if (!device && error == 0) error = ENODEV;
    return device;
  }
  const std::string path = PortDevicePath(cp437Name);
  if (path.empty()) {
    error = ENODEV;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  // A serial line passes the bytes as they are: no LF → CR LF, no modem wait.
  struct termios tio {};
  if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL;
    (void)::tcsetattr(fd, TCSANOW, &tio);
  }
  return std::make_unique<FdDevice>(fd);
}

std::unique_ptr<PrinterDevice> CreateFileDevice(std::string_view cp437Name, int& error) {
  error = 0;
  if (g_opener) {
    auto device = g_opener(cp437Name, false, error);
    if (!device && error == 0) error = EIO;
    return device;
  }
  auto out = std::make_unique<OutputFile>();
  if (const FileResult r = out->OpenUserPath(cp437Name, OutputMode::kTruncate); !r) {
    error = r.error;
    return nullptr;
  }
  return std::make_unique<FileDevice>(std::move(out));
}

void SetDeviceOpener(DeviceOpener opener) { g_opener = std::move(opener); }

int FakePrinterDevice::WriteByte(std::uint8_t byte) {
  const std::uint64_t attempt = state_->attempts++;
  if (state_->closed) return EBADF;
  if (state_->fail) {
    if (const int e = state_->fail(attempt)) return e;
  }
  state_->bytes.push_back(byte);
  return 0;
}

int FakePrinterDevice::Close() {
  state_->closed = true;
  return 0;
}

}  // namespace zor::platform
