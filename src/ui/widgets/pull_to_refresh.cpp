/*
 * Filters the mouse and wheel events of a scroll area's viewport, turns them into a pull distance
 * and draws an indicator on an overlay above the list. Drag and wheel both go through setPull and
 * end in release, which clears the distance and calls trigger if it had reached the threshold.
 * While a refresh runs, m_refreshing keeps the filter from reacting and further triggers from
 * starting; the flag falls when the task ends, whether it succeeded or threw.
 */
#include "ui/widgets/pull_to_refresh.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kPullDisc = 40, kPullSpinner = 20, kPullRest = 40, kPullStroke = 2.5;
constexpr qreal kPullDragFactor = 0.5; // the indicator follows the finger at half speed

class PullOverlay : public QWidget {
public:
    explicit PullOverlay(PullToRefresh* owner)
        : QWidget(owner) {
        // Lets presses through to the viewport, where the filter waits for them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    std::function<void(QPainter&)> painter;
    // Out of the tree of what is painted while there is nothing to show: an overlay over the
    // whole area would keep a scroll step from moving the pixels already drawn.
    void showWhen(bool shown) {
        if (shown != isVisible())
            setVisible(shown);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (painter)
            painter(p);
    }
};
} // namespace

// Example: width 400, threshold 100, pull 50 and no edge offset give a share of 0.5, a travel of
// 20, a disc at (180, 0) and an arc of 0.4 of a circle. At the full threshold the travel is 40,
// the same as while refreshing, so the disc does not jump when the refresh starts.
PullIndicatorState layoutPullIndicator(const QSizeF& size, qreal pull, qreal threshold,
                                       bool refreshing, qreal edgeOffset, const AppTheme& theme) {
    PullIndicatorState s;
    s.visible = refreshing || pull > 0;
    s.discColor = theme.colors.surface;
    s.spinnerColor = theme.scheme.primary;
    s.stroke = kPullStroke;
    // A threshold of zero or less counts as fully pulled, which avoids the division.
    const qreal share = threshold > 0 ? std::clamp(pull / threshold, 0.0, 1.0) : 1.0;
    const qreal travel = refreshing ? kPullRest : kPullRest * share;
    const qreal top = edgeOffset + travel - kPullDisc / 2;
    s.disc = QRectF((size.width() - kPullDisc) / 2, top, kPullDisc, kPullDisc);
    s.spinner = QRectF(s.disc.center() - QPointF(kPullSpinner / 2, kPullSpinner / 2),
                       QSizeF(kPullSpinner, kPullSpinner));
    s.arcShare = refreshing ? 0 : 0.8 * share;
    return s;
}

