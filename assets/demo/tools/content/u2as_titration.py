"""2AS, unit 2: acids, bases and acid-base titration (experiment acid-base-titration)."""

import math

from demo_lib import (CHART, CHECK, CHEM, DEF, EXAMPLE, F, H, IMG, MINDMAP, NOTE, OL, P, TABLE,
                      UL, axis, card, comma, exercise, gap_choice, gap_text, fill_blank,
                      hotspot, lesson, line, matching, node, numeric, ordering, q, quiz, r,
                      section, single, tex, true_false)
from content import images
from content.chem import ph_titration

FILE = "2as-titration"

CA, VA, CB = 0.1, 20.0, 0.1
INDICATORS = [("الهيليانتين", "أحمر", "3,1 – 4,4", "أصفر"),
              ("أزرق البروموتيمول (BBT)", "أصفر", "6,0 – 7,6", "أزرق"),
              ("الفينول فتالين", "عديم اللون", "8,2 – 10,0", "وردي")]


def curve(strong, vmax=40.0, step=0.5):
    points = []
    v = 0.0
    while v <= vmax + 1e-9:
        points.append([r(v, 2), r(ph_titration(strong, CA, CB, VA, v), 3)])
        v += step
    return points


def lesson1():
    couples = [["$CH_3COOH / CH_3COO^-$", "حمض الإيثانويك / شاردة الإيثانوات"],
               ["$NH_4^+ / NH_3$", "شاردة الأمونيوم / النشادر"],
               ["$H_3O^+ / H_2O$", "شاردة الهيدرونيوم / الماء"],
               ["$H_2O / HO^-$", "الماء / شاردة الهيدروكسيد"],
               ["$HCOOH / HCOO^-$", "حمض الميثانويك / شاردة الميثانوات"]]
    return lesson(1, "الأحماض والأسس حسب برونشتد",
                  "الحمض يفقد بروتونًا والأساس يكتسبه: الثنائيات حمض/أساس والـ pH.", [
        section("تعريف برونشتد", [
            DEF("الحمض (acide)", "كل فرد كيميائي قادر على فقدان بروتون $H^+$ أو أكثر."),
            DEF("الأساس (base)", "كل فرد كيميائي قادر على اكتساب بروتون $H^+$ أو أكثر."),
            P("الحمض $HA$ والأساس $A^-$ المرتبطان بالنصف معادلة التالية يشكلان ثنائية "
              "حمض/أساس نرمز لها $HA/A^-$:"),
            CHEM("HA \\rightleftharpoons A^- + H^+"),
            TABLE(["الثنائية", "الاسم"], couples),
            NOTE("info", "الماء ينتمي إلى ثنائيتين: يسلك سلوك أساس في $H_3O^+/H_2O$ وسلوك حمض في "
                 "$H_2O/HO^-$، نقول إنه مذبذب (amphotère).", "الماء مذبذب"),
        ]),
        section("الـ pH", [
            P("نقيس حموضة محلول مائي بمقدار الـ pH المعرّف بالعلاقة:"),
            F("\\mathrm{pH} = -\\log [H_3O^+] \\quad\\Leftrightarrow\\quad [H_3O^+] = 10^{-\\mathrm{pH}}",
              "[H₃O⁺] بـ mol/L"),
            UL("محلول حمضي: pH < 7 عند 25°C.", "محلول معتدل: pH = 7.",
               "محلول أساسي: pH > 7."),
            EXAMPLE("مثال",
                    P("محلول تركيزه في شوارد الهيدرونيوم $[H_3O^+] = 2{,}0 \\times 10^{-3}\\,"
                      "\\mathrm{mol/L}$:"),
                    F("\\mathrm{pH} = -\\log(2{,}0 \\times 10^{-3}) = " +
                      tex(-math.log10(2e-3), 3))),
        ]),
    ], minutes=20)


