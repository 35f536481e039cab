#include "ui/widgets/motion_effect.h"

#include <QPainter>
#include <QWidget>

namespace orva::ui {

MotionEffect::MotionEffect(QObject* parent)
    : QGraphicsEffect(parent) {}

void MotionEffect::setOpacity(qreal opacity) {
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void MotionEffect::setScale(qreal scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

void MotionEffect::setRise(qreal fraction) {
    if (fraction == m_rise)
        return;
    m_rise = fraction;
    update();
}

MotionEffect* MotionEffect::on(QWidget* widget) {
    if (auto* existing = qobject_cast<MotionEffect*>(widget->graphicsEffect()))
        return existing;
    auto* effect = new MotionEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

void MotionEffect::draw(QPainter* painter) {
    if (m_opacity <= 0)
        return;
    // Always through a picture of its own, even at rest: drawing the source straight onto
    // `painter` makes an effect further down open a second painter on the same device, which
    // then draws nothing. Owners drop an effect that came to rest.
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (pixmap.isNull())
        return;
    const qreal dpr = pixmap.devicePixelRatio();
    const QRectF bounds(offset, QSizeF(pixmap.size()) / dpr);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = bounds.center();
    painter->translate(centre.x(), centre.y() + m_rise * bounds.height());
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace orva::ui
