"""3AS (mathematics streams), unit 5: free oscillations — pendulum, spring and RLC circuit
(experiments simple-pendulum, spring-oscillator, rlc-oscillations)."""

import math

from demo_lib import (CHART, DEF, EXAMPLE, F, H, IMG, MINDMAP, NOTE, OL, P, TABLE, UL, axis,
                      card, classification, comma, exercise, lesson, line, matching, node,
                      numeric, q, quiz, r, section, single, slider, tex, true_false)

FILE = "3as-oscillations"

G = 9.81
PLANETS = [("الأرض", 9.81), ("القمر", 1.62), ("المريخ", 3.71), ("المشتري", 24.79)]


def rk4(f, y, t_end, dt):
    """Integrates y' = f(y) from 0; returns the list of (t, y)."""
    out = [(0.0, list(y))]
    t = 0.0
    while t < t_end - 1e-12:
        k1 = f(y)
        k2 = f([a + dt / 2 * b for a, b in zip(y, k1)])
        k3 = f([a + dt / 2 * b for a, b in zip(y, k2)])
        k4 = f([a + dt * b for a, b in zip(y, k3)])
        y = [a + dt / 6 * (b + 2 * c + 2 * d + e) for a, b, c, d, e in zip(y, k1, k2, k3, k4)]
        t += dt
        out.append((t, list(y)))
    return out


def t0_pendulum(length, g=G):
    return 2 * math.pi * math.sqrt(length / g)


# The lab's defaults.
PEND_L, PEND_THETA0 = 1.0, 20.0
SPRING_K, SPRING_M, SPRING_X0 = 20.0, 0.5, 0.05
RLC_L, RLC_C, RLC_R, RLC_E = 0.1, 10e-6, 10.0, 6.0
T0_SPRING = 2 * math.pi * math.sqrt(SPRING_M / SPRING_K)
T0_LC = 2 * math.pi * math.sqrt(RLC_L * RLC_C)
R_CRIT = 2 * math.sqrt(RLC_L / RLC_C)


def lesson1():
    theta0 = math.radians(PEND_THETA0)
    run = rk4(lambda y: [y[1], -G / PEND_L * math.sin(y[0])], [theta0, 0.0], 6.0, 0.01)
    theta = [[r(t, 2), r(math.degrees(y[0]), 2)] for t, y in run[::5]]
    lengths = [0.25, 0.50, 0.75, 1.00, 1.50, 2.00]
    correction = 1 + theta0 ** 2 / 16
    return lesson(1, "النواس البسيط",
                  "الدور الذاتي للنواس البسيط، وتأثير الطول والجاذبية والسعة.", [
        section("الجملة المهتزة", [
            DEF("الحركة الاهتزازية", "حركة ذهاب وإياب حول وضع توازن مستقر. نقول إنها دورية إذا "
                "تكررت بنفس الشكل خلال مدد زمنية متساوية تسمى الدور T."),
            P("النواس البسيط: جسم نقطي كتلته m معلق بخيط مهمل الكتلة وعديم الامتطاط طوله ℓ. "
              "نزيحه بزاوية $\\theta_0$ ونتركه دون سرعة ابتدائية."),
            IMG("pendulum.png", "نواس بسيط: الخيط، الكتلة، الزاوية θ والقوى", aspect=500 / 560),
        ]),
        section("الدور الذاتي", [
            P("من أجل السعات الصغيرة ($\\theta_0 \\leq 15°$) تكون الحركة جيبية ودورها الذاتي:"),
            F("T_0 = 2\\pi\\sqrt{\\frac{\\ell}{g}}", "لا يتعلق بالكتلة ولا بالسعة"),
            TABLE(["ℓ (m)", "$T_0$ (s)"], [[comma(l, 3), comma(t0_pendulum(l), 3)]
                                           for l in lengths]),
            CHART("زاوية النواس بدلالة الزمن (ℓ = 1 m، θ₀ = 20°)", axis("t", "s", 0, 6, 1),
                  axis("θ", "°", -22, 22, 10), [line(theta, "blue")]),
            P("لسعة $20°$ يكون الدور أكبر قليلًا من $T_0$: التصحيح "
              "$T \\approx T_0\\left(1 + \\frac{\\theta_0^2}{16}\\right) = " +
              tex(t0_pendulum(PEND_L) * correction, 4) + "\\,\\mathrm{s}$ مقابل $T_0 = " +
              tex(t0_pendulum(PEND_L), 4) + "\\,\\mathrm{s}$."),
        ]),
        section("النواس على كواكب أخرى", [
            TABLE(["الجرم", "g (m/s²)", "T₀ لنواس طوله 1 m (s)"],
                  [[name, comma(g, 3), comma(t0_pendulum(1.0, g), 3)] for name, g in PLANETS]),
            NOTE("tip", "لقياس الدور بدقة نقيس مدة 10 اهتزازات ثم نقسم على 10: يقل خطأ "
                 "التوقيت اليدوي عشر مرات.", "نصيحة تجريبية"),
            P("بوجود احتكاك تتناقص السعة تدريجيًا: نقول إن الاهتزازات متخامدة، ويبقى الدور "
              "(شبه الدور) قريبًا من $T_0$ إذا كان التخامد ضعيفًا."),
        ]),
    ], minutes=24)


