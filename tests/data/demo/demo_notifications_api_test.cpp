/*
 * Checks which notifications a pupil sees, how they are paged and how their read state is stored.
 * Each test writes notifications with absolute times around a fixed clock, then signs in and reads
 * through the API. Visibility depends on the clock at the moment of the call, and each call moves
 * that clock by its latency, so the paging test sets its start time to match. Read times are
 * stored per user id, separately from the notifications themselves.
 */
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

const QDateTime kNoticeNow(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC);

class DemoNotificationsApiTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        m_clock.setNow(kNoticeNow);
    }
    // Notifications with absolute publication times, loaded with the other seed files.
    void writeNotices(const Json& items) {
        // Has to run before the first call, which loads the seed. Ids follow the order of the
        // items, starting at 1.
        writeFile("notifications.json", Json{{"notifications", items}});
        writeManifest({{"school_years.json", "school_years"},
                       {"units/u1.json", "unit"},
                       {"notifications.json", "notifications"}});
    }
    static Json notice(const char* title, const QDateTime& at) {
        // The times are in UTC and written to the whole second, which is enough for the one-second
        // difference at the window's edge.
        return Json{{"title", title}, {"published_at", at.toString(Qt::ISODate).toStdString()}};
    }
    QStringList titles(qint64 page) {
        QStringList list;
        for (const AppNotification& n : settle(api().notifications(page)).items)
            list.append(n.title);
        return list;
    }
};

TEST_F(DemoNotificationsApiTest, WindowOrderAndPaging) {
    // 90 days come to 7,776,000 seconds. A notification exactly that old is still shown, and one a
    // second older is not.
    const qint64 window = 90LL * 24 * 3600;
    Json items = Json::array();
    for (int i = 0; i < 41; ++i) // ids 1..41, one minute apart, the last newest
        items.push_back(notice("n", kNoticeNow.addSecs(-3600 * 24 + i * 60)));
    items.push_back(notice("edge", kNoticeNow.addSecs(-window)));             // 42: kept
    items.push_back(notice("too-old", kNoticeNow.addSecs(-window - 1)));      // 43
    items.push_back(notice("future", kNoticeNow.addSecs(60)));                // 44
    items.push_back(notice("tie", kNoticeNow.addSecs(-3600 * 24 + 40 * 60))); // 45 = 41's time
    writeNotices(items);
    // Each call takes the latency: the first list is read exactly at kNoticeNow.
    m_clock.setNow(kNoticeNow.addMSecs(-2 * DemoFrame::latency.count()));
    signIn();

    const Paginated<AppNotification> first = settle(api().notifications(1));
    // 43 are visible: the 41 of the loop, the edge one and the tie. At 20 to a page that makes 3
    // pages.
    EXPECT_EQ(first.meta, (PageMeta{1, 3, 20, 43}));
    ASSERT_EQ(first.items.size(), 20);
    EXPECT_EQ(first.items.at(0).id, 45); // same time as 41, higher id first
    EXPECT_EQ(first.items.at(1).id, 41);
    EXPECT_EQ(first.items.at(2).id, 40);
    // After id 45 the ids fall by one from 41 at index 1, so index 19 holds 42 - 19 = 23.
    EXPECT_EQ(first.items.at(19).id, 23);
    // A moment later the edge one has left the window.
    EXPECT_EQ(titles(3), (QStringList{"n", "n"}));
    // Page numbers below 1 are answered as page 1, whereas a page past the end keeps its number
    // and comes back empty.
    EXPECT_EQ(settle(api().notifications(0)).meta.page, 1);
    EXPECT_EQ(settle(api().notifications(-2)).items.at(0).id, 45);
    const Paginated<AppNotification> past = settle(api().notifications(4));
    EXPECT_TRUE(past.items.isEmpty());
    EXPECT_EQ(past.meta, (PageMeta{4, 3, 20, 42}));

    // Marking follows the same window as the list: one not yet published and one too old are both
    // not found, although they are in the seed.
    EXPECT_EQ(failure(api().markNotificationRead(44)).code(), ApiErrorCode::notFound);
    EXPECT_EQ(failure(api().markNotificationRead(43)).code(), ApiErrorCode::notFound);
    m_clock.advance(std::chrono::seconds(60)); // the future one is out now
    settle(api().markNotificationRead(44));
}

TEST_F(DemoNotificationsApiTest, ReadStateIsPerPupilAndKeepsFirstTime) {
    writeNotices(
        Json::array({notice("a", kNoticeNow.addSecs(-100)), notice("b", kNoticeNow.addSecs(-50)),
                     notice("c", kNoticeNow.addSecs(-10))}));
    const qint64 first = signIn();
    const QString key = DemoStore::userKey(QStringLiteral("notifications_read"), first);
    EXPECT_EQ(settle(api().unreadNotificationsCount()), 3);
    EXPECT_EQ(failure(api().markNotificationRead(9)).code(), ApiErrorCode::notFound);
    EXPECT_TRUE(stored(key).is_null()); // nothing written
    settle(api().markNotificationRead(2));
    const Json firstRead = stored(key)["2"];
    // Time has to pass here, or a second marking that overwrote the first time could not be told
    // from one that kept it.
    m_clock.advance(std::chrono::seconds(30));
    settle(api().markNotificationRead(2));
    EXPECT_EQ(stored(key)["2"], firstRead);
    EXPECT_EQ(settle(api().unreadNotificationsCount()), 2);

    m_clock.advance(std::chrono::seconds(30));
    settle(api().markAllNotificationsRead());
    const Json reads = stored(key);
    // One call gives both unread notifications the same time and leaves the earlier time of id 2
    // alone.
    EXPECT_EQ(reads["1"], reads["3"]);
    EXPECT_NE(reads["1"], firstRead);
    EXPECT_EQ(reads["2"], firstRead);
    for (const AppNotification& n : settle(api().notifications(1)).items)
        EXPECT_TRUE(n.isRead) << n.id;
    EXPECT_EQ(settle(api().unreadNotificationsCount()), 0);

    settle(api().logout());
    // A second account on the same store starts with all three unread, since the read times are
    // kept under the first user's key.
    signIn(QStringLiteral("other@example.com"));
    EXPECT_EQ(settle(api().unreadNotificationsCount()), 3);
    settle(api().logout());
    EXPECT_EQ(failure(api().unreadNotificationsCount()).code(), ApiErrorCode::unauthenticated);
}

} // namespace
} // namespace orva::data::test