def lesson2():
    n_acid, n_base = 2.0e-3, 1.5e-3
    xmax = min(n_acid, n_base)
    rows = [["الحالة الابتدائية", "0", comma(n_acid * 1000, 2), comma(n_base * 1000, 2), "0",
             "بوفرة"],
            ["خلال التحول", "x", "2,0 − x", "1,5 − x", "x", "بوفرة"],
            ["الحالة النهائية", "xmax = " + comma(xmax * 1000, 2), comma((n_acid - xmax) * 1000, 2),
             comma((n_base - xmax) * 1000, 2), comma(xmax * 1000, 2), "بوفرة"]]
    return lesson(2, "التفاعل حمض–أساس وجدول التقدم",
                  "انتقال البروتون بين ثنائيتين، ووصف التحول بجدول التقدم.", [
        section("معادلة التفاعل حمض–أساس", [
            P("يحدث تفاعل حمض–أساس بين حمض ثنائية وأساس ثنائية أخرى بانتقال بروتون:"),
            CHEM("HA_1 + A_2^- \\longrightarrow A_1^- + HA_2"),
            P("مثال: تفاعل حمض الإيثانويك مع شوارد الهيدروكسيد (تفاعل المعايرة):"),
            CHEM("CH_3COOH_{(aq)} + HO^-_{(aq)} \\longrightarrow CH_3COO^-_{(aq)} + H_2O_{(l)}"),
        ]),
        section("جدول التقدم (tableau d'avancement)", [
            P("نمزج $2{,}0\\,\\mathrm{mmol}$ من حمض الإيثانويك مع $1{,}5\\,\\mathrm{mmol}$ من شوارد "
              "الهيدروكسيد. الكميات بالميلي مول:"),
            TABLE(["الحالة", "التقدم", "CH₃COOH", "HO⁻", "CH₃COO⁻", "H₂O"], rows),
            P("المتفاعل المحد هو $HO^-$ لأنه يختفي أولًا، والتقدم الأعظمي "
              "$x_{max} = 1{,}5\\,\\mathrm{mmol}$."),
            NOTE("tip", "لإيجاد المتفاعل المحد: نفترض أن كل متفاعل يختفي ونأخذ أصغر قيمة لـ "
                 "x.", "طريقة"),
        ]),
    ], minutes=18)


