"""3AS, unit 4: the evolution of a mechanical system — Newton's laws, falling in a fluid,
projectiles and satellites (experiments free-fall-drag, projectile-motion, satellite-orbit)."""

import math

from demo_lib import (CHART, CHECK, DEF, EXAMPLE, FACTORS, F, H, IMG, MINDMAP, NOTE, OL, P,
                      TABLE, UL, axis, card, comma, exercise, fill_blank, gap_choice,
                      gap_number, gap_text, lesson, line, matching, multiple, node, numeric,
                      ordering, q, quiz, r, section, series, short_keywords, single, slider,
                      tex, true_false)

FILE = "3as-mechanics"

G = 9.81
GM = 3.986e14
R_EARTH = 6.371e6
DAY_SIDEREAL = 86164.0

# The lab's defaults for the fall in water: 50 g, radius 2 cm, quadratic drag.
M_BALL, R_BALL, RHO_WATER = 0.05, 0.02, 1000.0
VOL = 4 / 3 * math.pi * R_BALL ** 3
WEIGHT = M_BALL * G
BUOY = RHO_WATER * VOL * G
K_DRAG = 0.5 * RHO_WATER * 0.47 * math.pi * R_BALL ** 2
A0 = (WEIGHT - BUOY) / M_BALL
V_LIM = math.sqrt((WEIGHT - BUOY) / K_DRAG)
TAU = V_LIM / A0


def v_fall(t):
    return V_LIM * math.tanh(t * A0 / V_LIM)


def range_of(v0, alpha):
    return v0 ** 2 * math.sin(math.radians(2 * alpha)) / G


def height_of(v0, alpha):
    return (v0 * math.sin(math.radians(alpha))) ** 2 / (2 * G)


def orbit(altitude_km):
    r_ = R_EARTH + altitude_km * 1000
    return math.sqrt(GM / r_), 2 * math.pi * math.sqrt(r_ ** 3 / GM)


def lesson1():
    return lesson(1, "قوانين نيوتن",
                  "المرجع الغاليلي، مبدأ العطالة، القانون الثاني والقانون الثالث.", [
        section("المرجع الغاليلي", [
            DEF("المرجع الغاليلي (référentiel galiléen)",
                "مرجع يتحقق فيه مبدأ العطالة. المرجع السطحي الأرضي غاليلي تقريبًا في الحركات "
                "القصيرة، والمرجع المركزي الأرضي مناسب لدراسة الأقمار الاصطناعية."),
            P("القانون الأول (مبدأ العطالة): في مرجع غاليلي، يحافظ كل جسم على حالة سكونه أو "
              "حركته المستقيمة المنتظمة إذا كانت القوى المطبقة عليه متوازنة."),
        ]),
        section("القانون الثاني لنيوتن", [
            F("\\sum \\vec{F}_{ext} = m\\,\\vec{a}_G", "في مرجع غاليلي، لجسم كتلته ثابتة"),
            OL("نحدد الجملة المدروسة.", "نختار مرجعًا غاليليًا ومعلمًا مناسبًا.",
               "نجرد القوى الخارجية ونمثلها.", "نطبق القانون الثاني ونسقطه على المحاور.",
               "نستنتج المعادلة التفاضلية أو عبارة التسارع."),
            NOTE("tip", "اختر محورًا في جهة الحركة: تصير الإسقاطات موجبة وتقل الأخطاء في "
                 "الإشارات.", "نصيحة"),
        ]),
        section("القانون الثالث", [
            F("\\vec{F}_{A/B} = -\\vec{F}_{B/A}", "مبدأ الفعلين المتبادلين"),
            P("القوتان المتبادلتان لهما نفس الحامل والشدة وجهتان متعاكستان، وتؤثران على جسمين "
              "مختلفين فلا تتوازنان أبدًا."),
            FACTORS(("car", "دفع العجلات للطريق ودفع الطريق للعجلات"),
                    ("satellite", "جذب الأرض للقمر وجذب القمر للأرض"),
                    ("bolt", "دفع غازات الصاروخ ودفعها له")),
        ]),
    ], minutes=20)


