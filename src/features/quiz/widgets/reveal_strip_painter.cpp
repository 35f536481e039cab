/*
 * Paints the revealed strip in layers, each skipped when its position is absent: the band lies
 * lowest, the target line crosses it and the pupil's dot goes on top. Positions are in the
 * painter's own units; of the size only the height is used.
 */
#include "features/quiz/widgets/reveal_strip_painter.h"

#include "ui/theme/app_tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace orva::features::quiz {

namespace {
constexpr qreal kStripBandHalf = 5, kStripBandOverhang = 2, kStripLine = 3, kStripDot = 6,
                kStripBandOpacity = 0.2;
} // namespace

void RevealStripPainter::paint(QPainter& p, const QSizeF& size) const {
    const qreal h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (bandStart && bandEnd) {
        // The same green in both brightnesses, as the other marks of right answers.
        QColor wash = ui::successGreen();
        wash.setAlphaF(kStripBandOpacity);
        QPainterPath band;
        // The radius equals half the band's height, so its ends are half circles. With a band from
        // 40 to 80 and height 24, the rectangle runs from (38, 7) to (82, 17).
        band.addRoundedRect(QRectF(QPointF(*bandStart - kStripBandOverhang, h / 2 - kStripBandHalf),
                                   QPointF(*bandEnd + kStripBandOverhang, h / 2 + kStripBandHalf)),
                            kStripBandHalf, kStripBandHalf);
        p.fillPath(band, wash);
    }
    if (target) {
        p.setPen(QPen(ui::successGreen(), kStripLine, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(*target, 0), QPointF(*target, h));
    }
    if (pupil) {
        p.setPen(Qt::NoPen);
        p.setBrush(dotColor);
        p.drawEllipse(QPointF(*pupil, h / 2), kStripDot, kStripDot);
    }
    p.restore();
}

} // namespace orva::features::quiz
