#pragma once
// The application lifecycle read from Qt: the application state (active, inactive, hidden,
// suspended) together with the top-level windows (shown, minimised, closed) and quitting.

#include "core/async/app_lifecycle.h"

#include <QObject>

class QGuiApplication;

namespace orva::platform {

class QtAppLifecycle final : public QObject, public core::AppLifecycle {
public:
    // Watches `app` (the running QGuiApplication when none is given).
    explicit QtAppLifecycle(QGuiApplication* app = nullptr);
    ~QtAppLifecycle() override;

    // Re-reads the windows and the application state now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();

    QGuiApplication* m_app;
    bool m_everShown = false;
    bool m_quitting = false;
    bool m_refreshQueued = false;
};

} // namespace orva::platform
