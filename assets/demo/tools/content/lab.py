"""The sixteen virtual-lab experiments: their place in the curriculum, guided steps, theory
and default parameters, and the parameter schema (the experiments' own parameter lists: key,
default, and the range or options the lab accepts)."""

from demo_lib import F, H, NOTE, P, TABLE, UL

PARAM_ROWS = {
    "acid-base-titration": [
        {"key": "acid", "default": "weak", "options": ["strong", "weak"]},
        {"key": "ca", "default": 0.1, "min": 0.01, "max": 0.2, "step": 0.01, "unit": "mol/L"},
        {"key": "va", "default": 20.0, "min": 10.0, "max": 50.0, "step": 1.0, "unit": "mL"},
        {"key": "cb", "default": 0.1, "min": 0.01, "max": 0.2, "step": 0.01, "unit": "mol/L"},
        {"key": "flow", "default": 0.5, "min": 0.1, "max": 2.0, "step": 0.1, "unit": "mL/s"},
        {"key": "indicator", "default": "phenolphthalein", "options": ["phenolphthalein", "bbt", "helianthine"]},
    ],
    "reaction-kinetics": [
        {"key": "c0", "default": 0.5, "min": 0.1, "max": 1.0, "step": 0.05, "unit": "mol/L"},
        {"key": "volume", "default": 40.0, "min": 20.0, "max": 100.0, "step": 5.0, "unit": "mL"},
        {"key": "temp", "default": 25.0, "min": 10.0, "max": 60.0, "step": 1.0, "unit": "°C"},
        {"key": "catalyst", "default": True},
    ],
    "ph-measurement": [
        {"key": "solution", "default": "ch3cooh", "options": ["hcl", "ch3cooh", "nh3", "naoh", "nacl"]},
        {"key": "conc", "default": 0.01, "min": 0.0001, "max": 0.1, "unit": "mol/L"},
        {"key": "universal_indicator", "default": False},
    ],
    "temperature-effect": [
        {"key": "temp", "default": 20.0, "min": 10.0, "max": 80.0, "step": 1.0, "unit": "°C"},
        {"key": "c0", "default": 0.5, "min": 0.1, "max": 1.0, "step": 0.05, "unit": "mol/L"},
        {"key": "catalyst", "default": True},
    ],
    "calorimetry": [
        {"key": "m1", "default": 200.0, "min": 50.0, "max": 300.0, "step": 10.0, "unit": "g"},
        {"key": "t1", "default": 20.0, "min": 10.0, "max": 40.0, "step": 1.0, "unit": "°C"},
        {"key": "body", "default": "aluminium", "options": ["water", "aluminium", "copper", "iron"]},
        {"key": "m2", "default": 100.0, "min": 50.0, "max": 300.0, "step": 10.0, "unit": "g"},
        {"key": "t2", "default": 80.0, "min": 40.0, "max": 95.0, "step": 1.0, "unit": "°C"},
        {"key": "mu", "default": 20.0, "min": 0.0, "max": 50.0, "step": 1.0, "unit": "g"},
        {"key": "heat_loss", "default": False},
    ],
    "prism-dispersion": [
        {"key": "incidence", "default": 50.0, "min": 20.0, "max": 80.0, "step": 0.5, "unit": "°"},
        {"key": "apex", "default": 60.0, "min": 30.0, "max": 70.0, "step": 1.0, "unit": "°"},
        {"key": "glass", "default": "crown", "options": ["crown", "flint"]},
    ],
    "refraction-snell": [
        {"key": "i1", "default": 30.0, "min": 0.0, "max": 89.0, "step": 0.5, "unit": "°"},
        {"key": "medium1", "default": "air", "options": ["air", "water", "glass", "diamond"]},
        {"key": "medium2", "default": "glass", "options": ["air", "water", "glass", "diamond"]},
    ],
    "simple-pendulum": [
        {"key": "length", "default": 1.0, "min": 0.2, "max": 2.0, "step": 0.05, "unit": "m"},
        {"key": "theta0", "default": 20.0, "min": 5.0, "max": 60.0, "step": 1.0, "unit": "°"},
        {"key": "mass", "default": 0.2, "min": 0.05, "max": 1.0, "step": 0.05, "unit": "kg"},
        {"key": "gravity", "default": "earth", "options": ["earth", "moon", "mars", "jupiter"]},
        {"key": "damping", "default": 0.0, "min": 0.0, "max": 0.05, "step": 0.005, "unit": "kg/s"},
    ],
    "spring-oscillator": [
        {"key": "k", "default": 20.0, "min": 5.0, "max": 100.0, "step": 1.0, "unit": "N/m"},
        {"key": "mass", "default": 0.5, "min": 0.1, "max": 2.0, "step": 0.05, "unit": "kg"},
        {"key": "x0", "default": 5.0, "min": 1.0, "max": 10.0, "step": 0.5, "unit": "cm"},
        {"key": "damping", "default": 0.0, "min": 0.0, "max": 2.0, "step": 0.05, "unit": "kg/s"},
    ],
    "projectile-motion": [
        {"key": "v0", "default": 20.0, "min": 5.0, "max": 40.0, "step": 0.5, "unit": "m/s"},
        {"key": "angle", "default": 45.0, "min": 0.0, "max": 90.0, "step": 1.0, "unit": "°"},
        {"key": "h0", "default": 0.0, "min": 0.0, "max": 20.0, "step": 0.5, "unit": "m"},
        {"key": "drag", "default": False},
        {"key": "beta", "default": 0.1, "min": 0.01, "max": 0.5, "step": 0.01, "unit": "s⁻¹"},
    ],
    "satellite-orbit": [
        {"key": "altitude", "default": 400.0, "min": 200.0, "max": 36000.0, "step": 100.0, "unit": "km"},
        {"key": "speed_factor", "default": 1.0, "min": 0.8, "max": 1.5, "step": 0.01},
    ],
    "free-fall-drag": [
        {"key": "mass", "default": 0.05, "min": 0.01, "max": 1.0, "step": 0.01, "unit": "kg"},
        {"key": "radius", "default": 2.0, "min": 1.0, "max": 5.0, "step": 0.1, "unit": "cm"},
        {"key": "fluid", "default": "water", "options": ["air", "water", "oil"]},
        {"key": "model", "default": "quadratic", "options": ["linear", "quadratic"]},
    ],
    "rc-circuit": [
        {"key": "emf", "default": 6.0, "min": 1.0, "max": 12.0, "step": 0.5, "unit": "V"},
        {"key": "resistance", "default": 10000.0, "min": 100.0, "max": 100000.0, "unit": "Ω"},
        {"key": "capacitance", "default": 100.0, "min": 1.0, "max": 1000.0, "unit": "µF"},
        {"key": "switch", "default": "charge", "options": ["charge", "discharge"]},
        {"key": "show_tau", "default": False},
    ],
    "rl-circuit": [
        {"key": "emf", "default": 6.0, "min": 1.0, "max": 12.0, "step": 0.5, "unit": "V"},
        {"key": "resistance", "default": 100.0, "min": 10.0, "max": 1000.0, "step": 10.0, "unit": "Ω"},
        {"key": "inductance", "default": 0.5, "min": 0.01, "max": 1.0, "step": 0.01, "unit": "H"},
        {"key": "coil_r", "default": 10.0, "min": 0.0, "max": 50.0, "step": 1.0, "unit": "Ω"},
        {"key": "switch", "default": "closed", "options": ["closed", "open"]},
    ],
    "rlc-oscillations": [
        {"key": "inductance", "default": 0.1, "min": 0.01, "max": 1.0, "step": 0.01, "unit": "H"},
        {"key": "capacitance", "default": 10.0, "min": 1.0, "max": 100.0, "step": 1.0, "unit": "µF"},
        {"key": "resistance", "default": 10.0, "min": 0.0, "max": 200.0, "step": 1.0, "unit": "Ω"},
        {"key": "emf", "default": 6.0, "min": 1.0, "max": 12.0, "step": 0.5, "unit": "V"},
    ],
    "radioactive-decay": [
        {"key": "nuclide", "default": "i131", "options": ["i131", "rn222", "po210", "co60", "c14"]},
        {"key": "n0", "default": 400.0, "min": 50.0, "max": 1000.0, "step": 10.0},
    ],
}

