#pragma once
// Draws a BoxDecoration: shadows, fill or gradient, then the border.

class QPainter;
class QRectF;

namespace orva::ui {

struct BoxDecoration;

void paintBoxDecoration(QPainter& painter, const QRectF& box, const BoxDecoration& decoration);

} // namespace orva::ui
