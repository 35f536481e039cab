/*
 * Turns a glyph name into something drawable: the path of an SVG, or a Material Symbols ligature
 * with its style. Lookups by name first pass through canonical(), so an alias behaves exactly like
 * the name it stands for. The two glyph tables are constexpr arrays scanned from the front, and
 * material() falls back to a default icon, so its callers have no failure to handle.
 */
#include "ui/theme/app_icons.h"

#include <QList>
#include <QStringList>

#include <array>

namespace orva::ui {

namespace {

struct Row {
    const char16_t* glyph;
    const char* icon;
    IconStyle style = IconStyle::rounded;
};

// The count has to match the rows: a larger one would compile and leave trailing rows with null
// pointers for material() and names() to read. Keep glyph names unique, since the first match
// wins.
constexpr std::array<Row, 45> table{{
    {u"cap", "school"},
    {u"thermometer", "thermostat"},
    {u"trophy", "emoji_events"},
    {u"flask", "science"},
    {u"wave", "waves"},
    {u"folder", "folder"},
    {u"beaker", "science", IconStyle::outlined},
    {u"orbit", "public"},
    {u"pdf", "picture_as_pdf"},
    {u"document", "description"},
    {u"pendulum", "av_timer"},
    {u"play", "play_arrow"},
    {u"clipboard", "assignment"},
    {u"spring", "line_weight"},
    {u"check", "check"},
    {u"car", "directions_car_filled"},
    {u"lens", "lens_blur"},
    {u"lock", "lock"},
    {u"magnet", "electrical_services"},
    {u"circuit", "electrical_services"},
    {u"star", "star"},
    {u"prism", "change_history"},
    {u"gem", "diamond"},
    {u"fire", "thermostat"},
    {u"atom", "blur_circular"},
    {u"catalyst", "fast_forward"},
    {u"satellite", "satellite_alt"},
    {u"bolt", "bolt"},
    {u"concentration", "opacity"},
    {u"gear", "settings"},
    {u"pressure", "speed"},
    {u"light", "lightbulb"},
    {u"mindmap", "account_tree"},
    {u"quiz", "quiz"},
    {u"flashcards", "style"},
    {u"experiment", "science"},
    {u"lesson", "play_circle"},
    {u"summary", "description"},
    {u"exercise", "edit_note"},
    {u"exam", "assignment"},
    {u"unit", "layers"},
    {u"year", "school"},
    {u"news", "campaign"},
    {u"system", "info"},
    {u"content", "auto_stories"},
}};

// Entries must be canonical names, because hasSvg() compares after resolving aliases: "surface"
// listed here would never match.
constexpr std::array<const char16_t*, 12> drawn{u"magnet", u"prism",  u"atom",    u"pendulum",
                                                u"spring", u"lens",   u"circuit", u"orbit",
                                                u"wave",   u"beaker", u"gem",     u"catalyst"};

} // namespace

bool mirrorsInRtl(const MaterialIcon& icon) {
    // Built once, on the first call. The whole ligature is compared, case included, and the icon's
    // style plays no part.
    static const QStringList directional = {QStringLiteral("arrow_forward"),
                                            QStringLiteral("arrow_back"),
                                            QStringLiteral("arrow_forward_ios"),
                                            QStringLiteral("arrow_back_ios"),
                                            QStringLiteral("chevron_right"),
                                            QStringLiteral("chevron_left"),
                                            QStringLiteral("send"),
                                            QStringLiteral("login")};
    return directional.contains(icon.ligature);
}

QString AppIcons::canonical(QStringView name) {
    if (name == u"surface")
        return QStringLiteral("gem");
    if (name == u"temperature")
        return QStringLiteral("thermometer");
    return name.toString();
}

bool AppIcons::hasSvg(QStringView name) {
    const QString c = canonical(name);
    for (const char16_t* d : drawn)
        if (c == QStringView(d))
            return true;
    return false;
}

// The path is formed without asking hasSvg(): "surface" gives assets/icons/gem.svg, but "folder",
// which has no entry in drawn, gets a path as well.
QString AppIcons::svgAsset(QStringView name) {
    return QStringLiteral("assets/icons/") + canonical(name) + QStringLiteral(".svg");
}

// For example, "surface" resolves to "gem", whose row gives the ligature "diamond" in the default
// rounded style.
MaterialIcon AppIcons::material(QStringView name) {
    const QString c = canonical(name);
    for (const Row& row : table)
        if (c == QStringView(row.glyph))
            return {QString::fromLatin1(row.icon), row.style};
    return {QStringLiteral("science"), IconStyle::rounded};
}

// The aliases "surface" and "temperature" are not listed, only the names they resolve to.
QList<QString> AppIcons::names() {
    QList<QString> list;
    for (const Row& row : table)
        list.append(QString::fromUtf16(row.glyph));
    return list;
}

} // namespace orva::ui
