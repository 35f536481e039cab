/*
 * Holds the pupil's notifications page by page and marks them read. The build loads the first
 * page, loadMore appends the next one, and both mark methods go through markAndSend, which changes
 * the shown list before the call is sent. Changes to a loaded list are made on a copy and set as a
 * new state. The unread count is a separate provider with its own request, reloaded after a mark
 * call whether it succeeded or failed.
 */
#include "providers/notifications_notifier.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"

#include <QSet>

namespace orva::providers {

using models::AppNotification;

// Counts only the items loaded so far, so it can be lower than the service's own count.
int NotificationsState::unread() const {
    int count = 0;
    for (const AppNotification& item : items)
        count += item.isRead ? 0 : 1;
    return count;
}

// An unset field keeps its present value, so empty `changes` give a plain copy.
NotificationsState NotificationsState::copyWith(Changes changes) const {
    NotificationsState next = *this;
    if (changes.items)
        next.items = std::move(*changes.items);
    if (changes.page)
        next.page = *changes.page;
    if (changes.lastPage)
        next.lastPage = *changes.lastPage;
    if (changes.loadingMore)
        next.loadingMore = *changes.loadingMore;
    // An unset moreError means keep the old one, so removing an error needs this flag, which wins
    // when both are given.
    if (changes.clearError)
        next.moreError = nullptr;
    else if (changes.moreError)
        next.moreError = *changes.moreError;
    return next;
}

const state::NotifierProvider<NotificationsNotifier> notificationsProvider(state::autoDispose);

const state::FutureProvider<qint64> unreadCountProvider([](state::Ref& ref) -> QCoro::Task<qint64> {
    requireSession(ref);
    const auto api = ref.watch(physicsApiProvider);
    co_return co_await api->unreadNotificationsCount();
});

QCoro::Task<NotificationsState> NotificationsNotifier::build(state::Ref& ref) {
    requireSession(ref);
    const auto api = ref.watch(physicsApiProvider);
    const auto first = co_await api->notifications();
    NotificationsState state;
    state.items = first.items;
    state.page = 1;
    state.lastPage = first.meta.lastPage;
    co_return state;
}

// The pointer goes into the state, so callers copy what they need before the next setData or
// await.
const NotificationsState* NotificationsNotifier::loaded() const {
    if (!mounted() || state().isLoading() || state().hasError())
        return nullptr;
    return state().valueOrNull();
}

QCoro::Task<void> NotificationsNotifier::loadMore() {
    const auto self = retain();
    const NotificationsState* found = loaded();
    // The loadingMore flag set below keeps a second call from asking for the same page while the
    // first runs.
    if (!found || found->loadingMore || found->page >= found->lastPage)
        co_return;
    const NotificationsState current = *found;
    NotificationsState::Changes starting;
    starting.loadingMore = true;
    starting.clearError = true;
    setData(current.copyWith(starting));
    try {
        const auto api = ref().read(physicsApiProvider);
        auto call = api->notifications(current.page + 1);
        const auto answer = co_await std::move(call);
        if (!mounted())
            co_return;
        // Reads the state again, so items marked read during the await keep their mark.
        const NotificationsState latest = loaded() ? *loaded() : current;
        QSet<qint64> seen;
        for (const AppNotification& item : latest.items)
            seen.insert(item.id);
        QList<AppNotification> items = latest.items;
        for (const AppNotification& item : answer.items) {
            // An answer can repeat items when new arrivals have shifted the pages: with 9, 8, 7
            // shown and 7, 6 answered, the list becomes 9, 8, 7, 6.
            if (!seen.contains(item.id)) {
                seen.insert(item.id);
                items.append(item);
            }
        }
        NotificationsState::Changes merged;
        merged.items = std::move(items);
        merged.page = answer.meta.page;
        merged.lastPage = answer.meta.lastPage;
        merged.loadingMore = false;
        setData(latest.copyWith(std::move(merged)));
    } catch (...) {
        if (!mounted())
            co_return;
        const NotificationsState latest = loaded() ? *loaded() : current;
        // Page number and items stay as they are, so the next loadMore asks for the same page
        // again.
        NotificationsState::Changes failed;
        failed.loadingMore = false;
        failed.moreError = std::current_exception();
        setData(latest.copyWith(std::move(failed)));
    }
}

QCoro::Task<void>
NotificationsNotifier::markAndSend(std::function<bool(const AppNotification&)> isTarget,
                                   std::function<QCoro::Task<void>()> send) {
    const auto self = retain();
    const state::ContainerHandle graph = ref().container().handle(); // may go during the call
    const auto recount = [&graph] {
        if (state::ProviderContainer* container = graph.get())
            container->invalidate(unreadCountProvider);
    };
    // With no loaded list there is nothing to mark, but the call is still sent.
    if (const NotificationsState* current = loaded()) {
        QList<AppNotification> items = current->items;
        for (AppNotification& item : items) {
            if (!item.isRead && isTarget(item))
                item.isRead = true;
        }
        NotificationsState::Changes marked;
        marked.items = std::move(items);
        setData(current->copyWith(std::move(marked)));
    }
    try {
        auto call = send();
        co_await std::move(call);
    } catch (...) {
        // The marks stay in the shown list after a failure; the count is asked of the service
        // again.
        recount();
        throw;
    }
    recount();
}

QCoro::Task<void> NotificationsNotifier::markRead(qint64 id) {
    const auto api = ref().read(physicsApiProvider);
    // Both lambdas hold what they need by value, since markAndSend uses them after this method has
    // returned.
    return markAndSend([id](const AppNotification& item) { return item.id == id; },
                       [api, id] { return api->markNotificationRead(id); });
}

QCoro::Task<void> NotificationsNotifier::markAllRead() {
    const auto api = ref().read(physicsApiProvider);
    return markAndSend([](const AppNotification&) { return true; },
                       [api] { return api->markAllNotificationsRead(); });
}

} // namespace orva::providers
