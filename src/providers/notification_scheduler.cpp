/*
 * Answers access requests with unsupported and settings requests with false, and converts between
 * task ids and reminder payloads. Both conversions share one prefix, so a payload made from a
 * non-empty id gives that id back.
 */
#include "providers/notification_scheduler.h"

namespace orva::providers {

namespace {
const QString kReminderPayloadPrefix = QStringLiteral("planner:");
}

QCoro::Task<ReminderAccess> NoopNotificationScheduler::requestAccess() {
    co_return ReminderAccess::unsupported;
}

QCoro::Task<bool> NoopNotificationScheduler::openSettings() {
    co_return false;
}

QString ReminderPayload::of(const QString& taskId) {
    return kReminderPayloadPrefix + taskId;
}

std::optional<QString> ReminderPayload::taskIdOf(const QString& payload) {
    // A bare prefix is refused, so no empty id comes out: "planner:42" gives "42", "planner:"
    // gives none.
    if (!payload.startsWith(kReminderPayloadPrefix) ||
        payload.size() == kReminderPayloadPrefix.size())
        return std::nullopt;
    return payload.mid(kReminderPayloadPrefix.size());
}

const state::Provider<std::shared_ptr<NotificationScheduler>>
    notificationSchedulerProvider([](state::Ref&) -> std::shared_ptr<NotificationScheduler> {
        return std::make_shared<NoopNotificationScheduler>();
    });

} // namespace orva::providers
