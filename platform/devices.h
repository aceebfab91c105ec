// The PC's printer ports and printer files as one kind of write-only device.
// LPTn is the parallel port /dev/lp(n−1), COMn the serial port /dev/ttyS(n−1)
// (LPT1 → /dev/lp0, COM2 → /dev/ttyS1), names compared without regard to
// case; a trailing ':' as DOS allowed it is accepted. Everything is written
// one byte at a time, so that an error belongs to the byte that caused it,
// and no write blocks for ever: a byte the device does not take within a
// short time is an error of that byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zor::platform {

// Whether the name is a port that maps to a device: LPTn or COMn with n ≥ 1.
bool IsPortName(std::string_view cp437Name);

// The Linux device of a port name ("/dev/lp0" for "lpt1"); "" if it is none.
std::string PortDevicePath(std::string_view cp437Name);

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Writes one byte; 0 when it was taken, otherwise the errno value.
  virtual int WriteByte(std::uint8_t byte) = 0;
  // Closes the device (further writes fail with EBADF); the close's error.
  virtual int Close() = 0;
};

// Opens a port for writing (no controlling terminal, raw output on a serial
// line). Null and error set (ENODEV for a name that is no port) on failure.
std::unique_ptr<PrinterDevice> OpenPortDevice(std::string_view cp437Name, int& error);

// Creates or truncates the printer file under the name as typed (folders
// included) and opens it for writing, as OutputFile::OpenUserPath of
// files.h (a new file for its owner only; a device, FIFO, planted link or
// another owner's file is refused). Null and error set on failure (EINVAL
// for a name that cannot name a file or a special file, EISDIR for a
// directory, ELOOP for a refused link, EEXIST for another owner's file). Its writes are counted by the
// file fault hook of files.h, so tests can make them fail.
std::unique_ptr<PrinterDevice> CreateFileDevice(std::string_view cp437Name, int& error);

// --- For tests ----------------------------------------------------------------

// When set, OpenPortDevice and CreateFileDevice hand their name to the opener
// instead (port tells which of the two was called). Empty: the real devices.
using DeviceOpener =
    std::function<std::unique_ptr<PrinterDevice>(std::string_view cp437Name, bool port, int& error)>;
void SetDeviceOpener(DeviceOpener opener);

// A device that keeps what it is given. fail(index) is asked for every byte
// written (index counts every attempt from 0, failed ones too) and returns 0
// or the errno value of a failure. The shared state outlives the device, so
// a test can look at it after the program has closed it.
struct FakeDeviceState {
  std::vector<std::uint8_t> bytes;  // bytes taken, in order
  std::uint64_t attempts = 0;
  bool closed = false;
  std::function<int(std::uint64_t attempt)> fail;
};

class FakePrinterDevice : public PrinterDevice {
 public:
  explicit FakePrinterDevice(std::shared_ptr<FakeDeviceState> state) : state_(std::move(state)) {
    state_->closed = false;
  }
  int WriteByte(std::uint8_t byte) override;
  int Close() override;

 private:
  std::shared_ptr<FakeDeviceState> state_;
};

}  // namespace zor::platform
