#pragma once
// The in-app notifications as a paged list with read marks, and the unread count.

#include "models/notification.h"
#include "state/notifier_provider.h"

#include <exception>
#include <functional>
#include <optional>

namespace orva::providers {

struct NotificationsState {
    QList<models::AppNotification> items; // service order, no id twice
    int page = 1;                         // the last page read
    int lastPage = 1;
    bool loadingMore = false;
    std::exception_ptr moreError; // the failure of the last attempt to read a further page

    int unread() const;

    struct Changes {
        std::optional<QList<models::AppNotification>> items;
        std::optional<int> page;
        std::optional<int> lastPage;
        std::optional<bool> loadingMore;
        std::optional<std::exception_ptr> moreError;
        bool clearError = false;
    };
    NotificationsState copyWith(Changes changes) const;
};

class NotificationsNotifier : public state::AsyncNotifier<NotificationsState> {
public:
    // Appends the next page, one page at a time; never fails (a failure lands in moreError).
    QCoro::Task<void> loadMore();
    // The local read mark stays when the service refuses; the unread count is read again in
    // both outcomes and the failure is passed on.
    QCoro::Task<void> markRead(qint64 id);
    QCoro::Task<void> markAllRead();

protected:
    QCoro::Task<NotificationsState> build(state::Ref& ref) override;

private:
    const NotificationsState* loaded() const;
    QCoro::Task<void> markAndSend(std::function<bool(const models::AppNotification&)> isTarget,
                                  std::function<QCoro::Task<void>()> send);
};

// Discarded when the sheet closes, so each opening reads page 1 again.
extern const state::NotifierProvider<NotificationsNotifier> notificationsProvider;

// Kept; read again only when invalidated or when the signed-in user changes.
extern const state::FutureProvider<qint64> unreadCountProvider;

} // namespace orva::providers
