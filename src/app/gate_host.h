#pragma once
// What the gates share: one shown child at a time, replaced only when what it shows changes,
// and the application lifecycle's returns to the foreground.

#include "core/async/app_lifecycle.h"
#include "core/async/lifetime.h"

#include <QWidget>

#include <functional>

namespace orva::app {

class GateFrame : public QWidget {
    Q_OBJECT
public:
    explicit GateFrame(QWidget* parent = nullptr);
    QWidget* current() const { return m_current; }
    const QString& currentKey() const { return m_key; }
    // Shows what `build` makes, unless `key` is already shown (then nothing is built).
    void show(const QString& key, const std::function<QWidget*()>& build);

private:
    QWidget* m_current = nullptr;
    QString m_key;
};

// Calls `onResume` on every return of the application to the foreground (a change to resumed
// from a known state), while `lifetime` runs. No lifecycle: never.
void onForegroundReturn(core::Lifetime& lifetime, core::AppLifecycle* lifecycle,
                        std::function<void()> onResume);

} // namespace orva::app
