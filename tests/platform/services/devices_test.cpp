#include "platform/devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace zor::platform {
namespace {

using namespace zor::literals;
using zor::testing::TempDir;

// The DOS number counts from 1 and the Linux device from 0, so com10 becomes ttyS9. Case is
// ignored and one trailing colon is accepted. A missing number, a zero or any further text makes
// it no port, and the path is then empty.
TEST(Devices, PortNamesMapToTheLinuxDevices) {
  struct Case {
    std::string_view name;
    std::string device;
  };
  const Case cases[] = {
      {"LPT1", "/dev/lp0"},    {"LPT2", "/dev/lp1"},    {"lpt2", "/dev/lp1"},     {"LpT3", "/dev/lp2"},
      {"COM1", "/dev/ttyS0"},  {"COM2", "/dev/ttyS1"},  {"Com3", "/dev/ttyS2"},   {"com10", "/dev/ttyS9"},
      {"LPT1:", "/dev/lp0"},   {"LPT0", ""},            {"COM", ""},              {"LPT", ""},
      {"LPT1.TXT", ""},        {"LP1.TXT", ""},         {"PRN", ""},              {"COMMAND.COM", ""},
      {"LPTX", ""},            {"", ""},                {"LPT1::", ""},           {"LPT-1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortDevicePath(c.name), c.device) << c.name;
    EXPECT_EQ(IsPortName(c.name), !c.device.empty()) << c.name;
  }
}

TEST(Devices, NonPortCannotBeOpenedAsPort) {
  int error = 0;
  EXPECT_EQ(OpenPortDevice("PRN", error), nullptr);
  EXPECT_EQ(error, ENODEV);
}

TEST(Devices, FileDeviceTruncatesAndTakesEveryByte) {
  TempDir dir;
  TempDir::WriteFile("DRUCK.PRN", "old content that must go");
  int error = -1;
  auto device = CreateFileDevice("DRUCK.PRN", error);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(error, 0);
  // The explicit length of 6 keeps the zero byte in the middle; without it the string would end
  // after the A.
  for (const char c : std::string("\x1b@A\0\r\n", 6)) EXPECT_EQ(device->WriteByte(static_cast<std::uint8_t>(c)), 0);
  EXPECT_EQ(device->Close(), 0);
  EXPECT_EQ(device->WriteByte('x'), EBADF);
  EXPECT_EQ(TempDir::ReadFile("DRUCK.PRN"), std::string("\x1b@A\0\r\n", 6));
}

TEST(Devices, FileDeviceRefusesBadNamesAndDirectories) {
  TempDir dir;
  std::filesystem::create_directory("SUB");
  struct Case {
    std::string_view name;
    int error;
  };
  for (const Case c : {Case{"SUB", EISDIR}, Case{"SUB/", EINVAL}, Case{"fehlt/X", ENOENT}, Case{"", EINVAL},
                       Case{"..", EINVAL}, Case{"SUB/..", EINVAL}}) {
    int error = 0;
    EXPECT_EQ(CreateFileDevice(c.name, error), nullptr) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A printer file is named as the user typed it: in a folder, in its own case.
TEST(Devices, FileDeviceTakesFoldersAsTypedAndNoOtherOwnersFile) {
  TempDir dir;
  std::filesystem::create_directory("Berichte");
  int error = 0;
  auto device = CreateFileDevice("Berichte/Druck.prn", error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->WriteByte('x'), 0);
  device->Close();
  EXPECT_EQ(TempDir::ReadFile("Berichte/Druck.prn"), "x");
  EXPECT_EQ(std::filesystem::status("Berichte/Druck.prn").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  device = CreateFileDevice((dir.Path() / "Berichte" / "Absolut.prn").string(), error);
  EXPECT_NE(device, nullptr) << error;
  if (::geteuid() == 0) {
    TempDir::WriteFile("fremd.prn", "keep");
    ASSERT_EQ(::chown("fremd.prn", 65534, 65534), 0);
    ::chmod("fremd.prn", 0666);
    EXPECT_EQ(CreateFileDevice("fremd.prn", error), nullptr);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(TempDir::ReadFile("fremd.prn"), "keep");
  }
}

TEST(Devices, FileDeviceWritesAreCountedByTheFaultHook) {
  TempDir dir;
  int error = 0;
  auto device = CreateFileDevice("F.PRN", error);
  ASSERT_NE(device, nullptr);
  // Set after the file is open, so that the count meets the writes: a is the first, b the second
  // and fails, c goes through. A failed byte is dropped and does not block the device, hence "ac".
  FailNthFileOp(2, ENOSPC);
  EXPECT_EQ(device->WriteByte('a'), 0);
  EXPECT_EQ(device->WriteByte('b'), ENOSPC);
  EXPECT_EQ(device->WriteByte('c'), 0);
  SetFileFaultHook({});
  device->Close();
  EXPECT_EQ(TempDir::ReadFile("F.PRN"), "ac");
}

// A pipe whose reader has gone: every byte fails with EPIPE and the program
// is not ended by SIGPIPE. A FIFO without any reader fails at once instead
// of hanging.
// A printer file is a regular file or nothing: a FIFO of that name gets no
// byte, with or without a reader.
TEST(Devices, FifoInPlaceOfAPrinterFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("PIPE.PRN", 0600), 0);
  int error = 0;
  EXPECT_EQ(CreateFileDevice("PIPE.PRN", error), nullptr);
  EXPECT_EQ(error, EINVAL);
  const int reader = ::open("PIPE.PRN", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(CreateFileDevice("PIPE.PRN", error), nullptr);
  EXPECT_EQ(error, EINVAL);
  char c = 0;
  EXPECT_LE(::read(reader, &c, 1), 0);
  ::close(reader);
  struct stat st {};
  ASSERT_EQ(::lstat("PIPE.PRN", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A new printer file is private like the data files; an existing one keeps
// its mode and loses its old content.
TEST(Devices, PrinterFileIsCreatedForItsOwnerOnly) {
  TempDir dir;
  const mode_t saved = ::umask(0);
  int error = 0;
  auto device = CreateFileDevice("NEU.PRN", error);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->WriteByte('a'), 0);
  EXPECT_EQ(device->Close(), 0);
  TempDir::WriteFile("ALT.PRN", "old content");
  ::chmod("ALT.PRN", 0640);
  device = CreateFileDevice("ALT.PRN", error);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->WriteByte('b'), 0);
  device.reset();
  ::umask(saved);
  struct stat st {};
  ASSERT_EQ(::stat("NEU.PRN", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat("ALT.PRN", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(TempDir::ReadFile("NEU.PRN"), "a");
  EXPECT_EQ(TempDir::ReadFile("ALT.PRN"), "b");
}

TEST(Devices, OpenerReplacesTheRealDevicesAndTheFakeRecords) {
  auto state = std::make_shared<FakeDeviceState>();
  // Attempts count from 0, so x is accepted, the first y fails with EIO and its repetition
  // succeeds. That makes three attempts but only two recorded bytes.
  state->fail = [](std::uint64_t attempt) { return attempt == 1 ? EIO : 0; };
  std::string seen;
  bool seenPort = false;
  // The opener receives the name as the caller wrote it, together with a flag that tells a port
  // from a file.
  SetDeviceOpener([&](std::string_view name, bool port, int&) -> std::unique_ptr<PrinterDevice> {
    seen = std::string(name);
    seenPort = port;
    return std::make_unique<FakePrinterDevice>(state);
  });
  int error = 0;
  auto device = OpenPortDevice("lpt2", error);
  // The lambda holds references to locals of this test, so it must not stay installed beyond them.
  // The device already made keeps working.
  SetDeviceOpener({});
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(seen, "lpt2");
  EXPECT_TRUE(seenPort);
  EXPECT_EQ(device->WriteByte('x'), 0);
  EXPECT_EQ(device->WriteByte('y'), EIO);
  EXPECT_EQ(device->WriteByte('y'), 0);
  device->Close();
  // The test holds its own share of the state, so the record can be read whatever becomes of the
  // device.
  EXPECT_TRUE(state->closed);
  EXPECT_EQ(state->attempts, 3u);
  EXPECT_EQ(std::string(state->bytes.begin(), state->bytes.end()), "xy");
}

}  // namespace
}  // namespace zor::platform
