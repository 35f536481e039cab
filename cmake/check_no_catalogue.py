#!/usr/bin/env python3
"""Fails when a shipped binary carries the screen catalogue.

The catalogue (src/app/catalogue/) holds fixtures of every screen for the gallery and the
tests; its own library must never reach the program. Every catalogue file defines a
catalogue-named function or an add...Screens entry, and a linked object brings its own.

    check_no_catalogue.py <nm> <binary>...

Names each binary's catalogue symbols (the first few) and how many; exits 1 if there is any,
or if a binary lists none of the program's own symbols (stripped: nothing could be seen).
"""

import re
import subprocess
import sys

CATALOGUE = re.compile(r"orva::.*(catalogue|orva::app::add\w+Screens\()", re.IGNORECASE)
OWN = re.compile(r"\borva::")
SHOWN = 5


def main(argv):
    if len(argv) < 3:
        print("usage: check_no_catalogue.py <nm> <binary>...", file=sys.stderr)
        return 2
    nm, binaries = argv[1], argv[2:]
    failed = False
    seen_own = False
    for binary in binaries:
        listed = subprocess.run([nm, "-C", "--defined-only", binary], capture_output=True,
                                text=True, check=True).stdout.splitlines()
        seen_own = seen_own or any(OWN.search(line) for line in listed)
        found = sorted({line.split(" ", 2)[-1] for line in listed if CATALOGUE.search(line)})
        if found:
            failed = True
            print(f"{binary}: {len(found)} catalogue symbol(s), e.g.")
            for name in found[:SHOWN]:
                print(f"    {name}")
    if not seen_own:
        print("no binary lists the program's own symbols: nothing was checked")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
