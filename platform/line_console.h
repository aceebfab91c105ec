// The console of a program that works line by line (wahl) instead of on
// the text screen: keys as the BIOS gives them (an extended key as 0 and then
// its scan code), teletype output and the speaker. The terminal gives the
// real one (platform/terminal/line_console.h); tests script their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace zor::platform {

class LineConsole {
 public:
  virtual ~LineConsole() = default;
  // Called before the prompt is written, so no key typed early is echoed.
  virtual void BeginInput() {}
  // The next key character; false once no key can come any more (input closed).
  virtual bool ReadKey(std::uint8_t& ch) = 0;
  // Whether a key has arrived already, so that ReadKey gives it without
  // waiting for the user (a paste, the second half of an extended key).
  // Never waits itself.
  virtual bool KeyWaiting() { return false; }
  // CP437 text at the cursor; control codes show as their glyphs.
  virtual void WriteText(std::string_view cp437) = 0;
  // CR LF.
  virtual void EndLine() = 0;
  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(unsigned ms) = 0;
  // A command-line argument, in the character set the terminal speaks, as CP437.
  virtual std::string ArgumentText(std::string_view bytes) const { return Utf8ToCp437(bytes); }
  // Whether the tones reach the user's ears: false where there is no speaker
  // and no sound card, or where the session comes from afar (the tone would
  // sound at the machine, not at the user). Known after the first tone.
  virtual bool ToneHeard() { return true; }
  // The terminal bell, where the prompt is written.
  virtual void RingBell() {}
};

}  // namespace zor::platform