def lesson2():
    vs = series(v_fall, 0, 1.5, 31)
    dt = 0.05
    rows, v = [], 0.0
    for n in range(7):
        a = A0 - (K_DRAG / M_BALL) * v * v
        rows.append([str(n), comma(n * dt, 2), comma(v, 3), comma(a, 3)])
        v += a * dt
    return lesson(2, "السقوط الشاقولي في مائع",
                  "الثقل، دافعة أرخميدس وقوة الاحتكاك: نحو السرعة الحدية.", [
        section("القوى المطبقة", [
            UL("الثقل $\\vec{P}$: شاقولي نحو الأسفل، $P = m g$.",
               "دافعة أرخميدس $\\vec{\\Pi}$: شاقولية نحو الأعلى، $\\Pi = \\rho_f V g$.",
               "قوة الاحتكاك $\\vec{f}$: تعاكس الحركة، $f = k v$ للسرعات الصغيرة أو "
               "$f = k v^2$ للسرعات الكبيرة."),
            IMG("falling-ball.png", "كرية تسقط في عمود ماء مع القوى الثلاث", aspect=500 / 560),
        ]),
        section("المعادلة التفاضلية", [
            P("بتطبيق القانون الثاني على محور شاقولي موجه نحو الأسفل:"),
            F("\\frac{dv}{dt} = g\\left(1 - \\frac{\\rho_f V}{m}\\right) - \\frac{k}{m}\\,v^2"),
            P("لكرية المخبر ($m = 50\\,\\mathrm{g}$، $r = 2\\,\\mathrm{cm}$، في الماء): "
              "$P = " + tex(WEIGHT, 4) + "\\,\\mathrm{N}$، $\\Pi = " + tex(BUOY, 4) +
              "\\,\\mathrm{N}$، $k = \\frac{1}{2}\\rho_f C_x \\pi r^2 = " + tex(K_DRAG, 4) +
              "\\,\\mathrm{kg/m}$."),
            F("v_{lim} = \\sqrt{\\frac{m g - \\rho_f V g}{k}} = " + tex(V_LIM, 3) +
              "\\,\\mathrm{m/s}", "عند السرعة الحدية ينعدم التسارع"),
            CHART("سرعة الكرية بدلالة الزمن", axis("t", "s", 0, 1.5, 0.25),
                  axis("v", "m/s", 0, 0.8, 0.1),
                  [line(vs, "blue"), line([[0, 0], [r(TAU), r(V_LIM)]], "orange", smooth=False),
                   line([[0, r(V_LIM)], [1.5, r(V_LIM)]], "green", smooth=False)],
                  markers=[(TAU, V_LIM, "τ")]),
            P("المماس عند المبدأ (البرتقالي) يقطع المستقيم $v = v_{lim}$ عند الزمن المميز "
              "$\\tau = " + tex(TAU, 3) + "\\,\\mathrm{s}$."),
        ]),
        section("طريقة أولر (Euler)", [
            P("نحل المعادلة التفاضلية عدديًا بخطوة زمنية صغيرة Δt:"),
            F("a_n = A - B\\,v_n^2, \\qquad v_{n+1} = v_n + a_n\\,\\Delta t",
              "$A = " + tex(A0, 4) + "\\,\\mathrm{m/s^2}$، $B = k/m = " + tex(K_DRAG / M_BALL, 4) +
              "\\,\\mathrm{m^{-1}}$"),
            TABLE(["n", "t (s)", "v (m/s)", "a (m/s²)"], rows),
            NOTE("info", "كلما صغرت Δt اقتربت النتائج من الحل الدقيق، لكن الحساب يطول.",
                 "دقة الطريقة"),
        ]),
    ], minutes=30)


