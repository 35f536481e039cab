"""Building blocks of the demo content: numbers as the curriculum writes them, content blocks
and quiz questions. Every builder returns the plain JSON value the seed readers expect; the
question builders also check their own keys (a numeric key must survive the rounding a pupil
would do, a choice key must name an option), so that a slip fails at generation time."""

import math

# ---- numbers ----------------------------------------------------------------------------


def sig(x, n):
    """x rounded to n significant figures."""
    if x == 0:
        return 0.0
    e = math.floor(math.log10(abs(x)))
    return round(x, n - 1 - e)


def _digits(x, n):
    """Mantissa text and exponent of x with n significant figures, e.g. (3.00, 8)."""
    if x == 0:
        return "0" + ("." + "0" * (n - 1) if n > 1 else ""), 0
    text = "%.*e" % (n - 1, x)
    mantissa, exponent = text.split("e")
    return mantissa, int(exponent)


def fixed(x, n):
    """x with n significant figures in plain decimal notation, decimal point ("0.0250")."""
    if x == 0:
        return "0"
    e = math.floor(math.log10(abs(sig(x, n))))
    decimals = max(0, n - 1 - e)
    return "%.*f" % (decimals, sig(x, n))


def tex(x, n, sci_from=4, sci_below=-3):
    """x with n significant figures as TeX with the decimal comma: 9{,}81 or 3{,}00 \\times 10^{8}."""
    mantissa, e = _digits(x, n)
    if e >= sci_from or e <= sci_below:
        return mantissa.replace(".", "{,}") + " \\times 10^{%d}" % e
    return fixed(x, n).replace(".", "{,}")


def q(x, n, unit=None, sci_from=4, sci_below=-3):
    """An inline quantity: $9{,}81\\,\\mathrm{m/s^2}$."""
    body = tex(x, n, sci_from, sci_below)
    if unit:
        body += "\\,\\mathrm{%s}" % unit
    return "$" + body + "$"


def comma(x, n):
    """Plain-text number with the decimal comma, for table cells and chart-free text."""
    return fixed(x, n).replace(".", ",")


def r(x, d=4):
    """A chart coordinate: rounded, and an int when whole, to keep the files small."""
    v = round(float(x), d)
    return int(v) if v == int(v) and abs(v) < 1e15 else v


def series(f, x0, x1, count):
    return [[r(x0 + (x1 - x0) * i / (count - 1)), r(f(x0 + (x1 - x0) * i / (count - 1)))]
            for i in range(count)]


# ---- content blocks ---------------------------------------------------------------------


def H(text):
    return {"type": "heading", "text": text}


def P(text):
    return {"type": "paragraph", "text": text}


def F(latex, caption=None):
    block = {"type": "formula", "latex": latex}
    if caption:
        block["caption"] = caption
    return block


def CHEM(latex, caption=None):
    block = {"type": "chem", "latex": latex}
    if caption:
        block["caption"] = caption
    return block


def DEF(term, text):
    return {"type": "definition", "term": term, "text": text}


def UL(*items):
    return {"type": "bullets", "items": list(items)}


def OL(*items):
    return {"type": "numbered", "items": list(items)}


def CHECK(*items):
    return {"type": "checklist", "items": list(items)}


def FACTORS(*pairs):
    return {"type": "factors", "items": [{"icon": i, "label": l} for i, l in pairs]}


NOTE_VARIANTS = ("info", "tip", "warning", "important")


def NOTE(variant, text, title=None):
    assert variant in NOTE_VARIANTS, variant
    block = {"type": "note", "variant": variant, "text": text}
    if title:
        block["title"] = title
    return block


def IMG(name, caption=None, aspect=None):
    block = {"type": "image", "url": "files/images/" + name}
    if caption:
        block["caption"] = caption
    if aspect:
        block["aspect"] = round(aspect, 4)
    return block


def axis(label, unit="", lo=None, hi=None, step=None):
    a = {"label": label, "unit": unit}
    if lo is not None:
        a["min"] = lo
    if hi is not None:
        a["max"] = hi
    if step is not None:
        a["step"] = step
    return a