def lesson3():
    weak, strong = curve(False), curve(True)
    ve = CA * VA / CB
    ph_e = ph_titration(False, CA, CB, VA, ve)
    ph_half = ph_titration(False, CA, CB, VA, ve / 2)
    return lesson(3, "المعايرة حمض–أساس",
                  "تحديد تركيز محلول حمضي بمحلول أساسي معلوم التركيز: التكافؤ والكواشف.", [
        section("مبدأ المعايرة", [
            P("معايرة محلول تعني تحديد تركيزه المولي بواسطة تفاعل كيميائي سريع وتام ووحيد مع "
              "محلول معلوم التركيز (المحلول المعاير)."),
            IMG("titration-setup.png", "تركيب المعايرة: سحاحة، بيشر على مخلاط مغناطيسي، "
                "ومسبر جهاز pH-متر", aspect=600 / 640),
            DEF("التكافؤ (équivalence)",
                "الحالة التي يكون فيها المتفاعلان قد مُزجا بالنسب الستوكيومترية للتفاعل."),
            F("C_a V_a = C_b V_{bE}", "علاقة التكافؤ لحمض أحادي وأساس أحادي"),
        ]),
        section("المعايرة بقياس الـ pH", [
            P("نضيف محلول هيدروكسيد الصوديوم ($C_b = 0{,}1\\,\\mathrm{mol/L}$) إلى "
              "$V_a = 20\\,\\mathrm{mL}$ من حمض تركيزه $C_a = 0{,}1\\,\\mathrm{mol/L}$ ونسجل الـ pH:"),
            CHART("منحنى المعايرة pH = f(Vb)", axis("Vb", "mL", 0, 40, 5),
                  axis("pH", "", 0, 14, 2),
                  [line(strong, "red"), line(weak, "blue")],
                  markers=[(ve, ph_e, "E"), (ve / 2, ph_half, "pKa")]),
            P("الأحمر: حمض كلور الماء (حمض قوي)، الأزرق: حمض الإيثانويك (حمض ضعيف). نعيّن نقطة "
              "التكافؤ E بطريقة المماسين المتوازيين أو من ذروة المنحنى $d\\mathrm{pH}/dV_b$."),
            TABLE(["الحمض المعاير", "$V_{bE}$ (mL)", "$\\mathrm{pH}_E$", "pH عند نصف التكافؤ"],
                  [["HCl", comma(ve, 3), comma(ph_titration(True, CA, CB, VA, ve), 3), "—"],
                   ["CH₃COOH", comma(ve, 3), comma(ph_e, 3), comma(ph_half, 3)]]),
            NOTE("important", "عند نصف التكافؤ لحمض ضعيف يكون $\\mathrm{pH} = \\mathrm{p}K_a$ "
                 "(هنا $4{,}76$).", "نتيجة مهمة"),
        ]),
        section("المعايرة اللونية", [
            P("الكاشف الملون ثنائية حمض/أساس يختلف لون شكليه. نختار كاشفًا تحتوي منطقة تغيره "
              "اللوني على $\\mathrm{pH}_E$:"),
            TABLE(["الكاشف", "لون الشكل الحمضي", "منطقة التغير", "لون الشكل الأساسي"],
                  [list(row) for row in INDICATORS]),
            OL("نملأ السحاحة بالمحلول الأساسي ونضبط الصفر.",
               "نأخذ بالماصة حجمًا $V_a$ من الحمض ونضيف قطرات من الكاشف.",
               "نضيف الأساس قطرة قطرة مع التحريك حتى تغير اللون.",
               "نسجل $V_{bE}$ ونحسب $C_a = C_b V_{bE} / V_a$."),
            CHECK("أشطف السحاحة بالمحلول الأساسي قبل ملئها.",
                  "أقرأ الحجم والعين في مستوى أسفل الهلالة.",
                  "أكرر المعايرة مرتين على الأقل."),
        ]),
    ], minutes=30)


def summaries():
    return [
        {"kind": "summary", "title": "ملخص: الأحماض والأسس والمعايرة", "lesson_number": 3,
         "pdf_path": "files/summaries/2as-titration.pdf", "blocks": [
            UL("الحمض يفقد $H^+$ والأساس يكتسبه: ثنائية $HA/A^-$.",
               "$\\mathrm{pH} = -\\log[H_3O^+]$.",
               "عند التكافؤ: $C_a V_a = C_b V_{bE}$.",
               "عند نصف التكافؤ (حمض ضعيف): $\\mathrm{pH} = \\mathrm{p}K_a$.",
               "نختار كاشفًا منطقة تغيره تحتوي $\\mathrm{pH}_E$."),
        ]},
        {"kind": "mindmap", "title": "خريطة ذهنية: المعايرة", "blocks": [
            MINDMAP(node("المعايرة حمض–أساس",
                         node("الثنائيات", node("HA/A⁻"), node("الماء مذبذب")),
                         node("التفاعل", node("انتقال H⁺"), node("جدول التقدم")),
                         node("التكافؤ", node("CaVa = CbVbE"), node("طريقة المماسين"),
                              node("ذروة dpH/dV")),
                         node("الكواشف", node("الهيليانتين"), node("BBT"),
                              node("الفينول فتالين")))),
        ]},
    ]


