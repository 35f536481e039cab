// The notification list, the unread count and marking notifications read.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>
#include <limits>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Serves the visible notifications in pages, counts the unread ones and stores read marks. Each
// public method hands a coroutine body to DemoFrame::run, and the body takes its own context from
// the frame. Read marks live in the store as one map per user, from notification id to the time of
// the first read. Both marking bodies load that whole map, add the missing entries and write it
// back.
constexpr qint64 kNoticesPerPage = 20;

const QString& readsKind() {
    static const QString kind = QStringLiteral("notifications_read");
    return kind;
}

Task<Paginated<AppNotification>> notificationsBody(DemoFrame& frame, qint64 page) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const QList<const SeedNotification*> visible = resources.visibleNotifications();
    const qint64 total = visible.size();
    // A page of 0 or less is served as page 1, and the upper bound lets the value fit the int
    // field below. A page past the end is not pulled back: it keeps its number and comes out
    // empty.
    const qint64 current = std::clamp<qint64>(page, 1, std::numeric_limits<int>::max());
    Paginated<AppNotification> result;
    result.meta.page = int(current);
    result.meta.perPage = int(kNoticesPerPage);
    result.meta.total = int(total);
    // Rounds up, so 41 notices give (41 + 19) / 20 = 3 pages; an empty list still reports one
    // page.
    result.meta.lastPage = total == 0 ? 1 : int((total + kNoticesPerPage - 1) / kNoticesPerPage);
    // Page 3 starts at index 40. The product is taken in 64 bits because the largest accepted page
    // times 20 would overflow an int.
    const qint64 start = (current - 1) * kNoticesPerPage;
    for (qint64 i = start; i < total && i < start + kNoticesPerPage; ++i)
        result.items.append(AppNotification::fromJson(resources.notificationJson(*visible.at(i))));
    co_return result;
}

Task<qint64> unreadCountBody(DemoFrame& frame) {
    const DemoContext context = frame.context();
    co_return frame.resources(context).unreadCount();
}

Task<void> markReadBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const QList<const SeedNotification*> visible = frame.resources(context).visibleNotifications();
    // An id outside the user's visible list is answered as not found, so no mark is stored for it.
    if (std::none_of(visible.begin(), visible.end(),
                     [id](const SeedNotification* n) { return n->id == id; }))
        DemoFrame::notFound();
    const QString key = DemoStore::userKey(readsKind(), context.userId);
    Json reads = frame.store().readMap(key);
    const std::string entry = std::to_string(id);
    // The first read time stays.
    if (!asString(field(reads, entry)))
        reads[entry] = text(models::isoUtc(context.now));
    co_await frame.store().write(key, std::move(reads));
}

Task<void> markAllReadBody(DemoFrame& frame) {
    const DemoContext context = frame.context();
    const QString key = DemoStore::userKey(readsKind(), context.userId);
    Json reads = frame.store().readMap(key);
    // Taken once, so all notices newly marked by this call share the same read time.
    const Json at = text(models::isoUtc(context.now));
    for (const SeedNotification* notification : frame.resources(context).visibleNotifications()) {
        const std::string entry = std::to_string(notification->id);
        if (!asString(field(reads, entry)))
            reads[entry] = at;
    }
    co_await frame.store().write(key, std::move(reads));
}

} // namespace

Task<Paginated<AppNotification>> DemoPhysicsApi::notifications(qint64 page) {
    return m_frame->run(true, &notificationsBody, page);
}

Task<qint64> DemoPhysicsApi::unreadNotificationsCount() {
    return m_frame->run(true, &unreadCountBody);
}

Task<void> DemoPhysicsApi::markNotificationRead(qint64 id) {
    return m_frame->run(true, &markReadBody, id);
}

Task<void> DemoPhysicsApi::markAllNotificationsRead() {
    return m_frame->run(true, &markAllReadBody);
}

} // namespace orva::data