def lesson2():
    w0 = 2 * math.pi / T0_SPRING
    xs = [[r(t, 3), r(100 * SPRING_X0 * math.cos(w0 * t), 3)] for t in [i / 50 for i in range(151)]]
    e0 = 0.5 * SPRING_K * SPRING_X0 ** 2
    ep = [[r(t, 3), r(1000 * e0 * math.cos(w0 * t) ** 2, 4)] for t in [i / 50 for i in range(151)]]
    ec = [[r(t, 3), r(1000 * e0 * math.sin(w0 * t) ** 2, 4)] for t in [i / 50 for i in range(151)]]
    em = [[0, r(1000 * e0, 4)], [3, r(1000 * e0, 4)]]
    return lesson(2, "النواس المرن الأفقي",
                  "جسم مربوط بنابض: المعادلة التفاضلية، الحل الجيبي وتحولات الطاقة.", [
        section("المعادلة التفاضلية", [
            P("جسم كتلته m مربوط بنابض ثابت مرونته k، يتحرك دون احتكاك على مستوٍ أفقي. قوة "
              "الإرجاع $\\vec{F} = -k\\,x\\,\\vec{i}$، وبتطبيق القانون الثاني لنيوتن:"),
            F("\\ddot{x} + \\frac{k}{m}\\,x = 0"),
            F("x(t) = X_m \\cos\\left(\\frac{2\\pi}{T_0}\\,t + \\varphi\\right), \\qquad "
              "T_0 = 2\\pi\\sqrt{\\frac{m}{k}}"),
            P("بقيم المخبر ($k = 20\\,\\mathrm{N/m}$، $m = 0{,}5\\,\\mathrm{kg}$، "
              "$X_m = 5\\,\\mathrm{cm}$): $T_0 = " + tex(T0_SPRING, 3) + "\\,\\mathrm{s}$."),
            CHART("الفاصلة x بدلالة الزمن", axis("t", "s", 0, 3, 0.5), axis("x", "cm", -6, 6, 2),
                  [line(xs, "blue")]),
        ]),
        section("الطاقة", [
            F("E_m = \\frac{1}{2} m v^2 + \\frac{1}{2} k x^2 = \\frac{1}{2} k X_m^2",
              "ثابتة في غياب الاحتكاك"),
            CHART("تحولات الطاقة في النواس المرن", axis("t", "s", 0, 3, 0.5),
                  axis("E", "mJ", 0, 30, 5),
                  [line(ep, "orange"), line(ec, "blue"), line(em, "green", smooth=False)]),
            P("البرتقالي: الطاقة الكامنة المرونية، الأزرق: الطاقة الحركية، الأخضر: الطاقة "
              "الميكانيكية $E_m = " + tex(e0 * 1000, 3) + "\\,\\mathrm{mJ}$. تتبادل الطاقتان بدور "
              "يساوي $T_0/2$."),
            EXAMPLE("مثال: السرعة الأعظمية",
                    F("v_{max} = X_m \\frac{2\\pi}{T_0} = 0{,}05 \\times " + tex(w0, 3) + " = " +
                      tex(SPRING_X0 * w0, 3) + "\\,\\mathrm{m/s}")),
        ]),
    ], minutes=24)