def exercises():
    vbe, cb, va = 14.0, 0.1, 10.0
    ca = cb * vbe / va
    c_vinegar = ca * 10
    mass_conc = c_vinegar * 60
    return [
        exercise(1, "معايرة الخل", [
            P("نمدّد الخل التجاري 10 مرات، ثم نعاير $V_a = 10{,}0\\,\\mathrm{mL}$ من المحلول "
              "الممدد بمحلول هيدروكسيد الصوديوم تركيزه $C_b = 0{,}100\\,\\mathrm{mol/L}$ بوجود "
              "الفينول فتالين. يتغير اللون عند $V_{bE} = 14{,}0\\,\\mathrm{mL}$. "
              "$M(CH_3COOH) = 60\\,\\mathrm{g/mol}$."),
        ], ["اكتب معادلة تفاعل المعايرة.", "احسب التركيز المولي للمحلول الممدد.",
            "استنتج التركيز المولي والكتلي للخل التجاري."], [
            [F("CH_3COOH + HO^- \\longrightarrow CH_3COO^- + H_2O")],
            [F("C_a = \\frac{C_b V_{bE}}{V_a} = \\frac{0{,}100 \\times 14{,}0}{10{,}0} = " +
               tex(ca, 3) + "\\,\\mathrm{mol/L}")],
            [F("C_0 = 10\\,C_a = " + tex(c_vinegar, 3) + "\\,\\mathrm{mol/L}"),
             F("C_m = C_0 \\times M = " + tex(c_vinegar, 3) + " \\times 60 = " +
               tex(mass_conc, 2) + "\\,\\mathrm{g/L}")],
        ], lesson=3),
        exercise(2, "المتفاعل المحد", [
            P("نمزج $20\\,\\mathrm{mL}$ من حمض الإيثانويك تركيزه $0{,}10\\,\\mathrm{mol/L}$ مع "
              "$15\\,\\mathrm{mL}$ من هيدروكسيد الصوديوم تركيزه $0{,}10\\,\\mathrm{mol/L}$."),
        ], ["احسب كميتي المادة الابتدائيتين.", "أنجز جدول التقدم وحدد المتفاعل المحد.",
            "هل بلغنا التكافؤ؟"], [
            [F("n_a = 0{,}10 \\times 0{,}020 = 2{,}0 \\times 10^{-3}\\,\\mathrm{mol}, \\quad "
               "n_b = 1{,}5 \\times 10^{-3}\\,\\mathrm{mol}")],
            [P("$x_{max} = 1{,}5 \\times 10^{-3}\\,\\mathrm{mol}$، المتفاعل المحد هو $HO^-$ ويبقى "
               "$0{,}5 \\times 10^{-3}\\,\\mathrm{mol}$ من الحمض.")],
            [P("لا، لأن الحمض لم يُستهلك كليًا: حجم التكافؤ هو $20\\,\\mathrm{mL}$.")],
        ], lesson=2, difficulty="easy"),
        exercise(3, "اختيار الكاشف المناسب", [
            P("نعاير حمض الإيثانويك بهيدروكسيد الصوديوم ($C_a = C_b = 0{,}1\\,\\mathrm{mol/L}$، "
              "$V_a = 20\\,\\mathrm{mL}$). يعطي منحنى المعايرة $\\mathrm{pH}_E \\approx " +
              tex(ph_titration(False, CA, CB, VA, 20), 3) + "$."),
        ], ["لماذا يكون $\\mathrm{pH}_E > 7$؟", "أي كاشف تختار من جدول الدرس؟ علّل.",
            "ما قيمة الـ pH عند إضافة $10\\,\\mathrm{mL}$؟ ماذا تمثل؟"], [
            [P("عند التكافؤ يحتوي المزيج على شوارد الإيثانوات $CH_3COO^-$ وهي أساس ضعيف، "
               "فيكون المحلول أساسيًا.")],
            [P("الفينول فتالين: منطقة تغيره $8{,}2 – 10{,}0$ تحتوي $\\mathrm{pH}_E$.")],
            [P("$10\\,\\mathrm{mL}$ هو نصف حجم التكافؤ: $\\mathrm{pH} \\approx " +
               tex(ph_titration(False, CA, CB, VA, 10), 3) + " = \\mathrm{p}K_a$.")],
        ], lesson=3, difficulty="hard"),
    ]


