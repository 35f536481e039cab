/*
 * Turns a hue into concrete colours for a brightness or theme. A hue's own colours win; otherwise
 * its role picks from the current palette at each call, so a named hue follows a palette change
 * without being rebuilt. Text from content becomes a hue through AppHues::resolve, and AppHueInk
 * derives component colours from it, with the hue named "blue" mostly taking the brand's tokens
 * instead.
 */
#include "ui/theme/app_hues.h"

#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"

#include <QHash>

namespace orva::ui {

QColor AppHue::light() const {
    if (ownLight)
        return *ownLight;
    const BrandPalette& p = AppPalette::current();
    // A hue without a role counts as brand.
    return role == HueRole::accent ? p.accent : p.brand;
}

QColor AppHue::dark() const {
    if (ownDark)
        return *ownDark;
    const BrandPalette& p = AppPalette::current();
    return role == HueRole::accent ? p.accentLight : p.primaryLight;
}

QColor AppHue::mark(Brightness brightness) const {
    return brightness == Brightness::dark ? dark() : light();
}

QColor AppHue::wash(Brightness brightness) const {
    return AppSurfaces::wash(brightness, light());
}

bool AppHue::operator==(const AppHue& other) const {
    return name == other.name && light() == other.light() && dark() == other.dark();
}

// Hashes the resolved colours, as equality compares them, so equal hues hash alike; the hash of a
// hue without own colours changes with the palette.
size_t qHash(const AppHue& hue, size_t seed) {
    return qHashMulti(seed, hue.name, hue.light().rgba(), hue.dark().rgba());
}

// Built once and holding roles rather than colours. Hues that share a role, such as "blue" and
// "red", resolve to the same colours and differ only by name.
const QList<AppHue>& AppHues::named() {
    static const QList<AppHue> hues = [] {
        const std::pair<const char*, HueRole> table[] = {
            {"blue", HueRole::brand},   {"sky", HueRole::accent},  {"indigo", HueRole::brand},
            {"violet", HueRole::brand}, {"pink", HueRole::brand},  {"red", HueRole::brand},
            {"orange", HueRole::brand}, {"amber", HueRole::brand}, {"green", HueRole::accent},
            {"teal", HueRole::accent}};
        QList<AppHue> list;
        for (const auto& [name, role] : table)
            list.append({QString::fromLatin1(name), std::nullopt, std::nullopt, role});
        return list;
    }();
    return hues;
}

// The pointer leads into the static list, so it stays valid; null means no such name.
const AppHue* AppHues::byName(QStringView name) {
    for (const AppHue& hue : named())
        if (hue.name == name)
            return &hue;
    return nullptr;
}

AppHue AppHues::resolve(const std::optional<QString>& text, const AppHue& fallback) {
    if (!text || text->isEmpty())
        return fallback;
    if (const AppHue* hue = byName(*text))
        return *hue;
    QStringView digits(*text);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return fallback;
    // Checked by hand because toUInt in base 16 would also take a prefix, as in "0x12ab", which
    // has six characters too.
    for (QChar ch : digits) {
        const char16_t u = ch.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return fallback;
    }
    const QRgb value = 0xFF000000u | digits.toString().toUInt(nullptr, 16);
    const QColor light = QColor::fromRgba(value);
    // 35 % of the way to white, channel by channel.
    const auto lift = [](int c) { return qRound(c + 0.35 * (255 - c)); };
    const QColor dark(lift(light.red()), lift(light.green()), lift(light.blue()));
    // "#336699" gives light (51, 102, 153) and dark (122, 156, 189). Both colours are set, so the
    // missing role is never consulted.
    return {QStringLiteral("custom"), light, dark, std::nullopt};
}

namespace {

bool isBlue(const AppHue& hue) {
    return hue.name == u"blue";
}

} // namespace

QColor AppHueInk::ink(const AppHue& hue, const AppTheme& theme) {
    if (isBlue(hue))
        return theme.tokens->brandInk;
    if (theme.isDark())
        return hue.dark();
    const QColor l = hue.light();
    // Moves a channel 32 % of the way to its target: 200 toward 0 gives 136. Alpha goes toward
    // 255, so an opaque colour stays opaque.
    const auto toward = [](int c, int target) { return qRound(c + (target - c) * 0.32); };
    return QColor(toward(l.red(), 0), toward(l.green(), 0), toward(l.blue(), 0),
                  toward(l.alpha(), 255));
}

QColor AppHueInk::tint(const AppHue& hue, const AppTheme& theme, qreal lightAlpha,
                       qreal darkAlpha) {
    QColor c = hue.light();
    // Replaces the hue's own alpha rather than multiplying it.
    c.setAlphaF(static_cast<float>(theme.isDark() ? darkAlpha : lightAlpha));
    return c;
}

// For "blue" the palette is read directly, so own colours set on such a hue are ignored here.
QColor AppHueInk::brandMark(const AppHue& hue, const AppTheme& theme) {
    if (isBlue(hue)) {
        const BrandPalette& p = AppPalette::current();
        return theme.isDark() ? p.primaryLight : p.brand;
    }
    return hue.mark(theme.brightness);
}

QColor AppHueInk::brandWash(const AppHue& hue, const AppTheme& theme) {
    return isBlue(hue) ? theme.tokens->brandSoft : hue.wash(theme.brightness);
}

} // namespace orva::ui