PARAM_SCHEMA = {"experiments": PARAM_ROWS}


def _experiment(slug, category, title, subtitle, description, objective, place, steps, theory,
                params, difficulty, minutes, extra=()):
    year, unit, lesson = place
    for key in params:
        assert any(row["key"] == key for row in PARAM_ROWS[slug]), (slug, key)
    item = {"slug": slug, "category": category, "title": title, "subtitle": subtitle,
            "description": description, "objective": objective, "school_year_slug": year,
            "unit_number": unit, "lesson_number": lesson, "steps": list(steps),
            "theory": list(theory), "default_params": dict(params), "difficulty": difficulty,
            "estimated_minutes": minutes}
    if extra:
        item["extra_units"] = [{"school_year_slug": y, "unit_number": u} for y, u in extra]
    return item


EXPERIMENTS = {"lab_experiments": [
    _experiment(
        "refraction-snell", "optics", "قانون سنيل–ديكارت", "انكسار شعاع ليزر عند سطح فاصل",
        "وجّه شعاع ليزر نحو مركز نصف أسطوانة وقس زاوية الانكسار من أجل عدة زوايا ورود.",
        "التحقق من أن $\\sin i_1 / \\sin i_2$ ثابت ويساوي $n_2/n_1$.", ("1as", 1, 2), [
            "اختر الوسطين: الهواء ثم الزجاج.",
            "غيّر زاوية الورود وسجّل $i_2$ في الجدول لخمس قيم على الأقل.",
            "ارسم $\\sin i_1$ بدلالة $\\sin i_2$ واحسب الميل.",
            "اعكس الوسطين وابحث عن الزاوية الحدية والانعكاس الكلي.",
        ], [
            H("القانون الثاني لديكارت"),
            F("n_1 \\sin i_1 = n_2 \\sin i_2"),
            TABLE(["الوسط", "n"], [["الهواء", "1,00"], ["الماء", "1,33"], ["الزجاج", "1,50"],
                                   ["الألماس", "2,42"]]),
            NOTE("tip", "عند الانتقال من وسط أكثر كسرًا إلى وسط أقل كسرًا ابحث عن الزاوية "
                 "الحدية $\\sin\\lambda = n_2/n_1$.", "جرّب"),
        ], {"i1": 30.0, "medium1": "air", "medium2": "glass"}, "easy", 15),
    _experiment(
        "prism-dispersion", "optics", "تبدد الضوء بالموشور", "طيف الضوء الأبيض وزاوية الانحراف",
        "أرسل ضوءًا أبيض على موشور زجاجي وتابع انحراف كل لون عندما تتغير زاوية الورود.",
        "قياس الانحراف الأصغري واستنتاج قرينة الزجاج.", ("1as", 1, 4), [
            "لاحظ الطيف على الشاشة: أي لون أكثر انحرافًا؟",
            "غيّر زاوية الورود وتابع منحنى الانحراف للضوء الأصفر.",
            "عيّن الانحراف الأصغري $D_m$ وزاوية الورود الموافقة.",
            "احسب قرينة الزجاج وقارن زجاج التاج بزجاج الصوان.",
        ], [
            F("D = i + i' - A, \\qquad A = r + r'"),
            F("n = \\frac{\\sin\\frac{A + D_m}{2}}{\\sin\\frac{A}{2}}"),
            P("القرينة تتعلق بطول الموجة (علاقة كوشي)، لذلك ينحرف البنفسجي أكثر من الأحمر."),
        ], {"incidence": 50.0, "apex": 60.0, "glass": "crown"}, "medium", 20),
    _experiment(
        "calorimetry", "heat", "المسعر: طريقة المزج", "قياس درجة حرارة التوازن",
        "اغمر جسمًا ساخنًا في ماء المسعر وتابع تطور درجتي الحرارة حتى التوازن.",
        "التحقق من $Q_1 + Q_2 = 0$ وقياس السعة الحرارية الكتلية لمعدن.", ("2as", 1, 4), [
            "اضبط كتلة الماء ودرجة حرارته الابتدائية.",
            "اختر الجسم (ألمنيوم، نحاس، حديد أو ماء ساخن) ودرجة حرارته.",
            "تابع المنحنيين حتى درجة حرارة التوازن.",
            "احسب $Q_1$ و $Q_2$ ثم فعّل الضياع الحراري وقارن.",
        ], [
            F("Q = m\\,c\\,\\Delta\\theta"),
            F("\\theta_e = \\frac{C_1\\theta_1 + C_2\\theta_2}{C_1 + C_2}"),
            TABLE(["المادة", "c (J·kg⁻¹·K⁻¹)"], [["الماء", "4185"], ["الألمنيوم", "900"],
                                               ["النحاس", "385"], ["الحديد", "450"]]),
        ], {"m1": 200.0, "t1": 20.0, "body": "aluminium", "m2": 100.0, "t2": 80.0, "mu": 20.0},
        "easy", 15),
    _experiment(
        "acid-base-titration", "chemistry", "المعايرة حمض–أساس", "منحنى pH = f(Vb) ونقطة التكافؤ",
        "أضف محلول هيدروكسيد الصوديوم من السحاحة إلى الحمض وتابع الـ pH ولون الكاشف.",
        "تعيين حجم التكافؤ وقيمة pKa لحمض الإيثانويك.", ("2as", 2, 3), [
            "اختر الحمض (قوي أو ضعيف) والكاشف الملون.",
            "افتح صنبور السحاحة وتابع منحنى الـ pH.",
            "عيّن نقطة التكافؤ من القفزة ومن ذروة $d\\mathrm{pH}/dV$.",
            "اقرأ الـ pH عند نصف التكافؤ واستنتج pKa.",
        ], [
            F("C_a V_a = C_b V_{bE}"),
            UL("عند نصف التكافؤ لحمض ضعيف: $\\mathrm{pH} = \\mathrm{p}K_a$.",
               "نختار كاشفًا تحتوي منطقة تغيره $\\mathrm{pH}_E$."),
        ], {"acid": "weak", "ca": 0.1, "va": 20.0, "cb": 0.1, "flow": 0.5,
            "indicator": "phenolphthalein"}, "medium", 20, extra=[("3as", 6)]),
    _experiment(
        "reaction-kinetics", "chemistry", "حركية تفكك الماء الأكسجيني",
        "جمع الأكسجين وقياس زمن نصف التفاعل",
        "تابع حجم الأكسجين المنطلق خلال الزمن، ثم قارن النتائج بوجود الوسيط وبدونه.",
        "رسم $x = f(t)$ وتعيين $t_{1/2}$ والسرعة الحجمية.", ("3as", 1, 2), [
            "اضبط التركيز والحجم ودرجة الحرارة.",
            "شغّل التجربة وتابع حجم الأكسجين في المخبار.",
            "عيّن زمن نصف التفاعل على المنحنى.",
            "ألغِ الوسيط ولاحظ الفرق في السرعة.",
        ], [
            F("2\\,H_2O_2 \\rightarrow 2\\,H_2O + O_2"),
            F("x(t) = x_{max}(1 - e^{-kt}), \\quad t_{1/2} = \\frac{\\ln 2}{k}"),
            NOTE("info", "الحجم المولي المعتمد: $24\\,\\mathrm{mL/mmol}$.", "معطى"),
        ], {"c0": 0.5, "volume": 40.0, "temp": 25.0, "catalyst": True}, "medium", 20),
    _experiment(
        "temperature-effect", "chemistry", "تأثير درجة الحرارة على سرعة التفاعل",
        "ثلاث تجارب عند ثلاث درجات حرارة",
        "كرر تفكك الماء الأكسجيني عند درجات حرارة مختلفة وقارن المنحنيات.",
        "إظهار أن ثابت السرعة يزداد مع درجة الحرارة (قانون أرينيوس).", ("3as", 1, 3), [
            "نفّذ تجربة أولى عند 20°C.",
            "ارفع درجة الحرارة بـ 10°C على الأقل ونفّذ تجربة ثانية.",
            "نفّذ تجربة ثالثة عند درجة حرارة أعلى.",
            "قارن قيم k و $t_{1/2}$ في الجدول.",
        ], [
            F("k(T) = A\\,e^{-E_a/(RT)}"),
            P("المنحنيات تنتهي عند نفس القيمة النهائية: درجة الحرارة تغيّر السرعة فقط."),
        ], {"temp": 20.0, "c0": 0.5, "catalyst": True}, "medium", 25),
    _experiment(
        "radioactive-decay", "nuclear", "قانون التناقص الإشعاعي", "عينة من الأنوية المشعة",
        "تابع تفكك عينة من الأنوية خلال خمسة أزمنة نصف عمر وقارنها بالقانون الأسي.",
        "التحقق من $N = N_0 e^{-\\lambda t}$ وتعيين زمن نصف العمر.", ("3as", 2, 2), [
            "اختر النواة المشعة والعدد الابتدائي $N_0$.",
            "شغّل العداد وتابع عدد الأنوية المتبقية.",
            "سجّل N عند $t_{1/2}$ و $2t_{1/2}$ و $3t_{1/2}$.",
            "قارن المنحنى $\\ln N = f(t)$ بمستقيم ميله $-\\lambda$.",
        ], [
            F("N(t) = N_0\\,e^{-\\lambda t}, \\quad \\lambda = \\frac{\\ln 2}{t_{1/2}}"),
            NOTE("info", "التفكك عشوائي: كل تكرار يعطي نتائج تتذبذب حول القانون.", "ملاحظة"),
        ], {"nuclide": "i131", "n0": 400.0}, "easy", 15),
    _experiment(
        "rc-circuit", "electricity", "شحن وتفريغ مكثفة", "الدارة RC وثابت الزمن",
        "أغلق الدارة لشحن المكثفة ثم غيّر وضع البادلة لتفريغها، وتابع $u_C$ و i.",
        "تعيين ثابت الزمن $\\tau = RC$ بيانيًا.", ("3as", 3, 1), [
            "اضبط E و R و C.",
            "ضع البادلة على الشحن وتابع منحنى $u_C(t)$.",
            "عيّن τ عند $u_C = 0{,}63\\,E$ وبالمماس في المبدأ.",
            "انتقل إلى التفريغ وقارن.",
        ], [
            F("u_C(t) = E\\left(1 - e^{-t/\\tau}\\right), \\quad \\tau = RC"),
            F("E_C = \\frac{1}{2} C u_C^2"),
        ], {"emf": 6.0, "resistance": 10000.0, "capacitance": 100.0, "switch": "charge"},
        "medium", 20),
    _experiment(
        "rl-circuit", "electricity", "إقامة التيار في وشيعة", "الدارة RL وثابت الزمن",
        "أغلق القاطعة وتابع تزايد شدة التيار في دارة تحتوي وشيعة.",
        "تعيين $\\tau = L/(R + r)$ والشدة في النظام الدائم.", ("3as", 3, 3), [
            "اضبط E و R و L ومقاومة الوشيعة r.",
            "أغلق القاطعة وتابع منحنى $i(t)$.",
            "عيّن τ والشدة في النظام الدائم I.",
            "افتح القاطعة ولاحظ انقطاع التيار.",
        ], [
            F("i(t) = \\frac{E}{R + r}\\left(1 - e^{-t/\\tau}\\right), \\quad \\tau = \\frac{L}{R + r}"),
            F("u_L = L\\,\\frac{di}{dt} + r\\,i"),
        ], {"emf": 6.0, "resistance": 100.0, "inductance": 0.5, "coil_r": 10.0,
            "switch": "closed"}, "medium", 20),
    _experiment(
        "free-fall-drag", "mechanics", "السقوط في مائع", "السرعة الحدية والزمن المميز",
        "اترك كرية تسقط في عمود من الماء أو الزيت أو الهواء وسجل مواضعها كل 0,1 s.",
        "رسم $v = f(t)$ وتعيين $v_{lim}$ و τ.", ("3as", 4, 2), [
            "اختر المائع ونموذج الاحتكاك.",
            "اضبط كتلة الكرية ونصف قطرها.",
            "تابع منحنى السرعة حتى السرعة الحدية.",
            "عيّن τ بالمماس عند المبدأ وقارن بالحساب.",
        ], [
            F("m\\frac{dv}{dt} = m g - \\rho_f V g - k v^2"),
            F("v_{lim} = \\sqrt{\\frac{(m - \\rho_f V) g}{k}}"),
        ], {"mass": 0.05, "radius": 2.0, "fluid": "water", "model": "quadratic"}, "hard", 20),
    _experiment(
        "projectile-motion", "mechanics", "حركة قذيفة", "المدى والذروة وزاوية القذف",
        "اقذف كرة بسرعة وزاوية تختارهما وتابع مسارها ومركبتي سرعتها.",
        "التحقق من عبارتي المدى والذروة وإيجاد الزاوية المثلى.", ("3as", 4, 3), [
            "اختر السرعة الابتدائية وزاوية القذف.",
            "أطلق القذيفة وسجّل المدى والارتفاع الأعظمي.",
            "كرر من أجل زوايا مختلفة وقارن المسارات.",
            "فعّل الاحتكاك ولاحظ أثره على المدى.",
        ], [
            F("R = \\frac{v_0^2 \\sin 2\\alpha}{g}, \\quad H = \\frac{v_0^2 \\sin^2\\alpha}{2g}"),
            P("المركبة الأفقية للسرعة ثابتة في غياب الاحتكاك."),
        ], {"v0": 20.0, "angle": 45.0, "h0": 0.0, "drag": False}, "medium", 15),
    _experiment(
        "satellite-orbit", "mechanics", "مدار قمر اصطناعي", "السرعة الدائرية وقانون كبلر الثالث",
        "ضع قمرًا على ارتفاع معين وأطلقه بسرعة تختارها وتابع مداره.",
        "ربط السرعة والدور بنصف قطر المدار، واكتشاف سرعة الإفلات.", ("3as", 4, 4), [
            "اختر ارتفاع المدار.",
            "أطلق القمر بالسرعة الدائرية وقس دوره.",
            "غيّر معامل السرعة ولاحظ المدار الإهليلجي.",
            "تحقق من $T^2/a^3$ ثابت.",
        ], [
            F("v_c = \\sqrt{\\frac{G M_T}{r}}, \\quad T = 2\\pi\\sqrt{\\frac{r^3}{G M_T}}"),
            NOTE("warning", "إذا تجاوزت السرعة $\\sqrt{2}\\,v_c$ يفلت القمر من جاذبية الأرض.",
                 "سرعة الإفلات"),
        ], {"altitude": 400.0, "speed_factor": 1.0}, "hard", 20),
    _experiment(
        "simple-pendulum", "mechanics", "النواس البسيط", "الدور الذاتي وتحولات الطاقة",
        "أزح النواس واتركه يهتز، ثم قس دوره على عشر اهتزازات.",
        "التحقق من $T_0 = 2\\pi\\sqrt{\\ell/g}$ ودراسة تأثير الطول والجاذبية.", ("3as", 5, 1), [
            "اضبط طول الخيط والكتلة وزاوية الإزاحة.",
            "اترك النواس وقس مدة عشر اهتزازات.",
            "غيّر الطول وتحقق من تناسب $T^2$ مع ℓ.",
            "جرّب النواس على القمر والمريخ والمشتري.",
        ], [
            F("T_0 = 2\\pi\\sqrt{\\frac{\\ell}{g}}"),
            F("E_m = \\frac{1}{2} m (\\ell\\dot\\theta)^2 + m g \\ell (1 - \\cos\\theta)"),
        ], {"length": 1.0, "theta0": 20.0, "mass": 0.2, "gravity": "earth", "damping": 0.0},
        "easy", 15, extra=[("2as", 1)]),
    _experiment(
        "spring-oscillator", "mechanics", "النواس المرن", "جسم مربوط بنابض",
        "أزح الجسم عن وضع توازنه واتركه، وتابع الفاصلة والطاقة.",
        "التحقق من $T_0 = 2\\pi\\sqrt{m/k}$ وانحفاظ الطاقة.", ("3as", 5, 2), [
            "اضبط ثابت المرونة والكتلة والسعة.",
            "اترك الجسم وقس الدور.",
            "تابع تبادل الطاقة الحركية والمرونية.",
            "أضف تخامدًا ولاحظ تناقص السعة.",
        ], [
            F("\\ddot{x} + \\frac{k}{m}x = 0, \\quad T_0 = 2\\pi\\sqrt{\\frac{m}{k}}"),
            F("E_m = \\frac{1}{2} m v^2 + \\frac{1}{2} k x^2"),
        ], {"k": 20.0, "mass": 0.5, "x0": 5.0, "damping": 0.0}, "easy", 15),
    _experiment(
        "rlc-oscillations", "electricity", "الاهتزازات الحرة في دارة RLC",
        "تفريغ مكثفة في وشيعة",
        "اشحن المكثفة ثم فرّغها في الوشيعة، وتابع التوتر والطاقة.",
        "تعيين شبه الدور ومقارنته بـ $T_0 = 2\\pi\\sqrt{LC}$ ودراسة أثر المقاومة.",
        ("3as", 5, 3), [
            "اضبط L و C والمقاومة R.",
            "أطلق التفريغ وتابع منحنى $u_C(t)$.",
            "قس شبه الدور وقارنه بـ $T_0$.",
            "زد R ولاحظ الانتقال نحو النظام اللادوري.",
        ], [
            F("T_0 = 2\\pi\\sqrt{LC}, \\quad R_c = 2\\sqrt{\\frac{L}{C}}"),
            F("E = \\frac{q^2}{2C} + \\frac{1}{2} L i^2"),
        ], {"inductance": 0.1, "capacitance": 10.0, "resistance": 10.0, "emf": 6.0}, "hard", 20,
        extra=[("3as", 3)]),
    _experiment(
        "ph-measurement", "chemistry", "قياس الـ pH", "حمض قوي وحمض ضعيف",
        "قس pH محاليل مختلفة ثم مدّدها عشر مرات وقارن النتائج.",
        "حساب نسبة التقدم النهائي والتمييز بين الحمض القوي والضعيف.", ("3as", 6, 1), [
            "اختر المحلول وتركيزه.",
            "اغمر المسبر وانتظر استقرار القراءة ثم سجّلها.",
            "مدّد المحلول عشر مرات وقس من جديد.",
            "احسب $\\tau_f$ وقارن حمض كلور الماء بحمض الإيثانويك.",
        ], [
            F("\\mathrm{pH} = -\\log[H_3O^+], \\quad \\tau_f = \\frac{[H_3O^+]_f}{C}"),
            P("الحمض القوي يتفاعل كليًا مع الماء ($\\tau_f = 1$)، والضعيف جزئيًا."),
        ], {"solution": "ch3cooh", "conc": 0.01, "universal_indicator": False}, "easy", 15,
        extra=[("2as", 2)]),
]}
