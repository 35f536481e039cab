#!/usr/bin/env python3
"""Writes the demo content set under assets/demo/ from the modules in content/.

    python3 assets/demo/tools/generate.py            # JSON files and pictures
    python3 assets/demo/tools/generate.py --no-images  # JSON only

Every number of the content (answer keys, chart series, table cells) is computed here from
the formula it illustrates. The pictures are drawn as SVG and converted to PNG with
rsvg-convert (Debian package librsvg2-bin); without it the committed PNGs are kept. Python 3
standard library only."""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(DEMO))
sys.path.insert(0, HERE)

from content import curriculum, units_table, lab, exams, messages, images  # noqa: E402
from content import (u1as_light, u2as_energy, u2as_titration, u3as_kinetics,  # noqa: E402
                     u3as_nuclear, u3as_circuits, u3as_mechanics, u3as_oscillations,
                     u3as_equilibrium)

# Unit files in manifest order: their ids (units, lessons, quizzes …) follow this order.
UNITS = [u1as_light, u2as_energy, u2as_titration, u3as_kinetics, u3as_nuclear, u3as_circuits,
         u3as_mechanics, u3as_oscillations, u3as_equilibrium]


def write_json(relative, value):
    path = os.path.join(DEMO, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


class Ids:
    """The ids the seed will hand out: per kind from 1, in manifest and file order. Used for
    notification targets that pass raw ids through (summary, quiz, exercise …)."""

    def __init__(self, unit_files):
        self.summaries, self.quizzes, self.exercises = {}, {}, {}
        counts = {"summaries": 0, "quizzes": 0, "exercises": 0}
        for unit in unit_files:
            slug = unit["school_year_slug"] + "/" + str(unit["unit"]["number"])
            for kind, target in (("summaries", self.summaries), ("quizzes", self.quizzes),
                                 ("exercises", self.exercises)):
                for item in unit.get(kind, []):
                    counts[kind] += 1
                    target[(slug, item["title"])] = counts[kind]

    def of(self, kind, year, unit_number, title):
        return getattr(self, kind)[(year + "/" + str(unit_number), title)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--no-images", action="store_true", help="write the JSON files only")
    args = parser.parse_args()

    files = [("settings.json", "settings", curriculum.SETTINGS),
             ("school_years.json", "school_years", curriculum.SCHOOL_YEARS),
             ("physics_units.json", "physics_units", units_table.build(ROOT)),
             ("lab_param_schema.json", "lab_param_schema", lab.PARAM_SCHEMA)]
    unit_files = [module.build() for module in UNITS]
    for module, unit in zip(UNITS, unit_files):
        files.append(("units/%s.json" % module.FILE, "unit", unit))
    ids = Ids(unit_files)
    files += [("lab_experiments.json", "lab_experiments", lab.EXPERIMENTS),
              ("exams.json", "exams", exams.EXAMS),
              ("notifications.json", "notifications", messages.notifications(ids)),
              ("news.json", "news", messages.NEWS)]

    manifest = {"version": 1, "files": [{"path": p, "kind": k} for p, k, _ in files]}
    write_json("manifest.json", manifest)
    for path, _, value in files:
        write_json(path, value)

    if not args.no_images:
        folder = os.path.join(DEMO, "files", "images")
        os.makedirs(folder, exist_ok=True)
        if not images.draw_all(folder):
            print("rsvg-convert not found: pictures left as committed", file=sys.stderr)
    print("wrote %d content files" % len(files))


if __name__ == "__main__":
    main()
