// The graphics probe on a pseudo-terminal whose other end plays a terminal:
// it answers the graphics query like kitty, like xterm with sixel, late,
// with garbage or not at all. The program must choose its output from the
// answers, never wait long, and never take an answer for typed keys.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/terminal/kitty_image.h"
#include "tests/platform/terminal/image_decoders.h"

namespace {

using zor::platform::terminal::testing::DecodeKitty;
using zor::platform::terminal::testing::DecodeSixel;
using zor::platform::terminal::testing::Near;

constexpr const char* kQueryEnd = "\x1b[c";

class GraphicsOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      execl(ZOR_GRAPHICS_PROBE, ZOR_GRAPHICS_PROBE, static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(ReadUntil("Grafikprobe bereit")) << output_;
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }
  bool ReadFor(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[65536];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  bool ReadUntil(const std::string& text, std::size_t from = 0) {
    for (int i = 0; i < 300 && output_.find(text, from) == std::string::npos; ++i)
      if (!ReadFor(10)) break;
    return output_.find(text, from) != std::string::npos;
  }
  void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // 'g', then the answers once the query has come.
  void EnterGraphics(const std::string& answers) {
    Send("g");
    ASSERT_TRUE(ReadUntil(kQueryEnd)) << "no graphics query";
    EXPECT_NE(output_.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
    if (!answers.empty()) Send(answers);
  }
  // Pieces typed in graphics mode a moment apart, then 'l': the keys and
  // mouse states the program read.
  std::string KeysRead(std::initializer_list<std::string> typed) {
    for (const std::string& piece : typed) {
      Send(piece);
      // Long enough that even a busy machine takes a lone Esc as the Esc key.
      for (int waited = 0; waited < 400; waited += 20) ReadFor(20);
    }
    Send("l");
    const std::size_t from = output_.size();
    if (!ReadUntil("Tasten: ", from)) return "(no answer)";
    ReadFor(50);
    const std::size_t at = output_.find("Tasten: ", from) + 8;
    const std::size_t end = std::min(output_.find("  ", at), output_.find('\x1b', at));
    return output_.substr(at, end - at);
  }

  int master_ = -1, slave_ = -1;
  pid_t child_ = -1;
  std::string output_;
};

TEST_F(GraphicsOnPty, KittyTerminalGetsTheImageAndPixelMouse) {
  EnterGraphics("\x1b_Gi=31;OK\x1b\\\x1b[6;14;8t\x1b[?1016;2$y\x1b[?62;22c");
  ASSERT_TRUE(ReadUntil("m=0;")) << "no kitty image";
  ASSERT_TRUE(ReadUntil("\x1b\\", output_.find("m=0;")));
  const auto img = DecodeKitty(output_);
  ASSERT_TRUE(img.ok);
  EXPECT_TRUE(Near(img.At(320, 40), 0x00, 0x00, 0xAA, 0));   // blue band
  EXPECT_TRUE(Near(img.At(120, 120), 0xFF, 0xFF, 0xFF, 0));  // white box
  EXPECT_TRUE(Near(img.At(320, 300), 0xFF, 0x55, 0x55, 0));  // light red band
  EXPECT_NE(output_.find("\x1b[?1016h"), std::string::npos);
  // A click in pixels (1-based) at the white box's terminal pixels.
  EXPECT_EQ(KeysRead({"ab", "\x1b[<0;121;121M", "\x1b[<0;121;121m"}), "M0,0,0 97 98 M1,120,120 M0,120,120");
  EXPECT_NE(output_.find("\x1b_Ga=d,d=I"), std::string::npos);  // deleted on leaving
  EXPECT_NE(output_.find("\x1b[?1016l"), std::string::npos);
}

// A small change of the picture (a button pressed and raised) goes as a patch
// over its cells, and raised again the patch is only deleted: the whole
// image is not sent again.
TEST_F(GraphicsOnPty, KittyTerminalGetsAPatchForASmallChange) {
  EnterGraphics("\x1b_Gi=31;OK\x1b\\\x1b[6;14;8t\x1b[?1016;2$y\x1b[?62;22c");
  ASSERT_TRUE(ReadUntil("m=0;")) << "no kitty image";
  ASSERT_TRUE(ReadUntil("\x1b\\", output_.find("m=0;")));
  for (int waited = 0; waited < 200; waited += 20) ReadFor(20);
  std::size_t from = output_.size();
  Send("p");
  const std::string patchId = "i=" + std::to_string(zor::platform::terminal::kKittyPatchId);
  ASSERT_TRUE(ReadUntil("m=0;", from)) << "no patch";
  ASSERT_TRUE(ReadUntil("\x1b\\", output_.find("m=0;", from)));
  const std::string pressed = output_.substr(from);
  const auto patch = DecodeKitty(pressed, std::to_string(zor::platform::terminal::kKittyPatchId));
  ASSERT_TRUE(patch.ok) << pressed.substr(0, 200);
  EXPECT_EQ(patch.keys.at("f"), "100");
  EXPECT_EQ(patch.width, 6 * 8);   // the box's cells: columns 13..18,
  EXPECT_EQ(patch.height, 3 * 14);  // rows 8..10
  EXPECT_NE(pressed.find("\x1b[8;13H"), std::string::npos);
  EXPECT_TRUE(Near(patch.At(12, 10), 0x55, 0x55, 0x55, 0)) << "the pressed box in dark grey";
  EXPECT_EQ(pressed.find("i=" + std::to_string(zor::platform::terminal::kKittyImageId)), std::string::npos);
  EXPECT_LT(patch.bytes, 1000u);

  from = output_.size();
  Send("r");
  const std::string deletion = "\x1b_Ga=d,d=I,q=2," + patchId + "\x1b\\";
  ASSERT_TRUE(ReadUntil(deletion, from)) << output_.substr(from);
  EXPECT_EQ(output_.find("\x1b_Ga=T", from), std::string::npos) << "nothing sent again";
}

TEST_F(GraphicsOnPty, SixelTerminalGetsAScaledImage) {
  EnterGraphics("\x1b[6;20;10t\x1b[?1016;0$y\x1b[?63;1;2;4;6c");
  ASSERT_TRUE(ReadUntil("\x1b[?80l")) << "no sixel image";
  const auto img = DecodeSixel(output_);
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 800);
  EXPECT_EQ(img.height, 24 * 20 + 6);  // all that xterm shows in 25 rows
  EXPECT_TRUE(Near(img.At(150, 150), 0xFF, 0xFF, 0xFF));  // (120, 108) on the framebuffer
  EXPECT_TRUE(Near(img.At(400, 60), 0x00, 0x00, 0xAA));
  // Cell reports land on the centre of the cell's framebuffer area.
  EXPECT_EQ(KeysRead({"\x1b[<0;16;9M", "\x1b[<0;16;9m"}), "M0,0,0 M1,124,119 M0,124,119");
  EXPECT_EQ(output_.find("\x1b[?1016h"), std::string::npos);
}

TEST_F(GraphicsOnPty, SmallCellsGetTheTextView) {
  EnterGraphics("\x1b[6;13;6t\x1b[?63;4c");
  ASSERT_TRUE(ReadUntil("Textansicht")) << output_;
  EXPECT_NE(output_.find("▁▂▃▄▅▆▇█"), std::string::npos);
  EXPECT_EQ(output_.find("\x1bPq"), std::string::npos);
  EXPECT_EQ(output_.find("\x1b[?80h"), std::string::npos);
  EXPECT_EQ(KeysRead({"x"}), "M0,0,0 120");
}

TEST_F(GraphicsOnPty, SilentTerminalGetsTheTextView) {
  // The wait for answers is bounded: the text view comes (ReadUntil gives up after 3 s).
  EnterGraphics("");
  ASSERT_TRUE(ReadUntil("Textansicht"));
  // The answers come late (a slow link), between typed keys: none of them is
  // a key, and they count at once: the picture comes as a kitty image.
  const std::size_t late = output_.size();
  EXPECT_EQ(KeysRead({"a\x1b_Gi=31;OK\x1b\\\x1b[?1016;1$y\x1b[6;14;8tb\x1b[?62;4cc"}), "M0,0,0 97 98 99");
  EXPECT_NE(output_.find("m=0;", late), std::string::npos) << "late answers were not taken";
  // The next chart uses them without asking again; a lone Esc still arrives.
  const std::size_t again = output_.size();
  Send("g");
  ASSERT_TRUE(ReadUntil("m=0;", again)) << "no kitty image for the next chart";
  EXPECT_EQ(output_.find(std::string(kQueryEnd), again), std::string::npos) << "asked again";
  EXPECT_EQ(KeysRead({"\x1b"}), "27");
}

TEST_F(GraphicsOnPty, AResizeAsksForTheCellSizeAgainAndRedraws) {
  EnterGraphics("\x1b[6;14;8t\x1b[?62;4c");
  // 80×25 cells of 8×14: the sixel needs 350 rows, 25 rows give 342: text.
  ASSERT_TRUE(ReadUntil("Textansicht")) << output_;
  const std::size_t before = output_.size();
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 30;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
  kill(child_, SIGWINCH);
  ASSERT_TRUE(ReadUntil("\x1b[16t\x1b[c", before)) << "no new question for the cell size";
  Send("\x1b[6;14;8t\x1b[?62;4c");
  // 30 rows: room for the whole image now.
  ASSERT_TRUE(ReadUntil("\x1b[?80l", before)) << "no sixel after the resize";
  const auto img = DecodeSixel(output_.substr(before));
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.height, 350);
}

TEST_F(GraphicsOnPty, GarbageAnswersNeitherHangNorType) {
  EnterGraphics(std::string("\x1b[?\x01\x02junk\x1b_Gnot ok\x1b\\\x1b[6;a;bt") + "\x1b[?62c");
  ASSERT_TRUE(ReadUntil("Textansicht"));
  const std::string keys = KeysRead({"q"});
  EXPECT_EQ(keys.substr(keys.size() - 3), "113");
}

}  // namespace
