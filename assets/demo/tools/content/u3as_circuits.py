"""3AS, unit 3: electrical phenomena — RC and RL dipoles (experiments rc-circuit, rl-circuit)."""

import math

from demo_lib import (CHART, CHECK, DEF, EXAMPLE, F, H, IMG, MINDMAP, NOTE, OL, P, TABLE, UL,
                      axis, card, comma, exercise, hotspot, image_choice, lesson, line, matching,
                      node, numeric, q, quiz, r, section, series, short_accept, single, tex,
                      true_false)
from content import images

FILE = "3as-circuits"

# The lab's defaults.
E_RC, R_RC, C_RC = 6.0, 10e3, 100e-6
TAU_RC = R_RC * C_RC
E_RL, R_RL, L_RL, COIL_R = 6.0, 100.0, 0.5, 10.0
TAU_RL = L_RL / (R_RL + COIL_R)
I_RL = E_RL / (R_RL + COIL_R)


def lesson1():
    uc = series(lambda t: E_RC * (1 - math.exp(-t / TAU_RC)), 0, 5, 51)
    tangent = [[0, 0], [TAU_RC, E_RC]]
    i_ma = series(lambda t: E_RC / R_RC * math.exp(-t / TAU_RC) * 1000, 0, 5, 51)
    rows = [[comma(k, 1) + " τ", comma(E_RC * (1 - math.exp(-k)), 3),
             comma(100 * (1 - math.exp(-k)), 3) + " %"] for k in (0.5, 1, 2, 3, 5)]
    return lesson(1, "المكثفة وشحنها عبر ناقل أومي",
                  "الدارة RC: المعادلة التفاضلية، الحل وثابت الزمن τ = RC.", [
        section("المكثفة", [
            DEF("المكثفة (condensateur)", "ثنائي قطب يتكون من لبوسين ناقلين يفصل بينهما عازل. "
                "يحمل اللبوسان شحنتين متعاكستين $q_A = -q_B$."),
            F("q = C\\,u_C", "C سعة المكثفة بالفاراد (F)"),
            F("i = \\frac{dq}{dt} = C\\,\\frac{du_C}{dt}", "باصطلاح مستقبل"),
            IMG("rc-circuit.png", "دارة شحن مكثفة: مولد E، قاطعة K، ناقل أومي R ومكثفة C",
                aspect=800 / 500),
        ]),
        section("المعادلة التفاضلية وحلها", [
            P("بتطبيق قانون جمع التوترات عند غلق القاطعة: $u_R + u_C = E$ مع $u_R = R\\,i$:"),
            F("RC\\,\\frac{du_C}{dt} + u_C = E"),
            F("u_C(t) = E\\left(1 - e^{-t/\\tau}\\right), \\qquad \\tau = RC",
              "τ ثابت الزمن بالثانية"),
            P("بالقيم الافتراضية للمخبر ($E = 6\\,\\mathrm{V}$، $R = 10\\,\\mathrm{k\\Omega}$، "
              "$C = 100\\,\\mathrm{\\mu F}$) نجد $\\tau = " + tex(TAU_RC, 3) + "\\,\\mathrm{s}$:"),
            CHART("توتر المكثفة أثناء الشحن", axis("t", "s", 0, 5, 1), axis("uC", "V", 0, 7, 1),
                  [line(uc, "blue"), line(tangent, "orange", smooth=False)],
                  markers=[(TAU_RC, E_RC * (1 - math.exp(-1)), "τ")]),
            CHART("شدة تيار الشحن", axis("t", "s", 0, 5, 1), axis("i", "mA", 0, 0.7, 0.1),
                  [line(i_ma, "red")]),
            TABLE(["t", "uC (V)", "نسبة الشحن"], rows),
        ]),
        section("تعيين ثابت الزمن", [
            UL("عند $t = \\tau$ يكون $u_C = 0{,}63\\,E$.",
               "المماس للمنحنى عند المبدأ يقطع المستقيم $u_C = E$ عند $t = \\tau$.",
               "بعد $5\\tau$ نعتبر المكثفة مشحونة كليًا (أكثر من 99 %)."),
            NOTE("tip", "تحليل الأبعاد: $[R][C] = \\frac{[U]}{[I]} \\cdot \\frac{[I][T]}{[U]} = [T]$، "
                 "فـ τ زمن فعلًا.", "تحقق"),
        ]),
    ], minutes=28)


