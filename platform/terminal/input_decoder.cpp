#include "platform/terminal/input_decoder.h"

#include <time.h>

#include <optional>

#include "platform/cp437.h"
#include "platform/terminal/escape_parser.h"
#include "platform/terminal/key_table.h"

namespace zor::platform::terminal {
namespace {

constexpr unsigned char kEsc = 0x1B;

// What one step of decoding found at the front of the pending bytes.
struct Step {
  std::size_t consumed = 0;  // 0: incomplete, wait for more
  std::optional<InputEvent> event;
  // A string longer than the bound: the rest is skipped up to its end.
  bool skipString = false;
  bool c1String = false;  // introduced by an 8-bit C1 byte, so 0x9C ends it
};

constexpr unsigned char kBel = 0x07;
constexpr unsigned char kSt8 = 0x9C;

// ESC P (DCS), ESC ] (OSC), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// string that the terminal ends with ST (ESC \) or BEL: colour replies,
// DECRQSS answers, kitty graphics replies. None of it is typed text.
bool IsStringIntroducer(unsigned char b) { return b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X'; }
bool IsC1StringIntroducer(unsigned char b) { return b == 0x90 || b == 0x9D || b == 0x9F || b == 0x9E || b == 0x98; }

Step KeyStep(std::size_t consumed, KeyStroke key) {
  InputEvent e;
  e.key = key;
  return {consumed, e};
}

Step DropStep(std::size_t consumed) { return {consumed, std::nullopt}; }

std::size_t Utf8Length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// A byte with the high bit set that is not UTF-8: 8-bit meta (Alt) if the
// byte without it is a key with an Alt code, else junk.
Step MetaOrDrop(unsigned char b) {
  if (auto k = AltKey(static_cast<std::uint8_t>(b & 0x7F))) return KeyStep(1, *k);
  return DropStep(1);
}

class StepDecoder {
 public:
  StepDecoder(std::string_view bytes, bool timedOut, MouseTracker& mouse, const TerminalCharset* charset)
      : bytes_(bytes), timedOut_(timedOut), mouse_(mouse), singleByte_(charset != nullptr && !charset->Utf8() ? charset : nullptr) {}

  Step Run() {
    const auto b = static_cast<unsigned char>(bytes_[0]);
    if (b == kEsc) return Escape();
    if (b == 0x9B || b == 0x8F) return Sequence(0, 0);
    if (IsC1StringIntroducer(b)) return String(1, true);
    if (b < 0x80) return KeyStep(1, PlainKey(b));
    if (singleByte_ != nullptr) {
      // A character of the terminal's single-byte set (ü is FC in Latin-1).
      const int code = singleByte_->Cp437OfByte(b);
      if (code >= 0) return KeyStep(1, KeyStroke{static_cast<std::uint8_t>(code), 0});
      return MetaOrDrop(b);
    }
    return Utf8(b);
  }

 private:
  Step Escape() {
    if (bytes_.size() < 2) return timedOut_ ? KeyStep(1, PlainKey(kEsc)) : Step{};
    const auto b1 = static_cast<unsigned char>(bytes_[1]);
    // ESC O alone, left waiting: Alt-O.
    if (b1 == 'O' && bytes_.size() == 2 && timedOut_) return KeyStep(2, *AltKey('O'));
    if (b1 == '[' || b1 == 'O') return Sequence(0, 0);
    if (IsStringIntroducer(b1)) {
      // Nothing after the introducer within the wait: the Alt key it also is
      // (ESC P is Alt+Shift+P, ESC ] Alt+]).
      if (bytes_.size() == 2) {
        if (!timedOut_) return Step{};
        if (auto k = AltKey(b1)) return KeyStep(2, *k);
        return DropStep(2);
      }
      return String(2, false);
    }
    if (b1 == kEsc) {
      // ESC ESC [ … is Alt with a special key (rxvt); otherwise the first ESC
      // is an Esc key of its own.
      if (bytes_.size() < 3) return timedOut_ ? KeyStep(1, PlainKey(kEsc)) : Step{};
      const auto b2 = static_cast<unsigned char>(bytes_[2]);
      if (b2 == '[' || b2 == 'O') {
        Step s = Sequence(1, kAlt);
        if (s.consumed == 0 && timedOut_) return KeyStep(1, PlainKey(kEsc));
        return s;
      }
      return KeyStep(1, PlainKey(kEsc));
    }
    // ESC prefix: Alt with the following key.
    if (b1 < 0x80) {
      if (auto k = AltKey(b1)) return KeyStep(2, *k);
      return DropStep(2);
    }
    // ESC and a UTF-8 character: Alt with a key the PC has no code for.
    if (singleByte_ != nullptr) return DropStep(2);
    const std::size_t len = Utf8Length(b1);
    if (len == 0) return DropStep(2);
    if (bytes_.size() < 1 + len) return timedOut_ ? DropStep(bytes_.size()) : Step{};
    return DropStep(1 + len);
  }

  // A control string whose body starts at `body`: dropped whole up to its
  // terminator. An ESC inside that is no ST cancels the string and starts
  // something new; one that never ends is dropped when the wait is over.
  Step String(std::size_t body, bool c1) {
    for (std::size_t i = body; i < bytes_.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes_[i]);
      if (c == kBel || (c1 && c == kSt8)) return DropStep(i + 1);
      if (c != kEsc) continue;
      if (i + 1 == bytes_.size()) break;
      return DropStep(bytes_[i + 1] == '\\' ? i + 2 : i);
    }
    if (timedOut_) return DropStep(bytes_.size());
    if (bytes_.size() > kMaxStringLength) {
      Step s = DropStep(bytes_.size() - (static_cast<unsigned char>(bytes_.back()) == kEsc ? 1 : 0));
      s.skipString = true;
      s.c1String = c1;
      return s;
    }
    return Step{};
  }

  // A CSI or SS3 sequence starting at offset `at` (after an ESC prefix when 1).
  Step Sequence(std::size_t at, int extraModifiers) {
    EscapeSequence seq;
    switch (ParseEscape(bytes_.substr(at), seq)) {
      case ParseStatus::kIncomplete:
        return timedOut_ ? DropStep(bytes_.size()) : Step{};
      case ParseStatus::kInvalid:
        return DropStep(at + seq.length);
      case ParseStatus::kComplete:
        break;
    }
    const std::size_t consumed = at + seq.length;
    if (auto mouse = Mouse(seq)) {
      InputEvent e;
      e.type = InputEvent::Type::kMouse;
      e.mouse = *mouse;
      return {consumed, e};
    }
    if (auto k = SequenceKey(seq, extraModifiers)) return KeyStep(consumed, *k);
    // ESC [ row ; col R that is no key (Shift-F3 is ESC [ 1 ; 2 R): the
    // answer to a position request, which the backend may have asked.
    if (extraModifiers == 0 && seq.kind == EscapeSequence::Kind::kCsi && seq.prefix == 0 && seq.final == 'R' &&
        seq.count == 2) {
      InputEvent e;
      e.type = InputEvent::Type::kCursorReport;
      e.cursor = {seq.params[0], seq.params[1]};
      return {consumed, e};
    }
    return DropStep(consumed);
  }

  std::optional<MouseReport> Mouse(const EscapeSequence& seq) {
    if (seq.kind != EscapeSequence::Kind::kCsi) return std::nullopt;
    if (seq.prefix == '<' && (seq.final == 'M' || seq.final == 'm') && seq.count == 3)
      return mouse_.ApplySgr(seq.params[0], seq.params[1], seq.params[2], seq.final == 'm');
    if (seq.prefix == 'X') return mouse_.ApplyLegacy(seq.params[0], seq.params[1], seq.params[2]);
    if (seq.prefix == 0 && seq.final == 'M' && seq.count == 3)  // urxvt 1015
      return mouse_.ApplyLegacy(seq.params[0] - 32, seq.params[1], seq.params[2]);
    return std::nullopt;
  }

  Step Utf8(unsigned char b) {
    const std::size_t len = Utf8Length(b);
    if (len == 0) return MetaOrDrop(b);
    // A meta byte is followed by something that does not continue it; a
    // character cut short is dropped with what came of it.
    for (std::size_t k = 1; k < len && k < bytes_.size(); ++k)
      if ((static_cast<unsigned char>(bytes_[k]) & 0xC0) != 0x80) return k == 1 ? MetaOrDrop(b) : DropStep(k);
    if (bytes_.size() < len) {
      if (!timedOut_) return Step{};
      return bytes_.size() == 1 ? MetaOrDrop(b) : DropStep(bytes_.size());
    }
    std::size_t i = 0;
    const char32_t cp = DecodeUtf8(bytes_.substr(0, len), i);
    if (i != len) return MetaOrDrop(b);  // overlong or out of range
    const int code = UnicodeToCp437(cp);
    if (code < 0) return DropStep(len);  // no such character on the PC
    // A character, never a control key: ► typed or pasted is code 16, as
    // Alt and the keypad would give it, not Ctrl-P.
    return KeyStep(len, KeyStroke{static_cast<std::uint8_t>(code), 0});
  }

  std::string_view bytes_;
  bool timedOut_;
  MouseTracker& mouse_;
  const TerminalCharset* singleByte_;
};

}  // namespace

void InputDecoder::Feed(std::string_view bytes, std::uint64_t nowMs) {
  ResolveIfTimedOut(nowMs);
  pending_.append(bytes);
  lastFeedMs_ = nowMs;
  Decode(false);
}

bool InputDecoder::Next(InputEvent& e, std::uint64_t nowMs) {
  ResolveIfTimedOut(nowMs);
  if (ready_.empty()) return false;
  e = ready_.front();
  ready_.pop_front();
  return true;
}

int InputDecoder::MsUntilResolved(std::uint64_t nowMs) const {
  if (!ready_.empty()) return 0;
  // An overlong string being skipped ends at the same deadline.
  if (pending_.empty() && !skipping_) return -1;
  const std::uint64_t due = lastFeedMs_ + kEscTimeoutMs;
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void InputDecoder::Reset() {
  pending_.clear();
  skipping_ = false;
  ready_.clear();
  mouse_.Reset();
}

void InputDecoder::ResolveIfTimedOut(std::uint64_t nowMs) {
  if ((!pending_.empty() || skipping_) && nowMs >= lastFeedMs_ + kEscTimeoutMs) Decode(true);
}

void InputDecoder::Decode(bool timedOut) {
  if (skipping_ && !SkipString(timedOut)) return;
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const Step step = StepDecoder(std::string_view(pending_).substr(pos), timedOut, mouse_, charset_).Run();
    if (step.consumed == 0) break;
    pos += step.consumed;
    if (step.event) ready_.push_back(*step.event);
    if (step.skipString) {
      pending_.erase(0, pos);
      skipping_ = true;
      skippingC1_ = step.c1String;
      if (!SkipString(timedOut)) return;
      pos = 0;
    }
  }
  pending_.erase(0, pos);
}

bool InputDecoder::SkipString(bool timedOut) {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const auto c = static_cast<unsigned char>(pending_[i]);
    std::size_t end = 0;
    if (c == kBel || (skippingC1_ && c == kSt8)) end = i + 1;
    else if (c == kEsc && i + 1 < pending_.size()) end = pending_[i + 1] == '\\' ? i + 2 : i;
    else continue;
    pending_.erase(0, end);
    skipping_ = false;
    return true;
  }
  // Still inside: keep a final ESC, which may begin the ST.
  const bool keepEsc = !pending_.empty() && static_cast<unsigned char>(pending_.back()) == kEsc;
  pending_.erase(0, pending_.size() - (keepEsc ? 1 : 0));
  if (timedOut) {
    pending_.clear();
    skipping_ = false;
  }
  return false;
}

std::uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace zor::platform::terminal
