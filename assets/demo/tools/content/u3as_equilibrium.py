"""3AS, unit 6: the evolution of a chemical system towards equilibrium — pH, final
advancement ratio, Ka (experiment ph-measurement)."""

import math

from demo_lib import (CHART, CHEM, DEF, EXAMPLE, F, H, MINDMAP, NOTE, OL, P, TABLE, UL, axis,
                      card, comma, exercise, lesson, line, multiple, node, numeric, q, quiz, r,
                      section, short_accept, single, tex, true_false)
from content.chem import KA_ACETIC, ph_solution, tau_final

FILE = "3as-equilibrium"

PKA = -math.log10(KA_ACETIC)
SOLUTIONS = [("حمض كلور الماء", "hcl", "HCl"), ("حمض الإيثانويك", "ch3cooh", "CH₃COOH"),
             ("النشادر", "nh3", "NH₃"), ("هيدروكسيد الصوديوم", "naoh", "NaOH"),
             ("كلور الصوديوم", "nacl", "NaCl")]


def lesson1():
    c = 0.01
    ph = ph_solution("ch3cooh", c)
    h = 10 ** -ph
    rows = []
    for name, kind, formula in SOLUTIONS:
        tau = tau_final(kind, c)
        rows.append([name + " (" + formula + ")", comma(ph_solution(kind, c), 3),
                     "—" if tau is None else comma(tau, 2)])
    return lesson(1, "التحولات غير التامة ونسبة التقدم النهائي",
                  "قياس الـ pH يكشف أن بعض التحولات لا تبلغ تقدمها الأعظمي.", [
        section("تجربة: pH محلول حمض الإيثانويك", [
            P("نقيس pH محلول حمض الإيثانويك تركيزه $C = 1{,}0 \\times 10^{-2}\\,\\mathrm{mol/L}$ "
              "فنجد $\\mathrm{pH} = " + tex(ph, 3) + "$، بينما يعطي محلول حمض كلور الماء بنفس "
              "التركيز $\\mathrm{pH} = 2{,}00$."),
            CHEM("CH_3COOH_{(aq)} + H_2O_{(l)} \\rightleftharpoons CH_3COO^-_{(aq)} + H_3O^+_{(aq)}"),
            P("لو كان التحول تامًا لكان $[H_3O^+]_f = C$ و $\\mathrm{pH} = 2$. إذن التحول غير تام: "
              "تتعايش المتفاعلات والنواتج في الحالة النهائية."),
        ]),
        section("نسبة التقدم النهائي", [
            DEF("نسبة التقدم النهائي τf", "النسبة بين التقدم النهائي والتقدم الأعظمي."),
            F("\\tau_f = \\frac{x_f}{x_{max}} = \\frac{[H_3O^+]_f}{C} = \\frac{10^{-\\mathrm{pH}}}{C}"),
            P("لحمض الإيثانويك: $\\tau_f = \\frac{" + tex(h, 3) + "}{1{,}0 \\times 10^{-2}} = " +
              tex(h / c, 2) + "$، أي أن حوالي 4 % فقط من الجزيئات تفاعلت مع الماء."),
            TABLE(["المحلول ($10^{-2}\\,\\mathrm{mol/L}$)", "pH عند 25°C", "τf"], rows),
            NOTE("important", "$\\tau_f = 1$: تحول تام؛ $\\tau_f < 1$: تحول محدود يؤدي إلى حالة "
                 "توازن كيميائي.", "الخلاصة"),
        ]),
    ], minutes=20)