def lesson3():
    def rhs(y):
        q_, i_ = y
        return [i_, -(RLC_R / RLC_L) * i_ - q_ / (RLC_L * RLC_C)]

    run = rk4(rhs, [RLC_C * RLC_E, 0.0], 0.04, 2e-5)
    uc = [[r(t * 1000, 3), r(y[0] / RLC_C, 3)] for t, y in run[::20]]
    envelope_up = [[r(t * 1000, 3), r(RLC_E * math.exp(-RLC_R * t / (2 * RLC_L)), 3)]
                   for t in [i / 1000 for i in range(41)]]
    envelope_dn = [[x, -y] for x, y in envelope_up]
    return lesson(3, "الاهتزازات الكهربائية الحرة في دارة RLC",
                  "تفريغ مكثفة في وشيعة: اهتزازات دورية، شبه دورية ولا دورية.", [
        section("الدارة LC المثالية", [
            P("نشحن مكثفة ثم نفرغها في وشيعة مقاومتها مهملة. قانون جمع التوترات يعطي:"),
            F("\\frac{d^2 q}{dt^2} + \\frac{1}{LC}\\,q = 0"),
            F("T_0 = 2\\pi\\sqrt{LC}, \\qquad f_0 = \\frac{1}{2\\pi\\sqrt{LC}}",
              "علاقة طومسون"),
            P("بقيم المخبر ($L = 0{,}1\\,\\mathrm{H}$، $C = 10\\,\\mu\\mathrm{F}$): "
              "$T_0 = " + tex(T0_LC * 1000, 3) + "\\,\\mathrm{ms}$ و $f_0 = " +
              tex(1 / T0_LC, 3) + "\\,\\mathrm{Hz}$."),
            F("E = \\frac{q^2}{2C} + \\frac{1}{2} L i^2 = \\text{const}",
              "تبادل الطاقة بين المكثفة والوشيعة"),
        ]),
        section("تأثير المقاومة", [
            F("\\frac{d^2 q}{dt^2} + \\frac{R}{L}\\,\\frac{dq}{dt} + \\frac{1}{LC}\\,q = 0"),
            CHART("توتر المكثفة في دارة RLC (R = 10 Ω)", axis("t", "ms", 0, 40, 5),
                  axis("uC", "V", -6.6, 6.6, 2),
                  [line(uc, "blue"), line(envelope_up, "orange", smooth=False),
                   line(envelope_dn, "orange", smooth=False)]),
            UL("$R = 0$: نظام دوري، سعة ثابتة.",
               "$R < R_c$: نظام شبه دوري، السعة تتناقص (الغلاف البرتقالي $E\\,e^{-Rt/2L}$).",
               "$R \\geq R_c$: نظام لا دوري، لا اهتزاز."),
            F("R_c = 2\\sqrt{\\frac{L}{C}} = " + tex(R_CRIT, 3) + "\\,\\Omega",
              "المقاومة الحرجة لدارة المخبر"),
            NOTE("info", "الطاقة تتبدد بفعل جول في المقاومة؛ لصيانة الاهتزازات نضيف مولدًا "
                 "يعوض هذه الطاقة.", "الصيانة"),
        ]),
        section("مماثلة ميكانيكية–كهربائية", [
            TABLE(["الجملة الميكانيكية", "الدارة الكهربائية"],
                  [["الفاصلة x", "الشحنة q"], ["السرعة v", "شدة التيار i"],
                   ["الكتلة m", "الذاتية L"], ["ثابت المرونة k", "مقلوب السعة 1/C"],
                   ["$T_0 = 2\\pi\\sqrt{m/k}$", "$T_0 = 2\\pi\\sqrt{LC}$"]]),
        ]),
    ], minutes=26)


def summaries():
    return [
        {"kind": "summary", "title": "ملخص: الاهتزازات الحرة", "pdf_path":
         "files/summaries/3as-oscillations.pdf", "blocks": [
            TABLE(["الهزاز", "المعادلة", "الدور الذاتي"],
                  [["النواس البسيط", "$\\ddot{\\theta} + \\frac{g}{\\ell}\\theta = 0$",
                    "$2\\pi\\sqrt{\\ell/g}$"],
                   ["النواس المرن", "$\\ddot{x} + \\frac{k}{m}x = 0$", "$2\\pi\\sqrt{m/k}$"],
                   ["الدارة LC", "$\\ddot{q} + \\frac{1}{LC}q = 0$", "$2\\pi\\sqrt{LC}$"]]),
        ]},
        {"kind": "mindmap", "title": "خريطة ذهنية: الاهتزازات", "blocks": [
            MINDMAP(node("الاهتزازات الحرة",
                         node("ميكانيكية", node("النواس البسيط"), node("النواس المرن")),
                         node("كهربائية", node("LC دوري"), node("RLC شبه دوري"),
                              node("R ≥ Rc لا دوري")),
                         node("الطاقة", node("تبادل Ec ↔ Ep"), node("تبادل EC ↔ EL")))),
        ]},
    ]


