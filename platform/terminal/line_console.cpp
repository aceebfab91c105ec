#include "platform/terminal/line_console.h"

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/cp437.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/raw_mode.h"
#include "platform/tone/tone_output.h"

namespace zor::platform::terminal {

struct TerminalLineConsole::Input {
  int fd;
  bool ended = false;
  bool rawTried = false;
  bool scanPending = false;
  std::uint8_t scan = 0;
  bool haveAhead = false;  // a key decoded by Waiting, not yet read
  KeyStroke ahead;
  bool isTerminal = false;
  InputDecoder decoder;

  void EnterRawMode() {
    if (rawTried) return;
    rawTried = true;
    // Also without a terminal: a signal must still switch a tone off.
    InstallRawModeGuards();
    // Ctrl-C and Ctrl-Z keep working as at any other command.
    if (isTerminal) terminal::EnterRawMode(fd, /*keepSignals=*/true);
  }

  bool ReadByte() {
    char byte = 0;
    for (;;) {
      const int wait = decoder.MsUntilResolved(MonotonicMs());
      pollfd p{fd, POLLIN, 0};
      const int r = poll(&p, 1, wait);
      if (r < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (r == 0) return true;  // the decoder may now resolve what pends
      const ssize_t n = read(fd, &byte, 1);
      if (n == 1) {
        decoder.Feed(std::string_view(&byte, 1), MonotonicMs());
        return true;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // A terminal in raw mode reads 0 bytes when nothing is there; it has
      // ended only when it hung up.
      if (n == 0 && isTerminal && !(p.revents & (POLLHUP | POLLERR))) continue;
      return false;  // end of input, hang-up or a closed descriptor
    }
  }

  // The next decoded key, if one is complete; once the input has ended
  // nothing more can complete a sequence.
  bool DecodedKey(KeyStroke& key) {
    if (haveAhead) {
      haveAhead = false;
      key = ahead;
      return true;
    }
    InputEvent event;
    while (decoder.Next(event, ended ? MonotonicMs() + 60000 : MonotonicMs()))
      if (event.type == InputEvent::Type::kKey) {
        key = event.key;
        return true;
      }
    return false;
  }

  bool Next(std::uint8_t& ch) {
    if (scanPending) {
      scanPending = false;
      ch = scan;
      return true;
    }
    EnterRawMode();
    for (;;) {
      KeyStroke key;
      if (DecodedKey(key)) {
        if (key.ch == 0) {
          scanPending = true;
          scan = key.scan;
        }
        ch = key.ch;
        return true;
      }
      if (ended) return false;
      if (!ReadByte()) ended = true;
    }
  }

  bool Waiting() {
    if (scanPending || haveAhead) return true;
    EnterRawMode();
    while (!ended) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
      char bytes[256];
      const ssize_t n = read(fd, bytes, sizeof bytes);
      if (n <= 0) break;  // an end is found by the next read that waits
      decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), MonotonicMs());
    }
    if (DecodedKey(ahead)) haveAhead = true;
    // The start of a sequence whose rest is on its way counts as waiting.
    return haveAhead || decoder.MsUntilResolved(MonotonicMs()) > 0;
  }
};

TerminalLineConsole::TerminalLineConsole(int inFd, int outFd)
    : outFd_(outFd), charset_(TerminalCharset::FromLocale(AcsCaps{})), input_(std::make_unique<Input>()) {
  input_->fd = inFd;
  input_->decoder.SetCharset(&charset_);
  input_->isTerminal = isatty(inFd) != 0;
}

TerminalLineConsole::~TerminalLineConsole() {
  tone::ToneStop();
  LeaveRawMode();
}

void TerminalLineConsole::BeginInput() { input_->EnterRawMode(); }

bool TerminalLineConsole::ReadKey(std::uint8_t& ch) { return input_->Next(ch); }

bool TerminalLineConsole::KeyWaiting() { return input_->Waiting(); }

void TerminalLineConsole::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(outFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody reads the output; the exit code still tells
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TerminalLineConsole::WriteText(std::string_view cp437) { WriteAll(charset_.ToTerminal(cp437)); }

bool TerminalLineConsole::ToneHeard() {
  // Over SSH the loudspeaker is at the far end of the connection.
  for (const char* name : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) {
    const char* value = getenv(name);
    if (value != nullptr && *value != '\0') return false;
  }
  return tone::CurrentToneDevice() != tone::ToneDevice::kSilent;
}

void TerminalLineConsole::RingBell() {
  // Into a pipe a bell would only be a stray byte in what the script reads.
  if (isatty(outFd_) != 0) WriteAll("\a");
}
void TerminalLineConsole::EndLine() { WriteAll("\r\n"); }
void TerminalLineConsole::Sound(unsigned hz) { tone::ToneStart(hz); }
void TerminalLineConsole::NoSound() { tone::ToneStop(); }

void TerminalLineConsole::Delay(unsigned ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace zor::platform::terminal
