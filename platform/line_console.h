// The console of a program that works line by line (wahl) instead of on
// the text screen: keys as the BIOS gives them (an extended key as 0 and then
// its scan code), teletype output and the speaker. The terminal gives the
// real one (platform/terminal/line_console.h); tests script their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace zor::platform {

class LineConsole {
 public:
  virtual ~LineConsole() = default;
  // Called before the prompt is written, so no key typed early is echoed.
  virtual void BeginInput() {}
  // The next key character; false once no key can come any more (input closed).
  virtual bool ReadKey(std::uint8_t& ch) = 0;
  // CP437 text at the cursor; control codes show as their glyphs.
  virtual void WriteText(std::string_view cp437) = 0;
  // CR LF.
  virtual void EndLine() = 0;
  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(unsigned ms) = 0;
};

}  // namespace zor::platform
