"""The demo's pictures, drawn from the same numbers as the lessons. Each picture is one
function; the hotspot questions take their regions from the geometry computed here, so a
region always covers the part it names."""

import math
import os

from svg import (BLUE, GREEN, GREY, INK, ORANGE, PALE, RED, VIOLET, Svg, render)

DRAWINGS = {}


def picture(name):
    def register(draw):
        DRAWINGS[name] = draw
        return draw
    return register


def draw_all(folder):
    for name, draw in DRAWINGS.items():
        if not render(draw(), os.path.join(folder, name)):
            return False
    return True


def _band(p1, p2, half, width, height):
    """A polygon (fractions of the picture) around the segment p1 → p2, half px wide."""
    (x1, y1), (x2, y2) = p1, p2
    length = math.hypot(x2 - x1, y2 - y1)
    nx, ny = -(y2 - y1) / length * half, (x2 - x1) / length * half
    corners = [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]
    return {"shape": "polygon",
            "points": [[round(x / width, 4), round(y / height, 4)] for x, y in corners]}


def _along(origin, angle_from_normal_deg, length, down):
    """A point at `length` from `origin`, `angle` from the vertical normal; right of it when
    the angle is positive; below the origin when `down`."""
    a = math.radians(angle_from_normal_deg)
    dy = length * math.cos(a)
    return origin[0] + length * math.sin(a), origin[1] + (dy if down else -dy)


