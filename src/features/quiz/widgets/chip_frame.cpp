/*
 * Paints rounded chip frames and eases their colours. A chip's current state gives the target
 * look; the tween keeps only the look it started from and a progress from 0 to 1, and mixes the
 * two at paint time. Each animation step merely stores the progress and asks the chip to repaint.
 * Because the target is passed in on each paint, a state that changes midway is followed without a
 * restart.
 */
#include "features/quiz/widgets/chip_frame.h"

#include <QEvent>

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace orva::features::quiz {

namespace {
constexpr qreal kFrameHighlightStroke = 1.6, kFrameHighlightAlpha = 0.4, kFrameFocusStroke = 2;

// Mixes each channel in a straight line, alpha included: alpha 1 to 0.4 at t = 0.5 gives 0.7.
QColor frameMix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

// Progress at or beyond either end returns that look unchanged, so a curve that overshoots cannot
// push a colour channel out of range.
ChipLook ChipLook::lerp(const ChipLook& from, const ChipLook& to, qreal t) {
    if (t >= 1)
        return to;
    if (t <= 0)
        return from;
    return {frameMix(from.fill, to.fill, t), frameMix(from.border, to.border, t),
            from.stroke + (to.stroke - from.stroke) * t};
}

ChipLook dropHighlightLook(const ui::AppTheme& theme) {
    QColor border = theme.scheme.primary;
    border.setAlphaF(kFrameHighlightAlpha);
    return {theme.tokens->brandSoft, border, kFrameHighlightStroke};
}

ChipLook focusedLook(ChipLook look, const ui::AppTheme& theme) {
    look.border = theme.scheme.primary;
    look.stroke = kFrameFocusStroke;
    return look;
}

// A stroke of 2 on a 100 by 40 box gives a 98 by 38 outline starting at (1, 1). A negative stroke
// counts as 0; the radius is not reduced by the inset.
QPainterPath chipFramePath(const QRectF& box, qreal stroke, qreal radius) {
    const qreal half = std::max<qreal>(0, stroke) / 2;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    return path;
}

RingedFrame ringedFrame(const QRectF& area, qreal radius, qreal stroke, bool ringed,
                        const ui::BorderSide& ringSide) {
    if (!ringed)
        return {chipFramePath(area, stroke, radius), std::nullopt};
    // The ring is laid out first; the frame then takes the smaller box and radius it leaves.
    const ui::RingedBox ring = ui::ringAround(area, radius, ringSide);
    return {chipFramePath(ring.box, stroke, ring.radius), ring};
}

void paintChipFrame(QPainter& painter, const QRectF& box, const ChipLook& look, qreal radius) {
    const QPainterPath path = chipFramePath(box, look.stroke, radius);
    painter.fillPath(path, look.fill);
    // A pen of width 0 would still draw a one-pixel line in Qt, so a look without a border has to
    // stop here. Otherwise the painter keeps the pen and brush set below.
    if (look.stroke <= 0)
        return;
    painter.setPen(QPen(look.border, look.stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The chip is the parent, so the tween and its animation are deleted with it and the plain pointer
// stays valid for each step.
ChipTween::ChipTween(QWidget* chip, std::chrono::milliseconds duration)
    : QObject(chip)
    , m_chip(chip)
    , m_duration(duration)
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        m_chip->update();
    });
}

void ChipTween::start(const ChipLook& from, const ChipLook& to) {
    if (from == to)
        return;
    m_from = from;
    // Reset before the animation starts, so that progress reported during the start is not
    // overwritten.
    m_t = 0;
    ui::AppMotion::start(*m_animation, m_duration);
    m_chip->update();
}

ChipLook ChipTween::shown(const ChipLook& to) const {
    // The start look stays stored after the animation ends; progress reaching 1 is what ends the
    // mix. From stroke 1 to 2 at progress 0.25, 1.25 is painted.
    return m_from && m_t < 1 ? ChipLook::lerp(*m_from, to, m_t) : to;
}

bool ChipTween::running() const {
    return m_from && m_t < 1;
}

void ChipTween::finish() {
    m_animation->stop();
    // Stopping leaves the progress where it was, so it is set to the end by hand.
    m_t = 1;
    m_from.reset();
    m_chip->update();
}

EasedChip::EasedChip(std::chrono::milliseconds duration, QWidget* parent)
    : QWidget(parent)
    , m_tween(new ChipTween(this, duration)) {}

ChipLook EasedChip::shownLook() const {
    return m_tween->shown(stateLook());
}

// Reads the look of the present state, so the chip's state must be set before this call.
void EasedChip::easeFrom(const ChipLook& look) {
    m_tween->start(look, stateLook());
}

void EasedChip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        m_tween->finish();
    QWidget::changeEvent(event);
}

} // namespace orva::features::quiz
