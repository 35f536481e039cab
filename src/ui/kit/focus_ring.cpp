#include "ui/kit/focus_ring.h"

#include <QPainter>
#include <QWidget>

namespace orva::ui {

bool hasKeyboardFocus(const QWidget* widget) {
    // Qt marks the window when focus moves by Tab and clears the mark on a click.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const BorderSide& ring) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring.color, ring.width));
    painter.setBrush(Qt::NoBrush);
    const qreal half = ring.width / 2;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

} // namespace orva::ui
