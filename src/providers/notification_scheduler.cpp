#include "providers/notification_scheduler.h"

namespace orva::providers {

std::optional<QString> ReminderPayload::taskIdOf(const QString& payload) {
    static const QString prefix = QStringLiteral("planner:");
    if (!payload.startsWith(prefix) || payload.size() == prefix.size())
        return std::nullopt;
    return payload.mid(prefix.size());
}

const state::Provider<std::shared_ptr<NotificationScheduler>> notificationSchedulerProvider(
    [](state::Ref&) { return std::make_shared<NotificationScheduler>(); });

} // namespace orva::providers