def lesson3():
    v0 = 20.0
    paths = []
    for alpha, colour in ((30, "sky"), (45, "blue"), (60, "violet")):
        t_flight = 2 * v0 * math.sin(math.radians(alpha)) / G
        pts = []
        for i in range(41):
            t = t_flight * i / 40
            x = v0 * math.cos(math.radians(alpha)) * t
            y = max(0.0, v0 * math.sin(math.radians(alpha)) * t - 0.5 * G * t * t)
            pts.append([r(x, 3), r(y, 3)])
        paths.append(line(pts, colour))
    return lesson(3, "حركة قذيفة في مجال الثقالة المنتظم",
                  "المعادلات الزمنية، معادلة المسار، المدى والذروة.", [
        section("المعادلات الزمنية", [
            P("نقذف جسمًا من نقطة O بسرعة $\\vec{v}_0$ تصنع زاوية α مع الأفق. بإهمال مقاومة "
              "الهواء تكون القوة الوحيدة هي الثقل، ومنه $\\vec{a} = \\vec{g}$:"),
            F("\\begin{cases} x(t) = v_0 \\cos\\alpha\\; t \\\\ y(t) = -\\frac{1}{2} g t^2 + "
              "v_0 \\sin\\alpha\\; t + h_0 \\end{cases}"),
            P("الحركة وفق المحور الأفقي مستقيمة منتظمة، ووفق المحور الشاقولي مستقيمة متغيرة "
              "بانتظام. تبلغ القذيفة الذروة S عندما تنعدم المركبة الشاقولية للسرعة:"
              "$$v_y(t_S) = 0 \\quad\\Rightarrow\\quad t_S = \\frac{v_0 \\sin\\alpha}{g}$$"
              "ونعوّض $t_S$ في $y(t)$ لنحصل على ارتفاع الذروة."),
        ]),
        section("المسار والمدى والذروة", [
            F("y = -\\frac{g}{2 v_0^2 \\cos^2\\alpha}\\,x^2 + x\\tan\\alpha + h_0",
              "المسار قطعة من قطع مكافئ"),
            F("R = \\frac{v_0^2 \\sin 2\\alpha}{g}, \\qquad H = \\frac{v_0^2 \\sin^2\\alpha}{2 g}",
              "من أجل $h_0 = 0$"),
            CHART("مسارات قذيفة بسرعة 20 m/s عند 30° و45° و60°", axis("x", "m", 0, 45, 5),
                  axis("y", "m", 0, 16, 2), paths,
                  markers=[(range_of(v0, 45), 0, "R")]),
            TABLE(["α (°)", "R (m)", "H (m)"],
                  [[str(a), comma(range_of(v0, a), 3), comma(height_of(v0, a), 3)]
                   for a in (15, 30, 45, 60, 75)]),
            NOTE("important", "المدى أعظمي من أجل $\\alpha = 45°$، والزاويتان المتتامتان (30° و60°) "
                 "تعطيان المدى نفسه.", "نتيجة"),
        ]),
    ], minutes=25)


def lesson4():
    v_iss, t_iss = orbit(400)
    r_geo = (GM * DAY_SIDEREAL ** 2 / (4 * math.pi ** 2)) ** (1 / 3)
    altitudes = [200, 400, 800, 2000, 20200, (r_geo - R_EARTH) / 1000]
    rows = []
    for alt in altitudes:
        v, t = orbit(alt)
        rows.append([comma(alt, 5) if alt > 30000 else str(int(alt)), comma(v / 1000, 3),
                     comma(t / 3600, 3)])
    kepler = [[r((R_EARTH + a * 1000) ** 3 / 1e21, 3), r(orbit(a)[1] ** 2 / 1e9, 4)]
              for a in (200, 2000, 8000, 20200, 35786)]
    return lesson(4, "حركة الأقمار الاصطناعية والكواكب",
                  "قانون الجذب العام، الحركة الدائرية المنتظمة وقوانين كبلر.", [
        section("قانون الجذب العام", [
            F("F = G\\,\\frac{m_A m_B}{d^2}", "$G = 6{,}67 \\times 10^{-11}\\,\\mathrm{N\\cdot m^2/kg^2}$"),
            P("في المرجع المركزي الأرضي يخضع القمر الاصطناعي لقوة جذب الأرض فقط، وهي مركزية."),
        ]),
        section("الحركة الدائرية المنتظمة", [
            P("بتطبيق القانون الثاني في معلم فريني: التسارع ناظمي $a = v^2/r$، ومنه:"),
            F("v = \\sqrt{\\frac{G M_T}{r}}, \\qquad T = 2\\pi\\sqrt{\\frac{r^3}{G M_T}}",
              "$r = R_T + h$"),
            P("للمحطة الفضائية الدولية ($h = 400\\,\\mathrm{km}$): $v = " + tex(v_iss / 1000, 3) +
              "\\,\\mathrm{km/s}$ و $T = " + tex(t_iss / 60, 3) + "\\,\\mathrm{min}$."),
            TABLE(["الارتفاع h (km)", "v (km/s)", "T (h)"], rows),
            DEF("القمر الاصطناعي المستقر أرضيًا",
                "يدور في مستوي خط الاستواء في جهة دوران الأرض بدور يساوي اليوم الفلكي "
                "($86164\\,\\mathrm{s}$)، فيبقى فوق نفس النقطة؛ ارتفاعه حوالي $35786\\,\\mathrm{km}$."),
        ]),
        section("قوانين كبلر", [
            OL("تتحرك الكواكب على مدارات إهليلجية تحتل الشمس أحد محرقيها.",
               "يمسح الشعاع الواصل بين الشمس والكوكب مساحات متساوية خلال مدد متساوية.",
               "$T^2 / a^3$ ثابت لكل الكواكب التي تدور حول الشمس."),
            F("\\frac{T^2}{r^3} = \\frac{4\\pi^2}{G M_T}", "للأقمار الاصطناعية حول الأرض"),
            CHART("T² بدلالة r³ لأقمار الأرض", axis("r³", "10²¹ m³", 0, 80, 10),
                  axis("T²", "10⁹ s²", 0, 8, 1), [line(kepler, "blue", smooth=False)]),
            P("المستقيم يمر من المبدأ وميله $4\\pi^2/(G M_T) \\approx " +
              tex(4 * math.pi ** 2 / GM, 3) + "\\,\\mathrm{s^2/m^3}$."),
        ]),
    ], minutes=28)


