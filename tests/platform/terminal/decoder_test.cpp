#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/input_decoder.h"
#include "tests/support/test_names.h"

namespace zor::platform {
// Readable keys in failure messages.
inline void PrintTo(const KeyStroke& k, std::ostream* os) { *os << "(" << int(k.ch) << "," << int(k.scan) << ")"; }
}  // namespace zor::platform

namespace zor::platform::terminal {
namespace {

using Keys = std::vector<KeyStroke>;

KeyStroke E(std::uint8_t scan) { return {0, scan}; }
KeyStroke K(std::uint8_t ch, std::uint8_t scan = 0) { return {ch, scan}; }

// The cursor reports among the events for the bytes, as (row, col).
std::vector<std::pair<int, int>> CursorReports(const std::string& bytes) {
  InputDecoder d;
  d.Feed(bytes, 0);
  std::vector<std::pair<int, int>> out;
  InputEvent e;
  while (d.Next(e, 10'000))
    if (e.type == InputEvent::Type::kCursorReport) out.emplace_back(e.cursor.row, e.cursor.col);
  return out;
}

// Every key event the decoder gives for the bytes, once all waits are over.
Keys Decode(InputDecoder& d, std::uint64_t at = 10'000) {
  Keys keys;
  InputEvent e;
  while (d.Next(e, at))
    if (e.type == InputEvent::Type::kKey) keys.push_back(e.key);
  return keys;
}

Keys DecodeWhole(const std::string& bytes) {
  InputDecoder d;
  d.Feed(bytes, 0);
  return Decode(d);
}

// The same bytes arriving one at a time, quicker than the Esc wait.
Keys DecodeBytewise(const std::string& bytes) {
  InputDecoder d;
  for (char c : bytes) d.Feed(std::string(1, c), 0);
  return Decode(d);
}

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, WholeAndInPieces) {
  const Case& c = GetParam();
  EXPECT_EQ(DecodeWhole(c.bytes), c.keys) << c.what;
  EXPECT_EQ(DecodeBytewise(c.bytes), c.keys) << c.what << " (byte by byte)";
}

const Case kCases[] = {
    // Plain keys.
    {"Enter", "\r", {K(13, 28)}},
    {"Tab", "\t", {K(9, 15)}},
    {"Backspace 127", "\x7f", {K(8, 14)}},
    {"Backspace 8", "\b", {K(8, 14)}},
    {"lone Esc", "\x1b", {K(27, 1)}},
    {"space and letters", " aZ", {K(' ', 57), K('a'), K('Z')}},
    {"Ctrl-A", "\x01", {K(1, 30)}},
    // UTF-8 → CP437.
    {"umlauts", "äöüÄÖÜß", {K(132), K(148), K(129), K(142), K(153), K(154), K(225)}},
    {"box drawing and blocks", "═░", {K(205), K(176)}},
    {"no CP437 form is dropped", "a\xe2\x82\xbf" "b", {K('a'), K('b')}},  // ₿
    {"invalid UTF-8 continuation alone", "a\x80" "b", {K('a'), K('b')}},
    {"overlong encoding", "\xc0\xaf" "x", {K('x')}},
    {"truncated sequence then ASCII", "\xe2\x82" "x", {K('x')}},
    {"truncated sequence at the end", "x\xe2\x82", {K('x')}},
    // xterm / VTE cursor block.
    {"arrows CSI", "\x1b[A\x1b[B\x1b[D\x1b[C", {E(72), E(80), E(75), E(77)}},
    {"arrows SS3", "\x1bOA\x1bOB\x1bOD\x1bOC", {E(72), E(80), E(75), E(77)}},
    {"Home End CSI", "\x1b[H\x1b[F", {E(71), E(79)}},
    {"Home End SS3", "\x1bOH\x1bOF", {E(71), E(79)}},
    {"Home End tilde (tmux, screen, console)", "\x1b[1~\x1b[4~", {E(71), E(79)}},
    {"Home End rxvt", "\x1b[7~\x1b[8~", {E(71), E(79)}},
    {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {E(73), E(81), E(82), E(83)}},
    {"Ctrl-Left Ctrl-Right xterm", "\x1b[1;5D\x1b[1;5C", {E(115), E(116)}},
    {"Ctrl-Left Ctrl-Right rxvt", "\x1bOd\x1bOc", {E(115), E(116)}},
    {"Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {E(119), E(117), E(132), E(118)}},
    {"Ctrl-Home rxvt", "\x1b[7^", {E(119)}},
    {"Alt-Up xterm", "\x1b[1;3A", {E(152)}},
    {"Alt-Left rxvt (ESC prefix)", "\x1b\x1b[D", {E(155)}},
    {"Shift-Up xterm is Up", "\x1b[1;2A", {E(72)}},
    {"Shift-Up rxvt is Up", "\x1b[a", {E(72)}},
    {"Shift-Tab", "\x1b[Z", {E(15)}},
    {"Shift-Tab Linux console", "\x1b\t", {E(15)}},
    // Function keys.
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {E(59), E(60), E(61), E(62)}},
    {"F1-F4 rxvt", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {E(59), E(60), E(61), E(62)}},
    {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {E(59), E(60), E(61), E(62), E(63)}},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {E(63), E(64), E(65), E(66), E(67), E(68)}},
    {"F11 F12", "\x1b[23~\x1b[24~", {E(133), E(134)}},
    {"Shift-F1 xterm", "\x1b[1;2P", {E(84)}},
    {"Ctrl-F5 xterm", "\x1b[15;5~", {E(98)}},
    {"Alt-F10 xterm", "\x1b[21;3~", {E(113)}},
    {"Shift-F3 old xterm", "\x1bO2R", {E(86)}},
    {"Shift-F5 rxvt / console", "\x1b[28~", {E(88)}},
    {"Ctrl-F1 rxvt", "\x1b[11^", {E(94)}},
    {"Shift-F12 rxvt", "\x1b[24$", {E(136)}},
    {"Ctrl-Shift-Del rxvt", "\x1b[3@", {E(147)}},
    // Alt letters.
    {"Alt-Q W E by ESC prefix", "\x1bq\x1bw\x1b" "e", {E(16), E(17), E(18)}},
    {"Alt-A S D", "\x1b" "a\x1bs\x1b" "d", {E(30), E(31), E(32)}},
    {"Alt-Z X C V B N M", "\x1bz\x1bx\x1b" "c\x1bv\x1b" "b\x1bn\x1bm", {E(44), E(45), E(46), E(47), E(48), E(49), E(50)}},
    {"Alt-A to Alt-Z, the PC's letter scan codes",
     [] {
       std::string bytes;
       for (char c = 'a'; c <= 'z'; ++c) bytes += std::string("\x1b") + c;
       return bytes;
     }(),
     {E(30), E(48), E(46), E(32), E(18), E(33), E(34), E(35), E(23), E(36), E(37), E(38), E(50),  // a-m
      E(49), E(24), E(25), E(16), E(19), E(31), E(20), E(22), E(47), E(17), E(45), E(21), E(44)}},  // n-z
    {"Alt upper case", "\x1bQ\x1bM", {E(16), E(50)}},
    {"Alt-O after the wait", "\x1bO", {E(24)}},
    {"Alt-digits", "\x1b" "1\x1b" "0", {E(120), E(129)}},
    {"8-bit meta Alt-a", "\xe1", {E(30)}},
    {"8-bit meta Alt-x then text", "\xf8" "a", {E(45), K('a')}},
    {"8-bit meta Alt-A", "\xc1", {E(30)}},
    {"Esc Esc", "\x1b\x1b", {K(27, 1), K(27, 1)}},
    {"Esc then Up", "\x1b\x1b[A", {E(152)}},
    // Application keypad.
    {"keypad Enter and digits", "\x1bOM\x1bOp\x1bOy", {K(13, 28), K('0'), K('9')}},
    // Junk: dropped whole, nothing leaks.
    {"unknown CSI", "\x1b[99~x", {K('x')}},
    {"private reply", "\x1b[?1;2c" "x", {K('x')}},
    {"cursor report", "\x1b[24;80R" "x", {K('x')}},
    {"focus event", "\x1b[I\x1b[O" "x", {K('x')}},
    {"CSI with intermediates", "\x1b[1 q" "x", {K('x')}},
    {"broken CSI then ESC", "\x1b[1;\x1b[A", {E(72)}},
    {"control byte inside CSI", "\x1b[1\x01x", {K('x')}},
    {"unfinished CSI at the end", "x\x1b[1;5", {K('x')}},
    {"over-long sequence", "\x1b[" + std::string(100, '1') + "~x", {K('x')}},
    {"unknown SS3", "\x1bOz" "x", {K('x')}},
    {"Alt with a non-PC key", "\x1b!x", {K('x')}},
    {"keypad 5 without Num Lock", "\x1b[E", {}},
    {"mouse reports are no keys", "\x1b[<0;5;5M\x1b[<0;5;5m" "x", {K('x')}},
    {"legacy mouse report", "\x1b[M #!x", {K('x')}},
    // Control strings: the terminal's replies are never typed.
    {"OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07" "x", {K('x')}},
    {"OSC ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {K('x')}},
    {"DCS DECRQSS answer", "\x1bP1$r0;1m\x1b\\x", {K('x')}},
    {"kitty graphics reply (APC)", "\x1b_Gi=31;OK\x1b\\x", {K('x')}},
    {"PM and SOS strings", "\x1b^private\x1b\\\x1bXstart\x1b\\x", {K('x')}},
    {"8-bit OSC ended by 8-bit ST", "\x9d" "0;title\x9c" "x", {K('x')}},
    {"UTF-8 inside a string is no 8-bit ST", "\x1b]2;\xc3\x9c" "x\x1b\\y", {K('y')}},
    {"string cancelled by a new sequence", "\x1b]11;rgb\x1b[A", {E(72)}},
    {"over-long string dropped whole", "\x1b]52;c;" + std::string(10000, 'a') + "\x07x", {K('x')}},
    {"unfinished string at the end", "x\x1b]11;rgb", {K('x')}},
    {"Alt-P after the wait", "\x1bP", {E(25)}},
    {"Alt-X after the wait", "\x1bX", {E(45)}},
};

INSTANTIATE_TEST_SUITE_P(Decoder, KeyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return zor::testing::TestName(info.param.what); });

TEST(Decoder, EveryCp437CharacterTypedAsUtf8) {
  for (int code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;  // ASCII is itself
    std::string utf8;
    AppendUtf8(utf8, kCp437Unicode[static_cast<std::size_t>(code)]);
    EXPECT_EQ(DecodeWhole(utf8), Keys{K(static_cast<std::uint8_t>(code))}) << "code " << code;
  }
}

TEST(Decoder, LoneEscWaitsForItsTimeout) {
  InputDecoder d;
  d.Feed("\x1b", 100);
  InputEvent e;
  EXPECT_FALSE(d.Next(e, 110));
  EXPECT_EQ(d.MsUntilResolved(110), InputDecoder::kEscTimeoutMs - 10);
  ASSERT_TRUE(d.Next(e, 100 + InputDecoder::kEscTimeoutMs));
  EXPECT_EQ(e.key, K(27, 1));
  EXPECT_EQ(d.MsUntilResolved(200), -1);
}

TEST(Decoder, SequenceSplitWithinTheWaitIsOneKey) {
  InputDecoder d;
  d.Feed("\x1b[1;", 100);
  d.Feed("5", 120);
  d.Feed("D", 140);
  EXPECT_EQ(Decode(d, 141), Keys{E(115)});
}

TEST(Decoder, EscLongBeforeTheRestIsEscThenText) {
  // The user pressed Esc, then typed "[A" later: not an arrow key.
  InputDecoder d;
  d.Feed("\x1b", 100);
  d.Feed("[A", 100 + InputDecoder::kEscTimeoutMs + 5);
  EXPECT_EQ(Decode(d, 1000), (Keys{K(27, 1), K('['), K('A')}));
}

TEST(Decoder, StalledSequenceIsDroppedNotLeaked) {
  InputDecoder d;
  d.Feed("\x1b[1;5", 0);
  EXPECT_GT(d.MsUntilResolved(0), 0);
  EXPECT_EQ(Decode(d, 1000), Keys{});
  d.Feed("x", 1000);
  EXPECT_EQ(Decode(d, 1000), Keys{K('x')});
}

// A long reply arriving in pieces, as a terminal writes it, is swallowed
// whole however it is cut, and the key after it comes through.
TEST(Decoder, LongStringInPiecesIsSwallowedWhole) {
  const std::string reply = "\x1b]52;c;" + std::string(9000, 'Q') + "\x1b\\";
  for (const std::size_t piece : {1u, 7u, 4096u, 5000u}) {
    InputDecoder d;
    for (std::size_t at = 0; at < reply.size(); at += piece) d.Feed(reply.substr(at, piece), 0);
    d.Feed("z", 0);
    EXPECT_EQ(Decode(d), Keys{K('z')}) << "pieces of " << piece;
  }
}

// A string that never ends, longer than the bound or not, is over when the
// bytes stop for the Esc wait: the keys typed after it count.
TEST(Decoder, UnterminatedStringEndsAtTheEscWaitAndLaterKeysCount) {
  for (const std::size_t length : {10u, 5000u}) {
    InputDecoder d;
    d.Feed("\x1b]11;" + std::string(length, 'Q'), 100);
    EXPECT_EQ(Decode(d, 101), Keys{});
    EXPECT_GT(d.MsUntilResolved(101), 0) << "a wait pends for the string of " << length;
    const std::uint64_t later = 100 + InputDecoder::kEscTimeoutMs + 10;
    d.Feed("a", later);
    d.Feed("b", later + 1);
    EXPECT_EQ(Decode(d, later + 1), (Keys{K('a'), K('b')})) << length;
    EXPECT_EQ(d.MsUntilResolved(later + 1), -1);
  }
}

TEST(Decoder, UtfCharacterSplitAcrossReads) {
  InputDecoder d;
  d.Feed("\xc3", 0);
  d.Feed("\xa4", 1);
  EXPECT_EQ(Decode(d, 2), Keys{K(132)});
}

// --- mouse -------------------------------------------------------------

std::vector<MouseReport> Reports(const std::string& bytes) {
  InputDecoder d;
  d.Feed(bytes, 0);
  std::vector<MouseReport> out;
  InputEvent e;
  while (d.Next(e, 0))
    if (e.type == InputEvent::Type::kMouse) out.push_back(e.mouse);
  return out;
}

struct M {
  int buttons, x, y;
};
void ExpectReports(const std::string& bytes, const std::vector<M>& want) {
  const auto got = Reports(bytes);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].buttons, want[i].buttons) << "report " << i;
    EXPECT_EQ(got[i].x, want[i].x) << "report " << i;
    EXPECT_EQ(got[i].y, want[i].y) << "report " << i;
  }
}

