#!/usr/bin/env python3
"""Wake-ups of programs left waiting, side by side in one run.

Every program runs in its own tmux window of 80x25 (TERM inside tmux), is
brought to the screen named, and then left alone; over the same 30 seconds
the voluntary context switches of its process (from /proc/<pid>/status) are
counted, over all its threads: each one is a wake-up from a sleep. Peers: dialog --menu and
Midnight Commander (Debian packages dialog and mc, scripts/setup.sh bench).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SECONDS = int(os.environ.get("ZOR_IDLE_SECONDS", "30"))
SOCKET = "zor-bench-idle-%d" % os.getpid()


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET] + list(args), capture_output=True, text=True)


def screen(name):
    return tmux("capture-pane", "-p", "-t", name).stdout


def wait_for(name, text, limit=10.0):
    end = time.time() + limit
    while time.time() < end:
        if text in screen(name):
            return True
        time.sleep(0.1)
    return False


def pane_pid(name):
    out = tmux("display-message", "-p", "-t", name, "#{pane_pid}").stdout.strip()
    return int(out) if out else None


def switches(pid):
    """Voluntary context switches of every thread of the process (a sound
    thread's wake-ups count as the program's)."""
    total = 0
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return None
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    built = os.path.join(build, "run")
    if not os.access(os.path.join(built, "analyse"), os.X_OK) or shutil.which("tmux") is None:
        print("bench_idle: analyse or tmux missing, skipped")
        return 0
    with tempfile.TemporaryDirectory(prefix="zor-bench-idle-") as scratch:
        run = os.path.join(scratch, "run")
        shutil.copytree(built, run)
        # A person with two Feingefühl runs, for the evaluation viewer and the chart.
        runs = os.path.join(scratch, "runs")
        shutil.copytree(built, runs)
        data = os.path.join(build, "bench", "idle", "idle_data")
        if not os.access(data, os.X_OK) or subprocess.run([data, runs]).returncode != 0:
            runs = None
        return measure(run, scratch, runs)


def measure(run, scratch, runs):
    # name, command, steps: (keys to send one by one, text to wait for)
    about = ([], "Bytes frei")
    menu = [about, (["Enter"], "Hauptmen")]
    # The first test person is registered on the way to the first question;
    # the list box and the question box after it find that person.
    register = [(["M-t"], "Durchf"), (["Enter"], "Bitte geben Sie Ihren Namen"),
                (["Berger", "Enter", "Klaus", "Enter", "12", "Enter", "5", "Enter", "1961", "Enter", "M", "Enter",
                  "Escape"], "Angezeigte Daten okay?"),
                (["j"], "Guten Tag, Herr Berger."), (["Enter"], "Hilfe: Einf"), (["Escape"], "Pa\u00dfwort sch"),
                (["n"], "Extraversion/Introversion"), (["Enter"], "Es folgen"), (["Enter"], "Frage/Aussage Nummer 1:")]
    person_list = [(["M-t"], "Durchf"), (["Enter"], "Verzeichnete Testpersonen")]
    cases = [
        ("analyse: About box", "./analyse", [about]),
        ("analyse: main menu", "./analyse", menu),
        ("analyse: pull-down menu", "./analyse", menu + [(["M-p"], "Exit - Programm beenden")]),
        ("analyse: help viewer", "./analyse", menu + [(["F1"], "Hilfe: Das Hauptmen")]),
        ("analyse: a question", "./analyse", menu + register),
        ("analyse: list box", "./analyse", menu + person_list),
        ("analyse: question box", "./analyse", menu + person_list + [(["Enter"], "Wollen Sie vor Testbeginn")]),
        ("katalog", "./katalog", []),
        ("analyse: evaluation viewer", "./analyse", menu + [(["M-t"], "Auswerten"), (["a"], "Meier Karl"),
                                                             (["Enter"], "Darstellung beenden")], runs),
        ("analyse: chart", "./analyse", menu + [(["M-s"], "Anzeigen"), (["Enter"], "Meier Karl"),
                                                (["Enter"], "Anzahl durchgef"), (["f"], "Dogmatismus"),
                                                (["d"], "VERGLEICHSSTATISTIK")], runs),
        ("wahl", "./wahl JN", [([], "Ihre Wahl")]),
        # that the count sees wake-ups at all: a shell waking ten times a second
        ("control: sh, sleep 0.1 loop", "sh -c 'echo Schleife; while sleep 0.1; do :; done'", [([], "Schleife")]),
    ]
    if shutil.which("dialog"):
        cases.append(("dialog --menu", "dialog --menu Hauptmen\u00fc 15 50 4 1 Programm 2 Test 3 Statistik 4 Hilfe",
                      [([], "Programm")]))
    if shutil.which("mc"):
        cases.append(("mc", "mc --nosubshell " + scratch, [([], "Left")]))
    if not shutil.which("dialog") or not shutil.which("mc"):
        print("bench_idle: dialog or mc not installed (scripts/setup.sh bench): fewer peers")
    if runs is None:
        print("bench_idle: bench/idle/idle_data missing: no evaluation viewer and chart")
    cases = [c if len(c) == 4 else c + (run,) for c in cases]
    cases = [c for c in cases if c[3] is not None]
    tmux("new-session", "-d", "-s", "idle", "-x", "80", "-y", "25", "sleep 600")
    names = []
    for i, (what, command, steps, cwd) in enumerate(cases):
        name = "idle:%d" % (i + 1)
        tmux("new-window", "-d", "-t", name, "-c", cwd, "env LANG=C.UTF-8 " + command)
        tmux("resize-window", "-t", name, "-x", "80", "-y", "25")
        names.append(name)
    ready = []
    for name, (what, command, steps, _) in zip(names, cases):
        ok = True
        for keys, text in steps:
            for key in keys:
                tmux("send-keys", "-t", name, key)
                time.sleep(0.2)
            ok = ok and wait_for(name, text)
        ready.append(ok)
    time.sleep(2)  # let every program settle into its wait
    pids = [pane_pid(n) for n in names]
    before = [switches(p) if p else None for p in pids]
    time.sleep(SECONDS)
    after = [switches(p) if p else None for p in pids]
    print("Wake-ups while idle over %d s (voluntary context switches, tmux 80x25)" % SECONDS)
    for (what, _, _, _), ok, b, a in zip(cases, ready, before, after):
        if b is None or a is None:
            print("%-28s  not running" % what)
        else:
            note = "" if ok else "  (screen not reached)"
            print("%-28s %6d wake-ups  %6.2f per second%s" % (what, a - b, (a - b) / SECONDS, note))
    tmux("kill-server")
    return 0


if __name__ == "__main__":
    sys.exit(main())
