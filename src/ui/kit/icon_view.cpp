/*
 * Paints one glyph at a fixed size, asking the colour function again at each paint, so the setters
 * only store a new value and schedule a repaint.
 */
#include "ui/kit/icon_view.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

#include <cmath>

namespace orva::ui {

IconView::IconView(MaterialIcon icon, qreal size, std::function<QColor(const AppTheme&)> color,
                   QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_size(size)
    , m_color(std::move(color)) {
    // Rounding up leaves room for a fractional glyph: a size of 20.5 gets a 21 by 21 box, while
    // m_size keeps 20.5 for the painting.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(MaterialIcon icon) {
    if (icon == m_icon)
        return;
    m_icon = std::move(icon);
    update();
}

void IconView::setColor(std::function<QColor(const AppTheme&)> color) {
    m_color = std::move(color);
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (layoutDirection() == Qt::RightToLeft && mirrorsInRtl(m_icon)) {
        // Arrows and chevrons point the way of reading.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    paintMaterialIcon(p, QRectF(rect()), m_icon, m_color(themeOf(this)), m_size);
}

} // namespace orva::ui