def lesson2():
    concs = [10 ** (-e / 4) for e in range(4, 17)]  # 1e-1 … 1e-4
    acetic = [[r(math.log10(c), 3), r(ph_solution("ch3cooh", c), 3)] for c in concs]
    strong = [[r(math.log10(c), 3), r(ph_solution("hcl", c), 3)] for c in concs]
    rows = [[comma(c, 2), comma(ph_solution("ch3cooh", c), 3), comma(tau_final("ch3cooh", c), 2)]
            for c in (1e-1, 1e-2, 1e-3)]
    return lesson(2, "كسر التفاعل وثابت التوازن",
                  "كسر التفاعل Qr، ثابت التوازن K وثابت الحموضة Ka.", [
        section("كسر التفاعل", [
            P("من أجل التفاعل $aA + bB \\rightleftharpoons cC + dD$ في محلول مائي نعرّف كسر "
              "التفاعل (الماء المذيب لا يظهر فيه):"),
            F("Q_r = \\frac{[C]^c\\,[D]^d}{[A]^a\\,[B]^b}"),
            P("في حالة التوازن يأخذ كسر التفاعل قيمة $Q_{r,eq} = K$ تسمى ثابت التوازن، لا تتعلق "
              "إلا بدرجة الحرارة، ولا تتعلق بالتركيب الابتدائي للجملة."),
        ]),
        section("ثابت الحموضة", [
            F("K_a = \\frac{[A^-]_{eq}\\,[H_3O^+]_{eq}}{[HA]_{eq}}, \\qquad \\mathrm{p}K_a = -\\log K_a"),
            P("لثنائية حمض الإيثانويك: $\\mathrm{p}K_a = " + tex(PKA, 3) + "$ عند 25°C."),
            F("K_e = [H_3O^+][HO^-] = 10^{-14}", "الجداء الشاردي للماء عند 25°C"),
            CHART("pH بدلالة log C: حمض قوي وحمض ضعيف", axis("log C", "", -4, -1, 0.5),
                  axis("pH", "", 0, 5, 1), [line(strong, "red"), line(acetic, "blue")]),
            P("الأحمر: حمض كلور الماء ($\\mathrm{pH} = -\\log C$)، الأزرق: حمض الإيثانويك. "
              "عند التمديد تزداد نسبة التقدم النهائي للحمض الضعيف:"),
            TABLE(["C (mol/L)", "pH", "τf"], rows),
        ]),
    ], minutes=24)


def lesson3():
    ph_points = [2, 4, PKA, 6, 8]
    rows = [[comma(ph, 3), comma(10 ** (ph - PKA), 3),
             "CH₃COOH" if ph < PKA - 1e-9 else ("تساوي" if abs(ph - PKA) < 1e-9 else "CH₃COO⁻")]
            for ph in ph_points]
    return lesson(3, "قوة الأحماض والأسس ومخطط الصفة الغالبة",
                  "مقارنة الأحماض بـ pKa، وتحديد الشكل الغالب حسب الـ pH.", [
        section("مقارنة قوة الأحماض", [
            P("كلما كان $K_a$ أكبر (أي $\\mathrm{p}K_a$ أصغر) كان الحمض أقوى: يتفكك أكثر في الماء "
              "بنفس التركيز، ونسبة تقدمه النهائي أكبر."),
            TABLE(["الثنائية", "pKa عند 25°C"], [["$HCOOH / HCOO^-$", "3,75"],
                                                 ["$CH_3COOH / CH_3COO^-$", comma(PKA, 3)],
                                                 ["$NH_4^+ / NH_3$", "9,25"]]),
        ]),
        section("مخطط الصفة الغالبة", [
            F("\\mathrm{pH} = \\mathrm{p}K_a + \\log\\frac{[A^-]}{[HA]}"),
            UL("$\\mathrm{pH} < \\mathrm{p}K_a$: الشكل الحمضي HA هو الغالب.",
               "$\\mathrm{pH} = \\mathrm{p}K_a$: $[HA] = [A^-]$.",
               "$\\mathrm{pH} > \\mathrm{p}K_a$: الشكل الأساسي $A^-$ هو الغالب."),
            TABLE(["pH", "[CH₃COO⁻]/[CH₃COOH]", "الشكل الغالب"], rows),
            EXAMPLE("تطبيق: الكاشف الملون",
                    P("الكاشف ثنائية $HInd/Ind^-$: يظهر لون الشكل الحمضي إذا كان "
                      "$\\mathrm{pH} < \\mathrm{p}K_i - 1$، ولون الشكل الأساسي إذا كان "
                      "$\\mathrm{pH} > \\mathrm{p}K_i + 1$، ومنطقة التغير بينهما.")),
            OL("نحدد الثنائيات الموجودة وقيم pKa.", "نرسم محور pH ونضع عليه pKa.",
               "نقرأ الشكل الغالب عند pH المحلول."),
        ]),
    ], minutes=22)


