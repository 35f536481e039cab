#include "ui/text/icon_paint.h"

#include "ui/platform/app_fonts.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextLayout>

#include <memory>

namespace orva::ui {

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIcon& icon,
                       const QColor& color, qreal pixelSize) {
    paintMaterialIcon(painter, box, layoutMaterialIcon(icon, pixelSize), color);
}

MaterialIconGlyphs layoutMaterialIcon(const MaterialIcon& icon, qreal pixelSize) {
    QTextLayout layout(icon.ligature, iconFont(icon.style, pixelSize));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight); // a ligature name is never mirrored
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const QRectF ink = layout.boundingRect();
    return {layout.glyphRuns(), QPointF(-line.naturalTextWidth() / 2, -ink.height() / 2)};
}

void paintMaterialIcon(QPainter& painter, const QRectF& box, const MaterialIconGlyphs& glyphs,
                       const QColor& color) {
    if (glyphs.runs.isEmpty())
        return;
    const QPointF origin = box.center() + glyphs.fromCentre;
    painter.save();
    painter.setPen(color);
    for (const QGlyphRun& run : glyphs.runs)
        painter.drawGlyphRun(origin, run);
    painter.restore();
}

bool paintSvgIcon(QPainter& painter, const QRectF& box, const QByteArray& svg,
                  const QColor& color) {
    // The drawings paint in "currentColor", which QtSvg does not resolve: the ink colour takes
    // its place in the text, and its alpha becomes the painter's opacity.
    QByteArray inked = svg;
    inked.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // Parsed once per drawing and colour: tiles and covers repaint the same few glyphs.
    static QHash<QByteArray, std::shared_ptr<QSvgRenderer>> parsed;
    auto found = parsed.constFind(inked);
    if (found == parsed.constEnd()) {
        if (parsed.size() >= 256) // glyphs × colours in use stay far below this
            parsed.clear();
        found = parsed.insert(inked, std::make_shared<QSvgRenderer>(inked));
    }
    QSvgRenderer& renderer = **found;
    if (!renderer.isValid() || box.isEmpty())
        return false;
    QSizeF size = renderer.viewBoxF().size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer.render(&painter, target);
    painter.restore();
    return true;
}

} // namespace orva::ui
