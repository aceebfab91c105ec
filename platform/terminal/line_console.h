// The line console on the terminal: keys from standard input (a terminal in
// raw mode without echo, or whatever a script pipes in), text to standard
// output in the ordinary scrolling text, in the character set of the locale
// (UTF-8 or a single-byte set), tones to the loudspeaker.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/line_console.h"
#include "platform/terminal/charset.h"

namespace zor::platform::terminal {

class TerminalLineConsole final : public LineConsole {
 public:
  TerminalLineConsole(int inFd, int outFd);
  ~TerminalLineConsole() override;  // tone off, terminal back as it was
  TerminalLineConsole(const TerminalLineConsole&) = delete;
  TerminalLineConsole& operator=(const TerminalLineConsole&) = delete;

  void BeginInput() override;
  bool ReadKey(std::uint8_t& ch) override;
  bool KeyWaiting() override;
  void WriteText(std::string_view cp437) override;
  void EndLine() override;
  void Sound(unsigned hz) override;
  void NoSound() override;
  void Delay(unsigned ms) override;
  std::string ArgumentText(std::string_view bytes) const override { return charset_.FromTerminal(bytes); }
  bool ToneHeard() override;
  void RingBell() override;

 private:
  struct Input;
  void WriteAll(std::string_view bytes);

  int outFd_;
  TerminalCharset charset_;  // of the locale: keys, prompt and argument
  std::unique_ptr<Input> input_;
};

}  // namespace zor::platform::terminal
