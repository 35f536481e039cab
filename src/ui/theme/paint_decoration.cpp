#include "ui/theme/paint_decoration.h"

#include "ui/theme/decoration.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orva::ui {

namespace {

QPainterPath shape(const QRectF& box, qreal radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(box, radius, radius);
    else
        path.addRect(box);
    return path;
}

// A soft shadow as a few stacked translucent rounded rectangles: cheap and close enough
// to a Gaussian blur at the small radii the kit uses.
void paintShadow(QPainter& p, const QRectF& box, qreal radius, const BoxShadow& s) {
    const int steps = std::max(1, qRound(s.blurRadius / 2));
    QColor c = s.color;
    const qreal alpha = c.alphaF() / steps;
    for (int i = steps; i >= 1; --i) {
        const qreal grow = s.spreadRadius + s.blurRadius * i / (2.0 * steps);
        c.setAlphaF(static_cast<float>(alpha));
        p.fillPath(
            shape(box.translated(s.offset).adjusted(-grow, -grow, grow, grow), radius + grow), c);
    }
}

} // namespace

void paintBoxDecoration(QPainter& p, const QRectF& box, const BoxDecoration& d) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = d.radius.value_or(0);
    if (d.shadows)
        for (const BoxShadow& s : *d.shadows)
            paintShadow(p, box, radius, s);
    const QPainterPath path = shape(box, radius);
    if (d.color)
        p.fillPath(path, *d.color);
    if (d.gradient)
        p.fillPath(path, d.gradient->toGradient(box));
    if (d.border) {
        const BoxBorder& b = *d.border;
        const bool uniform = b.top && b.top == b.right && b.top == b.bottom && b.top == b.left;
        if (uniform) {
            const qreal w = b.top->width;
            p.setPen(QPen(b.top->color, w));
            p.setBrush(Qt::NoBrush);
            p.drawPath(
                shape(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), std::max(0.0, radius - w / 2)));
        } else {
            const auto side = [&p](const std::optional<BorderSide>& s, const QRectF& strip) {
                if (s)
                    p.fillRect(strip, s->color);
            };
            if (b.top)
                side(b.top, QRectF(box.left(), box.top(), box.width(), b.top->width));
            if (b.bottom)
                side(b.bottom, QRectF(box.left(), box.bottom() - b.bottom->width, box.width(),
                                      b.bottom->width));
            if (b.left)
                side(b.left, QRectF(box.left(), box.top(), b.left->width, box.height()));
            if (b.right)
                side(b.right,
                     QRectF(box.right() - b.right->width, box.top(), b.right->width, box.height()));
        }
    }
    p.restore();
}

} // namespace orva::ui
