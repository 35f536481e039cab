#pragma once
// A reminder scheduler for tests: records what it is asked to arm and cancel, answers access
// requests with `access`, and lets the test emit taps.

#include "providers/notification_scheduler.h"

#include <QList>

namespace orva::test {

class TestNotificationScheduler : public providers::NotificationScheduler {
public:
    providers::ReminderAccess access = providers::ReminderAccess::unsupported;
    bool supports = false;
    QList<providers::ReminderRequest> scheduled;
    QList<qint64> cancelled;
    int settingsOpened = 0;

    QCoro::Task<providers::ReminderAccess> requestAccess() override { co_return access; }
    bool supportsReminders() const override { return supports; }
    void schedule(const providers::ReminderRequest& request) override { scheduled << request; }
    void cancel(qint64 notificationId) override { cancelled << notificationId; }
    QCoro::Task<bool> openSettings() override {
        ++settingsOpened;
        co_return true;
    }
    void tap(const QString& payload) { Q_EMIT taps(payload); }
};

} // namespace orva::test
