#pragma once
// Draws a glyph centred in a box: a Material Symbols icon by its ligature name, or one of the
// application's own single-colour SVG drawings (in "currentColor") in the ink colour.

#include "ui/theme/app_icons.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>

class QByteArray;
class QColor;
class QPainter;
class QRectF;

namespace orva::ui {

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIcon& icon,
                       const QColor& color, qreal pixelSize);

// An icon shaped once, for a widget that draws the same icon on every frame of an animation.
struct MaterialIconGlyphs {
    QList<QGlyphRun> runs; // empty: nothing to draw
    QPointF fromCentre;    // the text origin, from the box's centre
};
MaterialIconGlyphs layoutMaterialIcon(const MaterialIcon& icon, qreal pixelSize);
// The same pixels as paintMaterialIcon with the icon and size the glyphs were laid out for.
void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIconGlyphs& glyphs,
                       const QColor& color);

// Scaled to fit the box, aspect kept; false (nothing drawn) when the bytes are no SVG.
bool paintSvgIcon(QPainter& painter, const QRectF& box, const QByteArray& svg, const QColor& color);

} // namespace orva::ui