def line(points, color="blue", smooth=True):
    return {"color": color, "smooth": smooth, "points": points}


def CHART(title, x, y, lines, markers=()):
    block = {"type": "chart", "title": title, "x": x, "y": y, "series": list(lines)}
    if markers:
        block["markers"] = [{"x": r(mx), "y": r(my), "label": label} for mx, my, label in markers]
    return block


def TABLE(headers, rows):
    assert all(len(row) == len(headers) for row in rows), headers
    return {"type": "table", "headers": list(headers), "rows": [list(row) for row in rows]}


def QUESTIONS(*items):
    return {"type": "questions", "items": list(items)}


def EXAMPLE(title, *blocks):
    return {"type": "example", "title": title, "blocks": list(blocks)}


def ANSWER(n, *blocks):
    return {"type": "answer", "n": n, "blocks": list(blocks)}


def node(label, *children):
    n = {"label": label}
    if children:
        n["children"] = list(children)
    return n


def MINDMAP(root):
    return {"type": "mindmap", "root": root}


def DIVIDER():
    return {"type": "divider"}


def section(title, blocks):
    return {"title": title, "blocks": list(blocks)}


# ---- quiz questions ---------------------------------------------------------------------

KEYS = "abcdefgh"


def _question(qtype, stem, payload, key, explanation, points, difficulty, media=None):
    assert difficulty in ("easy", "medium", "hard"), difficulty
    item = {"type": qtype, "stem": stem, "points": points, "difficulty": difficulty,
            "payload": payload, "answer_key": key, "explanation": explanation}
    if media:
        item["media"] = media
    return item


def single(stem, options, correct, explanation, feedback=None, points=1, difficulty="easy"):
    """One right option; `correct` is its index in `options`."""
    assert 0 <= correct < len(options)
    items = [{"key": KEYS[i], "role": "option", "text": t} for i, t in enumerate(options)]
    key = {"correct": [KEYS[correct]]}
    if feedback:
        key["feedback"] = {KEYS[i]: t for i, t in feedback.items()}
    return _question("single_choice", stem, {"items": items}, key, explanation, points,
                     difficulty)


def multiple(stem, options, correct, explanation, feedback=None, points=2,
             difficulty="medium"):
    assert correct and all(0 <= c < len(options) for c in correct)
    assert len(correct) < len(options), "a multiple choice needs a wrong option"
    items = [{"key": KEYS[i], "role": "option", "text": t} for i, t in enumerate(options)]
    key = {"correct": [KEYS[i] for i in correct], "scoring": "partial"}
    if feedback:
        key["feedback"] = {KEYS[i]: t for i, t in feedback.items()}
    payload = {"items": items, "multiple": True, "select_count_hint": len(correct)}
    return _question("multiple_choice", stem, payload, key, explanation, points, difficulty)


def true_false(stem, value, explanation, feedback=None, points=1, difficulty="easy"):
    key = {"value": bool(value)}
    if feedback:
        key["feedback"] = {"true" if value is False else "false": feedback}
    return _question("true_false", stem, {}, key, explanation, points, difficulty)


def gap_text(gid, accept, typo=0, ignore_al=True, size=None):
    gap = {"id": gid, "input": "text"}
    if size:
        gap["size"] = size
    return gap, {"accept": list(accept), "typo": typo, "ignore_al": ignore_al}


def gap_choice(gid, choices, right):
    assert right in choices
    return {"id": gid, "input": "choice", "choices": list(choices)}, {"accept": [right]}


def gap_number(gid, value, tol=None, unit_suffix=None):
    gap = {"id": gid, "input": "number"}
    if unit_suffix:
        gap["unit_suffix"] = unit_suffix
    return gap, {"value": value, "tol": tol or {"type": "rel", "value": 2}}


