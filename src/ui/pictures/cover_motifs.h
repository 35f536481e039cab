#pragma once
// The line drawings laid over a cover's ground, one per domain. Each is a pure function of the
// cover's size, its unit and the seeded generator, giving paths with their paints; one paint
// function draws any of them.

#include "ui/pictures/cover_art.h"

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>

#include <optional>

class QPainter;

namespace orva::ui {

class CoverLcg;
struct CoverPalette;

struct MotifPiece {
    QPainterPath path;
    QPen pen = Qt::NoPen;             // a stroke
    QBrush brush = Qt::NoBrush;       // a fill
    std::optional<QPainterPath> clip; // drawn inside this path only
};
using MotifDrawing = QList<MotifPiece>;

// `u` is the shorter side / 10. `none` gives nothing.
MotifDrawing drawMotif(CoverMotif motif, const QSizeF& size, qreal u, CoverLcg& lcg,
                       const CoverPalette& palette);
void paintMotif(QPainter& painter, const MotifDrawing& drawing);

} // namespace orva::ui
