"""Notifications (one for every kind of link target) and news items."""

from content.exams import SERIES


def _n(kind, title, body, published, target=None):
    item = {"type": kind, "title": title, "body": body, "published_at": published}
    if target is not None:
        item["data"] = {"target": target}
    return item


def notifications(ids):
    """`ids` gives the seed ids of summaries, quizzes and exercises, whose targets pass raw ids."""
    series_id = 1 + [s["title"] for s in SERIES].index("بكالوريا تجريبية")
    return {"notifications": [
        _n("content", "درس جديد: قانون التناقص الإشعاعي",
           "أضفنا درسًا كاملًا مع منحنيات وأمثلة محلولة عن زمن نصف العمر.", "now-15m",
           {"type": "lesson", "school_year_slug": "3as", "unit_number": 2, "lesson_number": 2}),
        _n("content", "وحدة الظواهر الكهربائية متاحة",
           "ثنائيا القطب RC و RL: ثلاثة دروس وتمارين ومخبر افتراضي.", "now-3h",
           {"type": "unit", "school_year_slug": "3as", "unit_number": 3}),
        _n("exam", "موضوع بكالوريا 2024 مع التصحيح",
           "حمّل موضوع شعبة العلوم التجريبية وتدرب عليه في ظروف الامتحان.", "now-1d",
           {"type": "exam", "school_year_slug": "3as", "title": "بكالوريا 2024 — علوم تجريبية"}),
        _n("lab", "تجربة جديدة في المخبر: المعايرة حمض–أساس",
           "تابع تغير الـ pH وعيّن نقطة التكافؤ بنفسك.", "now-2d",
           {"type": "experiment", "slug": "acid-base-titration"}),
        _n("content", "ملخص الانكسار وتبدد الضوء",
           "ملخص من صفحة واحدة لمراجعة سريعة قبل الفرض.", "now-3d",
           {"type": "summary", "id": ids.of("summaries", "1as", 1, "ملخص: الانكسار وتبدد الضوء")}),
        _n("content", "خريطة ذهنية للتحولات النووية",
           "كل مفاهيم الوحدة في خريطة واحدة.", "now-4d",
           {"type": "mindmap",
            "id": ids.of("summaries", "3as", 2, "خريطة ذهنية: التحولات النووية")}),
        _n("content", "تمرين محلول: متزلج على منحدر",
           "طبّق مبرهنة الطاقة الحركية خطوة بخطوة.", "now-5d",
           {"type": "exercise", "id": ids.of("exercises", "2as", 1, "متزلج على منحدر")}),
        _n("quiz", "اختبر نفسك: المعايرة حمض–أساس",
           "اختبار قصير بعشر دقائق في ظروف الامتحان.", "now-6d",
           {"type": "quiz", "id": ids.of("quizzes", "2as", 2, "المعايرة حمض–أساس")}),
        _n("exam", "سلسلة البكالوريا التجريبية",
           "امتحانان تجريبيان في ظروف البكالوريا مع التصحيح.", "now-7d",
           {"type": "exam_series", "id": series_id}),
        _n("exam", "كل مواضيع الامتحانات في مكان واحد",
           "فروض، اختبارات، ومواضيع البكالوريا السابقة.", "now-8d", {"type": "exams"}),
        _n("lab", "المخبر الافتراضي", "ست عشرة تجربة تفاعلية في الميكانيك والكهرباء "
           "والضوء والكيمياء.", "now-10d", {"type": "lab"}),
        _n("reminder", "تحدي اليوم في انتظارك", "خمسة أسئلة من دروسك، دقيقتان فقط.", "now-20h",
           {"type": "daily"}),
        _n("reminder", "راجع أخطاءك", "أعد الأسئلة التي أخطأت فيها هذا الأسبوع.", "now-2d",
           {"type": "mistakes"}),
        _n("reminder", "بطاقات للمراجعة", "حان وقت مراجعة بطاقاتك حسب التكرار المتباعد.",
           "now-36h", {"type": "reviews"}),
        _n("system", "مكتبتك", "تجد فيها دروسك الجارية ومفضلاتك وتجاربك.", "now-12d",
           {"type": "library"}),
        _n("system", "اختر سنتك الدراسية", "غيّر السنة أو الشعبة في أي وقت.", "now-15d",
           {"type": "years"}),
        _n("news", "مدونة الأستاذة: كيف تحضّر البكالوريا؟",
           "نصائح منهجية لتنظيم المراجعة في الأشهر الأخيرة.", "now-9d",
           {"type": "url", "url": "https://orva.study/blog/prepare-bac"}),
        _n("system", "مرحبًا بك في أورڤا", "تصفّح الدروس وجرّب المخبر الافتراضي دون إنترنت.",
           "now-30d"),
    ]}


NEWS = {"news": [
    {"text": "انطلاق سلسلة البكالوريا التجريبية الأولى في العلوم الفيزيائية",
     "url": "https://orva.study/news/mock-bac-1", "sort_order": 1},
    {"text": "المخبر الافتراضي: ست عشرة تجربة تعمل دون اتصال", "sort_order": 2},
    {"text": "بطاقات المراجعة الجديدة للوحدات الست للسنة الثالثة", "sort_order": 3},
    {"text": "رزنامة الامتحانات الرسمية لدورة 2026",
     "url": "https://www.onec.dz", "starts_at": "2025-09-01T00:00:00Z", "sort_order": 4},
    {"text": "صيانة مبرمجة للخادم (انتهت)", "is_active": False, "sort_order": 5},
]}
