#pragma once
// The glyph vocabulary of the service's content: a few names have drawings of their own under
// assets/icons/, every name maps to a Material Symbols icon drawn through the font's ligatures.

#include <QString>
#include <QStringView>

namespace orva::ui {

enum class IconStyle { rounded, outlined, filled };

struct MaterialIcon {
    QString ligature; // "school"
    IconStyle style = IconStyle::rounded;
    bool operator==(const MaterialIcon&) const = default;
};

// Arrows, chevrons, the paper plane of "send" and the arrow of "login" point the way of
// reading: drawn mirrored in a right-to-left layout.
bool mirrorsInRtl(const MaterialIcon& icon);

struct AppIcons {
    // "surface" is "gem", "temperature" is "thermometer"; others unchanged.
    static QString canonical(QStringView name);
    static bool hasSvg(QStringView name);
    static QString svgAsset(QStringView name);
    // Rounded "science" for a name outside the table.
    static MaterialIcon material(QStringView name);
    // The glyph names of the table, in table order.
    static QList<QString> names();
};

} // namespace orva::ui
