#!/usr/bin/env python3
"""Start-up of analyse against dialog on the same pseudo terminal (80x25).

Measures, as the median of many runs:
  frame:  from the start of the process to the first complete frame of the
          About box (analyse) / of a message box (dialog --msgbox);
  usage:  `analyse /?` as a whole process, start to exit, against
          `dialog --msgbox` with the same text, dismissed by Enter as soon as
          it stands on the screen, start to exit.
The harness answers the terminal queries a real terminal answers (cursor
position, device attributes), so neither program waits for a timeout.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
ANSWERS = [
    (b"\x1b[6n", b"\x1b[25;1R"),
    (b"\x1b[c", b"\x1b[?62;22c"),
    (b"\x1b[0c", b"\x1b[?62;22c"),
    (b"\x1b[>c", b"\x1b[>1;2;0c"),
    (b"\x1b[14t", b"\x1b[4;350;640t"),
    (b"\x1b[16t", b"\x1b[6;14;8t"),
]


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    return pid, fd


ESCAPES = re.compile(rb"\x1b\[[0-9;?<>=]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>78MDEc]")


def shown(out, markers):
    """Whether every marker stands in the output once escape sequences are taken out."""
    text = ESCAPES.sub(b"", bytes(out))
    return all(m in text for m in markers)


def pump(fd, out, timeout):
    r, _, _ = select.select([fd], [], [], timeout)
    if not r:
        return False
    try:
        data = os.read(fd, 65536)
    except OSError:
        return None
    if not data:
        return None
    out += data
    for query, answer in ANSWERS:
        if query in data:
            os.write(fd, answer)
    return True


def run_until(argv, cwd, markers, keys=None, wait_exit=False, limit=10.0):
    """Seconds from spawn until every marker was seen (and, with wait_exit, until exit)."""
    start = time.perf_counter()
    pid, fd = spawn(argv, cwd)
    out = bytearray()
    seen_at = None
    exited_at = None
    sent_at = None
    deadline = start + limit
    while time.perf_counter() < deadline:
        got = pump(fd, out, 0.01)
        if seen_at is None and got and shown(out, markers):
            seen_at = time.perf_counter() - start
            if not wait_exit:
                break
        if wait_exit:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                exited_at = time.perf_counter() - start
                pid = None
                # what it wrote just before it ended may still be unread
                while seen_at is None and pump(fd, out, 0.01):
                    pass
                if seen_at is None and shown(out, markers):
                    seen_at = exited_at
                break
            # a program may drop keys typed before it reads: repeat until it ends
            if seen_at is not None and keys and (sent_at is None or time.perf_counter() - sent_at > 0.05):
                os.write(fd, keys)
                sent_at = time.perf_counter()
        if got is None and not wait_exit:
            break
    if pid is not None:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        end = time.perf_counter() + 2
        while time.perf_counter() < end:
            pump(fd, out, 0.05)
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                break
        else:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
    os.close(fd)
    if wait_exit:
        return exited_at if seen_at is not None else None
    return seen_at


def median_ms(samples):
    samples = [s for s in samples if s is not None]
    if not samples:
        return float("nan"), 0
    return statistics.median(samples) * 1000.0, len(samples)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(os.environ.get("ZOR_BENCH_RUNS", "30"))
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK):
        print(f"bench_shell: {os.path.abspath(built)}/analyse missing, skipped")
        return 0
    # a private copy: nothing the programs might write lands in the run directory
    with tempfile.TemporaryDirectory(prefix="zor-bench-shell-") as scratch:
        run_dir = os.path.join(scratch, "run")
        shutil.copytree(built, run_dir)
        return measure(run_dir, runs)


def measure(run_dir, runs):
    analyse = os.path.join(run_dir, "analyse")
    dialog = "/usr/bin/dialog"
    have_dialog = os.access(dialog, os.X_OK)

    # the box, its text and the status line of its Okay button
    about_markers = ["Bytes frei".encode(), "OKAY".encode(), "╝".encode(), '"Okay" mit der Maus an.'.encode()]
    usage_text = "Mögliche Kommandozeilenparameter sind:"
    usage_markers = [usage_text.encode()]
    box_text = "PERSÖNLICHKEITSANALYSE V1.01 - Drücken Sie die Eingabetaste"

    # name, program, measurement; the runs of all four alternate, so that a
    # busy moment of the machine hits each of them alike
    cases = [
        # what spawning on a pseudo terminal costs by itself
        ("baseline: print a word and exit", "/bin/echo",
         lambda: run_until(["/bin/echo", "Bereit"], run_dir, [b"Bereit"], wait_exit=True)),
        ("first frame of the About box", "analyse", lambda: run_until([analyse], run_dir, about_markers)),
        ("usage page, whole process", "analyse /?",
         lambda: run_until([analyse, "/?"], run_dir, usage_markers, wait_exit=True)),
    ]
    if have_dialog:
        cases += [
            ("first frame of the message box", "dialog --msgbox",
             lambda: run_until([dialog, "--msgbox", box_text, "19", "71"], run_dir, [b"OK", "Eingabetaste".encode()])),
            ("message box, shown and dismissed", "dialog --msgbox",
             lambda: run_until([dialog, "--msgbox", usage_text, "8", "60"], run_dir, [b"OK", usage_text.encode()],
                               keys=b"\r", wait_exit=True)),
        ]
    else:
        print("bench_shell: dialog not installed; no comparison")
    samples = [[] for _ in cases]
    for _ in range(runs):
        for i, (_, _, measure) in enumerate(cases):
            samples[i].append(measure())
    results = [(what, who, samples[i]) for i, (what, who, _) in enumerate(cases)]

    for what, who, samples in results:
        ms, n = median_ms(samples)
        print(f"{who:18s} {what:36s} median {ms:8.2f} ms  ({n}/{runs} runs)", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
