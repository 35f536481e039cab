/*
 * Paints the tinted ground behind a lab picture in three steps: colours from hue, brightness and
 * use, geometry from the size, then the drawing from both. The widget keeps the colours and works
 * out the geometry at each paint. New looks and style changes both go through setLook, which
 * repaints only for new colours.
 */
#include "features/lab/widgets/lab_stage_backdrop.h"

#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace orva::features::lab {

namespace {

// t is the share of b: channels 100 and 255 at 0.93 give 244. Alpha is mixed the same way.
QColor labMix(const QColor& a, const QColor& b, qreal t) {
    const auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

QColor labWithOpacity(QColor c, qreal opacity) {
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

// The factors are the ground's share, so in light mode a live stage, at 0.93 and 0.74, carries
// less tint than a thumbnail at 0.86 and 0.52. The palette is read at each call, so colours kept
// from before a brand change are out of date.
LabBackdropColors labBackdropColorsOf(const std::optional<ui::AppHue>& hue, bool dark, bool stage) {
    const auto& palette = ui::AppPalette::current();
    const QColor tint = hue ? hue->light() : palette.textSecondary;
    if (!dark)
        return {labMix(tint, ui::lightSurface(), stage ? 0.93 : 0.86),
                labMix(tint, ui::lightSurface(), stage ? 0.74 : 0.52),
                labWithOpacity(ui::lightSurface(), stage ? 0.65 : 0.8)};
    const QColor ground = stage ? palette.backgroundDark : palette.navyDeep;
    return {labMix(tint, ground, stage ? 0.86 : 0.8), labMix(tint, ground, stage ? 0.66 : 0.48),
            labWithOpacity(hue ? hue->dark() : ui::darkSecondaryText(), stage ? 0.22 : 0.42)};
}

LabBackdropState layoutLabBackdrop(const QSizeF& size, const LabBackdropColors& colors) {
    LabBackdropState s;
    if (!(size.width() > 0) || !(size.height() > 0))
        return s;
    s.area = QRectF(QPointF(0, 0), size);
    s.colors = colors;
    s.glowRadius = 0.36 * size.height();
    // At 640 × 360 the radius is 129.6 and the stretch 396.8 / 129.6 = 3.06; a narrow view stops
    // at 1, a round glow.
    s.glowStretch = std::max(1.0, 0.62 * size.width() / s.glowRadius);
    s.glowCentre = {size.width() / 2, 0.84 * size.height()};
    return s;
}

void paintLabBackdrop(QPainter& painter, const LabBackdropState& s) {
    if (s.area.isEmpty())
        return;
    QLinearGradient ground(s.area.topLeft(), s.area.bottomRight());
    ground.setColorAt(0, s.colors.start);
    ground.setColorAt(1, s.colors.end);
    painter.fillRect(s.area, ground);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(s.glowCentre);
    // Scaling the painter turns the circle and its gradient into the same ellipse, so the fade
    // ends exactly at the rim.
    painter.scale(s.glowStretch, 1);
    QRadialGradient glow(QPointF(0, 0), s.glowRadius);
    glow.setColorAt(0, s.colors.glow);
    glow.setColorAt(1, labWithOpacity(s.colors.glow, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), s.glowRadius, s.glowRadius);
    painter.restore();
}

LabStageBackdrop::LabStageBackdrop(std::optional<ui::AppHue> hue, bool dark, bool stage,
                                   QWidget* parent)
    : QWidget(parent)
    , m_hue(hue)
    , m_dark(dark)
    , m_stage(stage)
    , m_colors(labBackdropColorsOf(hue, dark, stage)) {
    // Qt no longer clears the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LabStageBackdrop::setLook(std::optional<ui::AppHue> hue, bool dark) {
    m_hue = std::move(hue);
    m_dark = dark;
    const auto next = labBackdropColorsOf(m_hue, m_dark, m_stage);
    if (next == m_colors)
        return;
    m_colors = next;
    ++m_repaints;
    update();
}

void LabStageBackdrop::setChild(QWidget* child) {
    m_child = child;
    if (!child)
        return;
    // setParent hides a widget, so show is needed even for one that was visible.
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
}

void LabStageBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLabBackdrop(painter, layoutLabBackdrop(size(), m_colors));
}

void LabStageBackdrop::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The same hue and brightness again: only the palette may differ, and setLook finds out.
    if (event->type() == QEvent::StyleChange)
        setLook(m_hue, m_dark);
}

void LabStageBackdrop::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

} // namespace orva::features::lab