def summaries():
    return [
        {"kind": "summary", "title": "ملخص: التطور نحو حالة التوازن", "pdf_path":
         "files/summaries/3as-equilibrium.pdf", "blocks": [
            UL("$\\tau_f = x_f / x_{max}$؛ تحول تام إذا $\\tau_f = 1$.",
               "$Q_{r,eq} = K$ لا يتعلق إلا بدرجة الحرارة.",
               "$K_a = [A^-][H_3O^+]/[HA]$ و $\\mathrm{pH} = \\mathrm{p}K_a + \\log([A^-]/[HA])$.",
               "$K_e = 10^{-14}$ عند 25°C."),
        ]},
        {"kind": "mindmap", "title": "خريطة ذهنية: التوازن الكيميائي", "blocks": [
            MINDMAP(node("حالة التوازن",
                         node("τf", node("= 1 تام"), node("< 1 محدود")),
                         node("Qr و K", node("Qr,eq = K"), node("يتعلق بـ T فقط")),
                         node("Ka و pKa", node("قوة الحمض"), node("الصفة الغالبة")))),
        ]},
    ]


def exercises():
    c, ph = 0.010, round(ph_solution("ch3cooh", 0.010), 2)
    h = 10 ** -ph
    tau = h / c
    ka = h * h / (c - h)
    return [
        exercise(1, "ثابت حموضة حمض الإيثانويك", [
            P("محلول حمض الإيثانويك تركيزه $C = 1{,}0 \\times 10^{-2}\\,\\mathrm{mol/L}$ له "
              "$\\mathrm{pH} = " + tex(ph, 3) + "$ عند 25°C."),
        ], ["احسب $[H_3O^+]_f$ ونسبة التقدم النهائي.", "احسب ثابت الحموضة $K_a$ و $\\mathrm{p}K_a$."], [
            [F("[H_3O^+]_f = 10^{-" + tex(ph, 3) + "} = " + tex(h, 3) + "\\,\\mathrm{mol/L}, "
               "\\quad \\tau_f = " + tex(tau, 2))],
            [F("K_a = \\frac{[H_3O^+]^2}{C - [H_3O^+]} = " + tex(ka, 2) + ", \\quad "
               "\\mathrm{p}K_a = " + tex(-math.log10(ka), 3))],
        ], lesson=2),
        exercise(2, "أثر التمديد", [
            P("نحضّر محاليل لحمض الإيثانويك بتراكيز $10^{-1}$ و $10^{-2}$ و "
              "$10^{-3}\\,\\mathrm{mol/L}$."),
        ], ["احسب τf لكل محلول (استعمل الجدول أو المخبر).", "ماذا تستنتج؟"], [
            [TABLE(["C (mol/L)", "τf"], [[comma(cc, 2), comma(tau_final("ch3cooh", cc), 2)]
                                         for cc in (1e-1, 1e-2, 1e-3)])],
            [P("كلما مُدّد الحمض الضعيف زادت نسبة تقدمه النهائي.")],
        ], lesson=2, difficulty="easy"),
        exercise(3, "الشكل الغالب", [
            P("محلول يحتوي الثنائية $CH_3COOH/CH_3COO^-$ ($\\mathrm{p}K_a = 4{,}76$) عند $\\mathrm{pH} = 6{,}0$."),
        ], ["احسب النسبة $[CH_3COO^-]/[CH_3COOH]$.", "ما الشكل الغالب؟"], [
            [F("\\frac{[CH_3COO^-]}{[CH_3COOH]} = 10^{\\mathrm{pH} - \\mathrm{p}K_a} = 10^{1{,}24} = " +
               tex(10 ** (6.0 - PKA), 3))],
            [P("$\\mathrm{pH} > \\mathrm{p}K_a$: الشكل الأساسي $CH_3COO^-$ هو الغالب.")],
        ], lesson=3),
    ]