PullToRefresh::PullToRefresh(QAbstractScrollArea* child, Refresh onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_onRefresh(std::move(onRefresh))
    , m_overlay(new PullOverlay(this))
    , m_spinner(new SpinnerClock(m_overlay))
    , m_wheelRest(new QVariantAnimation(this)) {
    // A wait on the animation clock (a pause animation would run on a timer of its own); not
    // shortened under reduced motion, as it is the wait for the next notch, not a movement.
    m_wheelRest->setStartValue(0.0);
    m_wheelRest->setEndValue(1.0);
    m_wheelRest->setDuration(static_cast<int>(wheelRest.count()));
    // Stopping the animation early does not emit finished, so only an undisturbed wait releases
    // the pull.
    connect(m_wheelRest, &QAbstractAnimation::finished, this, [this] { release(); });
    child->setParent(this);
    child->viewport()->installEventFilter(this);
    m_overlay->hide();
    // Reads the members at paint time, so a changed pull needs no more than an update of the
    // overlay.
    static_cast<PullOverlay*>(m_overlay)->painter = [this](QPainter& p) {
        const PullIndicatorState s = layoutPullIndicator(QSizeF(size()), m_pull, threshold(),
                                                         m_refreshing, m_edgeOffset, themeOf(this));
        if (!s.visible)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(themeOf(this).colors.line, 1));
        p.setBrush(s.discColor);
        p.drawEllipse(s.disc);
        if (m_refreshing) {
            paintSpinner(p, s.spinner, s.spinnerColor, s.stroke, m_spinner->phase());
        } else {
            p.setPen(QPen(s.spinnerColor, s.stroke, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arcs in sixteenths of a degree: the start is twelve o'clock and the
            // negative span runs clockwise. A share of 0.4 spans 2304 units, or 144 degrees.
            p.drawArc(s.spinner.adjusted(s.stroke / 2, s.stroke / 2, -s.stroke / 2, -s.stroke / 2),
                      90 * 16, static_cast<int>(-s.arcShare * 360 * 16));
        }
    };
}

void PullToRefresh::setEdgeOffset(qreal offset) {
    m_edgeOffset = offset;
    m_overlay->update();
}

qreal PullToRefresh::threshold() const {
    // The floor of 1 keeps a pull of 0 below the threshold even at height 0, so a plain click
    // never starts a refresh.
    return std::max(1.0, height() * 0.25);
}

bool PullToRefresh::atTop() const {
    const QScrollBar* bar = m_child->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

void PullToRefresh::setPull(qreal pull) {
    // A drag upwards gives a negative distance, which counts as none. Reaching 0 also ends the
    // wheel's wait, as there is nothing left to release.
    m_pull = std::max(0.0, pull);
    if (m_pull == 0)
        m_wheelRest->stop();
    static_cast<PullOverlay*>(m_overlay)->showWhen(m_pull > 0 || m_refreshing);
}

void PullToRefresh::release() {
    // Read before setPull(0) wipes the distance.
    const bool pulledFar = m_pull >= threshold();
    setPull(0);
    if (pulledFar)
        trigger();
}

void PullToRefresh::trigger() {
    if (m_refreshing)
        return;
    // Set before setPull(0), which would otherwise hide the overlay, and before the hook, so a
    // trigger from inside it returns at once.
    m_refreshing = true;
    m_spinner->setRunning(true);
    setPull(0);
    if (m_before)
        m_before();
    std::function<void()> done = [this] {
        m_refreshing = false;
        m_spinner->setRunning(false);
        static_cast<PullOverlay*>(m_overlay)->showWhen(m_pull > 0);
        Q_EMIT refreshed();
    };
    // Without a refresh function the refresh ends at once, and refreshed is emitted before trigger
    // returns.
    if (!m_onRefresh) {
        done();
        return;
    }
    // A failed task ends like a successful one: the spinner stops, refreshed is emitted and the
    // exception is dropped here.
    m_lifetime.track(
        [&] { return m_onRefresh(); }, done,
        std::function<void(std::exception_ptr)>([done](std::exception_ptr) { done(); }));
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_child->viewport() || m_refreshing)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press further down the list starts no pull, even if the drag later reaches the top.
        if (e->button() == Qt::LeftButton && atTop())
            m_dragFrom = e->position().y();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragFrom && atTop()) {
            // With a threshold of 100 the finger has to travel 200 pixels.
            const qreal dy = (e->position().y() - *m_dragFrom) * kPullDragFactor;
            setPull(dy);
            if (dy > 0)
                return true; // the list stays where it is while pulled
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Taken before release() clears the pull; a release that completed a pull is kept from the
        // viewport.
        const bool pulledFar = m_dragFrom && m_pull >= threshold();
        m_dragFrom.reset();
        release();
        if (pulledFar)
            return true;
        break;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const qreal dy = e->angleDelta().y();
        if (dy > 0 && atTop()) {
            // An ordinary notch of 120 adds 60, so with a threshold of 100 the second notch
            // refreshes without waiting for the wheel to rest.
            setPull(m_pull + dy * kPullDragFactor);
            if (m_pull >= threshold()) {
                release();
            } else {
                // A wheel has no release: the pull ends once the notches stop coming.
                m_wheelRest->stop();
                m_wheelRest->start();
            }
            return true;
        }
        // Turning the wheel down, or away from the top, drops the pull without a refresh.
        setPull(0);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PullToRefresh::resizeEvent(QResizeEvent*) {
    m_child->setGeometry(rect());
    m_overlay->setGeometry(rect());
    // The list became a child after the overlay and would otherwise lie above it.
    m_overlay->raise();
}

void PullToRefresh::paintEvent(QPaintEvent*) {}

} // namespace orva::ui