TEST(DecoderMouse, PressDragRelease) {
  ExpectReports("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m",
                {{1, 72, 32}, {1, 88, 40}, {0, 88, 40}});
}

TEST(DecoderMouse, ButtonsAreOneMask) {
  // Left down, right down, left up, right up; middle is bit 2.
  ExpectReports("\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m\x1b[<2;1;1m\x1b[<1;2;2M",
                {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {0, 0, 0}, {4, 8, 8}});
}

TEST(DecoderMouse, WheelIsNoButton) {
  ExpectReports("\x1b[<64;3;3M\x1b[<65;4;4M", {{0, 16, 16}, {0, 24, 24}});
}

TEST(DecoderMouse, MotionWithoutButtonOnlyMoves) {
  ExpectReports("\x1b[<0;1;1M\x1b[<35;7;7M", {{1, 0, 0}, {1, 48, 48}});
}

// In a window larger than 80×25 a press beyond the screen is on nothing;
// a release beyond it still ends a press made on the screen; a drag out of
// it stays at the edge.
TEST(DecoderMouse, PressesOutsideTheScreenAreIgnoredReleasesCount) {
  ExpectReports("\x1b[<0;81;5M\x1b[<0;10;26M\x1b[<0;110;30M", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  ExpectReports("\x1b[<0;80;25M\x1b[<32;200;90M\x1b[<0;200;90m", {{1, 632, 192}, {1, 632, 192}, {0, 632, 192}});
  ExpectReports("\x1b[M *%\x1b[M \x7f%\x1b[M#\x7f%", {{1, 72, 32}, {1, 72, 32}, {0, 632, 32}});
}

TEST(DecoderMouse, LegacyReports) {
  // X10: button byte 32 + 0, column and row + 32; release is button 3.
  ExpectReports("\x1b[M *%\x1b[M#*%", {{1, 72, 32}, {0, 72, 32}});
}

TEST(DecoderMouse, ReportSplitInPieces) {
  InputDecoder d;
  const std::string bytes = "\x1b[<0;10;5M";
  for (char c : bytes) d.Feed(std::string(1, c), 0);
  InputEvent e;
  ASSERT_TRUE(d.Next(e, 0));
  EXPECT_EQ(e.type, InputEvent::Type::kMouse);
  EXPECT_EQ(e.mouse.buttons, 1);
  EXPECT_EQ(d.MouseState().x, 72);
}

}  // namespace
}  // namespace zor::platform::terminal