def lesson2():
    uc = series(lambda t: E_RC * math.exp(-t / TAU_RC), 0, 5, 51)
    energy = series(lambda t: 0.5 * C_RC * (E_RC * math.exp(-t / TAU_RC)) ** 2 * 1000, 0, 5, 51)
    e0 = 0.5 * C_RC * E_RC ** 2
    return lesson(2, "تفريغ المكثفة والطاقة المخزنة",
                  "التفريغ في ناقل أومي، والطاقة الكهربائية المخزنة في المكثفة.", [
        section("التفريغ", [
            P("نضع البادلة في الوضع الثاني فتتفرغ المكثفة المشحونة في الناقل الأومي:"),
            F("RC\\,\\frac{du_C}{dt} + u_C = 0 \\quad\\Rightarrow\\quad u_C(t) = E\\,e^{-t/\\tau}"),
            CHART("توتر المكثفة أثناء التفريغ", axis("t", "s", 0, 5, 1), axis("uC", "V", 0, 7, 1),
                  [line(uc, "blue")], markers=[(TAU_RC, E_RC * math.exp(-1), "0,37 E")]),
            P("يجري التيار في الاتجاه المعاكس لتيار الشحن: $i = C\\,du_C/dt < 0$."),
        ]),
        section("الطاقة المخزنة", [
            F("E_C = \\frac{1}{2} C u_C^2 = \\frac{q^2}{2C}", "بالجول"),
            P("مكثفة المخبر المشحونة تحت $6\\,\\mathrm{V}$ تخزن "
              "$E_C = " + tex(e0 * 1000, 2) + "\\,\\mathrm{mJ}$، تتحول أثناء التفريغ إلى حرارة "
              "في الناقل الأومي (فعل جول)."),
            CHART("الطاقة المخزنة أثناء التفريغ", axis("t", "s", 0, 5, 1),
                  axis("EC", "mJ", 0, 2, 0.5), [line(energy, "orange")]),
            NOTE("info", "الطاقة تتناقص بثابت زمن $\\tau/2$ لأنها تتناسب مع $u_C^2$.",
                 "ملاحظة"),
            EXAMPLE("تطبيق: الوميض (flash)",
                    P("مكثفة آلة التصوير تشحن ببطء عبر بطارية ثم تفرغ طاقتها في مصباح خلال مدة "
                      "قصيرة جدًا، فتعطي استطاعة كبيرة.")),
        ]),
    ], minutes=22)


def lesson3():
    i_ma = series(lambda t: I_RL * (1 - math.exp(-t / TAU_RL)) * 1000, 0, 0.03, 61)
    ul = series(lambda t: COIL_R * I_RL + (E_RL - COIL_R * I_RL) * math.exp(-t / TAU_RL),
                0, 0.03, 61)
    e_l = 0.5 * L_RL * I_RL ** 2
    return lesson(3, "الوشيعة وثنائي القطب RL",
                  "الوشيعة تعاكس تغيرات التيار: إقامة التيار وانقطاعه، وثابت الزمن L/(R+r).", [
        section("الوشيعة", [
            DEF("الوشيعة (bobine)", "سلك ناقل ملفوف، تتميز بذاتيتها L بالهنري (H) ومقاومتها r."),
            F("u_L = L\\,\\frac{di}{dt} + r\\,i"),
            P("الوشيعة تعاكس كل تغير في شدة التيار المار فيها: تؤخر إقامته عند الغلق وتؤخر "
              "انعدامه عند الفتح. في النظام الدائم ($di/dt = 0$) تسلك سلوك ناقل أومي مقاومته r."),
            IMG("rl-circuit.png", "دارة RL: مولد E، قاطعة K، ناقل أومي R ووشيعة (L، r)",
                aspect=800 / 500),
        ]),
        section("إقامة التيار", [
            F("L\\,\\frac{di}{dt} + (R + r)\\,i = E"),
            F("i(t) = I\\left(1 - e^{-t/\\tau}\\right), \\quad I = \\frac{E}{R + r}, \\quad "
              "\\tau = \\frac{L}{R + r}"),
            P("بقيم المخبر ($E = 6\\,\\mathrm{V}$، $R = 100\\,\\Omega$، $L = 0{,}5\\,\\mathrm{H}$، "
              "$r = 10\\,\\Omega$): $I = " + tex(I_RL * 1000, 3) + "\\,\\mathrm{mA}$ و "
              "$\\tau = " + tex(TAU_RL * 1000, 3) + "\\,\\mathrm{ms}$."),
            CHART("شدة التيار عند غلق الدارة", axis("t", "s", 0, 0.03, 0.005),
                  axis("i", "mA", 0, 60, 10), [line(i_ma, "blue")],
                  markers=[(TAU_RL, I_RL * (1 - math.exp(-1)) * 1000, "τ")]),
            CHART("التوتر بين طرفي الوشيعة", axis("t", "s", 0, 0.03, 0.005),
                  axis("uL", "V", 0, 7, 1), [line(ul, "red")]),
        ]),
        section("الطاقة المخزنة في الوشيعة", [
            F("E_L = \\frac{1}{2} L i^2"),
            P("في النظام الدائم: $E_L = \\frac{1}{2} \\times 0{,}5 \\times (" +
              tex(I_RL, 3) + ")^2 \\approx " + tex(e_l * 1000, 3) + "\\,\\mathrm{mJ}$."),
            NOTE("warning", "عند فتح دارة فيها وشيعة ذات ذاتية كبيرة قد تظهر شرارة بين طرفي "
                 "القاطعة: الطاقة المخزنة تتحرر فجأة. نضع صمامًا ثنائيًا على التوازي لحماية "
                 "الدارة.", "انتبه"),
            CHECK("أعرف عبارة τ لكل من RC و RL.", "أعيّن τ بيانيًا بطريقتين.",
                  "أحسب الطاقة المخزنة في المكثفة والوشيعة."),
        ]),
    ], minutes=26)


