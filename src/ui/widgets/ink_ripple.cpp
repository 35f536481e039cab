/*
 * Keeps the state of one ripple for a host widget. A press starts an animation from 0 to 1 whose
 * steps repaint the host, and a release removes the wash at once, without fading. The host's
 * painting can pass the centre, radius and colour to paintInkRipple, which draws nothing for a
 * radius of 0.
 */
#include "ui/widgets/ink_ripple.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {
constexpr qreal kRippleOpacity = 0.08;
}

InkRipple::InkRipple(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_grow(new QVariantAnimation(this)) {
    m_grow->setStartValue(0.0);
    m_grow->setEndValue(1.0);
    m_grow->setEasingCurve(AppMotion::entranceCurve());
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        m_host->update();
    });
}

void InkRipple::press(const QPointF& at) {
    // A new press during a running ripple starts again from nothing.
    m_grow->stop();
    m_t = 0;
    // A ripple that appears whole at once is only a flash: reduced motion shows none.
    m_down = !AppMotion::reducedOf();
    if (!m_down)
        return;
    m_at = at;
    AppMotion::start(*m_grow, AppMotion::transition);
    m_host->update();
}

void InkRipple::release() {
    if (!m_down)
        return;
    m_down = false;
    m_grow->stop();
    m_t = 0;
    m_host->update();
}

qreal InkRipple::radiusIn(const QRectF& box) const {
    if (!m_down)
        return 0;
    // Distance to the farthest corner, so the full circle covers the box: pressed at (30, 10) in a
    // 100 by 40 box, the distances are 70 and 30 and the radius ends near 76.
    const qreal far = std::hypot(std::max(m_at.x() - box.left(), box.right() - m_at.x()),
                                 std::max(m_at.y() - box.top(), box.bottom() - m_at.y()));
    return std::max<qreal>(1, far * m_t);
}

QColor InkRipple::colorOf(const AppTheme& theme) {
    QColor ink = theme.scheme.onSurface;
    ink.setAlphaF(kRippleOpacity);
    return ink;
}

void paintInkRipple(QPainter& painter, const QPainterPath& clip, const QPointF& center,
                    qreal radius, const QColor& color) {
    if (radius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Narrows any clip already set on the painter instead of replacing it.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, radius, radius);
    painter.restore();
}

} // namespace orva::ui
