#pragma once
// A route over the whole window: a dim barrier that dismisses when tapped (also through its
// accessible press action and Escape), the content placed by the caller, an entrance and an
// exit driven by the caller's transition, and a result awaited as a task.

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "core/async/cancel_scope.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace orva::ui {

class ModalRoute;

struct ModalRouteOptions {
    QColor barrier{0, 0, 0, 115}; // black at 45 %
    // The content's rectangle in a route of this size.
    std::function<QRect(const QSize& route, QWidget& content)> place;
    // Shows the content at linear progress t in 0..1 (the route's barrier fades by itself).
    std::function<void(QWidget& content, qreal t)> transition;
    std::chrono::milliseconds duration{240};
    bool barrierDismissible = true;
};

namespace detail {
struct RouteOutcome {
    bool done = false;
    QVariant value;
    std::coroutine_handle<> waiter;
    core::CancelHook* hook = nullptr; // in the waiter's frame
    // Resumes the waiter, when one is still waiting: a waiter whose scope was cancelled has
    // already left (its frame may be gone).
    void resumeWaiter();
};
// Joins the scope current when it suspends: cancelling that scope wakes it with
// CancelledError, so a frame whose owner has gone unwinds instead of being resumed later.
struct RouteOutcomeAwaiter {
    std::shared_ptr<RouteOutcome> outcome;
    core::CancelHook hook{};
    bool await_ready() const noexcept { return outcome->done; }
    bool await_suspend(std::coroutine_handle<> h);
    QVariant await_resume() const;
};
} // namespace detail

class ModalRoute : public QWidget {
    Q_OBJECT
public:
    // Opens `content` (taken) over the window of `anchor`.
    static ModalRoute* open(QWidget* anchor, QWidget* content, ModalRouteOptions options);
    ~ModalRoute() override;

    QWidget* content() const { return m_content; }
    QWidget* barrier() const { return m_barrier; }
    qreal progress() const { return m_progress; }
    bool isClosing() const { return m_closing; }

    // Closes with `result` (none: dismissed); later calls are ignored.
    void close(QVariant result = {});
    // What the barrier does; nothing when the route is not barrier-dismissible.
    void dismiss();

    // Resolves with the closing result once the exit has finished.
    detail::RouteOutcomeAwaiter result() const { return {m_outcome}; }

    // The open routes of `window`, oldest first.
    static QList<ModalRoute*> routesOf(const QWidget* window);

    // Places the content again, e.g. after its size hint changed; an entrance or exit under
    // way keeps its own offset.
    void relayout();

Q_SIGNALS:
    void finished(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ModalRoute(QWidget* window, QWidget* content, ModalRouteOptions options);
    void setProgress(qreal t);
    void complete();

    ModalRouteOptions m_options;
    QWidget* m_content;
    QWidget* m_barrier;
    QVariantAnimation* m_animation;
    QPointer<QWidget> m_focusBefore;
    std::shared_ptr<detail::RouteOutcome> m_outcome;
    QVariant m_result;
    qreal m_progress = 0;
    bool m_closing = false;
};

// The result of `route` (started before the route can close).
QCoro::Task<QVariant> awaitRoute(ModalRoute* route);

} // namespace orva::ui
