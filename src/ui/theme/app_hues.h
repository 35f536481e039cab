#pragma once
// Named colour roles of content and components ("blue", "sky", or a custom hex colour),
// resolved against the current palette at the moment of the call, and the inks and washes a
// component derives from one.

#include "ui/theme/decoration.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace orva::ui {

struct AppTheme;

enum class HueRole { brand, accent };

struct AppHue {
    QString name;
    std::optional<QColor> ownLight;
    std::optional<QColor> ownDark;
    std::optional<HueRole> role;

    // Own colour, else the palette's accent (accent role) or brand.
    QColor light() const;
    // Own colour, else the palette's accentLight (accent role) or primaryLight.
    QColor dark() const;
    QColor mark(Brightness brightness) const;
    // The light colour washed for the brightness.
    QColor wash(Brightness brightness) const;

    // Same name and the same resolved colours.
    bool operator==(const AppHue& other) const;
};

size_t qHash(const AppHue& hue, size_t seed = 0);

struct AppHues {
    // The ten named hues, in order.
    static const QList<AppHue>& named();
    static const AppHue* byName(QStringView name);
    // Empty: the fallback; one of the ten names (case-sensitive): that hue; "#RRGGBB" or
    // "RRGGBB": a "custom" hue; anything else: the fallback.
    static AppHue resolve(const std::optional<QString>& text, const AppHue& fallback);
};

// What a component derives from one hue in a theme.
struct AppHueInk {
    // "blue": the brand-ink token; dark: the dark colour; light: the light colour 32 % to black.
    static QColor ink(const AppHue& hue, const AppTheme& theme);
    // The light colour (in both themes) at lightAlpha or darkAlpha.
    static QColor tint(const AppHue& hue, const AppTheme& theme, qreal lightAlpha = 0.08,
                       qreal darkAlpha = 0.16);
    static QColor brandMark(const AppHue& hue, const AppTheme& theme);
    static QColor brandWash(const AppHue& hue, const AppTheme& theme);
};

} // namespace orva::ui
