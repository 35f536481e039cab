/*
 * Draws a circular arc whose position and length depend on a single phase from 0 to 1.
 * SpinnerClock loops that phase and asks its target widget to repaint on each step; the paint code
 * then reads the phase and hands it to paintSpinner(). SpinnerView joins the two into a widget of
 * fixed size that runs from its construction.
 */
#include "ui/widgets/spinner.h"

#include "ui/theme/app_motion.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {
constexpr std::chrono::milliseconds kSpinnerTurn{1333};
}

SpinnerArc spinnerArcAt(qreal phase) {
    // The span grows from 30 to 270 degrees and back once a turn, while the whole turns.
    const qreal breathe = (1 - std::cos(phase * 2 * M_PI)) / 2;
    SpinnerArc arc;
    // Negative spans run clockwise. Phase 0 gives 30 degrees from twelve o'clock and phase 0.5
    // gives 270; at phase 1 the start is 90 - 720, the same spot as at 0, so the loop has no seam.
    arc.spanDegrees = -(30 + 240 * breathe);
    arc.startDegrees = 90 - phase * 360 * 2;
    return arc;
}

void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke,
                  qreal phase) {
    const SpinnerArc arc = spinnerArcAt(phase);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the arc, so half a stroke of inset keeps the line's width inside the
    // box.
    const QRectF r = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt takes arc angles in sixteenths of a degree.
    painter.drawArc(r, static_cast<int>(arc.startDegrees * 16),
                    static_cast<int>(arc.spanDegrees * 16));
    painter.restore();
}

SpinnerClock::SpinnerClock(QWidget* target)
    : QObject(target)
    , m_target(target)
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        m_target->update();
    });
}

void SpinnerClock::setRunning(bool running) {
    const auto ms = AppMotion::durationOf(kSpinnerTurn).count();
    // Checked before the running state, so a repeated call also stops a spinner once the motion
    // setting gives no duration.
    if (!running || ms <= 0) {
        m_animation->stop();
        // At 0.35 the span comes to about 220 degrees.
        m_phase = 0.35; // a still arc of a useful length
        return;
    }
    // Starting again would throw the phase back to 0.
    if (m_animation->state() == QAbstractAnimation::Running)
        return;
    m_animation->setDuration(static_cast<int>(ms));
    m_animation->start();
}

bool SpinnerClock::isRunning() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

SpinnerView::SpinnerView(int side, std::function<QColor(const AppTheme&)> color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_clock(new SpinnerClock(this)) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock->setRunning(true);
}

void SpinnerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the side, at least 2: a side of 16 gets 2 and a side of 40 gets 4.
    const qreal stroke = std::max(2.0, width() / 10.0);
    paintSpinner(p, QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2),
                 m_color(themeOf(this)), stroke, m_clock->phase());
}

} // namespace orva::ui