def summaries():
    return [
        {"kind": "summary", "title": "ملخص: ثنائيا القطب RC و RL", "pdf_path":
         "files/summaries/3as-circuits.pdf", "blocks": [
            TABLE(["", "RC", "RL"], [
                ["المعادلة", "$RC\\,\\frac{du_C}{dt} + u_C = E$", "$L\\,\\frac{di}{dt} + (R+r)\\,i = E$"],
                ["الحل", "$u_C = E(1 - e^{-t/\\tau})$", "$i = I(1 - e^{-t/\\tau})$"],
                ["ثابت الزمن", "$\\tau = RC$", "$\\tau = L/(R + r)$"],
                ["الطاقة", "$\\frac{1}{2} C u_C^2$", "$\\frac{1}{2} L i^2$"]]),
            NOTE("important", "المقدار المستمر: توتر المكثفة $u_C$ وشدة التيار في الوشيعة i.",
                 "قاعدة الاستمرارية"),
        ]},
        {"kind": "mindmap", "title": "خريطة ذهنية: الظواهر الكهربائية", "blocks": [
            MINDMAP(node("ثنائيات القطب",
                         node("RC", node("q = C u"), node("τ = RC"), node("شحن وتفريغ")),
                         node("RL", node("uL = L di/dt + ri"), node("τ = L/(R+r)"),
                              node("إقامة وانقطاع")),
                         node("الطاقة", node("½Cu²"), node("½Li²")))),
        ]},
    ]


def exercises():
    e, res, cap = 12.0, 2.2e3, 470e-6
    tau = res * cap
    u_tau = e * (1 - math.exp(-1))
    c2, u2 = 100e-6, 6.0
    en = 0.5 * c2 * u2 ** 2
    return [
        exercise(1, "شحن مكثفة", [
            P("نشحن مكثفة سعتها $C = 470\\,\\mathrm{\\mu F}$ عبر ناقل أومي "
              "$R = 2{,}2\\,\\mathrm{k\\Omega}$ بمولد توتره $E = 12\\,\\mathrm{V}$."),
        ], ["احسب ثابت الزمن τ.", "احسب $u_C$ عند $t = \\tau$.",
            "ما المدة اللازمة عمليًا لشحن المكثفة؟"], [
            [F("\\tau = RC = 2{,}2 \\times 10^{3} \\times 470 \\times 10^{-6} = " + tex(tau, 3) +
               "\\,\\mathrm{s}")],
            [F("u_C(\\tau) = E(1 - e^{-1}) = " + tex(u_tau, 3) + "\\,\\mathrm{V}")],
            [P("حوالي $5\\tau \\approx " + tex(5 * tau, 2) + "\\,\\mathrm{s}$.")],
        ], lesson=1, difficulty="easy"),
        exercise(2, "طاقة مكثفة تتفرغ", [
            P("مكثفة $C = 100\\,\\mathrm{\\mu F}$ مشحونة تحت $6\\,\\mathrm{V}$ تتفرغ في ناقل أومي "
              "$R = 10\\,\\mathrm{k\\Omega}$."),
        ], ["احسب الطاقة الابتدائية المخزنة.", "احسب الطاقة المتبقية عند $t = \\tau$.",
            "أين ذهبت الطاقة المفقودة؟"], [
            [F("E_0 = \\frac{1}{2} C E^2 = " + tex(en * 1000, 2) + "\\,\\mathrm{mJ}")],
            [F("E(\\tau) = E_0\\,e^{-2} = " + tex(en * math.exp(-2) * 1000, 3) + "\\,\\mathrm{mJ}")],
            [P("تحولت إلى حرارة في الناقل الأومي بفعل جول.")],
        ], lesson=2),
        exercise(3, "إقامة التيار في دارة RL", [
            P("وشيعة ذاتيتها $L = 0{,}5\\,\\mathrm{H}$ ومقاومتها $r = 10\\,\\Omega$ على التسلسل مع "
              "ناقل أومي $R = 100\\,\\Omega$ ومولد $E = 6\\,\\mathrm{V}$."),
        ], ["اكتب المعادلة التفاضلية لشدة التيار.", "احسب I و τ.",
            "احسب الطاقة المخزنة في النظام الدائم."], [
            [F("L\\,\\frac{di}{dt} + (R + r)\\,i = E")],
            [F("I = \\frac{E}{R + r} = " + tex(I_RL * 1000, 3) + "\\,\\mathrm{mA}, \\quad "
               "\\tau = \\frac{L}{R + r} = " + tex(TAU_RL * 1000, 3) + "\\,\\mathrm{ms}")],
            [F("E_L = \\frac{1}{2} L I^2 = " + tex(0.5 * L_RL * I_RL ** 2 * 1000, 3) +
               "\\,\\mathrm{mJ}")],
        ], lesson=3, difficulty="hard"),
    ]


