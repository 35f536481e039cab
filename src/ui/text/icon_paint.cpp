#include "ui/text/icon_paint.h"

#include "ui/platform/app_fonts.h"

#include <QPainter>
#include <QTextLayout>

namespace orva::ui {

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIcon& icon,
                       const QColor& color, qreal pixelSize) {
    QTextLayout layout(icon.ligature, iconFont(icon.style, pixelSize));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight); // a ligature name is never mirrored
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QRectF ink = layout.boundingRect();
    const QPointF origin(box.center().x() - line.naturalTextWidth() / 2,
                         box.center().y() - ink.height() / 2);
    painter.save();
    painter.setPen(color);
    layout.draw(&painter, origin);
    painter.restore();
}

} // namespace orva::ui
