#pragma once
// Draws a Material Symbols icon by its ligature name, centred in a box.

#include "ui/theme/app_icons.h"

class QColor;
class QPainter;
class QRectF;

namespace orva::ui {

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIcon& icon,
                       const QColor& color, qreal pixelSize);

} // namespace orva::ui
