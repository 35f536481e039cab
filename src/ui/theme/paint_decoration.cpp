#include "ui/theme/paint_decoration.h"

#include "ui/theme/decoration.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <optional>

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

// The painter's clip grown to whole device pixels (and one more), when only a shift applies.
std::optional<QRectF> wholePixelClip(const QPainter& p) {
    if (!p.hasClipping() || p.deviceTransform().type() > QTransform::TxTranslate)
        return std::nullopt;
    const QPointF shift(p.deviceTransform().dx(), p.deviceTransform().dy());
    const QRect device = p.clipBoundingRect().translated(shift).toAlignedRect();
    return QRectF(device.adjusted(-1, -1, 1, 1)).translated(-shift);
}

// Qt rasterises a whole shape before clipping it, on its thread pool when the shape is tall:
// a sheet painted in bands paid for the whole sheet in every band. Inside the clip the shape's
// straight sides are all that crosses a pixel, so the box is shortened to the clip (its
// corners kept just outside it): every pixel inside the clip is covered exactly as before.
void fillSquareOrRound(QPainter& p, const QRectF& box, qreal radius, const QBrush& brush,
                       const std::optional<QRectF>& cut) {
    QRectF part = box;
    if (cut) {
        const qreal reach = std::max<qreal>(0, radius) + 1;
        part.setTop(std::max(part.top(), cut->top() - reach));
        part.setBottom(std::min(part.bottom(), cut->bottom() + reach));
        part.setLeft(std::max(part.left(), cut->left() - reach));
        part.setRight(std::min(part.right(), cut->right() + reach));
        if (part.isEmpty() || !part.intersects(*cut))
            return;
    }
    p.fillPath(shape(part, radius), brush);
}

// A soft shadow as a few stacked translucent rounded rectangles: cheap and close enough
// to a Gaussian blur at the small radii the kit uses.
void paintShadow(QPainter& p, const QRectF& box, qreal radius, const BoxShadow& s,
                 const std::optional<QRectF>& cut) {
    const int steps = std::max(1, qRound(s.blurRadius / 2));
    QColor c = s.color;
    const qreal alpha = c.alphaF() / steps;
    for (int i = steps; i >= 1; --i) {
        const qreal grow = s.spreadRadius + s.blurRadius * i / (2.0 * steps);
        c.setAlphaF(static_cast<float>(alpha));
        fillSquareOrRound(p, box.translated(s.offset).adjusted(-grow, -grow, grow, grow),
                          radius + grow, c, cut);
    }
}

} // namespace

void paintBoxDecoration(QPainter& p, const QRectF& box, const BoxDecoration& d) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = d.radius.value_or(0);
    const std::optional<QRectF> cut = wholePixelClip(p);
    if (d.shadows)
        for (const BoxShadow& s : *d.shadows)
            paintShadow(p, box, radius, s, cut);
    if (d.color)
        fillSquareOrRound(p, box, radius, *d.color, cut);
    if (d.gradient)
        p.fillPath(shape(box, radius), d.gradient->toGradient(box));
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
