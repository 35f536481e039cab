#pragma once
// Draws a glyph centred in a box: a Material Symbols icon by its ligature name, or one of the
// application's own single-colour SVG drawings (in "currentColor") in the ink colour.

#include "ui/theme/app_icons.h"

class QByteArray;
class QColor;
class QPainter;
class QRectF;

namespace orva::ui {

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIcon& icon,
                       const QColor& color, qreal pixelSize);

// Scaled to fit the box, aspect kept; false (nothing drawn) when the bytes are no SVG.
bool paintSvgIcon(QPainter& painter, const QRectF& box, const QByteArray& svg, const QColor& color);

} // namespace orva::ui