def summaries():
    return [
        {"kind": "summary", "title": "ملخص: تطور جملة ميكانيكية", "pdf_path":
         "files/summaries/3as-mechanics.pdf", "blocks": [
            UL("القانون الثاني: $\\sum \\vec{F}_{ext} = m\\vec{a}_G$ في مرجع غاليلي.",
               "السقوط في مائع: $v_{lim}$ عندما $P = \\Pi + f$.",
               "القذيفة: $R = v_0^2 \\sin 2\\alpha / g$ و $H = v_0^2 \\sin^2\\alpha / (2g)$.",
               "القمر الاصطناعي: $v = \\sqrt{GM/r}$ و $T^2/r^3 = 4\\pi^2/(GM)$."),
        ]},
        {"kind": "mindmap", "title": "خريطة ذهنية: الميكانيك", "blocks": [
            MINDMAP(node("تطور جملة ميكانيكية",
                         node("قوانين نيوتن", node("العطالة"), node("ΣF = ma"),
                              node("الفعلان المتبادلان")),
                         node("السقوط في مائع", node("دافعة أرخميدس"), node("v_lim"),
                              node("طريقة أولر")),
                         node("القذيفة", node("قطع مكافئ"), node("المدى"), node("الذروة")),
                         node("الأقمار", node("v = √(GM/r)"), node("قوانين كبلر")))),
        ]},
    ]


