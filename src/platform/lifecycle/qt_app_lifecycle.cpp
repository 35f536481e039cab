/*
 * Derives the application's lifecycle state from Qt and publishes it. Window events, application
 * state changes and the quit signal all end in refresh(), which looks at the windows afresh
 * instead of tracking each event. Window events reach it through a queued call, the other two
 * directly. Once set, m_everShown and m_quitting stay set, so later refreshes still know of them.
 */
#include "platform/lifecycle/qt_app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace orva::platform {

namespace {

// Keeps popups, tooltips and other helper windows from counting as the application being shown.
bool isAppWindow(const QWindow* window) {
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

QtAppLifecycle::QtAppLifecycle(QGuiApplication* app)
    : m_app(app ? app : qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (!m_app)
        return;
    m_app->installEventFilter(this);
    connect(m_app, &QGuiApplication::applicationStateChanged, this, [this] { refresh(); });
    connect(m_app, &QCoreApplication::aboutToQuit, this, [this] {
        m_quitting = true;
        refresh();
    });
    refresh();
}

QtAppLifecycle::~QtAppLifecycle() {
    // The application outlives this adapter: nothing of it may reach the adapter's remains.
    if (m_app) {
        QObject::disconnect(m_app, nullptr, this, nullptr);
        m_app->removeEventFilter(this);
    }
}

bool QtAppLifecycle::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        if (watched->isWindowType())
            scheduleRefresh(); // the window's own state settles after the event
        break;
    default:
        break;
    }
    // Returning false lets the event continue to its receiver; the filter only observes.
    return false;
}

void QtAppLifecycle::scheduleRefresh() {
    // A burst such as Show then Expose leads to one refresh.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that an event arriving during it can queue another.
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void QtAppLifecycle::refresh() {
    if (!m_app)
        return;
    core::WindowPresence windows;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!isAppWindow(window) || !window->isVisible())
            continue;
        windows.anyExists = true;
        // A minimised window exists but is not shown; a hidden one was skipped above and counts as
        // neither.
        if (!(window->windowStates() & Qt::WindowMinimized))
            windows.anyShown = true;
    }
    m_everShown = m_everShown || windows.anyExists;
    windows.everShown = m_everShown;
    windows.quitting = m_quitting;
    if (const auto state = core::lifecycleStateFor(QGuiApplication::applicationState(), windows))
        publish(*state);
}

} // namespace orva::platform
