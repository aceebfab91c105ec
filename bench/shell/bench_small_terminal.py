#!/usr/bin/env python3
"""Terminals that cannot show an 80x25 screen, analyse beside dialog and mc.

  TERM=dumb: exit code, time to exit and the first line written;
  80x24 (TERM=xterm-256color): whether the window is asked to grow
  (ESC [ 8 ; 25 ; 80 t), and the time from Ctrl+C to the end of the process.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time


def spawn(argv, cwd, term, rows):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
    return pid, fd


def read_for(fd, out, seconds):
    end = time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], max(0.0, end - time.time()))
        if not r:
            return
        try:
            data = os.read(fd, 65536)
        except OSError:
            return
        if not data:
            return
        out += data
        if b"\x1b[6n" in data:
            os.write(fd, b"\x1b[24;1R")


def wait_exit(pid, fd, out, limit):
    end = time.time() + limit
    while time.time() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return os.waitstatus_to_exitcode(status)
        read_for(fd, out, 0.005)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return None


def dumb(argv, cwd):
    start = time.perf_counter()
    pid, fd = spawn(argv, cwd, "dumb", 25)
    out = bytearray()
    code = wait_exit(pid, fd, out, 3.0)
    ms = (time.perf_counter() - start) * 1000.0
    os.close(fd)
    text = re.sub(rb"\x1b\[[0-9;?]*[ -/]*[@-~]", b"", bytes(out)).decode("utf-8", "replace").strip().splitlines()
    return code, ms, text[0][:70] if text else ""


def short_window(argv, cwd):
    pid, fd = spawn(argv, cwd, "xterm-256color", 24)
    out = bytearray()
    read_for(fd, out, 1.0)
    grow = b"\x1b[8;25;80t" in out
    start = time.perf_counter()
    os.write(fd, b"\x03")
    code = wait_exit(pid, fd, out, 3.0)
    ms = (time.perf_counter() - start) * 1000.0 if code is not None else float("nan")
    os.close(fd)
    return grow, code, ms


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK):
        print("bench_small_terminal: analyse missing, skipped")
        return 0
    with tempfile.TemporaryDirectory(prefix="zor-bench-small-") as scratch:
        run = os.path.join(scratch, "run")
        shutil.copytree(built, run)
        programs = [("analyse", [os.path.join(run, "analyse")])]
        if shutil.which("dialog"):
            programs.append(("dialog --msgbox", ["dialog", "--msgbox", "Bereit", "8", "40"]))
        if shutil.which("whiptail"):
            programs.append(("whiptail --msgbox", ["whiptail", "--msgbox", "Bereit", "8", "40"]))
        if shutil.which("mc"):
            programs.append(("mc", ["mc", "--nosubshell", scratch]))
        print("TERM=dumb: exit code, time to exit, first line")
        for who, argv in programs:
            code, ms, line = dumb(argv, run)
            ended = "exit %s" % code if code is not None else "still running after 3 s, killed"
            print("  %-20s %-34s %8.1f ms  %s" % (who, ended, ms, line))
        print("80x24, TERM=xterm-256color: asked to grow to 80x25, Ctrl+C: exit code and time to exit")
        for who, argv in programs:
            grow, code, ms = short_window(argv, run)
            if code is None:
                ended = "Ctrl+C did not end it in 3 s"
            else:
                ended = "exit %s%s" % (code, " (by SIGINT)" if code < 0 else "")
            print("  %-20s grow %-4s %-34s %8.1f ms" % (who, "yes" if grow else "no", ended, ms))
    return 0


if __name__ == "__main__":
    sys.exit(main())
