/*
 * Draws a single icon centred in its target, with a circular ring under keyboard focus.
 * IconButton::state() resolves the theme, colour, direction and focus afresh for each paint and
 * hands them to layoutIconButton; paintIconButton then works from that value alone. The setters
 * therefore only store and ask for a repaint.
 */
#include "ui/kit/kit_icon_button.h"

#include "ui/widgets/tap_access.h"

#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>

#include <utility>

namespace orva::ui {

namespace {
constexpr qreal kIconDisabledAlpha = 0.38;
constexpr qreal kIconRingInset = 4;
} // namespace

IconButtonState layoutIconButton(const QSizeF& size, const MaterialIcon& icon, qreal iconSize,
                                 QColor color, bool enabled, bool focusRing,
                                 Qt::LayoutDirection direction, const AppTheme& theme) {
    IconButtonState s;
    const QRectF bounds(QPointF(0, 0), size);
    s.iconBox = QRectF(QPointF(0, 0), QSizeF(iconSize, iconSize));
    s.iconBox.moveCenter(bounds.center());
    s.icon = icon;
    s.iconSize = iconSize;
    if (!enabled)
        color.setAlphaF(color.alphaF() * kIconDisabledAlpha);
    s.color = color;
    // Both conditions are needed: an icon without a direction keeps its shape in a right-to-left
    // layout.
    s.mirrored = direction == Qt::RightToLeft && mirrorsInRtl(icon);
    if (focusRing) {
        // Built on the shorter side, so the ring stays a circle in an oblong button. At 48 by 48
        // the side is 40, and painting with half of that as the radius, 20, closes the circle.
        const qreal side = std::min(size.width(), size.height()) - 2 * kIconRingInset;
        QRectF ring(0, 0, side, side);
        ring.moveCenter(bounds.center());
        s.ring = ring;
        s.ringSide = theme.controls.focusRing;
    }
    return s;
}

void paintIconButton(QPainter& painter, const IconButtonState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.mirrored) {
        // Shifting by twice the centre before flipping maps x to 2c - x, so the icon turns over in
        // place. With the centre at 24, x = 10 lands at 38.
        painter.translate(s.iconBox.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    paintMaterialIcon(painter, s.iconBox, s.icon, s.color, s.iconSize);
    painter.restore();
    if (s.ring)
        paintFocusRing(painter, *s.ring, s.ring->width() / 2, s.ringSide);
}

IconButton::IconButton(MaterialIcon icon, qreal iconSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_iconSize(iconSize) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    useFocusKeys(this);
    makeButtonNode(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIcon(MaterialIcon icon) {
    m_icon = std::move(icon);
    update();
}

void IconButton::setColor(ColorOf color) {
    m_color = std::move(color);
    update();
}

void IconButton::setLabel(LiveText label) {
    m_label = std::move(label);
    const auto apply = [this] {
        const QString text = m_label.resolve();
        setAccessibleName(text);
        setToolTip(text);
    };
    // Subscribes once; the callback looks up m_label when it runs, so a label set later is picked
    // up without a second subscription.
    if (!std::exchange(m_followsLanguage, true))
        onLanguageChange(this, apply); // runs now, and again on each change
    else
        apply();
}

IconButtonState IconButton::state() const {
    const AppTheme& theme = themeOf(this);
    // An empty m_color selects the theme's default. The function is called again for each state,
    // so the colour follows the theme in force at that paint.
    const QColor color = m_color ? m_color(theme) : theme.scheme.onSurfaceVariant;
    return layoutIconButton(QSizeF(size()), m_icon, m_iconSize, color, isEnabled(),
                            hasKeyboardFocus(this), layoutDirection(), theme);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintIconButton(p, state());
}

void IconButton::changeEvent(QEvent* event) {
    // Direction decides the mirroring, which is worked out only when painting.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    QAbstractButton::changeEvent(event);
}

void IconButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void IconButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

} // namespace orva::ui
