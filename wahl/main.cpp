#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/terminal/line_console.h"
#include "wahl/choice.h"

int main(int argc, char** argv) {
  // A closed standard descriptor would otherwise be taken by the next file
  // opened; /dev/null in its place reads as ended input.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) {
      const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
  // A reader that went away must not kill us with the terminal still raw.
  signal(SIGPIPE, SIG_IGN);
  zor::platform::terminal::TerminalLineConsole console(STDIN_FILENO, STDOUT_FILENO);
  return zor::wahl::WahlMain(argc, argv, console);
}
