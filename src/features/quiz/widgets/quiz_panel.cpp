/*
 * Paints a rounded box in one of two ways, chosen by the constructor: a fill function asked at
 * each paint, or the theme's card surface. An empty fill function falls back to the elevated card.
 */
#include "features/quiz/widgets/quiz_panel.h"

#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::quiz {

QuizPanel::QuizPanel(qreal radius, PanelSurface surface, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_elevated(surface == PanelSurface::elevatedCard) {}

QuizPanel::QuizPanel(qreal radius, FillOf fill, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill)) {}

void QuizPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    ui::BoxDecoration box;
    if (m_fill)
        box.color = m_fill(theme);
    else
        box = ui::AppSurfaces::card(theme, m_elevated);
    // Set after the branch, because the card surface replaces the whole decoration, radius
    // included.
    box.radius = m_radius;
    ui::paintBoxDecoration(painter, QRectF(rect()), box);
}

} // namespace orva::features::quiz