def exercises():
    v0, alpha, h0 = 15.0, 40.0, 2.0
    vx, vy = v0 * math.cos(math.radians(alpha)), v0 * math.sin(math.radians(alpha))
    t_land = (vy + math.sqrt(vy ** 2 + 2 * G * h0)) / G
    x_land = vx * t_land
    t_apex = vy / G
    h_max = h0 + vy ** 2 / (2 * G)
    m2, k2 = 0.08, 0.02  # linear drag in oil-like fluid: f = k v
    v_lim2 = m2 * G / k2
    tau2 = m2 / k2
    alt = 800
    v_sat, t_sat = orbit(alt)
    return [
        exercise(1, "رمية كرة السلة", [
            P("يقذف لاعب كرة من ارتفاع $h_0 = 2{,}0\\,\\mathrm{m}$ بسرعة "
              "$v_0 = 15\\,\\mathrm{m/s}$ تصنع زاوية $40°$ مع الأفق. نهمل مقاومة الهواء "
              "و $g = 9{,}81\\,\\mathrm{m/s^2}$."),
        ], ["اكتب المعادلتين الزمنيتين $x(t)$ و $y(t)$.", "احسب الارتفاع الأعظمي.",
            "احسب المسافة الأفقية عند سقوط الكرة على الأرض."], [
            [F("x(t) = " + tex(vx, 3) + "\\,t, \\qquad y(t) = -4{,}905\\,t^2 + " + tex(vy, 3) +
               "\\,t + 2{,}0")],
            [P("عند الذروة $v_y = 0$: $t_S = v_0\\sin\\alpha/g = " + tex(t_apex, 3) +
               "\\,\\mathrm{s}$"),
             F("H = h_0 + \\frac{(v_0 \\sin\\alpha)^2}{2g} = " + tex(h_max, 3) + "\\,\\mathrm{m}")],
            [P("نحل $y(t) = 0$ فنجد $t \\approx " + tex(t_land, 3) + "\\,\\mathrm{s}$، ومنه:"),
             F("x = " + tex(vx, 3) + " \\times " + tex(t_land, 3) + " \\approx " +
               tex(x_land, 3) + "\\,\\mathrm{m}")],
        ], lesson=3),
        exercise(2, "سقوط كرية في زيت", [
            P("كرية كتلتها $80\\,\\mathrm{g}$ تسقط في سائل لزج. نهمل دافعة أرخميدس ونعتبر قوة "
              "الاحتكاك $f = k v$ مع $k = 0{,}020\\,\\mathrm{kg/s}$."),
        ], ["اكتب المعادلة التفاضلية للسرعة.", "احسب السرعة الحدية.",
            "احسب الزمن المميز τ وفسّر معناه."], [
            [F("\\frac{dv}{dt} + \\frac{k}{m}\\,v = g")],
            [F("v_{lim} = \\frac{m g}{k} = \\frac{0{,}080 \\times 9{,}81}{0{,}020} = " +
               tex(v_lim2, 3) + "\\,\\mathrm{m/s}")],
            [F("\\tau = \\frac{m}{k} = " + tex(tau2, 2) + "\\,\\mathrm{s}"),
             P("بعد حوالي $5\\tau$ تبلغ الكرية سرعتها الحدية عمليًا.")],
        ], lesson=2, difficulty="medium"),
        exercise(3, "قمر لرصد الأرض", [
            P("قمر اصطناعي يدور على مدار دائري على ارتفاع $800\\,\\mathrm{km}$. "
              "$G M_T = 3{,}986 \\times 10^{14}\\,\\mathrm{m^3/s^2}$ و $R_T = 6371\\,\\mathrm{km}$."),
        ], ["بيّن أن حركته دائرية منتظمة.", "احسب سرعته.", "احسب دوره."], [
            [P("القوة الوحيدة مركزية، فالتسارع ناظمي ومماسيه معدوم: $dv/dt = 0$، السرعة ثابتة.")],
            [F("v = \\sqrt{\\frac{G M_T}{R_T + h}} = " + tex(v_sat, 3) + "\\,\\mathrm{m/s}")],
            [F("T = \\frac{2\\pi (R_T + h)}{v} = " + tex(t_sat, 3) + "\\,\\mathrm{s} \\approx " +
               tex(t_sat / 60, 3) + "\\,\\mathrm{min}")],
        ], lesson=4, difficulty="hard"),
    ]


