#!/usr/bin/env python3
"""Key to screen through the UI library's menus, on a pseudo terminal (80x25).

One analyse session, driven as a user would; for each step the time from
writing the key's bytes to the first byte of the screen update it causes,
median of many repetitions:
  Esc in a pull-down (Optionen), Esc in the help viewer (F1 at the menu):
      both include the lone-Esc wait; the goal is pull-down <= 1.1 x help;
  Enter on a command (Hilfe / Die Menüpunkte): the goal is < 1 ms.
The harness answers the terminal's queries as bench_shell.py does. The
program is idle before each key (the screen stood still for a while), so
the idle waits it sleeps in are part of what is measured.
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_shell import pump, shown, spawn  # noqa: E402

RUNS = int(os.environ.get("ZOR_BENCH_RUNS", "30"))


class Session:
    def __init__(self, run_dir):
        self.pid, self.fd = spawn(["./analyse"], run_dir)
        self.out = bytearray()

    def settle(self, quiet=0.3, limit=5.0):
        """Reads until nothing came for `quiet` seconds."""
        end = time.perf_counter() + limit
        last = time.perf_counter()
        while time.perf_counter() < end and time.perf_counter() - last < quiet:
            if pump(self.fd, self.out, 0.02):
                last = time.perf_counter()

    def wait_for(self, text, limit=5.0):
        start = len(self.out)
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            pump(self.fd, self.out, 0.02)
            if shown(self.out[start:], [text]):
                return True
        return shown(self.out, [text])

    def answer_time(self, key, limit=3.0):
        """Seconds from writing the key to the first byte written after it."""
        self.settle()
        before = len(self.out)
        sent = time.perf_counter()
        os.write(self.fd, key)
        end = sent + limit
        while time.perf_counter() < end:
            pump(self.fd, self.out, 0.0005)
            if len(self.out) > before:
                return time.perf_counter() - sent
        return None

    def close(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK):
        print("bench_keys: analyse missing, skipped")
        return 0
    pulldown, help_esc, enter = [], [], []
    with tempfile.TemporaryDirectory(prefix="zor-bench-keys-") as scratch:
        run = os.path.join(scratch, "run")
        shutil.copytree(built, run)
        s = Session(run)
        try:
            if not s.wait_for(b"Bytes frei"):
                print("bench_keys: no About box")
                return 1
            os.write(s.fd, b"\r")
            s.wait_for("Hauptmenüpunkt".encode())
            for _ in range(RUNS):
                os.write(s.fd, b"\x1bo")  # Alt+O
                s.wait_for(b"Druckertyp")
                pulldown.append(s.answer_time(b"\x1b"))
                os.write(s.fd, b"\x1b[11~")  # F1: the help of the main menu
                s.wait_for(b"Querverweise")
                help_esc.append(s.answer_time(b"\x1b"))
                os.write(s.fd, b"\x1bh")  # Alt+H
                s.wait_for("Menüpunkte".encode())
                enter.append(s.answer_time(b"\r"))  # Die Menüpunkte: its help topic
                s.wait_for(b"Querverweise")
                os.write(s.fd, b"\x1b")
                s.settle()
        finally:
            s.close()
    results = {}
    for name, samples in (("Esc in a pull-down", pulldown), ("Esc in the help viewer", help_esc),
                          ("Enter on a command", enter)):
        got = [x for x in samples if x is not None]
        results[name] = statistics.median(got) * 1000.0 if got else float("inf")
        print("%-24s median %8.3f ms  (%d/%d)" % (name, results[name], len(got), len(samples)))
    ratio = results["Esc in a pull-down"] / results["Esc in the help viewer"]
    ok_ratio = ratio <= 1.1
    ok_enter = results["Enter on a command"] < 1.0
    print("Esc pull-down / help: %.3f (goal at most 1.1) %s" % (ratio, "ok" if ok_ratio else "MISSED"))
    print("Enter on a command: %.3f ms (goal below 1 ms) %s" % (results["Enter on a command"],
                                                              "ok" if ok_enter else "MISSED"))
    return 0 if ok_ratio and ok_enter else 1


if __name__ == "__main__":
    sys.exit(main())