def exercises():
    length, ten_t = 0.80, 17.9
    t = ten_t / 10
    g_measured = 4 * math.pi ** 2 * length / t ** 2
    m, period = 0.200, 0.63
    k = 4 * math.pi ** 2 * m / period ** 2
    l2, c2, u0 = 0.25, 1e-6, 5.0
    t0 = 2 * math.pi * math.sqrt(l2 * c2)
    im = u0 * math.sqrt(c2 / l2)
    return [
        exercise(1, "قياس الجاذبية بنواس بسيط", [
            P("نواس بسيط طوله $\\ell = 80{,}0\\,\\mathrm{cm}$ يُزاح بزاوية صغيرة. نقيس مدة 10 "
              "اهتزازات فنجد $17{,}9\\,\\mathrm{s}$."),
        ], ["احسب الدور.", "استنتج قيمة g.", "لماذا نقيس مدة 10 اهتزازات بدل اهتزازة واحدة؟"], [
            [F("T_0 = \\frac{17{,}9}{10} = " + tex(t, 3) + "\\,\\mathrm{s}")],
            [F("g = \\frac{4\\pi^2 \\ell}{T_0^2} = " + tex(g_measured, 3) + "\\,\\mathrm{m/s^2}")],
            [P("لتقليل الخطأ النسبي للتوقيت اليدوي (زمن رد الفعل) بعشر مرات.")],
        ], lesson=1, difficulty="easy"),
        exercise(2, "ثابت مرونة نابض", [
            P("جسم كتلته $200\\,\\mathrm{g}$ مربوط بنابض يهتز أفقيًا بدور $0{,}63\\,\\mathrm{s}$ "
              "وسعة $4{,}0\\,\\mathrm{cm}$."),
        ], ["احسب ثابت المرونة k.", "احسب الطاقة الميكانيكية.", "احسب السرعة الأعظمية."], [
            [F("k = \\frac{4\\pi^2 m}{T_0^2} = " + tex(k, 3) + "\\,\\mathrm{N/m}")],
            [F("E_m = \\frac{1}{2} k X_m^2 = " + tex(0.5 * k * 0.04 ** 2 * 1000, 3) +
               "\\,\\mathrm{mJ}")],
            [F("v_{max} = \\frac{2\\pi}{T_0} X_m = " + tex(2 * math.pi / period * 0.04, 3) +
               "\\,\\mathrm{m/s}")],
        ], lesson=2),
        exercise(3, "دارة LC", [
            P("مكثفة سعتها $1\\,\\mu\\mathrm{F}$ مشحونة تحت $5\\,\\mathrm{V}$ نفرغها في وشيعة "
              "ذاتيتها $0{,}25\\,\\mathrm{H}$ ومقاومتها مهملة."),
        ], ["احسب الدور الذاتي والتواتر.", "احسب الطاقة الكلية.",
            "استنتج الشدة الأعظمية للتيار."], [
            [F("T_0 = 2\\pi\\sqrt{LC} = " + tex(t0 * 1000, 3) + "\\,\\mathrm{ms}, \\quad f_0 = " +
               tex(1 / t0, 3) + "\\,\\mathrm{Hz}")],
            [F("E = \\frac{1}{2} C U_0^2 = " + tex(0.5 * c2 * u0 ** 2 * 1e6, 3) +
               "\\,\\mathrm{\\mu J}")],
            [F("\\frac{1}{2} L I_m^2 = \\frac{1}{2} C U_0^2 \\Rightarrow I_m = U_0\\sqrt{\\frac{C}{L}} = " +
               tex(im * 1000, 3) + "\\,\\mathrm{mA}")],
        ], lesson=3, difficulty="hard"),
    ]


