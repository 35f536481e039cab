#pragma once
// A text style as a plain value: family with fallbacks, pixel size, weight, colour, line
// height and tabular digits. Unset fields keep the toolkit's default.

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QFont;

namespace orva::ui {

struct TextStyle {
    QString family;
    QStringList fallback;
    qreal size = 14;  // pixels
    int weight = 400; // 100 … 900
    std::optional<QColor> color;
    std::optional<qreal> lineHeight; // multiple of the size; none: the font's own
    qreal letterSpacing = 0;
    bool tabular = false; // every digit as wide as the widest

    bool operator==(const TextStyle&) const = default;

    TextStyle withColor(const QColor& c) const;
    TextStyle withFamily(const QString& f) const;
    TextStyle withSize(qreal s) const;
    TextStyle withWeight(int w) const;
    QFont toFont() const;
};

struct AppTypography {
    // Qt 6.4 cannot switch on the "tnum" feature (QFont::setFeature came in 6.7): the text
    // helper draws each digit of such a style in a cell as wide as the widest digit.
    static TextStyle tabular(TextStyle style);
};

} // namespace orva::ui
