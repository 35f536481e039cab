/*
 * Loads a folder's font files into Qt's font database and maps each expected family that no file
 * provided to substitutes. The list from appFontFamilies drives both registration and its undoing,
 * so a family added there is checked, substituted and forgotten alike. Fonts and substitutions are
 * process-wide Qt state; iconFont asks for a family by name only, so registration has to come
 * first for it to resolve.
 */
#include "ui/platform/app_fonts.h"

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace orva::ui {

namespace {

const QStringList textFallbacks{QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};
const QStringList symbolFallbacks{QStringLiteral("Noto Sans Symbols2"),
                                  QStringLiteral("Noto Sans Symbols")};
const QStringList iconFallbacks{QStringLiteral("Material Icons")};

QStringList fallbacksOf(const QString& family) {
    if (family == symbolFontFamily)
        return symbolFallbacks;
    // The prefix matches all three names iconFontFamily returns; an icon family named otherwise
    // would get the text fallbacks.
    if (family.startsWith(u"Material Symbols"))
        return iconFallbacks;
    return textFallbacks;
}

} // namespace

QStringList appFontFamilies() {
    QStringList families;
    for (models::AppFont font : models::allAppFonts())
        families << models::appFontFamily(font);
    families << symbolFontFamily << iconFontFamily(IconStyle::rounded)
             << iconFontFamily(IconStyle::outlined) << iconFontFamily(IconStyle::filled);
    return families;
}

QString iconFontFamily(IconStyle style) {
    switch (style) {
    case IconStyle::outlined:
        return QStringLiteral("Material Symbols Outlined");
    case IconStyle::filled:
        return QStringLiteral("Material Symbols Filled");
    case IconStyle::rounded:
        break;
    }
    // Rounded shares this return with any value outside the enumerators.
    return QStringLiteral("Material Symbols Rounded");
}

FontRegistration registerAppFonts(const QString& fontsDir) {
    FontRegistration result;
    const QDir dir(fontsDir);
    // Picked by suffix here: name filters would compile (and JIT) a regular expression at start.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
            !file.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive))
            continue;
        // A file Qt cannot load gives -1, which has no families, so the loop below adds nothing
        // and its family is substituted unless another file provides it.
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!result.registered.contains(family))
                result.registered << family;
    }
    for (const QString& family : appFontFamilies()) {
        if (result.registered.contains(family))
            continue;
        QFont::insertSubstitutions(family, fallbacksOf(family));
        result.substituted << family;
    }
    if (!result.substituted.isEmpty())
        qDebug().noquote() << "[fonts] not in" << fontsDir
                           << "(scripts/setup.sh fetches them), drawn with Noto instead:"
                           << result.substituted.join(QStringLiteral(", "));
    return result;
}

void unregisterAppFonts() {
    QFontDatabase::removeAllApplicationFonts();
    // Covers the whole list because the earlier result is not kept; a family without substitutions
    // is unaffected.
    for (const QString& family : appFontFamilies())
        QFont::removeSubstitutions(family);
}

QFont iconFont(IconStyle style, qreal pixelSize) {
    QFont font(iconFontFamily(style));
    // Pixels to points at 96 dpi: 24 pixels become 18 points.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace orva::ui