def fill_blank(stem, gaps, explanation, word_bank=None, points=2, difficulty="medium"):
    """`gaps` is a list of (gap payload, gap key) pairs; the stem names them [[g1]]…"""
    for gap, _ in gaps:
        assert "[[%s]]" % gap["id"] in stem, gap["id"]
    payload = {"gaps": [g for g, _ in gaps]}
    if word_bank:
        payload["word_bank"] = list(word_bank)
        for gap, k in gaps:
            assert gap["input"] != "number"
            assert k["accept"][0] in word_bank, k["accept"][0]
    key = {"gaps": {g["id"]: k for g, k in gaps}}
    return _question("fill_blank", stem, payload, key, explanation, points, difficulty)


def _within(x, target, tol):
    allowed = tol["value"] if tol["type"] == "abs" else tol["value"] / 100 * abs(target)
    return abs(x - target) <= allowed + max(abs(x), abs(target)) * 1e-12


def numeric(stem, value, unit, explanation, *, sf=None, tol=None, unit_mode="fixed",
            choices=None, accept=None, display=None, alternatives=None, points=2,
            difficulty="medium", placeholder=None):
    """A typed quantity. `value` is in `unit`; `accept` maps further units to their factor
    into `unit`. With significant figures the rounded answer (in every accepted unit) must
    stay inside the tolerance, or the key would refuse a right answer."""
    tol = tol or {"type": "rel", "value": 2}
    value = sig(value, 6)  # the formula's value, kept to what a key needs
    assert unit_mode in ("fixed", "choose", "free", "none")
    payload = {"unit_mode": unit_mode, "allow_scientific": True}
    key = {"value": value, "tol": tol}
    if unit:
        key["unit"] = unit
    if placeholder:
        payload["placeholder"] = placeholder
    if unit_mode == "fixed":
        payload["unit"] = unit
    factors = {}
    if unit_mode in ("choose", "free"):
        factors = {unit: 1}
        factors.update(accept or {})
        key["accept_units"] = factors
        if unit_mode == "choose":
            assert choices and all(u in choices for u in factors), choices
            payload["unit_choices"] = list(choices)
    if sf:
        key["sig_figs"] = {"mode": "exact", "n": sf, "weight": 0.25}
    if alternatives:
        key["alternatives"] = list(alternatives)
    if display:
        key["display"] = display
    for u, factor in (factors or {unit: 1}).items():
        typed = value / factor
        if sf:
            typed = float("%.*e" % (sf - 1, typed))
        assert _within(typed * factor, value, tol), (stem, u, typed)
    return _question("numeric", stem, payload, key, explanation, points, difficulty)


def matching(stem, pairs, explanation, extra_right=(), points=2, difficulty="medium"):
    """`pairs` is a list of (left text, right text); rights are keyed r1…, lefts l1…"""
    items = [{"key": "l%d" % (i + 1), "role": "left", "text": l} for i, (l, _) in enumerate(pairs)]
    rights = [t for _, t in pairs] + list(extra_right)
    items += [{"key": "r%d" % (i + 1), "role": "right", "text": t} for i, t in enumerate(rights)]
    key = {"pairs": {"l%d" % (i + 1): "r%d" % (i + 1) for i in range(len(pairs))}}
    return _question("matching", stem, {"items": items, "one_to_one": True}, key, explanation,
                     points, difficulty)


def ordering(stem, steps_in_order, explanation, points=2, difficulty="medium"):
    items = [{"key": "s%d" % (i + 1), "role": "item", "text": t}
             for i, t in enumerate(steps_in_order)]
    key = {"order": ["s%d" % (i + 1) for i in range(len(steps_in_order))]}
    return _question("ordering", stem, {"items": items}, key, explanation, points, difficulty)


def short_accept(stem, accept, explanation, typo=1, points=1, difficulty="easy",
                 model=None):
    key = {"mode": "accept", "accept": list(accept), "typo": typo, "ignore_al": True}
    if model:
        key["model_answer"] = model
    return _question("short_answer", stem, {"max_len": 120}, key, explanation, points,
                     difficulty)


def short_keywords(stem, groups, model, explanation, threshold=0.6, points=2,
                   difficulty="medium"):
    """`groups` is a list of (weight, [synonyms]); the model answer must pass its own key."""
    key = {"mode": "keywords", "keywords": [{"any": list(s), "weight": w} for w, s in groups],
           "threshold": threshold, "typo": 1, "ignore_al": True, "model_answer": model}
    return _question("short_answer", stem, {"max_len": 400, "multiline": True}, key,
                     explanation, points, difficulty)


