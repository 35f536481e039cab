#!/usr/bin/env python3
"""Fails on a literal colour in a screen: screens paint with the theme's tokens.

A colour written in place (QColor(0x...), QColor("#..."), QColor(r, g, b), a variable built so,
as in `const QColor kInk(0x1E, 0x2A, 0x38)`, `QColor ink{...}` or `QColor ink = {...}`,
QColor::fromRgb with numbers, qRgb, qRgba, Qt::white and the other named colours) does not
follow the theme, its brightness or its brand. Qt::transparent is no colour and passes.

    check_literal_colors.py <folder>...

A folder named color_fixture (the check's own plants) is passed over unless it is named.

Names each offence by file and line, then how many there are; exits 1 if there is any.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_await_args import pattern_check, scan  # noqa: E402

NAMED = ("white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|"
         "darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1")
NUMBER = r"[-+]?(?:0[xX][0-9A-Fa-f']+|\d[\d'.]*[fFuUlL]*)"
# A QColor built in place: a temporary, QColor(...) or QColor{...}, or a variable, QColor name(...),
# QColor name{...} or QColor name = {...}.
BUILT = r"\bQColor(?:\s+[A-Za-z_]\w*)?\s*(?:[({]|=\s*\{)\s*"
# Comments and literals are blanked first, so a string argument shows as its bare quotes.
PATTERNS = [
    (re.compile(BUILT + NUMBER + r"\s*[,)}]"), "a colour from numbers"),
    (re.compile(BUILT + r"(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|u)?\""),
     "a colour from its name"),
    (re.compile(r"\bQColor::fromString\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?\""),
     "a colour from its name"),
    (re.compile(r"\bQColor::fromRgba?(?:F|64)?\s*\(\s*" + NUMBER + r"\s*[,)]"),
     "a colour from numbers"),
    (re.compile(r"\bqRgba?\s*\("), "a colour from numbers"),
    (re.compile(r"\bQt::(?:GlobalColor::)?(?:" + NAMED + r")\b"), "a named colour"),
]


def main(folders):
    found = scan(folders, "color_fixture", pattern_check(PATTERNS))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} literal colour(s) in screens; paint with the theme's tokens")
        return 1
    return 0


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    sys.exit(main(sys.argv[1:] or [os.path.join(here, "features"), os.path.join(here, "app")]))
