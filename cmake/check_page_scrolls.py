#!/usr/bin/env python3
"""Fails on a scroll area a screen builds for itself: pages scroll inside the kit's ScrollPage.

A page that makes its own QScrollArea (`new QScrollArea`, `setWidgetResizable`, a class derived
from QScrollArea) leaves the frame every other page shares: its margins, scroll bars, pull to
refresh, header and bottom slots and hero. A scrolling part that is not a page takes ui::kitScrollArea.

    check_page_scrolls.py <folder>...

A folder named scroll_fixture (the check's own plants) is passed over unless it is named.

Names each offence by file and line, then how many there are; exits 1 if there is any.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_await_args import pattern_check, scan  # noqa: E402

# Comments and literals are blanked first: a name in either is never caught.
PATTERNS = [
    (re.compile(r"\bnew\s+(?:::)?QScrollArea\b"), "a scroll area of its own"),
    (re.compile(r"\bsetWidgetResizable\s*\("), "a scroll area of its own"),
    # A base clause that names QScrollArea: `class X : public QScrollArea`, `struct X final : A,
    # protected ::QScrollArea`, over one or more lines.
    (re.compile(r"\b(?:class|struct)\s+[A-Za-z_]\w*(?:\s+final)?\s*:(?!:)[^;{}()]*?"
                r"(?<![\w:])(?:::)?QScrollArea\b"), "a scroll area of its own"),
]


def main(folders):
    found = scan(folders, "scroll_fixture", pattern_check(PATTERNS))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} scroll area(s) built by a screen; use ui::ScrollPage"
              " (or ui::kitScrollArea for a part that is not a page)")
        return 1
    return 0


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    sys.exit(main(sys.argv[1:] or [os.path.join(here, "features"), os.path.join(here, "app")]))
