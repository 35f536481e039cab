// Texts of the More tab.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> moreStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"more.link.failed", "تعذّر فتح الرابط", "Impossible d'ouvrir le lien", "Could not open the link"},
        {"more.title", "المزيد", "Plus", "More"},
        {"more.section.account", "حسابي", "Mon compte", "My account"},
        {"more.item.profile", "الملف الشخصي", "Profil", "Profile"},
        {"more.item.profile_hint", "الاسم، كلمة المرور وإدارة الحساب", "Nom, mot de passe et gestion du compte", "Name, password and account management"},
        {"more.item.year", "السنة الدراسية", "Année scolaire", "School year"},
        {"more.section.app", "التطبيق", "Application", "App"},
        {"more.item.notifications", "الإشعارات", "Notifications", "Notifications"},
        {"more.item.notifications_hint", "آخر الأخبار والدروس الجديدة", "Dernières nouvelles et nouvelles leçons", "Latest news and new lessons"},
        {"more.item.settings", "الإعدادات", "Paramètres", "Settings"},
        {"more.item.settings_hint", "المظهر، الخط، اللغة والبيانات", "Apparence, police, langue et données", "Appearance, font, language and data"},
        {"more.item.quiz_settings", "إعدادات الاختبارات", "Paramètres des quiz", "Quiz settings"},
        {"more.item.quiz_settings_hint", "المؤقّت، التصحيح، الاهتزاز والصوت", "Minuteur, correction, vibration et son", "Timer, feedback, vibration and sound"},
        {"more.section.support", "الدعم", "Assistance", "Support"},
        {"more.item.contact", "تواصل معنا", "Nous contacter", "Contact us"},
        {"more.contact.subject", "الأستاذة هلفان — طلب مساعدة", "الأستاذة هلفان — Demande d'aide", "الأستاذة هلفان — Help request"},
        {"more.item.share", "شارك التطبيق", "Partager l'application", "Share the app"},
        {"more.item.share_hint", "ادعُ زملاءك للتعلم معك", "Invite tes camarades à apprendre avec toi", "Invite your classmates to learn with you"},
        {"more.item.privacy", "سياسة الخصوصية", "Politique de confidentialité", "Privacy policy"},
        {"more.item.terms", "شروط الاستخدام", "Conditions d'utilisation", "Terms of use"},
        {"more.item.about", "حول التطبيق", "À propos", "About"},
        {"more.item.logout", "تسجيل الخروج", "Se déconnecter", "Sign out"},
        {"more.version", "الإصدار", "Version", "Version"},
        {"more.logout.title", "تسجيل الخروج؟", "Se déconnecter ?", "Sign out?"},
        {"more.logout.message", "ستحتاج إلى تسجيل الدخول مرة أخرى.", "Tu devras te reconnecter.", "You will need to sign in again."},
        {"more.share.text", "راجع كل موادك مع تطبيق «الأستاذة هلفان» — تعلم . طبق . تفوق", "Révise toutes tes matières avec l'application «\u00A0الأستاذة هلفان\u00A0» — Apprends . Pratique . Excelle", "Review all your subjects with the «الأستاذة هلفان» app — Learn . Practise . Excel"},
        {"more.share.subject", "تطبيق الأستاذة هلفان", "Application الأستاذة هلفان", "The الأستاذة هلفان app"},
        {"more.profile.no_year", "لم تختر سنتك الدراسية بعد", "Tu n'as pas encore choisi ton année", "You have not chosen your school year yet"},
        {"more.profile.open", "عرض الملف الشخصي", "Voir le profil", "View profile"},
        {"more.share.unavailable", "المشاركة غير متاحة على هذا الجهاز", "Le partage n'est pas disponible sur cet appareil", "Sharing is not available on this device"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