def quizzes():
    regions = images.rc_regions()
    return [
        quiz("ثنائي القطب RC", [
            numeric("ناقل أومي $R = 10\\,\\mathrm{k\\Omega}$ ومكثفة $C = 100\\,\\mathrm{\\mu F}$. "
                    "احسب ثابت الزمن واختر الوحدة.", TAU_RC, "s",
                    "$\\tau = RC = 10^{4} \\times 10^{-4} = 1{,}00\\,\\mathrm{s}$.", sf=3,
                    unit_mode="choose", choices=["s", "ms", "F", "Ω"], accept={"ms": 0.001},
                    display="$\\tau = 1{,}00\\,\\mathrm{s} = 1000\\,\\mathrm{ms}$"),
            matching("اربط كل مقدار بوحدته في الجملة الدولية.",
                     [("ثابت الزمن τ", "s"), ("السعة C", "F"), ("الشحنة q", "C"),
                      ("الطاقة $E_C$", "J")], "τ بالثانية، C بالفاراد، q بالكولوم، E بالجول.",
                     extra_right=["H"]),
            hotspot("اضغط على المكثفة في مخطط الدارة.", "rc-circuit.png", 800, 500, regions,
                    ["capacitor"], "المكثفة لبوسان متوازيان على الفرع الأيمن.",
                    "مخطط دارة RC",
                    feedback={"resistor": "هذا هو الناقل الأومي R.",
                              "generator": "هذا هو المولد E.", "switch": "هذه هي القاطعة K."}),
            image_choice("أي منحنى يمثل توتر المكثفة أثناء شحنها؟",
                         [("graph-rise.png", "تزايد أسي نحو E"),
                          ("graph-decay.png", "تناقص أسي"),
                          ("graph-linear.png", "تزايد خطي"),
                          ("graph-constant.png", "ثابت")], [0],
                         "$u_C = E(1 - e^{-t/\\tau})$ يتزايد ويقترب من E دون أن يتجاوزه.",
                         aspect=4 / 3),
        ], lesson=1, description="ثابت الزمن، الوحدات والمنحنيات."),
        quiz("ثنائي القطب RL", [
            numeric("وشيعة $(L = 0{,}5\\,\\mathrm{H}, r = 10\\,\\Omega)$ مع $R = 100\\,\\Omega$ "
                    "و $E = 6\\,\\mathrm{V}$. ما شدة التيار في النظام الدائم؟", I_RL * 1000, "mA",
                    "$I = E/(R + r) = 6/110 \\approx " + tex(I_RL * 1000, 3) + "\\,\\mathrm{mA}$.",
                    sf=3, unit_mode="free", accept={"A": 1000},
                    display="$I \\approx " + tex(I_RL * 1000, 3) + "\\,\\mathrm{mA}$"),
            true_false("الوشيعة تؤخر إقامة التيار عند غلق الدارة.", True,
                       "الحد $L\\,di/dt$ يعاكس تغير شدة التيار."),
            short_accept("ما اسم المقدار $L/(R + r)$؟", ["ثابت الزمن", "ثابت زمن الدارة"],
                         "هو ثابت الزمن τ لثنائي القطب RL."),
            single("في النظام الدائم تسلك الوشيعة سلوك:",
                   ["ناقل أومي مقاومته r", "قاطعة مفتوحة", "مكثفة", "مولد"], 0,
                   "$di/dt = 0$ فيبقى $u_L = r\\,i$."),
        ], lesson=3, description="الوشيعة وإقامة التيار."),
        quiz("مخبر: شحن وتفريغ مكثفة", [
            numeric("بالقيم الافتراضية للمخبر، ما قيمة $u_C$ عند $t = \\tau$ أثناء الشحن؟",
                    E_RC * (1 - math.exp(-1)), "V",
                    "$u_C = 6(1 - e^{-1}) \\approx " + tex(E_RC * (1 - math.exp(-1)), 3) +
                    "\\,\\mathrm{V}$.", sf=3),
            single("إذا ضاعفنا R في المخبر، فإن ثابت الزمن:",
                   ["يتضاعف", "ينقص إلى النصف", "لا يتغير", "يصبح أربعة أضعاف"], 0,
                   "$\\tau = RC$ يتناسب طرديًا مع R."),
            true_false("أثناء التفريغ يغيّر التيار جهته مقارنة بالشحن.", True,
                       "$i = C\\,du_C/dt$ سالب عندما يتناقص $u_C$."),
        ], lab="rc-circuit", description="أسئلة ترافق تجربة الدارة RC."),
        quiz("مخبر: الدارة RL", [
            numeric("بالقيم الافتراضية للمخبر، احسب ثابت الزمن للدارة RL بالميلي ثانية.",
                    TAU_RL * 1000, "ms", "$\\tau = L/(R + r) = 0{,}5/110 \\approx " +
                    tex(TAU_RL * 1000, 3) + "\\,\\mathrm{ms}$.", sf=3),
            single("ما الذي يحدث للتوتر $u_L$ لحظة غلق الدارة؟",
                   ["يساوي E تقريبًا ثم يتناقص", "ينعدم ثم يتزايد", "يبقى ثابتًا",
                    "يصبح سالبًا"], 0, "عند $t = 0$ يكون $i = 0$ فيكون $u_L = E$."),
            true_false("زيادة L في المخبر تجعل إقامة التيار أسرع.", False,
                       "$\\tau = L/(R + r)$ يزداد مع L فتصبح الإقامة أبطأ."),
        ], lab="rl-circuit", description="أسئلة ترافق تجربة الدارة RL."),
    ]


