#pragma once
// Study reminders: the scheduler through which the planner asks for reminder access, arms and
// cancels a task's reminder and hears of tapped reminders, and the planner payload they carry.
// This desktop shows no reminders, so the scheduler the graph gives does nothing and never
// emits; tests emit taps on one of their own.

#include "state/provider.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orva::providers {

enum class ReminderAccess { granted, denied, unsupported };

// What a scheduler needs to arm one task's reminder.
struct ReminderRequest {
    qint64 notificationId = 0;
    QString title;
    QString payload;  // "planner:" + the task id
    QDateTime fireAt; // UTC: the due time less the reminder's lead
    QString leadWire; // "10m", "1h" or "1d"
};

class NotificationScheduler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<ReminderAccess> requestAccess() = 0;
    // Whether reminders are delivered here at all.
    virtual bool supportsReminders() const = 0;
    virtual void schedule(const ReminderRequest& request) = 0;
    virtual void cancel(qint64 notificationId) = 0;
    // Opens the system's notification settings; false when it could not.
    virtual QCoro::Task<bool> openSettings() = 0;

Q_SIGNALS:
    // The payload text of a tapped study reminder.
    void taps(const QString& payload);
};

// The scheduler of this desktop: no reminders, no state.
class NoopNotificationScheduler final : public NotificationScheduler {
    Q_OBJECT
public:
    using NotificationScheduler::NotificationScheduler;
    QCoro::Task<ReminderAccess> requestAccess() override;
    bool supportsReminders() const override { return false; }
    void schedule(const ReminderRequest&) override {}
    void cancel(qint64) override {}
    QCoro::Task<bool> openSettings() override;
};

struct ReminderPayload {
    static QString of(const QString& taskId);
    // "planner:" followed by a task id gives that id; anything else none.
    static std::optional<QString> taskIdOf(const QString& payload);
};

// Kept for the whole run: the no-op scheduler.
extern const state::Provider<std::shared_ptr<NotificationScheduler>> notificationSchedulerProvider;

} // namespace orva::providers