def quizzes():
    ph = ph_solution("ch3cooh", 0.01)
    tau = 10 ** -ph / 0.01
    ph_nh3 = ph_solution("nh3", 0.01)
    return [
        quiz("التطور نحو حالة التوازن", [
            numeric("محلول حمض تركيزه $1{,}0 \\times 10^{-2}\\,\\mathrm{mol/L}$ له "
                    "$\\mathrm{pH} = " + tex(ph, 3) + "$. احسب نسبة التقدم النهائي.", round(tau, 3),
                    "", "$\\tau_f = 10^{-\\mathrm{pH}}/C \\approx " + tex(tau, 2) + "$.",
                    tol={"type": "abs", "value": 0.002}, unit_mode="none",
                    display="$\\tau_f \\approx " + tex(tau, 2) + "$"),
            multiple("ما العبارات الصحيحة حول ثابت التوازن K؟",
                     ["لا يتعلق إلا بدرجة الحرارة", "يساوي كسر التفاعل في حالة التوازن",
                      "يتعلق بالتراكيز الابتدائية", "يساوي دائمًا 1"], [0, 1],
                     "$K = Q_{r,eq}$ ثابت عند درجة حرارة معينة مهما كانت الحالة الابتدائية."),
            short_accept("ما اسم الثابت $[H_3O^+][HO^-]$ في المحاليل المائية؟",
                         ["الجداء الشاردي للماء", "الجداء الأيوني للماء"],
                         "هو الجداء الشاردي للماء $K_e = 10^{-14}$ عند 25°C.",
                         model="الجداء الشاردي للماء"),
            true_false("الحمض الذي له pKa أصغر هو الأقوى.", True,
                       "pKa أصغر يعني Ka أكبر، أي تفككًا أكبر في الماء."),
        ], lesson=2, description="نسبة التقدم النهائي وثابت التوازن.", mode="exam",
            time_limit=480, reveal="after_submit", pass_percent=70),
        quiz("مخبر: قياس الـ pH", [
            numeric("في المخبر: ما pH محلول النشادر تركيزه $0{,}01\\,\\mathrm{mol/L}$؟",
                    round(ph_nh3, 2), "", "الحساب بـ $\\mathrm{p}K_a = 9{,}25$ يعطي "
                    "$\\mathrm{pH} \\approx " + tex(ph_nh3, 3) + "$.",
                    tol={"type": "abs", "value": 0.05}, unit_mode="none"),
            single("عند تمديد محلول حمض كلور الماء 10 مرات، يزداد الـ pH بـ:",
                   ["1", "0,1", "10", "لا يتغير"], 0, "$\\mathrm{pH} = -\\log C$ و $\\log 10 = 1$."),
            true_false("محلول كلور الصوديوم معتدل عند 25°C.", True,
                       "شاردتا $Na^+$ و $Cl^-$ لا تتفاعلان مع الماء: $\\mathrm{pH} = 7$."),
        ], lab="ph-measurement", description="أسئلة ترافق تجربة قياس الـ pH."),
    ]


def flashcards():
    return [
        card("نسبة التقدم النهائي", "$\\tau_f = x_f / x_{max}$", lesson=1),
        card("التحول التام", "$\\tau_f = 1$: المتفاعل المحد يختفي كليًا.", lesson=1),
        card("كسر التفاعل", "$Q_r = \\frac{[C]^c[D]^d}{[A]^a[B]^b}$", lesson=2),
        card("ثابت التوازن", "$K = Q_{r,eq}$، يتعلق بدرجة الحرارة فقط.", lesson=2),
        card("ثابت الحموضة", "$K_a = [A^-][H_3O^+]/[HA]$", lesson=2),
        card("pKa لحمض الإيثانويك", "$4{,}76$ عند 25°C", lesson=2),
        card("الجداء الشاردي للماء", "$K_e = 10^{-14}$ عند 25°C", lesson=2),
        card("علاقة هندرسون", "$\\mathrm{pH} = \\mathrm{p}K_a + \\log([A^-]/[HA])$", lesson=3),
        card("الشكل الغالب إذا pH > pKa", "الشكل الأساسي $A^-$.", lesson=3),
        card("قوة الحمض", "كلما صغر pKa كان الحمض أقوى.", lesson=3),
    ]


def build():
    return {
        "school_year_slug": "3as",
        "unit": {
            "number": 6,
            "title": "تطور جملة كيميائية نحو حالة التوازن",
            "description": "التحولات غير التامة، نسبة التقدم النهائي، ثابت التوازن وثابت الحموضة.",
            "icon": "concentration",
            "color": "sky",
            "domain": "chemistry",
            "stream_slugs": ["se", "m", "tm"],
        },
        "lessons": [lesson1(), lesson2(), lesson3()],
        "summaries": summaries(),
        "exercises": exercises(),
        "quizzes": quizzes(),
        "flashcards": flashcards(),
    }
