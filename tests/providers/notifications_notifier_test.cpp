// Notifications: paging one page at a time without repeated ids, the kept items and retry of
// a failed page, read marks that stay, and the unread count read again after every mark.
#include "providers/notifications_notifier.h"

#include "core/run_task.h"
#include "library_test_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using models::AppNotification;

namespace {

AppNotification note(qint64 id, bool read = false) {
    AppNotification n;
    n.id = id;
    n.title = QString("n%1").arg(id);
    n.isRead = read;
    return n;
}

// `number` is the page the answer claims to be, which may differ from the page it is stored under.
models::Paginated<AppNotification> page(QList<AppNotification> items, int number, int last) {
    models::Paginated<AppNotification> p;
    p.items = std::move(items);
    p.meta.page = number;
    p.meta.lastPage = last;
    return p;
}

class NotificationsTest : public test::SignedInTest {
protected:
    void SetUp() override {
        // The order counts: without a user the providers fail at once, and listening starts the
        // first load, so the user, the page and the count must be in place before the two `listen`
        // calls.
        SignedInTest::SetUp();
        api->pages.insert(1, page({note(1), note(2, true), note(3)}, 1, 3));
        api->answer("unreadNotificationsCount", qint64(2));
        unread = container.listen(unreadCountProvider, [](const auto&) {});
        sheet = container.listen(notificationsProvider, [](const auto&) {});
    }

    // Dereferences the value unchecked, so it may be called only while a page is loaded. That
    // holds right after `SetUp`, where no operation is slow.
    NotificationsState current() { return *container.read(notificationsProvider).valueOrNull(); }
    // "id" or "id*" (read) of every listed notification.
    QStringList shown() {
        QStringList out;
        for (const AppNotification& n : current().items)
            out << QString::number(n.id) + (n.isRead ? "*" : "");
        return out;
    }
    state::NotifierHandle<NotificationsNotifier> notifier() {
        return container.notifierHandle(notificationsProvider);
    }
    int callsOf(const QString& name) { return int(api->calls.filter(name + "(").size()); }

    core::Subscription unread, sheet;
};

TEST_F(NotificationsTest, FurtherPagesAddOnlyNewIdsAndFollowTheServicePaging) {
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3"}));
    EXPECT_EQ(current().unread(), 2);
    EXPECT_EQ(current().lastPage, 3);

    // The service skips ahead: page and lastPage come from its answer.
    api->pages.insert(2, page({note(3), note(4), note(1), note(5)}, 3, 4));
    // Set after page 1 has loaded, so only the next page waits and the state in between can be
    // seen.
    api->slow = {"notifications"};
    auto more = test::launch(notifier()->loadMore());
    EXPECT_TRUE(current().loadingMore);
    auto again = test::launch(notifier()->loadMore());
    EXPECT_TRUE(again->done) << "one page at a time";
    auto mark = test::launch(notifier()->markRead(4)); // 4 is not listed yet
    // Page 2 brings 3 again as unread, but the listed item wins and keeps its mark. Number 4 was
    // marked before it was listed, so it arrives unread, just as the page says.
    auto markListed = test::launch(notifier()->markRead(3));
    // Exactly the default latency of 1000 ms.
    clock.advance(1s);
    ASSERT_TRUE(more->done);
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3*", "4", "5"}))
        << "a mark made while the page loaded stays";
    EXPECT_EQ(current().page, 3);
    EXPECT_EQ(current().lastPage, 4);
    EXPECT_FALSE(current().loadingMore);
    EXPECT_EQ(callsOf("notifications"), 2);
}

TEST_F(NotificationsTest, NothingMoreToReadOnTheLastPage) {
    // `SetUp` has already read page 1 as the first of 3, so the new answer counts only once the
    // provider is invalidated and reads it again.
    api->pages.insert(1, page({note(1)}, 1, 1));
    container.invalidate(notificationsProvider);
    ASSERT_EQ(current().lastPage, 1);
    test::runTask(notifier()->loadMore());
    EXPECT_EQ(callsOf("notifications"), 2) << "the two reads of page 1 only";
    EXPECT_EQ(api->calls.filter("notifications(2)").size(), 0);
}

TEST_F(NotificationsTest, AFailedPageKeepsTheItemsAndTheRetryClearsTheError) {
    // Here 2 is a page number. Page 1 is already loaded and is not touched.
    api->failing = {2};
    test::runTask(notifier()->loadMore()); // never fails
    EXPECT_TRUE(current().moreError);
    EXPECT_FALSE(current().loadingMore);
    EXPECT_EQ(current().page, 1);
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3"}));

    api->failing = {};
    // Slowed down so that the cleared error can be seen before the answer arrives. The failed page
    // left `page` at 1, so the retry asks for 2 again.
    api->slow = {"notifications"};
    api->pages.insert(2, page({note(6)}, 2, 3));
    auto retry = test::launch(notifier()->loadMore());
    EXPECT_FALSE(current().moreError) << "cleared while the retry runs";
    clock.advance(1s);
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3", "6"}));
    EXPECT_EQ(current().page, 2);
}

TEST_F(NotificationsTest, ReadMarksStayAndTheUnreadCountIsReadAgainEitherWay) {
    // The one read so far comes from the subscription made in `SetUp`.
    ASSERT_EQ(callsOf("unreadNotificationsCount"), 1);
    // The request is sent all the same, and the count is read again after it.
    test::runTask(notifier()->markRead(2)); // already read: nothing changes locally
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3"}));
    EXPECT_EQ(callsOf("markNotificationRead"), 1);
    EXPECT_EQ(callsOf("unreadNotificationsCount"), 2);

    // The mark is set locally whatever the answer, so 1 shows as read although the call throws.
    api->failing = {1};
    EXPECT_THROW(test::runTask(notifier()->markRead(1)), core::ApiException);
    EXPECT_EQ(shown(), QStringList({"1*", "2*", "3"})) << "the local mark stays";
    EXPECT_EQ(callsOf("unreadNotificationsCount"), 3);

    // `failing` goes by id and does not cover `markAllRead`, so the base fake's own `failure` is
    // used. The count of 4 is of requests sent, not of answers received.
    api->failure = core::ApiException(core::ApiErrorCode::network);
    EXPECT_THROW(test::runTask(notifier()->markAllRead()), core::ApiException);
    EXPECT_EQ(shown(), QStringList({"1*", "2*", "3*"}));
    EXPECT_EQ(current().unread(), 0);
    EXPECT_EQ(callsOf("unreadNotificationsCount"), 4);
}

TEST_F(NotificationsTest, EachOpeningOfTheSheetReadsTheFirstPageAgain) {
    api->pages.insert(2, page({note(8)}, 2, 3));
    test::runTask(notifier()->loadMore());
    ASSERT_EQ(current().page, 2);
    // Cancelling the last subscription and then flushing the clock drops the provider together
    // with its second page, so the next `listen` starts from page 1.
    sheet.cancel();
    clock.flush();
    EXPECT_FALSE(container.exists(notificationsProvider));
    sheet = container.listen(notificationsProvider, [](const auto&) {});
    EXPECT_EQ(current().page, 1);
    EXPECT_EQ(shown(), QStringList({"1", "2*", "3"}));
}

} // namespace
