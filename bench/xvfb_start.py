#!/usr/bin/env python3
"""Start-up on a real X display: memory at the sign-in screen and the first drawn frame.

Starts its own Xvfb, then runs by turns, in fresh processes with an empty home (no session
stored, the demo backend): the floor (build/bench/start_probe floor: a 400 x 800 window showing
one line of text) and the application library as the host program starts it (start_probe app
<app.so>). For each start it takes the time from the exec to the end of the window's first paint
on screen, and the resident set (VmRSS, and the peak VmHWM) at the first frame that shows the
sign-in screen (the floor: at its first frame). Prints each run, the medians, and the app over
the floor, inside this one run.

    bench/xvfb_start.py [--build build] [--runs 10] [--display :93] [--library PATH]
                        [--share-gl-at-start]

--library measures another build's app.so (an older one, for a before/after by turns);
--share-gl-at-start starts it as the older host did (shared GL context asked before the
application exists).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb(display):
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = "/tmp/.X11-unix/X" + display.lstrip(":")
    for _ in range(100):
        if os.path.exists(socket):
            return server
        time.sleep(0.05)
    server.kill()
    sys.exit("Xvfb did not start on " + display)


def fresh_environment(display, home):
    """A first start on the display: an empty home, the real platform, the demo backend."""
    env = dict(os.environ, DISPLAY=display, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_RUNTIME_DIR=home)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("ORVA_API_BASE_URL", None)
    return env


def one_start(probe, arguments, display):
    home = tempfile.mkdtemp(prefix="orva-start-")
    env = fresh_environment(display, home)
    try:
        started = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        done = subprocess.run([probe] + arguments, env=env, capture_output=True, text=True,
                              timeout=120)
        fields = done.stdout.split()
        if done.returncode != 0 or len(fields) != 4:
            sys.exit("start_probe %s failed: %s" % (" ".join(arguments), done.stderr[-2000:]))
        frame, sign_in, rss, hwm = (int(f) for f in fields)
        return {
            "frame_ms": (frame - started) / 1e6,
            "sign_in_ms": (sign_in - started) / 1e6 if sign_in else 0.0,
            "rss_mb": rss / 1024,
            "hwm_mb": hwm / 1024,
        }
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--display", default=":93")
    parser.add_argument("--library")
    parser.add_argument("--share-gl-at-start", action="store_true")
    options = parser.parse_args()

    probe = os.path.abspath(os.path.join(options.build, "bench", "start_probe"))
    library = os.path.abspath(options.library or
                              os.path.join(options.build, "host", "data", "app.so"))
    app_arguments = ["app", library] + (["--share-gl-at-start"] if options.share_gl_at_start else [])
    print("load average at start: %.2f %.2f %.2f" % os.getloadavg())
    server = start_xvfb(options.display)
    floor, app = [], []
    try:
        one_start(probe, ["floor"], options.display)  # warms the page cache and font caches
        one_start(probe, app_arguments, options.display)
        for run in range(options.runs):
            # By turns, each going first every other run.
            if run % 2 == 0:
                floor.append(one_start(probe, ["floor"], options.display))
                app.append(one_start(probe, app_arguments, options.display))
            else:
                app.append(one_start(probe, app_arguments, options.display))
                floor.append(one_start(probe, ["floor"], options.display))
            print("run %2d  floor: frame %6.1f ms, rss %5.1f MB   app: frame %6.1f ms, "
                  "sign-in %6.1f ms, rss %5.1f MB (peak %5.1f)" %
                  (run + 1, floor[-1]["frame_ms"], floor[-1]["rss_mb"], app[-1]["frame_ms"],
                   app[-1]["sign_in_ms"], app[-1]["rss_mb"], app[-1]["hwm_mb"]))
    finally:
        server.terminate()
        server.wait()

    def median(runs, key):
        return statistics.median(r[key] for r in runs)

    frame_ratios = [a["frame_ms"] / f["frame_ms"] for a, f in zip(app, floor)]
    print("load average at end: %.2f %.2f %.2f" % os.getloadavg())
    print("median  floor: frame %.1f ms, rss %.1f MB" %
          (median(floor, "frame_ms"), median(floor, "rss_mb")))
    print("median  app:   frame %.1f ms, sign-in %.1f ms, rss at sign-in %.1f MB (peak %.1f MB)" %
          (median(app, "frame_ms"), median(app, "sign_in_ms"), median(app, "rss_mb"),
           median(app, "hwm_mb")))
    print("rss_ratio (app at sign-in / floor) %.2f" %
          (median(app, "rss_mb") / median(floor, "rss_mb")))
    print("frame_ratio (app / floor, medians) %.2f; per pair %.2f-%.2f" %
          (median(app, "frame_ms") / median(floor, "frame_ms"), min(frame_ratios),
           max(frame_ratios)))


if __name__ == "__main__":
    main()
