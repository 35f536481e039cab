#pragma once
// The fonts of body text and headings, stored under "app.fonts" as
// {"body": family, "heading": family or null}.

#include "core/json/json_fwd.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace orva::models {

// The selectable fonts, in display order; the family name is the stored form.
enum class AppFont {
    tajawal,
    cairo,
    readexPro,
    ibmPlexSansArabic,
    alexandria,
    almarai,
    notoKufiArabic
};

QList<AppFont> allAppFonts();
QString appFontName(AppFont font);   // the member name, "readexPro"
QString appFontFamily(AppFont font); // "Readex Pro"
// Exact comparison with each family name, in member order.
std::optional<AppFont> appFontTryByFamily(QStringView family);
// tajawal when unknown.
AppFont appFontByFamily(QStringView family);
QString appFontLabelKey(AppFont font);       // "widgets.font.<member>.label"
QString appFontDescriptionKey(AppFont font); // "widgets.font.<member>.description"
// Only the fonts with missing weights have a note.
std::optional<QString> appFontNoteKey(AppFont font);

struct FontSettings {
    AppFont body = AppFont::tajawal;
    std::optional<AppFont> heading; // none: the body font

    orva::Json toJson() const;
    QString encode() const;
    // Any value of the wrong type gives the default record.
    static FontSettings fromJson(const orva::Json& value);
    static FontSettings decode(const QString& text);

    // `clearHeading` wins over `heading`.
    FontSettings copyWith(std::optional<AppFont> body, std::optional<AppFont> heading = {},
                          bool clearHeading = false) const;
    bool operator==(const FontSettings&) const = default;
};

} // namespace orva::models
