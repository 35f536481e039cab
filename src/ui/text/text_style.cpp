/*
 * Derives changed copies of a text style and turns a style into a QFont; the style a method is
 * called on stays as it was.
 */
#include "ui/text/text_style.h"

#include <QFont>

namespace orva::ui {

TextStyle TextStyle::withColor(const QColor& c) const {
    TextStyle s = *this;
    s.color = c;
    return s;
}

TextStyle TextStyle::withFamily(const QString& f) const {
    TextStyle s = *this;
    s.family = f;
    return s;
}

TextStyle TextStyle::withSize(qreal size_) const {
    TextStyle s = *this;
    s.size = size_;
    return s;
}

TextStyle TextStyle::withWeight(int w) const {
    TextStyle s = *this;
    s.weight = w;
    return s;
}

// The family leads the list and the fallbacks follow in order. Colour, line height and tabular
// digits have no place in the QFont: layoutText reads them from the style itself.
QFont TextStyle::toFont() const {
    QFont font;
    QStringList families{family};
    families += fallback;
    font.setFamilies(families);
    // Sizes are logical pixels; Qt takes fractional sizes in points (96 dpi logical).
    font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextStyle AppTypography::tabular(TextStyle style) {
    style.tabular = true;
    return style;
}

} // namespace orva::ui
