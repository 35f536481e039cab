#!/usr/bin/env python3
"""Writes the list of the shipped library's functions that a start runs, for its link.

Runs one start to the sign-in screen under callgrind (start_probe app, on its own Xvfb, an empty
home, the demo backend, as bench/xvfb_start.py does) and writes every function of app.so that
ran as a linker script (src/app/engine/start_order.ld) that places their sections first, side by
side. A start then pages in that run of code instead of the 64 kB around each function it calls
all over the library. Run it again after large changes to what a start does: a function missing
from the list still works, it is only paged in from where it lies.

    bench/start_order.py [--build build] [--display :95] [--out src/app/engine/start_order.ld]

Needs valgrind and a build of start_probe and app (functions in their own sections).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from xvfb_start import fresh_environment, start_xvfb

HEADER = """\
/* The functions a start to the sign-in screen runs, placed side by side ahead of the rest of
   the code. Written by bench/start_order.py; a name that no longer exists matches nothing. */
SECTIONS
{
  .text.start_order :
  {
"""
FOOTER = """\
  }
}
INSERT BEFORE .text;
"""


def started_functions(probe, library, display):
    home = tempfile.mkdtemp(prefix="orva-order-")
    out = os.path.join(home, "callgrind.out")
    env = fresh_environment(display, home)
    try:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                               "--compress-strings=no", "--callgrind-out-file=" + out,
                               probe, "app", library],
                              env=env, capture_output=True, text=True, timeout=900)
        lines = done.stdout.split()
        if done.returncode != 0 or len(lines) != 4 or lines[1] == "0":
            sys.exit("the start did not reach the sign-in screen: " + done.stderr[-2000:])
        names, in_library = set(), False
        with open(out) as profile:
            for line in profile:
                if line.startswith("ob="):
                    # Code of a library linked with its read-only data after the code is at
                    # times put under no object ("???"); its names are checked below.
                    shown = line[3:].strip()
                    in_library = shown == "???" or os.path.realpath(shown) == library
                elif line.startswith("fn=") and in_library:
                    # callgrind marks recursion depth with 'N; the section is the function's.
                    names.add(re.sub(r"'\d+$", "", line[3:].strip()))
        return names
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--display", default=":95")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(root, "src/app/engine/start_order.ld"))
    options = parser.parse_args()

    probe = os.path.abspath(os.path.join(options.build, "bench", "start_probe"))
    library = os.path.realpath(os.path.join(options.build, "host", "data", "app.so"))
    server = start_xvfb(options.display)
    try:
        names = started_functions(probe, library, options.display)
    finally:
        server.terminate()
        server.wait()
    # A constructor or destructor runs under one name and lies in the section of another (the
    # complete-object one is an alias of the base-object one): take every name at its address.
    at = {}
    listing = subprocess.run(["nm", "--defined-only", library], capture_output=True, text=True,
                             check=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            at.setdefault(fields[0], []).append(fields[2])
    aliases = {}
    for same in at.values():
        for name in same:
            aliases[name] = same
    names = {alias for name in names if name in aliases for alias in aliases[name]}
    # Only names a linker script reads as one section name (mangled names always are); callgrind
    # names code without a symbol by its address, and the static initialisers are grouped anyway.
    names = sorted(n for n in names if re.fullmatch(r"[A-Za-z0-9_.$]+", n) and
                   not n.startswith(("0x", "_GLOBAL__sub_I_")))
    with open(options.out, "w") as script:
        script.write(HEADER)
        for name in names:
            script.write("    *(.text.%s)\n" % name)
        script.write(FOOTER)
    print("%d functions written to %s" % (len(names), options.out))


if __name__ == "__main__":
    main()
