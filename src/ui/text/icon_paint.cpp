#include "ui/text/icon_paint.h"

#include "ui/platform/app_fonts.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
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

bool paintSvgIcon(QPainter& painter, const QRectF& box, const QByteArray& svg,
                  const QColor& color) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || box.isEmpty())
        return false;
    QSizeF size = renderer.viewBoxF().size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // Drawn black into its own layer at device resolution, then inked: the drawings carry
    // shape, the theme carries colour.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer((target.size() * dpr).toSize().expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        renderer.render(&lp, QRectF(QPointF(0, 0), target.size()));
        lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        lp.fillRect(QRectF(QPointF(0, 0), target.size()), color);
    }
    painter.drawImage(target.topLeft(), layer);
    return true;
}

} // namespace orva::ui
