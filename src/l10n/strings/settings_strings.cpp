// Texts of settings.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Returns the texts for choosing the app colour and the fonts, as a view over one static table. A
// colour choice is a pair of rows, label and description, under a shared prefix, so a new colour
// needs both; the fixed-colour row has a label alone. The by-subject choice has two descriptions:
// one with a {subject} slot, giving now "Physics" for Physics, and one without it for when there
// is no subject to name. Some texts say what the default is, for the blue colours and for the
// shared font, so they must change if that default does.
std::span<const StringEntry> settingsStrings() {
    // Rows here run over several lines, which makes the commas between texts matter. C++ joins
    // neighbouring string literals, so losing the comma after a French text would merge the
    // English into it and leave the English place empty, and the row would still compile because a
    // row may hold fewer texts. The font sample keeps its Arabic words in the French and English
    // places on purpose and adds "Aa", so that both scripts can be judged in the chosen font; it
    // should not be translated.
    static constexpr StringEntry rows[] = {
        {"settings.brand.title", "لون التطبيق", "Couleur de l'application", "App colour"},
        {"settings.brand.intro", "يتغيّر لون التطبيق كلّه فور اختيارك، ويُحفَظ على هذا الجهاز.",
         "Toute l'application change de couleur dès votre choix, enregistré sur cet appareil.",
         "The whole app changes colour as soon as you choose; saved on this device."},
        {"settings.brand.subject.label", "حسب المادة", "Selon la matière", "By subject"},
        {"settings.brand.subject.description", "يأخذ التطبيق لون المادة المفتوحة، الآن «{subject}»",
         "L'application prend la couleur de la matière ouverte, maintenant « {subject} »",
         "The app takes the colour of the open subject, now \"{subject}\""},
        {"settings.brand.subject.description_none", "يأخذ التطبيق لون المادة المفتوحة",
         "L'application prend la couleur de la matière ouverte",
         "The app takes the colour of the open subject"},
        {"settings.brand.fixed", "لون ثابت لكل المواد", "Une couleur fixe pour toutes les matières",
         "One fixed colour for every subject"},
        {"settings.fonts.title", "الخط", "Police", "Font"},
        {"settings.fonts.sample", "نموذج الخط 123", "نموذج الخط 123 — Aa", "نموذج الخط 123 — Aa"},
        {"settings.fonts.intro", "يُطبَّق على التطبيق بالكامل. يمكنك اختيار خط مختلف للعناوين وحدها.",
         "S'applique à toute l'application. Tu peux choisir une police différente pour les titres.",
         "Applies to the whole app. You can pick a different font for headings only."},
        {"settings.fonts.body", "خط النصوص", "Police du texte", "Text font"},
        {"settings.fonts.heading", "خط العناوين", "Police des titres", "Heading font"},
        {"settings.fonts.same", "نفس خط النصوص", "Même police que le texte",
         "Same as the text font"},
        {"settings.fonts.same.description", "العناوين والنصوص بخط واحد — الخيار الافتراضي",
         "Titres et texte dans la même police — option par défaut",
         "Headings and text in one font — the default"},
        {"settings.brand.blue.label", "أزرق فاتح", "Bleu clair", "Light blue"},
        {"settings.brand.blue.description", "الألوان الافتراضية: أزرق هادئ مع سماوي فاتح",
         "Les couleurs par défaut : bleu doux et cyan clair",
         "The default colours: soft blue with light cyan"},
        {"settings.brand.green.label", "أخضر", "Vert", "Green"},
        {"settings.brand.green.description", "الأخضر الأصلي للعلامة مع الفيروزي",
         "Le vert d'origine de la marque, avec le turquoise",
         "The brand's original green, with teal"},
        {"settings.brand.violet.label", "بنفسجي فاتح", "Violet clair", "Light violet"},
        {"settings.brand.violet.description", "بنفسجي ناعم مع الأوركيدي الفاتح",
         "Violet doux et orchidée claire", "Soft violet with light orchid"},
        {"settings.brand.physics.label", "فيزياء", "Physique", "Physics"},
        {"settings.brand.physics.description", "ألوان شعار التطبيق: أزرق كهربائي ومدار سماوي",
         "Les couleurs de l'icône : bleu électrique et orbite cyan",
         "The app icon's colours: electric blue and a cyan orbit"},
        {"settings.brand.amber.label", "عسلي", "Miel", "Honey"},
        {"settings.brand.amber.description", "عسلي دافئ مع آجرّي فاتح",
         "Miel chaud et brique claire", "Warm honey with light brick"},
        {"settings.brand.teal.label", "فيروزي", "Turquoise", "Teal"},
        {"settings.brand.teal.description", "فيروزي هادئ مع أزرق ناعم",
         "Turquoise calme et bleu doux", "Calm teal with soft blue"},
    };
    // The array converts to a span that takes its length from the array type, so adding or
    // removing a row needs no count to be updated. The span only points at the rows: without
    // static on the array it would refer to memory that is gone once the function returns.
    return rows;
}

} // namespace orva::l10n::strings