def quizzes():
    ph = -math.log10(2.0e-3)
    regions = images.titration_regions()
    ca_b, va_b = 0.05, 25.0
    vbe_b = ca_b * va_b / 0.1
    return [
        quiz("الأحماض والأسس والـ pH", [
            matching("اربط كل حمض بأساسه المرافق.",
                     [("$CH_3COOH$", "$CH_3COO^-$"), ("$NH_4^+$", "$NH_3$"),
                      ("$H_3O^+$", "$H_2O$"), ("$H_2O$", "$HO^-$")],
                     "الأساس المرافق هو ما يبقى بعد فقدان الحمض لبروتون.",
                     extra_right=["$H_2$"]),
            numeric("احسب pH محلول فيه $[H_3O^+] = 2{,}0 \\times 10^{-3}\\,\\mathrm{mol/L}$.",
                    round(ph, 2), "", "$\\mathrm{pH} = -\\log(2{,}0 \\times 10^{-3}) = " +
                    tex(ph, 3) + "$.", tol={"type": "abs", "value": 0.02}, unit_mode="none",
                    display="$\\mathrm{pH} \\approx " + tex(ph, 3) + "$"),
            true_false("الماء مذبذب لأنه يمكن أن يسلك سلوك حمض وسلوك أساس.", True,
                       "$H_2O$ أساس في $H_3O^+/H_2O$ وحمض في $H_2O/HO^-$."),
            single("محلول pH = 9 عند 25°C هو محلول:", ["أساسي", "حمضي", "معتدل", "مشبع"], 0,
                   "عند 25°C: pH > 7 يعني محلولًا أساسيًا."),
        ], lesson=1, description="ثنائيات حمض/أساس وحساب الـ pH."),
        quiz("المعايرة حمض–أساس", [
            numeric("نعاير $25\\,\\mathrm{mL}$ من حمض تركيزه $0{,}050\\,\\mathrm{mol/L}$ بأساس تركيزه "
                    "$0{,}10\\,\\mathrm{mol/L}$. ما حجم التكافؤ؟", vbe_b, "mL",
                    "$V_{bE} = C_a V_a / C_b = 0{,}050 \\times 25 / 0{,}10 = " + tex(vbe_b, 3) +
                    "\\,\\mathrm{mL}$.", sf=3, unit_mode="choose",
                    choices=["mL", "L", "mol", "mol/L"], accept={"L": 1000}),
            ordering("رتّب خطوات المعايرة اللونية.",
                     ["ملء السحاحة بالمحلول الأساسي وضبط الصفر",
                      "أخذ حجم الحمض بالماصة ووضعه في البيشر",
                      "إضافة قطرات من الكاشف الملون",
                      "إضافة الأساس قطرة قطرة مع التحريك",
                      "تسجيل الحجم عند تغير اللون"],
                     "نحضّر السحاحة والحمض أولًا، ثم الكاشف، ثم نضيف الأساس حتى التكافؤ."),
            hotspot("اضغط على نقطة التكافؤ في منحنى معايرة حمض الإيثانويك.",
                    "titration-curve.png", 800, 560, regions, ["equivalence"],
                    "نقطة التكافؤ في منتصف القفزة: $V_{bE} = 20\\,\\mathrm{mL}$ و "
                    "$\\mathrm{pH}_E \\approx 8{,}7$.", "منحنى تغير pH بدلالة حجم الأساس المضاف",
                    feedback={"half": "هذه نقطة نصف التكافؤ حيث pH = pKa.",
                              "start": "هذه بداية المعايرة، لم يضف أي أساس بعد."}),
            fill_blank("عند التكافؤ يكون المتفاعلان قد مُزجا بالنسب [[g1]]، ولمعايرة حمض "
                       "الإيثانويك نختار الكاشف [[g2]].",
                       [gap_text("g1", ["الستوكيومترية", "ستوكيومترية"], typo=1),
                        gap_choice("g2", ["الهيليانتين", "أزرق البروموتيمول", "الفينول فتالين"],
                                   "الفينول فتالين")],
                       "$\\mathrm{pH}_E \\approx 8{,}7$ تقع في منطقة تغير الفينول فتالين."),
        ], lesson=3, description="حجم التكافؤ، خطوات المعايرة والكاشف المناسب.",
            mode="exam", time_limit=600, reveal="after_submit"),
        quiz("مخبر: المعايرة حمض–أساس", [
            numeric("في المخبر: $C_a = 0{,}10\\,\\mathrm{mol/L}$، $V_a = 20\\,\\mathrm{mL}$، "
                    "$C_b = 0{,}10\\,\\mathrm{mol/L}$. ما حجم التكافؤ؟", 20.0, "mL",
                    "$V_{bE} = C_a V_a / C_b = 20\\,\\mathrm{mL}$.", tol={"type": "abs", "value": 0.2}),
            single("ماذا تقرأ على المنحنى عند $V_b = V_{bE}/2$ في معايرة حمض ضعيف؟",
                   ["$\\mathrm{p}K_a$ الثنائية", "تركيز الأساس", "$\\mathrm{pH}_E$", "الحجم الكلي"],
                   0, "عند نصف التكافؤ $[CH_3COOH] = [CH_3COO^-]$ فيكون $\\mathrm{pH} = \\mathrm{p}K_a$."),
            true_false("pH التكافؤ في معايرة حمض قوي بأساس قوي يساوي 7 عند 25°C.", True,
                       "المحلول عند التكافؤ لا يحوي إلا شوارد كلور وصوديوم محايدة."),
        ], lab="acid-base-titration", description="أسئلة ترافق تجربة المعايرة."),
    ]


