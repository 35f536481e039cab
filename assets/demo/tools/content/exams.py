"""Exam series and papers of the third year (baccalaureate year), one of each exam type."""

SERIES = [
    {"school_year_slug": "3as", "title": "مواضيع البكالوريا السابقة",
     "description": "مواضيع البكالوريا الرسمية في العلوم الفيزيائية مع التصحيح النموذجي.",
     "sort_order": 1},
    {"school_year_slug": "3as", "title": "بكالوريا تجريبية",
     "description": "امتحانات تجريبية في ظروف البكالوريا، مدة كل موضوع ثلاث ساعات ونصف.",
     "sort_order": 2},
    {"school_year_slug": "3as", "title": "فروض واختبارات الفصول",
     "description": "فروض محروسة واختبارات فصلية مع حلولها.", "sort_order": 3},
]


def _paper(title, kind, slug, *, series=None, stream=None, unit=None, term=None, year=None,
           minutes=None, solution=True, order=None):
    paper = {"school_year_slug": "3as", "title": title, "type": kind,
             "file_path": "files/exams/%s.pdf" % slug}
    if solution:
        paper["solution_file_path"] = "files/exams/%s-solution.pdf" % slug
    for key, value in (("exam_series_title", series), ("stream_slug", stream),
                       ("unit_number", unit), ("term", term), ("year", year),
                       ("duration_minutes", minutes), ("sort_order", order)):
        if value is not None:
            paper[key] = value
    return paper


BAC, MOCK, TERMS = (s["title"] for s in SERIES)

PAPERS = [
    _paper("بكالوريا 2024 — علوم تجريبية", "bac", "bac-2024-se", series=BAC, stream="se",
           year=2024, minutes=210, order=1),
    _paper("بكالوريا 2024 — رياضيات", "bac", "bac-2024-m", series=BAC, stream="m", year=2024,
           minutes=210, order=2),
    _paper("بكالوريا 2023 — علوم تجريبية", "bac", "bac-2023-se", series=BAC, stream="se",
           year=2023, minutes=210, order=3),
    _paper("بكالوريا 2023 — تقني رياضي", "bac", "bac-2023-tm", series=BAC, stream="tm",
           year=2023, minutes=210, order=4),
    _paper("بكالوريا تجريبية 1 — جميع الشعب", "bac_mock", "mock-1", series=MOCK, year=2025,
           minutes=210, order=1),
    _paper("بكالوريا تجريبية 2 — رياضيات", "bac_mock", "mock-2-m", series=MOCK,
           stream="m", year=2025, minutes=210, order=2),
    _paper("الفرض الأول للفصل الأول", "test", "term1-test1", series=TERMS, term=1, unit=1,
           minutes=60, order=1),
    _paper("اختبار الفصل الأول", "exam", "term1-exam", series=TERMS, term=1, minutes=120,
           order=2),
    _paper("الفرض الأول للفصل الثاني", "test", "term2-test1", series=TERMS, term=2, unit=3,
           minutes=60, order=3),
    _paper("اختبار الفصل الثاني", "exam", "term2-exam", series=TERMS, term=2, minutes=120,
           order=4),
    _paper("تحضير للبكالوريا: الميكانيك", "prep", "prep-mechanics", unit=4, minutes=90,
           order=10),
    _paper("تحضير للبكالوريا: التحولات النووية", "prep", "prep-nuclear", unit=2, minutes=90,
           order=11),
    _paper("سلسلة تمارين: ثنائيا القطب RC و RL", "exercise_series", "series-circuits", unit=3,
           order=12),
    _paper("سلسلة تمارين: المتابعة الزمنية", "exercise_series", "series-kinetics", unit=1,
           solution=False, order=13),
]

EXAMS = {"exam_series": SERIES, "exams": PAPERS}
