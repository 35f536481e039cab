/*
 * Paints one icon in a fixed square, asking its colour function for the current theme's colour at
 * each paint.
 */
#include "features/quiz/widgets/quiz_glyph.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::quiz {

QuizGlyph::QuizGlyph(ui::MaterialIcon icon, qreal size, QuizColorOf color, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_size(size)
    , m_color(std::move(color)) {
    // Rounded up so that a fractional size still fits: 18.5 gets a 19 px square, while the icon is
    // painted at 18.5.
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuizGlyph::setIcon(ui::MaterialIcon icon) {
    if (icon == m_icon)
        return;
    m_icon = std::move(icon);
    update();
}

void QuizGlyph::setColor(QuizColorOf color) {
    // Repaints without a comparison, because two std::function values cannot be compared.
    m_color = std::move(color);
    update();
}

void QuizGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintMaterialIcon(painter, QRectF(rect()), m_icon, m_color(ui::themeOf(this)), m_size);
}

} // namespace orva::features::quiz