def quizzes():
    t0 = t0_pendulum(1.0)
    l_2s = G * 4 / (4 * math.pi ** 2)
    return [
        quiz("النواسان البسيط والمرن", [
            numeric("احسب الدور الذاتي لنواس بسيط طوله $1{,}00\\,\\mathrm{m}$ "
                    "($g = 9{,}81\\,\\mathrm{m/s^2}$).", t0, "s",
                    "$T_0 = 2\\pi\\sqrt{1/9{,}81} \\approx " + tex(t0, 3) + "\\,\\mathrm{s}$.", sf=3),
            slider("اختر طول النواس الذي دوره $2{,}00\\,\\mathrm{s}$ على الأرض.", 0.2, 2.0, 0.01,
                   "m", round(l_2s, 2), "$\\ell = g T^2/(4\\pi^2) \\approx " + tex(l_2s, 3) +
                   "\\,\\mathrm{m}$.", decimals=2, tol={"type": "abs", "value": 0.02},
                   ticks=[0.5, 1.0, 1.5, 2.0], label="ℓ", difficulty="medium"),
            matching("اربط كل هزاز بعبارة دوره الذاتي.",
                     [("النواس البسيط", "$2\\pi\\sqrt{\\ell/g}$"),
                      ("النواس المرن", "$2\\pi\\sqrt{m/k}$"),
                      ("الدارة LC", "$2\\pi\\sqrt{LC}$")],
                     "ثلاث عبارات من الشكل $2\\pi\\sqrt{\\text{عطالة}/\\text{إرجاع}}$.",
                     extra_right=["$2\\pi\\sqrt{k/m}$"]),
            true_false("الدور الذاتي للنواس البسيط يتعلق بكتلته.", False,
                       "$T_0 = 2\\pi\\sqrt{\\ell/g}$ لا تحتوي الكتلة."),
        ], lesson=2, description="أدوار النواسين وتأثير الطول والكتلة."),
        quiz("الاهتزازات الكهربائية", [
            numeric("احسب الدور الذاتي لدارة LC حيث $L = 0{,}1\\,\\mathrm{H}$ و "
                    "$C = 10\\,\\mu\\mathrm{F}$.", T0_LC * 1000, "ms",
                    "$T_0 = 2\\pi\\sqrt{LC} \\approx " + tex(T0_LC * 1000, 3) + "\\,\\mathrm{ms}$.",
                    sf=3, unit_mode="choose", choices=["ms", "s", "Hz", "H"], accept={"s": 1000}),
            classification("صنّف نظام الاهتزازات حسب قيمة المقاومة في دارة RLC "
                           "($L = 0{,}1\\,\\mathrm{H}$، $C = 10\\,\\mu\\mathrm{F}$، "
                           "$R_c = " + tex(R_CRIT, 3) + "\\,\\Omega$).",
                           ["دوري", "شبه دوري", "لا دوري"],
                           [("R = 0", 0), ("R = 10 Ω", 1), ("R = 100 Ω", 1), ("R = 300 Ω", 2),
                            ("R = 500 Ω", 2)],
                           "$R = 0$ دوري، $R < R_c$ شبه دوري، $R \\geq R_c$ لا دوري."),
            single("في دارة LC مثالية، متى تكون الطاقة كلها مخزنة في الوشيعة؟",
                   ["عندما تكون شحنة المكثفة معدومة", "عندما يكون التيار معدومًا",
                    "عند $t = 0$", "لا يحدث ذلك أبدًا"], 0,
                   "$q = 0$ يعني $E_C = 0$، فالطاقة كلها $\\frac{1}{2}L I_m^2$."),
        ], lesson=3, description="الدارة LC، المقاومة الحرجة وأنظمة الاهتزاز."),
        quiz("مخبر: النواس البسيط", [
            numeric("بالقيم الافتراضية للمخبر على سطح القمر ($g = 1{,}62\\,\\mathrm{m/s^2}$)، ما الدور "
                    "الذاتي لنواس طوله $1\\,\\mathrm{m}$؟", t0_pendulum(1.0, 1.62), "s",
                    "$T_0 = 2\\pi\\sqrt{1/1{,}62} \\approx " + tex(t0_pendulum(1.0, 1.62), 3) +
                    "\\,\\mathrm{s}$.", sf=3),
            single("لماذا يقيس المخبر الدور المتوسط على 10 اهتزازات؟",
                   ["لتقليل أثر الأخطاء", "لأن الدور يتغير", "لزيادة السعة", "لحساب الكتلة"], 0,
                   "المتوسط على عدة اهتزازات أدق من قياس واحد."),
            true_false("مضاعفة طول النواس تضاعف دوره.", False,
                       "الدور يتناسب مع $\\sqrt{\\ell}$: يُضرب في $\\sqrt{2} \\approx 1{,}41$."),
        ], lab="simple-pendulum", description="أسئلة ترافق تجربة النواس البسيط."),
        quiz("مخبر: النواس المرن", [
            numeric("بالقيم الافتراضية ($k = 20\\,\\mathrm{N/m}$، $m = 0{,}5\\,\\mathrm{kg}$) احسب "
                    "الدور الذاتي.", T0_SPRING, "s", "$T_0 = 2\\pi\\sqrt{0{,}5/20} \\approx " +
                    tex(T0_SPRING, 3) + "\\,\\mathrm{s}$.", sf=3),
            single("كيف يتغير الدور إذا ضاعفنا الكتلة أربع مرات؟",
                   ["يتضاعف", "يبقى ثابتًا", "يصبح أربعة أضعاف", "ينقص إلى النصف"], 0,
                   "$T_0 \\propto \\sqrt{m}$ و $\\sqrt{4} = 2$."),
            true_false("في غياب التخامد تبقى الطاقة الميكانيكية للنواس المرن ثابتة.", True,
                       "تتبادل الطاقتان الحركية والمرونية دون ضياع."),
        ], lab="spring-oscillator", description="أسئلة ترافق تجربة النواس المرن."),
        quiz("مخبر: الدارة RLC", [
            numeric("احسب المقاومة الحرجة لدارة المخبر ($L = 0{,}1\\,\\mathrm{H}$، "
                    "$C = 10\\,\\mu\\mathrm{F}$).", R_CRIT, "Ω",
                    "$R_c = 2\\sqrt{L/C} = 2\\sqrt{10^{4}} = 200\\,\\Omega$.", sf=3),
            single("ماذا يمثل الغلاف الذي يرسمه المخبر حول منحنى $u_C$؟",
                   ["تناقص السعة الأسي", "الدور الذاتي", "الطاقة المغناطيسية", "التوتر E"], 0,
                   "الغلاف $E\\,e^{-Rt/(2L)}$ يصف تخامد السعة."),
            true_false("زيادة المقاومة في المخبر تزيد سرعة تخامد الاهتزازات.", True,
                       "الطاقة المبددة بفعل جول أكبر."),
        ], lab="rlc-oscillations", description="أسئلة ترافق تجربة الدارة RLC."),
    ]


