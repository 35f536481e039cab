#!/usr/bin/env python3
"""Fails on JSON parsed anywhere but through core::parseJson.

Outside text (service answers, stored settings and records, the demo's files) becomes JSON
through core/json/json_parse.h alone, which bounds nesting before anything copies, compares,
prints or reads the value recursively. A parser called directly skips that bound.

    check_json_parse.py <folder>...

The entry point itself, and a folder named json_fixture (the check's own plants) unless it is
named, are passed over.

Names each offence by file and line, then how many there are; exits 1 if there is any.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_await_args import pattern_check, scan  # noqa: E402

ENTRY_POINT = os.path.join("core", "json", "json_parse.h")

# Comments and literals are blanked first: a name in either is never caught.
PATTERNS = [
    (re.compile(r"\b\w*json\s*::\s*(?:parse|accept)\s*\(", re.IGNORECASE), "a JSON parse"),
    (re.compile(r"\bsax_parse\s*\("), "a JSON parse"),
    (re.compile(r"\bfrom_(?:cbor|msgpack|ubjson|bson|bjdata)\s*\("), "a JSON parse"),
    (re.compile(r"\"_json\b"), "a JSON parse"),
]


def main(folders):
    plain = pattern_check(PATTERNS)

    def check(path, shown):
        return [] if path.endswith(ENTRY_POINT) else plain(path, shown)

    found = scan(folders, "json_fixture", check)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} JSON parse(s) outside core::parseJson, which bounds nesting")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