def quizzes():
    v_iss, t_iss = orbit(400)
    return [
        quiz("قوانين نيوتن والسقوط", [
            ordering("رتّب خطوات تطبيق القانون الثاني لنيوتن.",
                     ["تحديد الجملة المدروسة", "اختيار مرجع غاليلي ومعلم",
                      "جرد القوى الخارجية وتمثيلها", "كتابة القانون الثاني وإسقاطه",
                      "استنتاج عبارة التسارع"], "هذه هي المنهجية المعتمدة في كل التمارين."),
            fill_blank("عند بلوغ السرعة الحدية يكون التسارع [[g1]] وتكون الحركة مستقيمة [[g2]]؛ "
                       "لكرية المخبر في الماء $v_{lim} \\approx$ [[g3]] m/s.",
                       [gap_text("g1", ["معدوما", "معدوم", "منعدما", "صفرا"]),
                        gap_choice("g2", ["منتظمة", "متسارعة", "متباطئة"], "منتظمة"),
                        gap_number("g3", round(V_LIM, 2), tol={"type": "abs", "value": 0.02})],
                       "القوى متوازنة فينعدم التسارع؛ $v_{lim} = " + tex(V_LIM, 3) +
                       "\\,\\mathrm{m/s}$.", difficulty="hard"),
            short_keywords("اشرح لماذا تبلغ الكرية سرعة حدية.",
                           [(2, ["قوة الاحتكاك", "الاحتكاك"]), (1, ["تزداد", "تتزايد"]),
                            (1, ["تتوازن", "متوازنة", "يتوازن"])],
                           "قوة الاحتكاك تزداد مع السرعة حتى تتوازن القوى: الثقل يساوي مجموع "
                           "دافعة أرخميدس وقوة الاحتكاك، فينعدم التسارع.",
                           "الاحتكاك يتزايد مع السرعة حتى تصبح القوى متوازنة."),
            true_false("قوتا الفعلين المتبادلين تتوازنان لأن لهما نفس الشدة وجهتين متعاكستين.",
                       False, "تؤثران على جسمين مختلفين، فلا معنى لتوازنهما."),
        ], lesson=2, description="القانون الثاني، السرعة الحدية والفعلان المتبادلان."),
        quiz("القذائف والأقمار الاصطناعية", [
            numeric("تُقذف كرة بسرعة $20\\,\\mathrm{m/s}$ بزاوية $45°$ من سطح الأرض. احسب المدى.",
                    range_of(20, 45), "m", "$R = v_0^2 \\sin 90° / g = 400/9{,}81 \\approx " +
                    tex(range_of(20, 45), 3) + "\\,\\mathrm{m}$.", sf=3),
            slider("اختر الزاوية التي تعطي أكبر مدى لقذيفة تنطلق من سطح الأرض.", 0, 90, 5, "°",
                   45, "$\\sin 2\\alpha$ أعظمي من أجل $2\\alpha = 90°$.", ticks=[0, 45, 90]),
            numeric("احسب سرعة قمر اصطناعي على ارتفاع $400\\,\\mathrm{km}$ "
                    "($GM_T = 3{,}986 \\times 10^{14}$ SI، $R_T = 6371\\,\\mathrm{km}$).",
                    v_iss / 1000, "km/s", "$v = \\sqrt{GM_T/(R_T + h)} \\approx " +
                    tex(v_iss / 1000, 3) + "\\,\\mathrm{km/s}$.", sf=3, unit_mode="choose",
                    choices=["km/s", "m/s", "km/h", "s"], accept={"m/s": 0.001,
                                                                   "km/h": 1 / 3600},
                    difficulty="hard",
                    display="$v \\approx " + tex(v_iss / 1000, 3) + "\\,\\mathrm{km/s}$"),
            matching("اربط كل قانون من قوانين كبلر بمضمونه.",
                     [("القانون الأول", "مدارات إهليلجية"), ("القانون الثاني", "المساحات المتساوية"),
                      ("القانون الثالث", "$T^2/a^3$ ثابت")],
                     "قوانين كبلر الثلاثة: المدارات، المساحات، الأدوار."),
            multiple("ما خصائص القمر المستقر أرضيًا؟",
                     ["يدور في مستوي خط الاستواء", "دوره يساوي يومًا فلكيًا",
                      "يدور في جهة دوران الأرض", "يدور على ارتفاع 400 km"], [0, 1, 2],
                     "القمر المستقر أرضيًا يبقى فوق نفس النقطة، على ارتفاع حوالي 35786 km."),
        ], lesson=4, description="المدى، الزاوية المثلى والأقمار الاصطناعية."),
        quiz("مخبر: السقوط في مائع", [
            numeric("بالقيم الافتراضية للمخبر، ما قيمة دافعة أرخميدس على الكرية في الماء؟",
                    BUOY, "N", "$\\Pi = \\rho V g = 1000 \\times " + tex(VOL, 3) +
                    " \\times 9{,}81 \\approx " + tex(BUOY, 3) + "\\,\\mathrm{N}$.", sf=3),
            single("إذا عوّضنا الماء بالزيت في المخبر فإن السرعة الحدية:",
                   ["تتناقص", "تتزايد", "لا تتغير", "تنعدم"], 0,
                   "الزيت أكثر لزوجة: الاحتكاك أكبر فتكون السرعة الحدية أصغر."),
            true_false("كرية كتلتها الحجمية أصغر من كتلة الماء الحجمية تطفو في المخبر.", True,
                       "دافعة أرخميدس تفوق الثقل فلا تسقط."),
        ], lab="free-fall-drag", description="أسئلة ترافق تجربة السقوط في مائع."),
        quiz("مخبر: حركة القذيفة", [
            numeric("بالقيم الافتراضية ($v_0 = 20\\,\\mathrm{m/s}$، $45°$، $h_0 = 0$)، ما الارتفاع "
                    "الأعظمي؟", height_of(20, 45), "m", "$H = v_0^2 \\sin^2 45° / (2g) \\approx " +
                    tex(height_of(20, 45), 3) + "\\,\\mathrm{m}$.", sf=3),
            single("في غياب مقاومة الهواء، كيف تتغير المركبة الأفقية للسرعة؟",
                   ["تبقى ثابتة", "تتزايد", "تتناقص", "تنعدم عند الذروة"], 0,
                   "التسارع شاقولي فقط: $a_x = 0$."),
            true_false("تفعيل الاحتكاك في المخبر ينقص المدى.", True,
                       "قوة الاحتكاك تعاكس الحركة فتبدد جزءًا من الطاقة."),
        ], lab="projectile-motion", description="أسئلة ترافق تجربة القذيفة."),
        quiz("مخبر: مدار قمر اصطناعي", [
            numeric("بالقيم الافتراضية للمخبر (ارتفاع $400\\,\\mathrm{km}$)، احسب دور القمر "
                    "بالدقائق.", t_iss / 60, "min", "$T = 2\\pi\\sqrt{r^3/GM} \\approx " +
                    tex(t_iss / 60, 3) + "\\,\\mathrm{min}$.", sf=3),
            single("ماذا يحدث إذا ضربنا سرعة الإطلاق في 1,5 في المخبر؟",
                   ["يفلت القمر من جاذبية الأرض", "يسقط على الأرض", "يبقى على نفس المدار",
                    "يصبح مستقرًا أرضيًا"], 0,
                   "سرعة الإفلات $\\sqrt{2}\\,v_c \\approx 1{,}41\\,v_c$، و $1{,}5\\,v_c$ أكبر منها."),
            true_false("كلما ارتفع المدار قلّت سرعة القمر.", True, "$v = \\sqrt{GM/r}$ تتناقص مع r."),
        ], lab="satellite-orbit", description="أسئلة ترافق تجربة المدار."),
    ]


