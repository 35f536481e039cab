/*
 * Paints the ground gradient and the motif over it, and caches the result as an image.
 * CoverLayer::image compares the painter, size and pixel ratio with those of its last call and
 * runs CoverPainter::paint only when one differs.
 */
#include "ui/pictures/cover_painter.h"

#include "ui/pictures/cover_lcg.h"
#include "ui/pictures/cover_motifs.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace orva::ui {

void CoverPainter::paint(QPainter& painter, const QSizeF& size) const {
    const qreal W = size.width(), H = size.height();
    if (W <= 0 || H <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(0, 0, W, H), Qt::IntersectClip);
    if (mirrored) {
        // Maps x to W - x for all that follows, so ground and motif flip together.
        painter.translate(W, 0);
        painter.scale(-1, 1);
    }
    QLinearGradient ground(QPointF(0, 0), QPointF(W, H));
    ground.setColorAt(0, palette.groundStart);
    ground.setColorAt(1, palette.groundEnd);
    painter.fillRect(QRectF(0, 0, W, H), ground);

    const qreal shorter = std::min(W, H);
    const CoverMotif shown = shorter < 24 ? CoverMotif::none : motif;
    CoverLcg lcg(seed); // re-seeded on every paint: every repaint draws the same
    paintMotif(painter, drawMotif(shown, size, shorter / 10, lcg, palette));
    painter.restore();
}

bool CoverPainter::shouldRepaint(const CoverPainter& previous) const {
    return !(*this == previous);
}

const QImage& CoverLayer::image(const CoverPainter& painter, const QSize& size, qreal dpr) {
    // The returned reference is to the member image, which a later call may replace.
    if (m_painter && !painter.shouldRepaint(*m_painter) && m_size == size && m_dpr == dpr)
        return m_image;
    m_painter = painter;
    m_size = size;
    m_dpr = dpr;
    m_image = QImage((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Lets paint work in logical units: 100 x 50 at ratio 1.5 is backed by 150 x 75 pixels.
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter p(&m_image);
        painter.paint(p, QSizeF(size));
    }
    ++m_paints;
    return m_image;
}

} // namespace orva::ui
