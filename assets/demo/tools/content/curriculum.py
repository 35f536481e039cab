"""Settings, school years with their streams, and the subjects."""

SETTINGS = {
    "settings": {
        "daily_challenge_size": 5,
        "banner_title": "حضّر البكالوريا خطوة بخطوة",
        "banner_subtitle": "دروس مبسطة، تمارين محلولة، اختبارات ومخبر افتراضي في العلوم الفيزيائية",
        "banner_action": "years",
        "store_url_android": "https://play.google.com/store/apps/details?id=dz.orva.study",
        "store_url_ios": "https://apps.apple.com/app/orva-study/id6470000000",
        "features": {
            "lab": True,
            "search": True,
            "flashcards": True,
            "usage_tracking": True,
            "device_login": True,
            "unit_download": True,
        },
        "support_email": "support@orva.study",
        "social_instagram": "https://www.instagram.com/orva.study",
        "social_telegram": "https://t.me/orva_study",
        "content_language": "ar",
        "content_edition": "2025-2026",
    }
}

# Algerian secondary school: the first year has two common trunks, the second and third the
# three streams that study physics most (experimental sciences, mathematics, technical maths).
YEARS = [
    {
        "slug": "1as",
        "name": "السنة الأولى ثانوي",
        "short_name": "1 ثانوي",
        "subtitle": "الجذوع المشتركة",
        "icon": "cap",
        "gradient_from": "#4F8FD3",
        "gradient_to": "#2F6BE6",
        "sort_order": 1,
        "streams": [
            {"slug": "st", "name": "جذع مشترك علوم وتكنولوجيا"},
            {"slug": "lettres", "name": "جذع مشترك آداب"},
        ],
    },
    {
        "slug": "2as",
        "name": "السنة الثانية ثانوي",
        "short_name": "2 ثانوي",
        "subtitle": "شعب العلوم والرياضيات",
        "icon": "flask",
        "gradient_from": "#2A968D",
        "gradient_to": "#1497D4",
        "sort_order": 2,
        "streams": [
            {"slug": "se", "name": "علوم تجريبية"},
            {"slug": "m", "name": "رياضيات"},
            {"slug": "tm", "name": "تقني رياضي"},
        ],
    },
    {
        "slug": "3as",
        "name": "السنة الثالثة ثانوي",
        "short_name": "3 ثانوي",
        "subtitle": "سنة البكالوريا",
        "icon": "trophy",
        "gradient_from": "#9670D2",
        "gradient_to": "#2F6BE6",
        "sort_order": 3,
        "streams": [
            {"slug": "se", "name": "علوم تجريبية"},
            {"slug": "m", "name": "رياضيات"},
            {"slug": "tm", "name": "تقني رياضي"},
        ],
    },
]


def _streams(coefficients):
    return [{"school_year_slug": y, "stream_slug": s, "coefficient": c}
            for (y, s), c in coefficients.items()]


SUBJECTS = [
    {
        "slug": "physics",
        "name": "العلوم الفيزيائية",
        "short_name": "الفيزياء",
        "icon": "atom",
        "palette": "physics",
        "has_lab": True,
        "sort_order": 1,
        "streams": _streams({
            ("1as", "st"): 4, ("1as", "lettres"): 2,
            ("2as", "se"): 4, ("2as", "m"): 5, ("2as", "tm"): 5,
            ("3as", "se"): 5, ("3as", "m"): 6, ("3as", "tm"): 6,
        }),
    },
    {
        "slug": "math",
        "name": "الرياضيات",
        "short_name": "الرياضيات",
        "icon": "gear",
        "palette": "violet",
        "has_lab": False,
        "sort_order": 2,
        "streams": _streams({
            ("1as", "st"): 5, ("1as", "lettres"): 2,
            ("2as", "se"): 5, ("2as", "m"): 7, ("2as", "tm"): 6,
            ("3as", "se"): 5, ("3as", "m"): 7, ("3as", "tm"): 6,
        }),
    },
    {
        "slug": "natural-sciences",
        "name": "علوم الطبيعة والحياة",
        "short_name": "العلوم الطبيعية",
        "icon": "concentration",
        "palette": "green",
        "has_lab": False,
        "sort_order": 3,
        "streams": _streams({
            ("1as", "st"): 4, ("2as", "se"): 6, ("2as", "m"): 2,
            ("3as", "se"): 6, ("3as", "m"): 2,
        }),
    },
]

SCHOOL_YEARS = {"school_years": YEARS, "subjects": SUBJECTS}
