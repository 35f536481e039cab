#pragma once
// Study reminders as far as the shell needs them: the scheduler's stream of tapped reminders
// and the planner payload they carry. This desktop shows no reminders, so the scheduler the
// graph gives never emits; tests emit taps on one of their own.

#include "state/provider.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace orva::providers {

class NotificationScheduler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The payload text of a tapped study reminder.
    void taps(const QString& payload);
};

struct ReminderPayload {
    // "planner:" followed by a task id gives that id; anything else none.
    static std::optional<QString> taskIdOf(const QString& payload);
};

// Kept for the whole run: the no-op scheduler.
extern const state::Provider<std::shared_ptr<NotificationScheduler>> notificationSchedulerProvider;

} // namespace orva::providers
