// The notifications a pupil sees and their read state.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {
// Selects the notifications published in the 90 days up to the context's clock and serves them as
// JSON with the pupil's read state. The seed supplies the notices, while the read marks live in a
// separate map of the context and are joined by notification id. The unread count runs over the
// same visible list, so a notice outside the window does not count even when it was never read.
constexpr qint64 kNoticeWindowSeconds = 90 * 24 * 3600;
}

// The returned pointers refer to entries of the seed, so they are valid only while its
// notification list stays unchanged.
QList<const SeedNotification*> DemoResources::visibleNotifications() const {
    const QDateTime& now = m_context->now;
    const QDateTime start = now.addSecs(-kNoticeWindowSeconds);
    QList<const SeedNotification*> visible;
    for (const SeedNotification& notification : m_context->seed.notifications())
        if (notification.publishedAt >= start && notification.publishedAt <= now)
            visible.append(&notification);
    // Newest first, with the higher id first on equal times. std::sort does not keep equal
    // elements in place, so the id is what makes the order repeatable.
    std::sort(visible.begin(), visible.end(),
              [](const SeedNotification* a, const SeedNotification* b) {
                  if (a->publishedAt != b->publishedAt)
                      return a->publishedAt > b->publishedAt;
                  return a->id > b->id;
              });
    return visible;
}

Json DemoResources::notificationJson(const SeedNotification& notification) const {
    // Read marks are keyed by the id as decimal text, so id 12 is looked up as "12". Both is_read
    // and read_at come from this one value and therefore cannot disagree.
    const Json& readAt = field(m_context->notificationReads(), std::to_string(notification.id));
    const std::optional<QString> readText = asString(readAt);
    Json target = nullptr;
    if (notification.target) {
        const Json& link = *notification.target;
        target = Json{{"type", field(link, "type")},
                      {"id", field(link, "id")},
                      {"slug", field(link, "slug")},
                      {"url", field(link, "url")}};
    }
    return Json{
        {"id", notification.id},
        {"type", text(notification.type)},
        {"title", text(notification.title)},
        {"body", textOrNull(notification.body)},
        {"target", std::move(target)},
        {"published_at", text(models::isoUtc(notification.publishedAt))},
        {"is_read", readText.has_value()},
        {"read_at", textOrNull(readText)},
    };
}

qint64 DemoResources::unreadCount() const {
    const Json& reads = m_context->notificationReads();
    qint64 unread = 0;
    // The negated bool adds 1 for a notice without a read mark and 0 otherwise.
    for (const SeedNotification* notification : visibleNotifications())
        unread += !asString(field(reads, std::to_string(notification->id))).has_value();
    return unread;
}

} // namespace orva::data
