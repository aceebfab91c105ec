#!/usr/bin/env python3
"""`script -q -c "analyse /?" /dev/null` against `script -q -c /bin/true /dev/null`.

script(1) gives each a pseudo terminal that nobody reads or answers, as a
terminal that ignores every query would; the usage page must neither set
the terminal up nor wait for an answer. Median wall time of many runs,
the two alternating so that a busy moment hits both alike.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, cwd):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    start = time.perf_counter()
    subprocess.run(["script", "-q", "-c", command, "/dev/null"], cwd=cwd, env=env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK) or shutil.which("script") is None:
        print("bench_usage: analyse or script missing, skipped")
        return 0
    runs = int(os.environ.get("ZOR_BENCH_RUNS", "30"))
    with tempfile.TemporaryDirectory(prefix="zor-bench-usage-") as scratch:
        run = os.path.join(scratch, "run")
        shutil.copytree(built, run)
        cases = [("script -c /bin/true", "/bin/true"), ('script -c "analyse /?"', "./analyse /?")]
        samples = [[] for _ in cases]
        for _ in range(runs):
            for i, (_, command) in enumerate(cases):
                samples[i].append(timed(command, run))
    medians = [statistics.median(s) * 1000.0 for s in samples]
    print("Usage page in a pseudo terminal that answers nothing (median of %d runs)" % runs)
    for (what, _), ms in zip(cases, medians):
        print("%-28s %8.2f ms" % (what, ms))
    print("analyse /? / true: %.2f (target at most 1.5)" % (medians[1] / medians[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
