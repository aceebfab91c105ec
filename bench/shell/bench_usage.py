#!/usr/bin/env python3
"""`analyse /?` against `/bin/true`, each a whole process on the same bare
pseudo terminal: its standard input, output and error, read by this harness
and never answered, as a terminal that ignores every query would. (Under
script(1) the start of script itself outweighs either program.) The usage
page must neither set the terminal up nor wait for an answer. Median wall
time of many runs, the two alternating so that a busy moment hits both
alike; the goal is at most 1.5 x /bin/true, and a miss is the exit status.
"""
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, cwd, master, slave):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave, stderr=slave)
    while child.poll() is None:
        r, _, _ = select.select([master], [], [], 0.001)
        if r:
            os.read(master, 65536)
    elapsed = time.perf_counter() - start
    while select.select([master], [], [], 0)[0]:
        os.read(master, 65536)
    return elapsed


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK):
        print("bench_usage: analyse missing, skipped")
        return 0
    runs = int(os.environ.get("ZOR_BENCH_RUNS", "30"))
    with tempfile.TemporaryDirectory(prefix="zor-bench-usage-") as scratch:
        run = os.path.join(scratch, "run")
        shutil.copytree(built, run)
        cases = [("/bin/true", ["/bin/true"]), ("analyse /?", ["./analyse", "/?"])]
        samples = [[] for _ in cases]
        master, slave = pty.openpty()
        try:
            for _ in range(runs):
                for i, (_, argv) in enumerate(cases):
                    samples[i].append(timed(argv, run, master, slave))
        finally:
            os.close(slave)
            os.close(master)
    medians = [statistics.median(s) * 1000.0 for s in samples]
    print("Usage page on a bare pseudo terminal that answers nothing (median of %d runs)" % runs)
    for (what, _), ms in zip(cases, medians):
        print("%-28s %8.2f ms" % (what, ms))
    ratio = medians[1] / medians[0]
    print("analyse /? / true: %.2f (goal at most 1.5) %s" % (ratio, "ok" if ratio <= 1.5 else "MISSED"))
    return 0 if ratio <= 1.5 else 1


if __name__ == "__main__":
    sys.exit(main())
