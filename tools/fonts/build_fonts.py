"""Builds the two font files that no package ships as such (run by scripts/setup.sh with
Debian's python3-fonttools and python3-brotli):

  alexandria OUT WEIGHT ARABIC.woff2 LATIN.woff2
      one TrueType file of the Arabic and Latin subsets of one Alexandria weight;
  rename OUT FAMILY SOURCE.ttf
      a copy of SOURCE whose family is FAMILY (the symbol fallback "Orva Symbols").
"""
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

STYLES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold"}


def set_family(font, family, style="Regular"):
    full = family if style == "Regular" else f"{family} {style}"
    ps = full.replace(" ", "")
    names = font["name"]
    for rec in list(names.names):
        if rec.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=rec.nameID)
    for name_id, value in ((1, family), (2, style), (3, ps), (4, full), (6, ps)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)


def alexandria(out, weight, arabic, latin):
    parts = []
    for path in (arabic, latin):
        font = TTFont(path)
        font.flavor = None
        plain = path + ".ttf"
        font.save(plain)
        parts.append(plain)
    merged = Merger().merge(parts)
    merged["OS/2"].usWeightClass = int(weight)
    set_family(merged, "Alexandria", STYLES[int(weight)])
    merged.save(out)


def rename(out, family, source):
    font = TTFont(source)
    set_family(font, family)
    font.save(out)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"alexandria": alexandria, "rename": rename}[command](*args)