def flashcards():
    return [
        card("شحنة المكثفة", "$q = C\\,u_C$", lesson=1),
        card("شدة التيار في فرع المكثفة", "$i = C\\,du_C/dt$", lesson=1),
        card("ثابت الزمن للدارة RC", "$\\tau = RC$", lesson=1),
        card("توتر المكثفة عند t = τ أثناء الشحن", "$0{,}63\\,E$", lesson=1),
        card("تفريغ المكثفة", "$u_C = E\\,e^{-t/\\tau}$", lesson=2),
        card("طاقة المكثفة", "$E_C = \\frac{1}{2} C u_C^2$", lesson=2),
        card("توتر الوشيعة", "$u_L = L\\,di/dt + r\\,i$", lesson=3),
        card("ثابت الزمن للدارة RL", "$\\tau = L/(R + r)$", lesson=3),
        card("طاقة الوشيعة", "$E_L = \\frac{1}{2} L i^2$", lesson=3),
        card("المقدار المستمر في الوشيعة", "شدة التيار i لا تتغير فجأة.", lesson=3),
    ]


def build():
    return {
        "school_year_slug": "3as",
        "unit": {
            "number": 3,
            "title": "الظواهر الكهربائية: ثنائيا القطب RC و RL",
            "description": "شحن وتفريغ المكثفة، إقامة التيار في الوشيعة، ثابت الزمن والطاقة.",
            "icon": "circuit",
            "color": "blue",
            "domain": "electricity",
            "stream_slugs": ["se", "m", "tm"],
        },
        "lessons": [lesson1(), lesson2(), lesson3()],
        "summaries": summaries(),
        "exercises": exercises(),
        "quizzes": quizzes(),
        "flashcards": flashcards(),
    }
