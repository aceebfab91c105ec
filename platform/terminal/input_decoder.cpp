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
};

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
  StepDecoder(std::string_view bytes, bool timedOut, MouseTracker& mouse)
      : bytes_(bytes), timedOut_(timedOut), mouse_(mouse) {}

  Step Run() {
    const auto b = static_cast<unsigned char>(bytes_[0]);
    if (b == kEsc) return Escape();
    if (b == 0x9B || b == 0x8F) return Sequence(0, 0);
    if (b < 0x80) return KeyStep(1, PlainKey(b));
    return Utf8(b);
  }

 private:
  Step Escape() {
    if (bytes_.size() < 2) return timedOut_ ? KeyStep(1, PlainKey(kEsc)) : Step{};
    const auto b1 = static_cast<unsigned char>(bytes_[1]);
    // ESC O alone, left waiting: Alt-O.
    if (b1 == 'O' && bytes_.size() == 2 && timedOut_) return KeyStep(2, *AltKey('O'));
    if (b1 == '[' || b1 == 'O') return Sequence(0, 0);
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
    const std::size_t len = Utf8Length(b1);
    if (len == 0) return DropStep(2);
    if (bytes_.size() < 1 + len) return timedOut_ ? DropStep(bytes_.size()) : Step{};
    return DropStep(1 + len);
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
  if (pending_.empty()) return -1;
  const std::uint64_t due = lastFeedMs_ + kEscTimeoutMs;
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void InputDecoder::Reset() {
  pending_.clear();
  ready_.clear();
  mouse_.Reset();
}

void InputDecoder::ResolveIfTimedOut(std::uint64_t nowMs) {
  if (!pending_.empty() && nowMs >= lastFeedMs_ + kEscTimeoutMs) Decode(true);
}

void InputDecoder::Decode(bool timedOut) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const Step step = StepDecoder(std::string_view(pending_).substr(pos), timedOut, mouse_).Run();
    if (step.consumed == 0) break;
    pos += step.consumed;
    if (step.event) ready_.push_back(*step.event);
  }
  pending_.erase(0, pos);
}

std::uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace zor::platform::terminal
