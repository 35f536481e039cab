#!/usr/bin/env python3
"""The pupil's path on a real X display: each step's longest stall of the UI thread.

Starts its own Xvfb and the host program (build/host/orva_study) with an empty home (demo
backend, Arabic, light theme), then walks the path a new pupil takes with feelprobe (see
../shared/tools/feelprobe/README.md: a _NET_WM_PING kept in flight, each answer's delay is a
stall): a new account by e-mail, onboarding, home, the year's units, a unit hub, a lesson,
the summary, a quiz start, the virtual lab and an experiment, the library tab, More and the
notifications, search. Then the floor in the same run: a plain Qt window (build/bench/start_probe
window) given the same inputs, so that what the machine's load alone costs is beside each step.

    bench/feel_path.py [--build build] [--display :94] [--feelprobe PATH] [--runs 1]
                       [--host PROGRAM] [--keep DIR] [--perf] [--perf-events EVENTS]

--keep DIR keeps feelprobe's own output of each run (with every ping over 20 ms and the steps'
start times on CLOCK_MONOTONIC); --perf also records the app with perf (CLOCK_MONOTONIC
timestamps, DWARF call chains) into DIR, to see what runs in a stall:
`perf script -i DIR/app-1.perf --time START,END` with the times from the kept output.

Prints one line per step (app and floor: longest stall, stalls over 50 ms), the resident set and
its peak at the end of the path, the step with the longest stall, and the load average at start
and end. Take no CPU figure while it runs: the
pings cost the app CPU.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from xvfb_start import fresh_environment, start_xvfb

# Window coordinates of a 400 x 800 window in Arabic (right to left), light theme. Each entry is
# a feelprobe step; the ticker's band on home moves by design and is left out.
TICKER = "20,170,365,50"
PATH = [
    ("new-account", "146,682"),      # the sign-up form
    ("name", "200,322"),
    ("name-typed", "type:Amina"),
    ("email", "200,416"),
    ("email-typed", "xtype:amina@example.com"),  # typed by xdotool, not measured
    ("password", "200,509"),
    ("password-typed", "type:secret123"),
    ("agree", "365,593"),
    ("sign-in", "200,650"),          # creates the account -> onboarding
    ("year", "200,240"),
    ("year-next", "200,762"),
    ("branch", "300,205"),
    ("finish", "200,762"),           # -> home
    ("units", "300,360"),            # the year card -> the year's units
    ("hub", "200,360"),              # the first unit's hub
    ("lessons", "200,420"),
    ("lesson", "200,230"),           # the first lesson's page
    ("lesson-back", "key:Escape"),
    ("lessons-back", "key:Escape"),
    ("summaries", "200,650"),
    ("summary", "200,198"),          # the summary with its PDF
    ("summary-back", "key:Escape"),
    ("summaries-back", "key:Escape"),
    ("hub-scroll", "wheel:200,500,down,5"),
    ("quiz", "270,708"),
    ("quiz-start", "200,676"),
    ("quiz-close", "key:Escape"),
    ("quiz-leave", "117,482"),
    ("quiz-back", "key:Escape"),
    ("hub-back", "key:Escape"),
    ("units-back", "key:Escape"),
    ("lab", "105,680"),              # home's virtual lab card
    ("experiment", "200,168"),
    ("experiment-back", "key:Escape"),
    ("lab-back", "key:Escape"),
    ("library", "200,756"),          # the library tab
    ("more", "77,756"),              # the More tab
    ("notifications", "200,514"),
    ("notifications-back", "key:Escape"),
    ("home", "323,756"),
    ("search", "76,28"),
    ("search-d", "key:Arabic_dad"),
    ("search-w", "key:Arabic_waw"),
    ("search-h", "key:Arabic_hamza"),
]
MEASURED = [step for step in PATH if not step[1].startswith("xtype:")]
ARABIC_KEYS = ["Arabic_dad", "Arabic_waw", "Arabic_hamza"]

LINE = re.compile(r"^(\S+) first=(\S+) last=(\S+) frames=(\d+) gap=(\S+) freeze=(\S+) "
                  r"slow=(\d+) slow_sum=(\S+)")


def environment(display, home):
    env = fresh_environment(display, home)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env


def window_of(process, env, name):
    for _ in range(200):
        if process.poll() is not None:
            sys.exit("the program ended before its window showed")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", name],
                               env=env, capture_output=True, text=True)
        ids = found.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    sys.exit("no window")


def probe(feelprobe, window, steps, env, keep):
    """Runs the measured steps by feelprobe, the "xtype:" ones by xdotool between them."""
    results = {}
    measured = [s for s in steps if not s[1].startswith("xtype:")]
    while steps:
        count = next((i for i, s in enumerate(steps) if s[1].startswith("xtype:")), len(steps))
        if count == 0:
            subprocess.run(["xdotool", "type", "--delay", "40", steps[0][1][len("xtype:"):]],
                           env=env, check=True)
            steps = steps[1:]
            continue
        arguments = [feelprobe, "--window", window, "--ignore", TICKER]
        if keep:
            arguments.append("--verbose")
        arguments += ["%s:%s" % step for step in steps[:count]]
        if keep:
            arguments = ["stdbuf", "-oL", "-eL"] + arguments
        # Kept: feelprobe's pings (stderr) in order with its step lines.
        done = subprocess.run(arguments, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT if keep else subprocess.PIPE, text=True,
                              timeout=900)
        if keep:
            # The pings of a step come before its line.
            with open(keep, "a") as out:
                out.write(done.stdout)
        for line in done.stdout.splitlines():
            match = LINE.match(line)
            if match:
                results[match.group(1)] = {"stall": float(match.group(6)),
                                           "slow": int(match.group(7)),
                                           "settled": float(match.group(3))}
        steps = steps[count:]
    if len(results) != len(measured):
        sys.exit("feelprobe measured %d of %d steps" % (len(results), len(measured)))
    return results


def memory_of(window, env):
    """VmRSS and VmHWM (MB) of the window's process."""
    pid = subprocess.run(["xdotool", "getwindowpid", window], env=env, capture_output=True,
                         text=True).stdout.strip()
    fields = {}
    try:
        with open("/proc/%s/status" % pid) as status:
            for line in status:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    fields[name] = int(value.split()[0]) / 1024
    except (OSError, ValueError):
        pass
    return fields