def flashcards():
    return [
        card("القانون الثاني لنيوتن", "$\\sum \\vec{F}_{ext} = m\\,\\vec{a}_G$", lesson=1),
        card("مبدأ العطالة", "قوى متوازنة ⇔ سكون أو حركة مستقيمة منتظمة.", lesson=1),
        card("دافعة أرخميدس", "$\\Pi = \\rho_f V g$ نحو الأعلى.", lesson=2),
        card("السرعة الحدية", "عندها ينعدم التسارع: $P = \\Pi + f$.", lesson=2),
        card("طريقة أولر", "$v_{n+1} = v_n + a_n \\Delta t$", lesson=2),
        card("معادلة مسار القذيفة",
             "$y = -\\frac{g}{2v_0^2\\cos^2\\alpha}x^2 + x\\tan\\alpha$", lesson=3),
        card("مدى القذيفة", "$R = v_0^2 \\sin 2\\alpha / g$، أعظمي عند 45°.", lesson=3),
        card("سرعة قمر على مدار دائري", "$v = \\sqrt{G M_T / r}$", lesson=4),
        card("القانون الثالث لكبلر", "$T^2/r^3 = 4\\pi^2/(G M)$", lesson=4),
        card("القمر المستقر أرضيًا", "مستوي الاستواء، T = 86164 s، h ≈ 35786 km.", lesson=4),
    ]


def build():
    return {
        "school_year_slug": "3as",
        "unit": {
            "number": 4,
            "title": "تطور جملة ميكانيكية",
            "description": "قوانين نيوتن، السقوط في مائع، حركة القذائف والأقمار الاصطناعية.",
            "icon": "orbit",
            "color": "violet",
            "domain": "mechanics",
            "stream_slugs": ["se", "m", "tm"],
        },
        "lessons": [lesson1(), lesson2(), lesson3(), lesson4()],
        "summaries": summaries(),
        "exercises": exercises(),
        "quizzes": quizzes(),
        "flashcards": flashcards(),
    }
