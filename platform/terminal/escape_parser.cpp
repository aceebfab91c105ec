/*
 * Parses one control sequence from the start of a buffer: the introducer first, then an optional
 * prefix, then parameters and intermediates up to a final byte. No state is kept between calls, so
 * after kIncomplete the caller passes the same bytes again with more appended. Sequences that run
 * past kMaxSequenceLength are only measured, so that the caller can drop them.
 */
#include "platform/terminal/escape_parser.h"

namespace zor::platform::terminal {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kGiveUpLength = 4096;

bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }

// A broken sequence ends before an ESC (which starts something new) and
// after any other offending byte.
ParseStatus Broken(std::string_view bytes, std::size_t at, EscapeSequence& seq) {
  seq.length = static_cast<unsigned char>(bytes[at]) == kEsc ? at : at + 1;
  return ParseStatus::kInvalid;
}

}  // namespace

ParseStatus ParseEscape(std::string_view bytes, EscapeSequence& seq) {
  seq = EscapeSequence{};
  std::size_t i = 0;
  // bytes must not be empty. The introducer is not checked either: whatever is not SS3 is taken
  // for CSI.
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 == kEsc) {
    if (bytes.size() < 2) return ParseStatus::kIncomplete;
    seq.kind = bytes[1] == 'O' ? EscapeSequence::Kind::kSs3 : EscapeSequence::Kind::kCsi;
    i = 2;
  } else {
    seq.kind = b0 == 0x8F ? EscapeSequence::Kind::kSs3 : EscapeSequence::Kind::kCsi;
    i = 1;
  }
  const bool csi = seq.kind == EscapeSequence::Kind::kCsi;

  if (i >= bytes.size()) return ParseStatus::kIncomplete;
  auto b = static_cast<unsigned char>(bytes[i]);
  if (csi && (b == '<' || b == '?' || b == '>' || b == '=')) {
    seq.prefix = static_cast<char>(b);
    ++i;
  } else if (csi && b == '[') {
    // Linux console function keys: ESC [ [ A … ESC [ [ E.
    if (i + 1 >= bytes.size()) return ParseStatus::kIncomplete;
    const auto f = static_cast<unsigned char>(bytes[i + 1]);
    if (!IsFinal(f)) return Broken(bytes, i + 1, seq);
    seq.prefix = '[';
    seq.final = static_cast<char>(f);
    seq.length = i + 2;
    return ParseStatus::kComplete;
  }

  // inParam tells a further digit from the first one of a new parameter. Once an intermediate byte
  // was seen, a digit or separator makes the sequence broken.
  bool inParam = false;
  bool sawIntermediate = false;
  for (; i < bytes.size(); ++i) {
    b = static_cast<unsigned char>(bytes[i]);
    if (i >= kMaxSequenceLength) {
      // Junk: skip to its end (or give up on a flood of parameter bytes).
      if (IsFinal(b) || i >= kGiveUpLength) {
        seq.length = i + 1;
        return ParseStatus::kInvalid;
      }
      if ((b >= 0x30 && b <= 0x3F) || IsIntermediate(b)) continue;
      return Broken(bytes, i, seq);
    }
    if (b >= '0' && b <= '9' && !sawIntermediate) {
      if (!inParam) {
        inParam = true;
        if (seq.count < static_cast<int>(seq.params.size())) ++seq.count;
      }
      int& p = seq.params[static_cast<std::size_t>(seq.count - 1)];
      // Digits are still consumed but no longer counted once p reaches 100000, so p stays at
      // 999999 or less and cannot overflow.
      if (p < 100000) p = p * 10 + (b - '0');
    } else if ((b == ';' || b == ':') && !sawIntermediate) {
      // A separator with no digits before it counts as an empty parameter: ESC [ ; 5 H gives count
      // 2 with 0 and 5. Nothing is counted after a last separator, so ESC [ 5 ; H gives count 1.
      if (!inParam && seq.count < static_cast<int>(seq.params.size())) ++seq.count;
      inParam = false;
    } else if (csi && b == '$' && !sawIntermediate) {
      // rxvt ends shifted keys with '$' (ESC [ 2 $), where ECMA-48 would
      // have an intermediate byte.
      seq.final = '$';
      seq.length = i + 1;
      return ParseStatus::kComplete;
    } else if (IsIntermediate(b) && csi) {
      sawIntermediate = true;
    } else if (IsFinal(b)) {
      seq.final = static_cast<char>(b);
      seq.length = i + 1;
      // Only a bare ESC [ M is the legacy form; with a prefix or parameters M is an ordinary final
      // byte. A raw byte of 33 becomes 1.
      if (csi && b == 'M' && seq.count == 0 && seq.prefix == 0 && !sawIntermediate) {
        // Legacy mouse report: three raw bytes follow.
        if (bytes.size() < i + 4) return ParseStatus::kIncomplete;
        seq.prefix = 'X';
        for (std::size_t k = 0; k < 3; ++k)
          seq.params[k] = static_cast<unsigned char>(bytes[i + 1 + k]) - 32;
        seq.count = 3;
        seq.length = i + 4;
      }
      return ParseStatus::kComplete;
    } else {
      return Broken(bytes, i, seq);
    }
  }
  return ParseStatus::kIncomplete;
}

}  // namespace zor::platform::terminal
