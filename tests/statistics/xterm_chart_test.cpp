// The chart in a real terminal emulator that draws sixel: xterm as a VT340
// under its own Xvfb, with a font of 8×16 pixel cells (the cell area is
// 640×400, of which a sixel image may cover 640×390). Screenshots are checked at the title, a bar and a button; a
// click on "Statistik Drucken" prints into the printer file; Esc leaves the
// second chart. Every wait is bounded; without the X programs it skips.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Is(int x, int y, int r, int g, int b, int tolerance = 4) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    auto close = [&](int u, int v) { return u >= v - tolerance && u <= v + tolerance; };
    return close(p[0], r) && close(p[1], g) && close(p[2], b);
  }
};

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Start(const std::vector<std::string>& args, const fs::path& dir, const std::string& display) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setsid();
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

template <typename Condition>
bool WaitUntil(Condition condition, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 100) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

class ChartInXterm : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xterm", "import", "xdotool"})
      if (!Have(program)) GTEST_SKIP() << program << " is not installed";
    // A display number of our own.
    int n = 40 + static_cast<int>(getpid() % 400);
    while (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) ++n;
    display_ = ":" + std::to_string(n);
    xvfb_ = Start({"Xvfb", display_, "-screen", "0", "660x420x24", "-nolisten", "tcp"}, dir_.Path(), "");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); }, 5000)) << "no Xvfb";
    xterm_ = Start({"xterm", "-ti", "vt340", "-fn", "8x16", "-geometry", "80x25+0+0", "-b", "0", "-bw", "0", "+sb",
                    "-xrm", "XTerm*numColorRegisters: 256", "-e", ZOR_CHART_IN_TERMINAL, (dir_.Path() / "status").string()},
                   dir_.Path(), display_);
  }
  void TearDown() override {
    Stop(xterm_);
    Stop(xvfb_);
    // A killed Xvfb leaves its lock and socket behind; they would pile up in /tmp.
    if (!display_.empty()) {
      std::error_code ignored;
      fs::remove("/tmp/.X" + display_.substr(1) + "-lock", ignored);
      fs::remove("/tmp/.X11-unix/X" + display_.substr(1), ignored);
    }
  }
  // The whole screen now (a PPM through ImageMagick); also kept as a PNG.
  Picture Screenshot(const std::string& keepAs = {}) {
    Picture pic;
    const fs::path ppm = dir_.Path() / "shot.ppm";
    const std::string cmd = "DISPLAY=" + display_ + " import -window root -depth 8 " + ppm.string() + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return pic;
    if (!keepAs.empty())
      std::system(("convert " + ppm.string() + " " + (fs::path(ZOR_SHOT_DIR) / keepAs).string() + " 2>/dev/null").c_str());
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> pic.width >> pic.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return {};
    pic.rgb.resize(static_cast<std::size_t>(pic.width * pic.height * 3));
    in.read(reinterpret_cast<char*>(pic.rgb.data()), static_cast<std::streamsize>(pic.rgb.size()));
    return pic;
  }
  void X(const std::string& args) {
    std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  std::string Status() { return zor::testing::TempDir::ReadFile((dir_.Path() / "status").string()); }
  // Screen pixels of framebuffer pixels: in 25 rows of 8×16 cells a sixel
  // image covers 24 rows and 6 pixels, so 640×350 is shown as 640×390.
  static int Sy(int y) { return (y * 390 + 349) / 350; }
  static bool ChartShown(const Picture& p) { return p.Is(600, Sy(150), 0x00, 0x00, 0xAA); }

  zor::testing::TempDir dir_;
  std::string display_;
  pid_t xvfb_ = -1, xterm_ = -1;
};

TEST_F(ChartInXterm, SixelChartWithButtonsThatWork) {
  Picture shot;
  ASSERT_TRUE(WaitUntil([&] { return ChartShown(shot = Screenshot()); })) << "no chart on the screen";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  shot = Screenshot("xterm_chart.png");
  // Title: black text on light grey, with its underline.
  int black = 0;
  for (int y = Sy(3); y <= Sy(10); ++y)
    for (int x = 81; x < 81 + 8 * 39; ++x) black += shot.Is(x, y, 0, 0, 0);
  EXPECT_GT(black, 300);
  EXPECT_TRUE(shot.Is(300, Sy(12) + 1, 0xAA, 0xAA, 0xAA));
  EXPECT_TRUE(shot.Is(200, Sy(11), 0, 0, 0));
  // The 100 % bar (second run) is light red up near the top grid line; the
  // 50 % bar only below the middle.
  EXPECT_TRUE(shot.Is(24 * 5 + 8, Sy(80), 0xFF, 0x55, 0x55));
  EXPECT_TRUE(shot.Is(24 * 4 + 8, Sy(200), 0xFF, 0x55, 0x55));
  EXPECT_TRUE(shot.Is(24 * 4 + 8, Sy(170), 0x00, 0x00, 0xAA));
  // Button 1: white bevel, light grey face, black edge.
  EXPECT_TRUE(shot.Is(473, Sy(10), 0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(shot.Is(600, Sy(6), 0xAA, 0xAA, 0xAA));
  EXPECT_TRUE(shot.Is(637, Sy(12), 0, 0, 0));

  // A click on "Statistik Drucken", then Ja: the printout in the file.
  X("mousemove 560 " + std::to_string(Sy(14)) + " click 1");
  ASSERT_TRUE(WaitUntil([&] { return !ChartShown(Screenshot()); })) << "the chart stayed";
  Screenshot("xterm_question.png");
  X("key j");
  ASSERT_TRUE(WaitUntil([&] { return Status() == "1"; })) << "the first chart did not end";
  const std::string printout = zor::testing::TempDir::ReadFile((dir_.Path() / "CHART.PRN").string());
  EXPECT_NE(printout.find("VERGLEICHSSTATISTIK"), std::string::npos);
  EXPECT_NE(printout.find("   Jahr: 01 93 \f"), std::string::npos);

  // The second chart: Esc leaves it without a question.
  ASSERT_TRUE(WaitUntil([&] { return ChartShown(Screenshot()); })) << "no second chart";
  X("key Escape");
  ASSERT_TRUE(WaitUntil([&] { return Status() == "12"; })) << "Esc did not leave the chart";
}

}  // namespace
