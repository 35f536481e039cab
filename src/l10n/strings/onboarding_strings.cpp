// Texts of onboarding.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> onboardingStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"onboarding.title", "سنتك الدراسية", "Ton année scolaire", "Your school year"},
        {"onboarding.sign_out", "تسجيل الخروج", "Se déconnecter", "Sign out"},
        {"onboarding.empty", "لا توجد سنوات دراسية متاحة حاليًا", "Aucune année scolaire disponible pour le moment", "No school years are available right now"},
        {"onboarding.empty_hint", "ستظهر السنوات هنا فور نشرها. يمكنك تسجيل الخروج والعودة لاحقًا.", "Les années apparaîtront ici dès leur publication. Tu peux te déconnecter et revenir plus tard.", "The years will appear here once they are published. You can sign out and come back later."},
        {"onboarding.continue", "متابعة", "Continuer", "Continue"},
        {"onboarding.year.title", "اختر سنتك الدراسية", "Choisis ton année scolaire", "Choose your school year"},
        {"onboarding.year.subtitle", "سنعرض لك وحدات سنتك وشعبتك ودروسها واختباراتها فقط، ويمكنك تغييرهما لاحقًا من «المزيد».", "Nous te montrerons seulement les unités, leçons et tests de ton année et de ta filière ; tu pourras les changer plus tard depuis «\u00A0Plus\u00A0».", "We'll show you only the units, lessons and tests of your year and stream; you can change them later from “More”."},
        {"onboarding.stream.title", "اختر شعبتك", "Choisis ta filière", "Choose your stream"},
        {"onboarding.stream.subtitle", "شعب {year}", "Filières de {year}", "Streams of {year}"},
        {"onboarding.saved", "تم حفظ سنتك الدراسية", "Ton année scolaire est enregistrée", "Your school year has been saved"},
        {"onboarding.step", "الخطوة {n} من {total}", "Étape {n} sur {total}", "Step {n} of {total}"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
