/*
 * Strokes a rounded outline as separate dashes measured in length. The outline is split into
 * contours, each contour is cut into dash pieces, and each piece is a short polyline sampled along
 * the curve. Painting then draws the pieces with a solid pen.
 */
#include "features/quiz/widgets/dashed_border_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
// Fine enough that a 6-pixel dash follows a 16-pixel corner without visible facets.
constexpr qreal kDashStep = 0.5;
} // namespace

// A contour is stored when the next one begins or the path ends. One that holds nothing but its
// starting point is dropped.
QList<QPainterPath> contoursOf(const QPainterPath& path) {
    QList<QPainterPath> out;
    QPainterPath current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (current.elementCount() > 1)
                out << current;
            current = QPainterPath(QPointF(e.x, e.y));
            break;
        case QPainterPath::LineToElement:
            current.lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic curve as three elements in a row: first control point, second
            // control point, end point. All three are read here and the index skips the last two.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            current.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (current.elementCount() > 1)
        out << current;
    return out;
}

QPainterPath pieceOf(const QPainterPath& contour, qreal from, qreal to) {
    QPainterPath piece;
    // On a curve, Qt's percent does not grow evenly with length, so the length is converted first.
    const auto at = [&](qreal d) { return contour.pointAtPercent(contour.percentAtLength(d)); };
    piece.moveTo(at(from));
    for (qreal d = from + kDashStep; d < to; d += kDashStep)
        piece.lineTo(at(d));
    // The end is added on its own, so a piece stops exactly there even when its length is no
    // multiple of the step.
    piece.lineTo(at(to));
    return piece;
}

QList<QPainterPath> DashedBorderPainter::pieces(const QSizeF& size) const {
    const qreal inset = strokeWidth / 2;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset),
                           radius, radius);
    QList<QPainterPath> out;
    for (const QPainterPath& contour : contoursOf(outline)) {
        const qreal length = contour.length();
        // With dash 6 and gap 4, a contour 25 long gives 0 to 6, 10 to 16 and a shortened 20 to
        // 25. Dash and gap together must be above 0, or the position would not advance.
        for (qreal d = 0; d < length;) {
            const qreal e = std::min(d + dash, length);
            out << pieceOf(contour, d, e);
            d = e + gap;
        }
    }
    return out;
}

void DashedBorderPainter::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Flat caps keep the measured lengths: square caps at width 1.6 would stretch a dash of 6 to
    // 7.6 and shrink the gap of 4 to 2.4.
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const QPainterPath& piece : pieces(size))
        painter.drawPath(piece);
    painter.restore();
}

} // namespace orva::features::quiz
