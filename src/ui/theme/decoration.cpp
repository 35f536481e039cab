/*
 * Places gradient end points, kept as fractions, on a concrete box. Mirroring for right-to-left
 * text happens when the options are made, so toGradient() needs no direction.
 */
#include "ui/theme/decoration.h"

#include <QLinearGradient>
#include <QRectF>

namespace orva::ui {

QLinearGradient GradientOptions::toGradient(const QRectF& box) const {
    // A fraction of (1, 0.5) on a 200 by 100 box at (10, 20) lands at (210, 70).
    const auto at = [&box](QPointF f) {
        return QPointF(box.left() + f.x() * box.width(), box.top() + f.y() * box.height());
    };
    QLinearGradient g(at(begin), at(end));
    g.setColorAt(0, startColor);
    g.setColorAt(1, endColor);
    return g;
}

GradientOptions diagonalGradient(const QColor& start, const QColor& end, Qt::LayoutDirection dir) {
    const bool rtl = dir == Qt::RightToLeft;
    return {QPointF(rtl ? 1 : 0, 0), QPointF(rtl ? 0 : 1, 1), start, end};
}

GradientOptions horizontalGradient(const QColor& start, const QColor& end,
                                   Qt::LayoutDirection dir) {
    const bool rtl = dir == Qt::RightToLeft;
    return {QPointF(rtl ? 1 : 0, 0.5), QPointF(rtl ? 0 : 1, 0.5), start, end};
}

} // namespace orva::ui