def one_run(options, run, floor_only=False):
    home = tempfile.mkdtemp(prefix="orva-feel-")
    env = environment(options.display, home)
    # Keys for the Arabic query: Xvfb's keyboard has none.
    spare = 200
    for offset, name in enumerate(ARABIC_KEYS):
        subprocess.run(["xmodmap", "-e", "keycode %d = %s" % (spare + offset, name)], env=env)
    try:
        if floor_only:
            program = [os.path.join(options.build, "bench", "start_probe"), "window"]
        else:
            program = [options.host or os.path.join(options.build, "host", "orva_study")]
        kind = "floor" if floor_only else "app"
        keep = os.path.join(options.keep, "%s-%d.txt" % (kind, run)) if options.keep else None
        if options.perf and not floor_only:
            events = options.perf_events.split() if options.perf_events else [
                "-F", "250"]
            program = ["perf", "record", "-q", "-k", "CLOCK_MONOTONIC"] + events + [
                "-g", "--call-graph", "dwarf,16384", "-o",
                os.path.join(options.keep, "%s-%d.perf" % (kind, run)), "--"] + program
        process = subprocess.Popen(program, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = window_of(process, env, "start_probe" if floor_only else "orva_study")
            time.sleep(1.0)  # the sign-in screen settles (or the floor's one line)
            results = probe(options.feelprobe, window, PATH, env, keep)
            results["memory"] = memory_of(window, env)
            return results
        finally:
            if options.perf and not floor_only:
                # perf ends the program it started and writes its file on SIGINT.
                process.send_signal(2)
                process.wait(timeout=120)
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--display", default=":94")
    parser.add_argument("--feelprobe", default=shutil.which("feelprobe") or "feelprobe")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--host", help="another host program (with its data/ beside it), "
                        "e.g. a copy of an older build's host/ folder for a before and after")
    parser.add_argument("--keep")
    parser.add_argument("--perf", action="store_true")
    parser.add_argument("--perf-events", help="perf record's event options in place of -F 250, "
                        "e.g. '-e sched:sched_switch' for where the UI thread waits")
    options = parser.parse_args()
    if options.perf and not options.keep:
        sys.exit("--perf needs --keep DIR")
    if options.keep:
        os.makedirs(options.keep, exist_ok=True)
    options.build = os.path.abspath(options.build)

    print("load average at start: %.2f %.2f %.2f" % os.getloadavg())
    server = start_xvfb(options.display)
    apps, floors = [], []
    try:
        for run in range(options.runs):
            apps.append(one_run(options, run + 1))
            floors.append(one_run(options, run + 1, floor_only=True))
    finally:
        server.terminate()
        server.wait()
    print("load average at end: %.2f %.2f %.2f" % os.getloadavg())
    print("%-20s %22s %22s" % ("step", "app stall ms (>50)", "floor stall ms (>50)"))
    worst = ("", 0.0)
    for name, _ in MEASURED:
        app = max(r[name]["stall"] for r in apps)
        slow = max(r[name]["slow"] for r in apps)
        floor = max(r[name]["stall"] for r in floors)
        floor_slow = max(r[name]["slow"] for r in floors)
        print("%-20s %16.1f (%2d) %16.1f (%2d)" % (name, app, slow, floor, floor_slow))
        if app > worst[1]:
            worst = (name, app)
    for kind, runs in (("app", apps), ("floor", floors)):
        for number, r in enumerate(runs, 1):
            memory = r["memory"]
            print("%s run %d after the path: rss %.1f MB, peak %.1f MB" %
                  (kind, number, memory.get("VmRSS", 0), memory.get("VmHWM", 0)))
    print("longest stall: %s %.1f ms (worst of %d run(s)); floor's longest %.1f ms" %
          (worst[0], worst[1], options.runs,
           max(r[name]["stall"] for r in floors for name, _ in MEASURED)))


if __name__ == "__main__":
    main()
