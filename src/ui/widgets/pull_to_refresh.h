#pragma once
// Pull-to-refresh around a scroll area: a drag down past the top, or the wheel turned up
// while at the top, far enough (a quarter of the height) starts a refresh; the spinner shows
// below `edgeOffset` until the refresh task ends. A wheel pull ends as a released drag does
// once the wheel rests.

#include "core/async/lifetime.h"
#include "ui/theme/app_motion.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <chrono>
#include <functional>

class QAbstractScrollArea;
class QVariantAnimation;

namespace orva::ui {

class SpinnerClock;
struct AppTheme;

struct PullIndicatorState {
    bool visible = false;
    QRectF disc; // the round card behind the spinner
    QRectF spinner;
    qreal arcShare = 0; // of a full circle while pulling; 0 while refreshing (it spins)
    QColor discColor, spinnerColor;
    qreal stroke = 2.5;
};

// `pull` is how far the pupil pulled (0 … threshold and beyond).
PullIndicatorState layoutPullIndicator(const QSizeF& size, qreal pull, qreal threshold,
                                       bool refreshing, qreal edgeOffset, const AppTheme& theme);

class PullToRefresh : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<void>()>;
    // How long the wheel rests before its pull counts as released: longer than the gap
    // between the notches of one turn.
    static constexpr std::chrono::milliseconds wheelRest = AppMotion::transition;

    PullToRefresh(QAbstractScrollArea* child, Refresh onRefresh, QWidget* parent = nullptr);

    QAbstractScrollArea* child() const { return m_child; }
    void setEdgeOffset(qreal offset);
    bool isRefreshing() const { return m_refreshing; }
    qreal threshold() const;
    // How far the indicator is pulled now; 0 while it is hidden or refreshing.
    qreal pullDistance() const { return m_pull; }
    // Runs before the refresh, once per pull (the session's shared side effects).
    void setBeforeRefresh(std::function<void()> hook) { m_before = std::move(hook); }
    // Starts a refresh as a completed pull does.
    void trigger();

Q_SIGNALS:
    void refreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool atTop() const;
    void setPull(qreal pull);
    // The pull ends: a refresh when it went far enough, else the indicator hides.
    void release();

    QAbstractScrollArea* m_child;
    Refresh m_onRefresh;
    std::function<void()> m_before;
    QWidget* m_overlay;
    SpinnerClock* m_spinner;
    qreal m_edgeOffset = 0;
    qreal m_pull = 0;
    std::optional<qreal> m_dragFrom;
    QVariantAnimation* m_wheelRest;
    bool m_refreshing = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