def classification(stem, categories, items, explanation, points=2, difficulty="medium"):
    """`categories` is a list of texts; `items` a list of (text, category index)."""
    payload_items = [{"key": "c%d" % (i + 1), "role": "category", "text": t}
                     for i, t in enumerate(categories)]
    payload_items += [{"key": "i%d" % (i + 1), "role": "item", "text": t}
                      for i, (t, _) in enumerate(items)]
    key = {"map": {"i%d" % (i + 1): "c%d" % (c + 1) for i, (_, c) in enumerate(items)}}
    return _question("classification", stem, {"items": payload_items}, key, explanation,
                     points, difficulty)


def image_choice(stem, options, correct, explanation, multiple_pick=False, aspect=1.5,
                 points=1, difficulty="medium"):
    """`options` is a list of (image name, caption)."""
    items = [{"key": KEYS[i], "role": "option", "image_url": "files/images/" + img, "text": cap}
             for i, (img, cap) in enumerate(options)]
    payload = {"items": items, "aspect": aspect}
    if multiple_pick:
        payload["multiple"] = True
    key = {"correct": [KEYS[i] for i in correct]}
    return _question("image_choice", stem, payload, key, explanation, points, difficulty)


def hotspot(stem, image, width, height, regions, correct, explanation, alt, margin=0.02,
            max_points=1, feedback=None, points=2, difficulty="medium"):
    """`regions` maps an id to a region map ({"shape": "circle", "cx", "cy", "r"} …)."""
    key = {"regions": [dict(id=i, **reg) for i, reg in regions.items()],
           "correct": list(correct), "frame": {"width": width, "height": height},
           "margin": margin}
    if feedback:
        key["feedback"] = feedback
    media = {"kind": "image", "url": "files/images/" + image, "alt": alt, "width": width,
             "height": height}
    return _question("hotspot", stem, {"max_points": max_points}, key, explanation, points,
                     difficulty, media=media)


def slider(stem, lo, hi, step, unit, target, explanation, decimals=0, tol=None,
           ticks=None, label=None, points=1, difficulty="easy"):
    assert lo <= target <= hi
    payload = {"min": lo, "max": hi, "step": step, "unit": unit, "decimals": decimals}
    if ticks:
        payload["ticks"] = list(ticks)
    if label:
        payload["label"] = label
    key = {"target": target}
    if tol:
        key["tol"] = tol
    return _question("slider", stem, payload, key, explanation, points, difficulty)


def quiz(title, questions, *, lesson=None, description=None, mode="practice", lab=None,
         time_limit=None, pass_percent=60, reveal="immediate", shuffle_questions=False):
    item = {"title": title, "default_mode": mode, "pass_percent": pass_percent,
            "reveal_policy": reveal, "shuffle_questions": shuffle_questions,
            "shuffle_options": True, "questions": questions}
    if lesson is not None:
        item["lesson_number"] = lesson
    if description:
        item["description"] = description
    if lab:
        item["lab_experiment_slug"] = lab
    if time_limit:
        item["time_limit_seconds"] = time_limit
    return item


def card(front, back, hint=None, lesson=None):
    item = {"front": front, "back": back}
    if hint:
        item["hint"] = hint
    if lesson is not None:
        item["lesson_number"] = lesson
    return item


def exercise(number, title, statement, questions, solution, *, lesson=None,
             difficulty="medium"):
    assert len(solution) == len(questions), title
    item = {"number": number, "title": title, "difficulty": difficulty,
            "statement": statement, "questions": questions,
            "solution": [ANSWER(i + 1, *steps) for i, steps in enumerate(solution)]}
    if lesson is not None:
        item["lesson_number"] = lesson
    return item


def lesson(number, title, description, sections, minutes, thumbnail=None):
    item = {"number": number, "title": title, "description": description,
            "duration_seconds": minutes * 60, "sections": sections}
    if thumbnail:
        item["thumbnail_url"] = "files/images/" + thumbnail
    return item
