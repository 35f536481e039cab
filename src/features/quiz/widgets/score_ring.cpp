/*
 * Draws the score ring and drives its fill. ScoreRing keeps a clamped target apart from the
 * fraction shown; the first show event starts the animation towards the target, each tick passes
 * through setShown, and a repaint is requested only when the resulting RingPainter differs.
 * Painting builds a RingPainter from the current theme, so colours are never stored in the widget.
 */
#include "features/quiz/widgets/score_ring.h"

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {

constexpr int ringFullTurn = 360 * 16; // QPainter's arcs count sixteenths of a degree
constexpr int ringTwelveOClock = 90 * 16;

} // namespace

void RingPainter::paint(QPainter& painter, const QSizeF& size) const {
    const qreal half = strokeWidth / 2;
    // A pen straddles its path, so the rectangle shrinks by half the stroke to keep the ring
    // inside: size 100 with stroke 14 gives an arc box from 7 to 93.
    const QRectF ring = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(trackColor, strokeWidth));
    painter.drawArc(ring, 0, ringFullTurn);
    if (value > 0) {
        QPen progress(progressColor, strokeWidth);
        progress.setCapStyle(Qt::RoundCap);
        painter.setPen(progress);
        // Positive spans run counter-clockwise on screen: a negative span from twelve o'clock
        // runs clockwise whatever the layout direction.
        const int span = static_cast<int>(std::lround(std::min(value, 1.0) * ringFullTurn));
        // A value of 0.25 gives a span of 1440, a quarter turn drawn from twelve to three o'clock.
        // The cap at 1.0 stops larger values from going round more than once.
        painter.drawArc(ring, ringTwelveOClock, -span);
    }
    painter.restore();
}

bool RingPainter::shouldRepaint(const RingPainter& previous) const {
    return previous.value != value || previous.trackColor != trackColor ||
           previous.progressColor != progressColor;
}

// Not a number is caught first because it compares false with both bounds and would leave
// std::clamp unchanged.
double clampRingValue(double value) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

ScoreRing::ScoreRing(double value, bool passed, QWidget* child, qreal size, qreal strokeWidth,
                     QWidget* parent)
    : QWidget(parent)
    , m_target(clampRingValue(value))
    , m_passed(passed)
    , m_child(child)
    , m_size(size)
    , m_strokeWidth(strokeWidth)
    , m_fill(new QVariantAnimation(this)) {
    // Rounded up so that a fractional size still fits: 120.5 makes a 121 pixel square.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    if (m_child)
        m_child->setParent(this);
    m_fill->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fill, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setShown(v.toDouble()); });
}

// Before the first show only the target moves, and showEvent later fills to the latest value.
void ScoreRing::setValue(double value) {
    m_target = clampRingValue(value);
    if (m_started)
        animateTo(m_target);
}

RingPainter ScoreRing::painterFor(const ui::AppTheme& theme) const {
    return RingPainter{m_shown, m_strokeWidth, theme.tokens->brandSoft,
                       m_passed ? quizRight(theme) : quizWrong()};
}

QSize ScoreRing::sizeHint() const {
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void ScoreRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painterFor(ui::themeOf(this)).paint(painter, QSizeF(m_size, m_size));
}

// No layout is used: the child covers the whole square, ring included, and has to centre its own
// content.
void ScoreRing::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

void ScoreRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fills once; hiding and showing the ring again does not replay it.
    if (m_started)
        return;
    m_started = true;
    animateTo(m_target);
}

// Starts from the fraction on screen, so a new value arriving mid-fill at 0.4 continues from there
// rather than jumping back to 0.
void ScoreRing::animateTo(double target) {
    m_fill->stop();
    m_fill->setStartValue(m_shown);
    m_fill->setEndValue(target);
    ui::AppMotion::start(*m_fill, fillDuration);
}

void ScoreRing::setShown(double fraction) {
    const RingPainter before = painterFor(ui::themeOf(this));
    m_shown = fraction;
    if (painterFor(ui::themeOf(this)).shouldRepaint(before))
        update();
}

} // namespace orva::features::quiz