def flashcards():
    return [
        card("الحمض حسب برونشتد", "فرد كيميائي يفقد بروتونًا $H^+$ أو أكثر.", lesson=1),
        card("الأساس حسب برونشتد", "فرد كيميائي يكتسب بروتونًا $H^+$ أو أكثر.", lesson=1),
        card("تعريف الـ pH", "$\\mathrm{pH} = -\\log[H_3O^+]$", lesson=1),
        card("الماء المذبذب", "ينتمي إلى $H_3O^+/H_2O$ و $H_2O/HO^-$.", lesson=1),
        card("المتفاعل المحد", "المتفاعل الذي يختفي أولًا ويحدد $x_{max}$.", lesson=2),
        card("علاقة التكافؤ", "$C_a V_a = C_b V_{bE}$", lesson=3),
        card("نصف التكافؤ", "لحمض ضعيف: $\\mathrm{pH} = \\mathrm{p}K_a$.", lesson=3),
        card("pH التكافؤ حمض قوي/أساس قوي", "يساوي 7 عند 25°C.", lesson=3),
        card("كاشف معايرة حمض الإيثانويك", "الفينول فتالين ($\\mathrm{pH}_E \\approx 8{,}7$).",
             lesson=3),
        card("طريقة المماسين", "تعيين نقطة التكافؤ من منحنى pH = f(Vb).", lesson=3),
    ]


def build():
    return {
        "school_year_slug": "2as",
        "unit": {
            "number": 2,
            "title": "الأحماض والأسس والمعايرة",
            "description": "ثنائيات حمض/أساس، الـ pH، جدول التقدم والمعايرة اللونية وبقياس الـ pH.",
            "icon": "beaker",
            "color": "teal",
            "domain": "chemistry",
            "stream_slugs": ["se", "m", "tm"],
        },
        "lessons": [lesson1(), lesson2(), lesson3()],
        "summaries": summaries(),
        "exercises": exercises(),
        "quizzes": quizzes(),
        "flashcards": flashcards(),
    }
