/*
 * Describes the selectable fonts in one table and stores the chosen pair as JSON. Settings are
 * saved by family name, while translation keys are built from the member name. Reading is
 * forgiving: a bad value ends in a default font or an unset heading rather than an error.
 */
#include "models/font_settings.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"

namespace orva::models {

namespace {

// `name` goes into translation keys and `family` into stored settings, so changing a family makes
// saved choices unrecognisable.
struct FontInfo {
    AppFont font;
    const char16_t* name;
    const char16_t* family;
    bool hasNote;
};

// Rows must follow the order of AppFont, since `info()` uses the enum value as index: readexPro is
// 2 and must be the third row.
constexpr FontInfo kFonts[] = {
    {AppFont::tajawal, u"tajawal", u"Tajawal", true},
    {AppFont::cairo, u"cairo", u"Cairo", false},
    {AppFont::readexPro, u"readexPro", u"Readex Pro", false},
    {AppFont::ibmPlexSansArabic, u"ibmPlexSansArabic", u"IBM Plex Sans Arabic", false},
    {AppFont::alexandria, u"alexandria", u"Alexandria", false},
    {AppFont::almarai, u"almarai", u"Almarai", true},
    {AppFont::notoKufiArabic, u"notoKufiArabic", u"Noto Kufi Arabic", false},
};

const FontInfo& info(AppFont font) {
    return kFonts[int(font)];
}

// For cairo and "label" this gives "widgets.font.cairo.label".
QString key(AppFont font, QStringView suffix) {
    return QStringLiteral("widgets.font.") + QString::fromUtf16(info(font).name) + u'.' +
           suffix.toString();
}

} // namespace

QList<AppFont> allAppFonts() {
    QList<AppFont> out;
    for (const FontInfo& f : kFonts)
        out.append(f.font);
    return out;
}

QString appFontName(AppFont font) {
    return QString::fromUtf16(info(font).name);
}

QString appFontFamily(AppFont font) {
    return QString::fromUtf16(info(font).family);
}

// Letter case and spaces count: the member name "cairo" does not match the family "Cairo".
std::optional<AppFont> appFontTryByFamily(QStringView family) {
    for (const FontInfo& f : kFonts) {
        if (family == QStringView(f.family))
            return f.font;
    }
    return std::nullopt;
}

// The result does not tell an unknown family from a stored Tajawal; use `appFontTryByFamily()`
// where that matters.
AppFont appFontByFamily(QStringView family) {
    return appFontTryByFamily(family).value_or(AppFont::tajawal);
}

QString appFontLabelKey(AppFont font) {
    return key(font, u"label");
}

QString appFontDescriptionKey(AppFont font) {
    return key(font, u"description");
}

std::optional<QString> appFontNoteKey(AppFont font) {
    if (!info(font).hasNote)
        return std::nullopt;
    return key(font, u"note");
}

Json FontSettings::toJson() const {
    Json out = Json::object();
    out["body"] = appFontFamily(body);
    // The wrapping gives both branches of the conditional one type. The key is written even
    // without a heading.
    out["heading"] = heading ? std::optional(appFontFamily(*heading)) : std::nullopt;
    return out;
}

QString FontSettings::encode() const {
    return core::toQString(toJson().dump());
}

FontSettings FontSettings::fromJson(const Json& value) {
    if (!value.is_object())
        return {};
    const Json& body = core::field(value, "body");
    const Json& heading = core::field(value, "heading");
    // One value of a wrong type discards both: {"body": "Cairo", "heading": 5} gives tajawal, not
    // Cairo. Null is accepted.
    if ((!body.is_null() && !body.is_string()) || (!heading.is_null() && !heading.is_string()))
        return {};
    FontSettings s;
    if (body.is_string())
        s.body = appFontByFamily(core::toQString(body.get_ref<const std::string&>()));
    // An unknown heading family becomes none, so headings follow the body, whereas an unknown body
    // becomes tajawal. `get_ref` needs a real string, hence the type check first.
    if (heading.is_string())
        s.heading = appFontTryByFamily(core::toQString(heading.get_ref<const std::string&>()));
    return s;
}

FontSettings FontSettings::decode(const QString& text) {
    return fromJson(core::parseJson(core::toStdString(text)));
}

// An empty argument means "keep", so removing the heading needs its own switch. With only a new
// body given, the old heading stays.
FontSettings FontSettings::copyWith(std::optional<AppFont> newBody,
                                    std::optional<AppFont> newHeading, bool clearHeading) const {
    FontSettings s = *this;
    if (newBody)
        s.body = *newBody;
    if (clearHeading)
        s.heading.reset();
    else if (newHeading)
        s.heading = newHeading;
    return s;
}

} // namespace orva::models
