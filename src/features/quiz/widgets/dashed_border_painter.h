#pragma once
// The dashed outline of an option a pupil missed. Qt's own pen dashes are counted in pen
// widths and run on from one contour into the next, so the outline is cut by length instead:
// each contour starts with a whole dash.

#include "ui/theme/app_radius.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace orva::features::quiz {

struct DashedBorderPainter {
    QColor color;
    qreal radius = ui::AppRadius::lg;
    qreal strokeWidth = 1.6;
    qreal dash = 6;
    qreal gap = 4;

    // The pieces to stroke for a box of `size`: per contour, from 0 a dash, then a gap.
    QList<QPainterPath> pieces(const QSizeF& size) const;
    void paint(QPainter& painter, const QSizeF& size) const;
    // Only another colour needs a repaint.
    bool shouldRepaint(const DashedBorderPainter& previous) const {
        return color != previous.color;
    }
};

// The contours of a path, each a path of its own.
QList<QPainterPath> contoursOf(const QPainterPath& path);
// The piece of a contour between two lengths along it.
QPainterPath pieceOf(const QPainterPath& contour, qreal from, qreal to);

} // namespace orva::features::quiz
