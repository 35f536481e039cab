/*
 * Paints a two-state toggle in the theme's switch colours and turns clicks and press keys into
 * requests. The input handlers leave the shown state alone: they pass the opposite value to the
 * owner's callback, and the track and thumb change only through setChecked. Painting reads the
 * state, the layout direction and the keyboard focus afresh each time.
 */
#include "ui/kit/kit_switch.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orva::ui {

KitSwitch::KitSwitch(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void KitSwitch::setChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void KitSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    const auto& look = theme.controls.switchLook;
    QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (hasKeyboardFocus(this)) {
        // The ring takes the switch's edge; the track steps in.
        const RingedBox r = ringAround(QRectF(rect()), height() / 2.0, theme.controls.focusRing);
        paintFocusRing(painter, r.ring, r.ringRadius, theme.controls.focusRing);
        track = r.box;
    }
    painter.setPen(QPen(m_checked ? look.outlineOn : look.outlineOff, 2));
    painter.setBrush(m_checked ? look.trackOn : look.trackOff);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb sits at the end when on; the end follows the direction.
    const bool atRight = m_checked != (layoutDirection() == Qt::RightToLeft);
    // The thumb scales with the track: at 30 high (32 less 1 on either side) it is 24 across when
    // on and 16 when off, and a lower track shrinks both in proportion.
    const qreal d = (m_checked ? 24 : 16) * track.height() / 30;
    const qreal cx =
        atRight ? track.right() - track.height() / 2 : track.left() + track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_checked ? look.thumbOn : look.thumbOff);
    painter.drawEllipse(QPointF(cx, track.center().y()), d / 2, d / 2);
}

void KitSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the rectangle requests nothing, so dragging off the switch abandons the
    // press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onToggled)
        m_onToggled(!m_checked);
}

void KitSwitch::keyPressEvent(QKeyEvent* event) {
    if (isPressKey(event) && m_onToggled) {
        m_onToggled(!m_checked);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orva::ui