def _angle_arc(s, centre, radius, start_deg, end_deg, colour=INK):
    """An arc in screen angles (0 = right, 90 = down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = centre[0] + radius * math.cos(a0), centre[1] + radius * math.sin(a0)
    x1, y1 = centre[0] + radius * math.cos(a1), centre[1] + radius * math.sin(a1)
    large = 1 if abs(end_deg - start_deg) > 180 else 0
    sweep = 1 if end_deg > start_deg else 0
    s.path("M %.1f %.1f A %.1f %.1f 0 %d %d %.1f %.1f" % (x0, y0, radius, radius, large, sweep,
                                                          x1, y1), stroke=colour, width=2)


# ---- light and refraction ------------------------------------------------------------------

N_GLASS = 1.5
REFRACTION_I1 = 50.0
REFRACTION_I2 = math.degrees(math.asin(math.sin(math.radians(REFRACTION_I1)) / N_GLASS))
REFRACTION_SIZE = (800, 600)
_O = (400, 300)
_RAY = 240


def _refraction_geometry():
    incident = _along(_O, -REFRACTION_I1, _RAY, down=False)
    reflected = _along(_O, REFRACTION_I1, _RAY, down=False)
    refracted = _along(_O, REFRACTION_I2, _RAY, down=True)
    return incident, reflected, refracted


def refraction_regions():
    """Hotspot regions of the refraction picture: the three rays and the normal."""
    w, h = REFRACTION_SIZE
    incident, reflected, refracted = _refraction_geometry()

    def part(p, t0, t1):
        return ((_O[0] + (p[0] - _O[0]) * t0, _O[1] + (p[1] - _O[1]) * t0),
                (_O[0] + (p[0] - _O[0]) * t1, _O[1] + (p[1] - _O[1]) * t1))

    return {
        "refracted": _band(*part(refracted, 0.2, 1.0), 24, w, h),
        "incident": _band(*part(incident, 0.2, 1.0), 24, w, h),
        "reflected": _band(*part(reflected, 0.2, 1.0), 24, w, h),
        "normal": _band((400, 70), (400, 250), 18, w, h),
    }


@picture("refraction.png")
def refraction():
    w, h = REFRACTION_SIZE
    s = Svg(w, h)
    s.rect(0, 300, w, 300, fill="#DCEBFB", stroke="none")
    s.line(0, 300, w, 300, stroke=GREY, width=3)
    s.line(400, 60, 400, 540, stroke=GREY, width=2, dash="10 8")
    incident, reflected, refracted = _refraction_geometry()
    s.arrow(incident[0], incident[1], (incident[0] + _O[0]) / 2, (incident[1] + _O[1]) / 2,
            stroke=RED, width=4)
    s.line((incident[0] + _O[0]) / 2, (incident[1] + _O[1]) / 2, _O[0], _O[1], stroke=RED,
           width=4)
    s.arrow(_O[0], _O[1], reflected[0], reflected[1], stroke=ORANGE, width=3)
    s.arrow(_O[0], _O[1], refracted[0], refracted[1], stroke=RED, width=4)
    _angle_arc(s, _O, 70, -90 - REFRACTION_I1, -90)
    _angle_arc(s, _O, 70, 90 - REFRACTION_I2, 90)
    s.text(372, 210, "i₁", size=26, italic=True)
    s.text(422, 402, "i₂", size=26, italic=True)
    s.text(410, 50, "الناظم", size=22, rtl=True, anchor="start")
    s.text(90, 60, "الهواء  n₁ = 1,00", size=24, anchor="start")
    s.text(90, 570, "الزجاج  n₂ = 1,50", size=24, anchor="start")
    s.text(_O[0] - 14, _O[1] + 30, "I", size=24, italic=True)
    s.circle(_O[0], _O[1], 5, fill=INK)
    return s


CHOICE_SIZE = (400, 300)


def _choice(kind):
    w, h = CHOICE_SIZE
    s = Svg(w, h)
    o = (200, 150)
    s.rect(0, 150, w, 150, fill="#DCEBFB", stroke="none")
    s.line(0, 150, w, 150, stroke=GREY, width=2)
    s.line(200, 20, 200, 280, stroke=GREY, width=2, dash="8 6")
    start = _along(o, -45, 150, down=False)
    s.line(start[0], start[1], o[0], o[1], stroke=RED, width=4)
    if kind == "toward":
        end = _along(o, 28, 150, down=True)
    elif kind == "away":
        end = _along(o, 68, 150, down=True)
    elif kind == "straight":
        end = _along(o, 45, 150, down=True)
    else:  # same side of the normal as the incident ray
        end = _along(o, -28, 150, down=True)
    s.arrow(o[0], o[1], end[0], end[1], stroke=RED, width=4)
    s.text(20, 40, "هواء", size=20, anchor="start")
    s.text(20, 285, "زجاج", size=20, anchor="start")
    return s


for _kind in ("toward", "away", "straight", "wrong-side"):
    DRAWINGS["refraction-choice-%s.png" % _kind] = (lambda k: lambda: _choice(k))(_kind)


CRITICAL_WATER = math.degrees(math.asin(1 / 1.33))


@picture("total-reflection.png")
def total_reflection():
    w, h = 800, 480
    s = Svg(w, h)
    s.rect(0, 240, w, 240, fill="#DCEBFB", stroke="none")
    s.line(0, 240, w, 240, stroke=GREY, width=3)
    s.text(30, 40, "الهواء  n = 1,00", size=22, anchor="start")
    s.text(30, 460, "الماء  n = 1,33", size=22, anchor="start")
    for x0, angle, colour in ((150, 30.0, BLUE), (400, CRITICAL_WATER, GREEN), (660, 62.0, RED)):
        o = (x0, 240)
        s.line(x0, 110, x0, 380, stroke=GREY, width=2, dash="8 6")
        start = _along(o, -angle, 140, down=True)
        s.line(start[0], start[1], o[0], o[1], stroke=colour, width=4)
        reflected = _along(o, angle, 110, down=True)
        s.arrow(o[0], o[1], reflected[0], reflected[1], stroke=colour,
                width=4 if angle > CRITICAL_WATER else 2)
        if angle < CRITICAL_WATER - 0.1:
            out = math.degrees(math.asin(1.33 * math.sin(math.radians(angle))))
            end = _along(o, out, 150, down=False)
            s.arrow(o[0], o[1], end[0], end[1], stroke=colour, width=4)
        elif angle < CRITICAL_WATER + 0.1:
            s.arrow(o[0], o[1], o[0] + 150, o[1] - 2, stroke=colour, width=4)
    s.text(150, 420, "i < λ", size=22, italic=True)
    s.text(400, 420, "i = λ", size=22, italic=True)
    s.text(660, 420, "i > λ", size=22, italic=True)
    return s


PRISM_SIZE = (800, 500)


@picture("prism-dispersion.png")
def prism_dispersion():
    w, h = PRISM_SIZE
    s = Svg(w, h, background="#0F172A")
    apex, left, right = (400, 70), (230, 400), (570, 400)
    s.polygon([apex, left, right], fill="#CBD5E1", stroke="#E2E8F0", width=3, opacity=0.35)
    entry = (315, 235)
    s.line(40, 300, entry[0], entry[1], stroke="#FFFFFF", width=6)
    colours = ["#FF2A2A", "#FF8C1A", "#FFE11A", "#2BD94A", "#2A7BFF", "#4B3BFF", "#9B3BFF"]
    for k, colour in enumerate(colours):
        y = 228 + k * 7
        exit_point = (400 + 170 * (y - 70) / 330, y)  # on the exit face
        s.line(entry[0], entry[1], exit_point[0], exit_point[1], stroke=colour, width=2)
        s.line(exit_point[0], exit_point[1], 760, 300 + k * 26, stroke=colour, width=4)
    s.text(110, 340, "ضوء أبيض", size=24, fill="#FFFFFF", rtl=True)
    s.text(400, 460, "موشور زجاجي", size=24, fill="#FFFFFF", rtl=True)
    s.text(740, 285, "أحمر", size=20, fill="#FF6B6B", anchor="end", rtl=True)
    s.text(740, 490, "بنفسجي", size=20, fill="#C9A7FF", anchor="end", rtl=True)
    return s


# ---- heat --------------------------------------------------------------------------------


@picture("calorimeter.png")
def calorimeter():
    s = Svg(600, 520)
    s.rect(150, 150, 300, 330, fill="#E2E8F0", stroke=INK, width=4, rx=18)  # outer vessel
    s.rect(180, 180, 240, 280, fill="#FFFFFF", stroke=GREY, width=3, rx=12)  # inner vessel
    s.rect(182, 260, 236, 198, fill="#DCEBFB", stroke="none")  # water
    s.rect(140, 130, 320, 26, fill="#475569", stroke=INK, width=3, rx=6)  # lid
    s.rect(340, 40, 16, 330, fill="#FFFFFF", stroke=INK, width=3, rx=8)  # thermometer
    s.circle(348, 380, 16, fill=RED, stroke=INK, width=3)
    s.line(348, 370, 348, 250, stroke=RED, width=6)
    s.line(250, 60, 250, 420, stroke=INK, width=4)  # stirrer
    s.rect(220, 420, 60, 10, fill=INK, stroke=INK, width=2)
    s.rect(190, 330, 80, 60, fill="#B87333", stroke=INK, width=3, rx=4)  # metal block
    s.line(230, 140, 230, 330, stroke=GREY, width=2)  # thread
    s.text(510, 90, "محرار", size=22, rtl=True, anchor="middle")
    s.arrow(480, 100, 360, 150, stroke=GREY, width=2)
    s.text(90, 70, "محرّك", size=22, rtl=True, anchor="middle")
    s.arrow(110, 80, 244, 110, stroke=GREY, width=2)
    s.text(90, 400, "جسم معدني", size=22, rtl=True, anchor="middle")
    s.arrow(120, 380, 188, 360, stroke=GREY, width=2)
    s.text(520, 330, "ماء", size=22, rtl=True, anchor="middle")
    s.arrow(500, 330, 420, 330, stroke=GREY, width=2)
    s.text(520, 470, "جدار عازل", size=22, rtl=True, anchor="middle")
    s.arrow(490, 460, 450, 440, stroke=GREY, width=2)
    return s


# ---- acid-base chemistry ---------------------------------------------------------------------

TITRATION_SIZE = (800, 560)
_PLOT = (90, 40, 760, 490)  # left, top, right, bottom of the plot area


def _titration_xy(v, ph):
    left, top, right, bottom = _PLOT
    return left + (right - left) * v / 40, bottom - (bottom - top) * ph / 14


def titration_regions():
    from content.chem import ph_titration
    w, h = TITRATION_SIZE
    regions = {}
    for rid, v in (("equivalence", 20.0), ("half", 10.0), ("start", 0.0)):
        x, y = _titration_xy(v, ph_titration(False, 0.1, 0.1, 20, v))
        regions[rid] = {"shape": "circle", "cx": round(x / w, 4), "cy": round(y / h, 4),
                        "r": 0.04}
    return regions


@picture("titration-curve.png")
def titration_curve():
    from content.chem import ph_titration
    w, h = TITRATION_SIZE
    left, top, right, bottom = _PLOT
    s = Svg(w, h)
    for ph in range(0, 15, 2):
        y = _titration_xy(0, ph)[1]
        s.line(left, y, right, y, stroke="#E2E8F0", width=1)
        s.text(left - 14, y + 7, str(ph), size=18, anchor="end")
    for v in range(0, 41, 5):
        x = _titration_xy(v, 0)[0]
        s.line(x, top, x, bottom, stroke="#E2E8F0", width=1)
        s.text(x, bottom + 28, str(v), size=18)
    s.line(left, bottom, right, bottom, width=2)
    s.line(left, top, left, bottom, width=2)
    points = [_titration_xy(i / 10, ph_titration(False, 0.1, 0.1, 20, i / 10))
              for i in range(0, 401)]
    s.polyline(points, stroke=BLUE, width=4)
    s.text(right, bottom + 58, "Vb (mL)", size=20, anchor="end")
    s.text(left + 10, top - 12, "pH", size=20, anchor="start")
    return s


@picture("titration-setup.png")
def titration_setup():
    s = Svg(600, 640)
    s.rect(60, 600, 480, 14, fill="#CBD5E1", stroke=INK, width=2)  # bench
    s.rect(290, 20, 10, 560, fill="#94A3B8", stroke=INK, width=2)  # stand rod
    s.rect(230, 580, 200, 20, fill="#94A3B8", stroke=INK, width=2)  # stand base
    s.rect(170, 60, 26, 300, fill="#EEF2FF", stroke=INK, width=3, rx=6)  # burette
    s.rect(172, 120, 22, 238, fill="#C7D2FE", stroke="none")
    for k in range(8):
        s.line(170, 80 + k * 35, 182, 80 + k * 35, width=2)
    s.line(183, 360, 183, 400, width=4)
    s.rect(168, 372, 30, 10, fill=INK, stroke=INK, width=1)  # tap
    s.line(196, 150, 290, 150, width=3)  # clamp
    s.rect(110, 440, 150, 130, fill="#FFFFFF", stroke=INK, width=3, rx=8)  # beaker
    s.rect(112, 490, 146, 78, fill="#FBCFE8", stroke="none")
    s.rect(90, 570, 190, 30, fill="#334155", stroke=INK, width=2, rx=6)  # stirrer
    s.rect(160, 550, 40, 8, fill="#FFFFFF", stroke=INK, width=1, rx=3)  # stir bar
    s.line(235, 300, 235, 540, stroke=INK, width=6)  # probe
    s.rect(360, 380, 170, 110, fill="#1E293B", stroke=INK, width=3, rx=10)  # meter
    s.rect(380, 400, 130, 50, fill="#A7F3D0", stroke="none", rx=4)
    s.text(445, 436, "8.72", size=30, fill=INK)
    s.path("M 235 300 C 300 240, 420 300, 420 380", stroke=INK, width=3)
    s.text(100, 40, "سحاحة", size=22, rtl=True)
    s.text(470, 360, "جهاز pH-متر", size=22, rtl=True)
    s.text(60, 470, "بيشر", size=22, rtl=True)
    s.text(470, 560, "مخلاط مغناطيسي", size=22, rtl=True)
    return s


# ---- kinetics ------------------------------------------------------------------------------


@picture("gas-collection.png")
def gas_collection():
    s = Svg(800, 480)
    s.rect(40, 440, 720, 14, fill="#CBD5E1", stroke=INK, width=2)
    # flask with the reacting solution
    s.path("M 150 170 L 150 250 L 80 400 Q 75 430 105 432 L 275 432 Q 305 430 300 400 "
           "L 230 250 L 230 170 Z", fill="#FFFFFF", stroke=INK, width=3)
    s.path("M 98 360 L 282 360 L 300 400 Q 305 430 275 432 L 105 432 Q 75 430 80 400 Z",
           fill="#FDE68A", stroke="none")
    s.rect(140, 150, 100, 24, fill="#475569", stroke=INK, width=2, rx=4)  # stopper
    for cx, cy in ((150, 400), (190, 390), (230, 405), (260, 385)):
        s.circle(cx, cy, 6, fill="#FFFFFF", stroke=GREY, width=2)
    # delivery tube into the trough
    s.polyline([(190, 150), (190, 90), (560, 90), (560, 400), (600, 400)], stroke=INK, width=5)
    # trough and inverted graduated cylinder
    s.rect(450, 330, 300, 108, fill="#DCEBFB", stroke=INK, width=3)
    s.rect(580, 110, 60, 300, fill="#DCEBFB", stroke=INK, width=3, rx=4)
    s.rect(582, 112, 56, 110, fill="#FFFFFF", stroke="none")
    for k in range(9):
        s.line(580, 130 + k * 30, 594, 130 + k * 30, width=2)
    for cy in (360, 330, 300, 270, 245):
        s.circle(610, cy, 5, fill="#FFFFFF", stroke=GREY, width=2)
    s.text(190, 470, "ماء أكسجيني + Fe³⁺", size=20, rtl=True)
    s.text(700, 90, "مخبار مدرج", size=22, rtl=True)
    s.text(700, 470, "حوض ماء", size=22, rtl=True)
    s.text(680, 200, "O₂", size=26)
    return s


# ---- nuclear -------------------------------------------------------------------------------


@picture("decay-dice.png")
def decay_dice():
    import random
    rng = random.Random(131)
    s = Svg(800, 400)
    alive = [True] * 50
    for panel in range(3):
        x0 = 30 + panel * 260
        s.rect(x0, 30, 240, 300, fill=PALE, stroke=GREY, width=2, rx=14)
        count = sum(alive)
        for k, ok in enumerate(alive):
            cx = x0 + 30 + (k % 5) * 45
            cy = 60 + (k // 5) * 27
            s.circle(cx, cy, 10, fill=BLUE if ok else "#FFFFFF",
                     stroke=BLUE if ok else GREY, width=2)
        s.text(x0 + 120, 365, "الرمية %d: %d" % (panel, count), size=22, rtl=True)
        alive = [ok and rng.randint(1, 6) != 6 for ok in alive]
    return s


# ---- circuits ------------------------------------------------------------------------------

CIRCUIT_SIZE = (800, 500)


def _loop(s, right_part):
    """The common loop: generator on the left, switch and resistor on top, a part on the
    right, wire at the bottom."""
    s.cell(150, 100, 450, label="E")
    s.line(150, 100, 250, 100)
    s.switch(250, 100, 320, closed=False, label="K")
    s.resistor(320, 100, 650, 100, label="R")
    right_part(s)
    s.line(650, 450, 150, 450)
    s.arrow(420, 450, 380, 450, stroke=RED, width=3)
    s.text(400, 485, "i", size=24, italic=True, fill=RED)


def _rect(x, y, w, h):
    W, H = CIRCUIT_SIZE
    return {"shape": "rect", "x": round(x / W, 4), "y": round(y / H, 4), "w": round(w / W, 4),
            "h": round(h / H, 4)}


def rc_regions():
    return {"capacitor": _rect(600, 250, 100, 100), "resistor": _rect(430, 70, 100, 60),
            "generator": _rect(100, 235, 100, 80), "switch": _rect(235, 60, 100, 60)}


@picture("rc-circuit.png")
def rc_circuit():
    s = Svg(*CIRCUIT_SIZE)
    _loop(s, lambda s: s.capacitor(650, 100, 450, label="C"))
    s.text(740, 300, "uC", size=22, italic=True, fill=BLUE)
    return s


@picture("rl-circuit.png")
def rl_circuit():
    s = Svg(*CIRCUIT_SIZE)
    _loop(s, lambda s: s.coil(650, 100, 450, label="(L, r)"))
    return s


GRAPH_SIZE = (400, 300)


def _graph(f):
    w, h = GRAPH_SIZE
    s = Svg(w, h)
    s.arrow(40, 260, 380, 260, width=2)
    s.arrow(40, 260, 40, 20, width=2)
    s.line(40, 80, 370, 80, stroke=GREY, width=2, dash="8 6")
    s.text(30, 86, "E", size=20, italic=True, anchor="end")
    s.text(372, 288, "t", size=20, italic=True)
    s.text(54, 30, "uC", size=20, italic=True, anchor="start")
    s.polyline([(40 + 320 * x / 5, 260 - 180 * f(x)) for x in [i / 20 for i in range(101)]],
               stroke=BLUE, width=4)
    return s


DRAWINGS["graph-rise.png"] = lambda: _graph(lambda t: 1 - math.exp(-t))
DRAWINGS["graph-decay.png"] = lambda: _graph(lambda t: math.exp(-t))
DRAWINGS["graph-linear.png"] = lambda: _graph(lambda t: t / 5)
DRAWINGS["graph-constant.png"] = lambda: _graph(lambda t: 1.0)


# ---- mechanics -----------------------------------------------------------------------------


@picture("falling-ball.png")
def falling_ball():
    s = Svg(500, 560)
    s.rect(150, 40, 200, 480, fill="#DCEBFB", stroke=INK, width=3, rx=6)
    for k in range(9):
        s.line(150, 80 + k * 50, 170, 80 + k * 50, width=2)
    c = (250, 260)
    s.circle(c[0], c[1], 26, fill="#F59E0B", stroke=INK, width=3)
    s.arrow(c[0], c[1], c[0], c[1] + 150, stroke=RED, width=5)  # weight
    s.arrow(c[0] - 8, c[1], c[0] - 8, c[1] - 95, stroke=BLUE, width=5)  # buoyancy
    s.arrow(c[0] + 8, c[1], c[0] + 8, c[1] - 55, stroke=GREEN, width=5)  # drag
    s.text(c[0] + 22, c[1] + 150, "P", size=26, italic=True, fill=RED, anchor="start")
    s.text(c[0] - 24, c[1] - 90, "Π", size=26, italic=True, fill=BLUE, anchor="end")
    s.text(c[0] + 24, c[1] - 50, "f", size=26, italic=True, fill=GREEN, anchor="start")
    s.arrow(420, 120, 420, 260, width=3)
    s.text(440, 200, "z", size=24, italic=True, anchor="start")
    s.text(250, 548, "ماء", size=22, rtl=True)
    return s


@picture("pendulum.png")
def pendulum():
    s = Svg(500, 560)
    s.rect(100, 30, 300, 16, fill="#94A3B8", stroke=INK, width=2)
    pivot = (250, 46)
    length = 380
    theta = math.radians(25)
    bob = (pivot[0] + length * math.sin(theta), pivot[1] + length * math.cos(theta))
    s.line(pivot[0], pivot[1], pivot[0], pivot[1] + length + 30, stroke=GREY, width=2, dash="8 6")
    s.line(pivot[0], pivot[1], bob[0], bob[1], width=3)
    _angle_arc(s, pivot, 110, 90 - 25, 90)
    s.text(pivot[0] + 22, pivot[1] + 140, "θ", size=26, italic=True)
    s.circle(bob[0], bob[1], 24, fill="#F59E0B", stroke=INK, width=3)
    s.arrow(bob[0], bob[1], bob[0], bob[1] + 110, stroke=RED, width=4)
    s.arrow(bob[0], bob[1], bob[0] - 0.45 * (bob[0] - pivot[0]), bob[1] - 0.45 * (bob[1] - pivot[1]),
            stroke=BLUE, width=4)
    s.text(bob[0] + 16, bob[1] + 110, "P", size=24, italic=True, fill=RED, anchor="start")
    mid = (bob[0] - 0.25 * (bob[0] - pivot[0]), bob[1] - 0.25 * (bob[1] - pivot[1]))
    s.text(mid[0] - 18, mid[1], "T", size=24, italic=True, fill=BLUE, anchor="end")
    s.text(pivot[0] + 110, pivot[1] + 150, "ℓ", size=28, italic=True, anchor="start")
    s.text(bob[0] + 40, bob[1] - 10, "m", size=24, italic=True, anchor="start")
    return s