namespace zor::platform::terminal {
namespace {

// Keys, junk and mouse reports mixed at random and cut at random places:
// the decoder gives exactly the keys of the pieces, in order.
TEST(DecoderMix, RandomStreamsCutAnywhere) {
  std::uint32_t seed = 2024;
  auto rnd = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    Keys want;
    const int pieces = 1 + static_cast<int>(rnd(30));
    for (int p = 0; p < pieces; ++p) {
      const Case& c = kCases[rnd(std::size(kCases))];
      // Pieces that end waiting (a lone Esc, an unfinished sequence) only
      // mean what the table says at the end of the input.
      const std::string what = c.what;
      if (what == "lone Esc" || what == "Esc Esc" || what == "Alt-O after the wait" ||
          what == "unfinished CSI at the end" || what == "truncated sequence at the end" ||
          what == "unfinished string at the end" || what == "Alt-P after the wait" || what == "Alt-X after the wait")
        continue;
      // 8-bit C1 strings and 8-bit meta keys never come from one terminal:
      // a meta byte before a C1 byte reads as the start of UTF-8.
      if (what == "8-bit OSC ended by 8-bit ST") continue;
      stream += c.bytes;
      want.insert(want.end(), c.keys.begin(), c.keys.end());
    }
    InputDecoder d;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = 1 + rnd(8);
      d.Feed(stream.substr(at, n), 0);
      at += n;
    }
    ASSERT_EQ(Decode(d), want) << "round " << round;
  }
}

}  // namespace
}  // namespace zor::platform::terminal

namespace zor::platform::terminal {
namespace {

// Answers to position requests reach the backend; what is a key stays a key
// (ESC [ 1 ; 2 R is Shift-F3), and nothing else becomes a report.
TEST(DecoderCursorReport, AnswersReachTheBackendKeysStayKeys) {
  using Reports = std::vector<std::pair<int, int>>;
  EXPECT_EQ(CursorReports("\x1b[5;12R"), (Reports{{5, 12}}));
  EXPECT_EQ(CursorReports("a\x1b[24;80Rb\x1b[5;11R"), (Reports{{24, 80}, {5, 11}}));
  EXPECT_EQ(CursorReports("\x1b[1;2R"), Reports{});
  EXPECT_EQ(DecodeWhole("\x1b[1;2R"), Keys{E(86)});
  EXPECT_EQ(CursorReports("\x1b[?5;12R\x1b[5R\x1b[5;12;1R\x1b\x1b[5;12R"), Reports{});
}

}  // namespace
}  // namespace zor::platform::terminal