def flashcards():
    return [
        card("دور النواس البسيط", "$T_0 = 2\\pi\\sqrt{\\ell/g}$ للسعات الصغيرة.", lesson=1),
        card("العوامل المؤثرة في دور النواس البسيط", "الطول والجاذبية فقط.", lesson=1),
        card("قياس الدور بدقة", "نقيس مدة 10 اهتزازات ونقسم على 10.", lesson=1),
        card("معادلة النواس المرن", "$\\ddot{x} + \\frac{k}{m}x = 0$", lesson=2),
        card("دور النواس المرن", "$T_0 = 2\\pi\\sqrt{m/k}$", lesson=2),
        card("طاقة النواس المرن", "$E_m = \\frac{1}{2} k X_m^2$", lesson=2),
        card("علاقة طومسون", "$T_0 = 2\\pi\\sqrt{LC}$", lesson=3),
        card("المقاومة الحرجة", "$R_c = 2\\sqrt{L/C}$", lesson=3),
        card("النظام شبه الدوري", "سعة متناقصة وشبه دور قريب من $T_0$.", lesson=3),
        card("المماثلة", "$x \\leftrightarrow q$، $m \\leftrightarrow L$، $k \\leftrightarrow 1/C$",
             lesson=3),
    ]


def build():
    return {
        "school_year_slug": "3as",
        "unit": {
            "number": 5,
            "title": "الظواهر الاهتزازية",
            "description": "النواس البسيط والنواس المرن والاهتزازات الكهربائية الحرة في دارة RLC.",
            "icon": "pendulum",
            "color": "pink",
            "domain": "waves",
            "stream_slugs": ["m", "tm"],
        },
        "lessons": [lesson1(), lesson2(), lesson3()],
        "summaries": summaries(),
        "exercises": exercises(),
        "quizzes": quizzes(),
        "flashcards": flashcards(),
    }
