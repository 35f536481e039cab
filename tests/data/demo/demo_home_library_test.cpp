/*
 * Checks the home and library data that the demo backend derives from one pupil's stored records:
 * greeting, streak, lesson to continue, averages, capped lists and favourites. The tests write
 * activity days, progress, attempts or lab runs straight into the store, or create them through
 * calls, and then read the result back through the API. Local hours and days follow a UTC+1
 * calendar, so the clock is fixed before each test. Stored records belong to a user id, which is
 * why a test signs in before it writes them.
 */
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// 11:30 UTC is 12:30 in the UTC+1 calendar, on 2026-05-10.
const QDateTime kHomeNow(QDate(2026, 5, 10), QTime(11, 30), Qt::UTC);

class DemoHomeLibraryTest : public DemoBackendFixture {
protected:
    // The base class builds the fixture first; the clock is then moved to the fixed time that the
    // dates in the tests are counted from.
    void SetUp() override {
        DemoBackendFixture::SetUp();
        m_clock.setNow(kHomeNow);
    }
    // Replaces the whole stored list, so cases run one after another do not add up.
    void activeOn(qint64 user, const QStringList& days) {
        Json list = Json::array();
        for (const QString& day : days)
            list.push_back(day.toStdString());
        storeJson(DemoStore::userKey(QStringLiteral("activity_days"), user), list);
    }
    QString greeting(const char* locale, const QString& name) {
        // The language is set before the context is taken. Asking the resources directly involves
        // no call and no latency, so the hour is exactly the one the test has set.
        m_locale = QString::fromLatin1(locale);
        DemoFrame& frame = api().frame();
        const DemoContext context = frame.context();
        return frame.resources(context).greeting(name);
    }
};

// Covers 12:30, 03:30 and 04:00 local time. The morning begins at 04:00, half an hour earlier is
// still evening, and the Arabic text is the same for afternoon and evening. An empty name leaves
// the comma and the space in place.
TEST_F(DemoHomeLibraryTest, GreetingByHourAndLanguage) {
    signIn();
    EXPECT_EQ(greeting("en", QStringLiteral("Sara")), "Good afternoon, Sara");
    EXPECT_EQ(greeting("ar", QStringLiteral("Sara")), "مساء الخير، Sara");
    EXPECT_EQ(greeting("fr", QString()), "Bonjour, ");
    m_clock.setNow(QDateTime(QDate(2026, 5, 10), QTime(2, 30), Qt::UTC)); // 03:30 local
    EXPECT_EQ(greeting("en", QString()), "Good evening, ");
    EXPECT_EQ(greeting("ar", QString()), "مساء الخير، ");
    m_clock.setNow(QDateTime(QDate(2026, 5, 10), QTime(3, 0), Qt::UTC)); // 04:00 local
    EXPECT_EQ(greeting("en", QString()), "Good morning, ");
    EXPECT_EQ(greeting("ar", QString()), "صباح الخير، ");
    EXPECT_EQ(greeting("fr", QString()), "Bonjour, ");
}

TEST_F(DemoHomeLibraryTest, StreakCountsBackFromTodayOrYesterday) {
    const qint64 user = signIn();
    struct Case {
        QStringList days;
        qint64 current, best;
    };
    // Today is 2026-05-10. A run up to today counts 3 and one ending yesterday still counts 2, but
    // a last day two days back gives 0 while the four April days remain the best run. In the last
    // case the day 366 days back falls out of range, so the best is 2 and not 3.
    const QList<Case> cases{
        {{"2026-05-08", "2026-05-09", "2026-05-10"}, 3, 3},
        {{"2026-05-08", "2026-05-09"}, 2, 2},
        {{"2026-05-08", "2026-04-01", "2026-04-02", "2026-04-03", "2026-04-04"}, 0, 4},
        {{"2025-05-09", "2025-05-10", "2025-05-11"}, 0, 2}, // the first is 366 days back
    };
    for (const Case& c : cases) {
        activeOn(user, c.days);
        const Streak streak = settle(api().home()).streak;
        EXPECT_EQ(streak.current, c.current) << c.days.join(u',').toStdString();
        EXPECT_EQ(streak.best, c.best) << c.days.join(u',').toStdString();
    }
    activeOn(user, {"2026-05-10"});
    const Streak today = settle(api().home()).streak;
    ASSERT_EQ(today.week.size(), 7);
    // The week runs from oldest to newest: index 6 is today and index 5 is yesterday, which was
    // not active.
    EXPECT_TRUE(today.week.last().active);
    EXPECT_FALSE(today.week.at(5).active);
}

TEST_F(DemoHomeLibraryTest, ContinueLearningFollowsLastOpened) {
    signIn();
    EXPECT_FALSE(settle(api().home()).continueLearning);
    settle(api().saveLessonProgress(1, percentUpdate(10)));
    // Separates the two opening times, so lesson 2 is clearly the one opened last.
    m_clock.advance(std::chrono::seconds(5));
    settle(api().saveLessonProgress(2, percentUpdate(20)));
    ASSERT_TRUE(settle(api().home()).continueLearning);
    EXPECT_EQ(settle(api().home()).continueLearning->lessonId, 2);
    // A completed lesson no longer qualifies, so the older unfinished lesson 1 takes its place and
    // is the library's only item to continue.
    settle(api().saveLessonProgress(2, completedUpdate()));
    EXPECT_EQ(settle(api().home()).continueLearning->lessonId, 1);
    const LibraryData library = settle(api().library());
    EXPECT_EQ(library.stats.lessonsCompleted, 1);
    EXPECT_EQ(library.stats.lessonsTotal, 12);
    EXPECT_EQ(library.continueLearning.size(), 1);

    core::setCurrentSubjectId(2); // another subject: no lessons, no continue item
    EXPECT_FALSE(settle(api().home()).continueLearning);
    EXPECT_EQ(settle(api().library()).stats.lessonsTotal, 0);
}

TEST_F(DemoHomeLibraryTest, AverageOfAttemptsRoundsHalvesUp) {
    const qint64 user = signIn();
    // Without attempts the average is absent, not zero.
    EXPECT_FALSE(settle(api().library()).stats.averagePercent);
    storeJson(DemoStore::userKey(QStringLiteral("attempts"), user),
              Json::parse(R"([{"id": 1, "percent": 50, "submitted_at": "2026-05-01T10:00:00Z"},
                              {"id": 2, "percent": 66.67, "submitted_at": "2026-05-02T10:00:00Z"}])"));
    const LibraryData library = settle(api().library());
    // (50 + 66.67) / 2 = 58.335, which rounds up to 58.34.
    EXPECT_EQ(library.stats.averagePercent, 58.34);
    EXPECT_EQ(library.stats.quizzesTaken, 2);
    ASSERT_EQ(library.recentAttempts.size(), 2);
    EXPECT_EQ(library.recentAttempts.first().id, 2);
    // The double nearest to 1.005 lies slightly below it, so simply multiplying by 100 and
    // rounding would give 1.00. 0.125 is an exact half, which rounding to even would turn into
    // 0.12.
    for (const auto& [x, rounded] : {std::pair{1.005, 1.01}, {0.125, 0.13}, {58.335, 58.34}})
        EXPECT_EQ(DemoResources::round2(x), rounded) << x;
}

TEST_F(DemoHomeLibraryTest, LibraryListsAreCapped) {
    const qint64 user = signIn();
    Json progress = Json::object(), attempts = Json::array(), runs = Json::array();
    for (int i = 1; i <= 12; ++i) {
        // The day is padded to two digits, so i = 3 gives 2026-05-03T10:00:00Z and a higher number
        // means a later time.
        const std::string at =
            QStringLiteral("2026-05-%1T10:00:00Z").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        progress[std::to_string(i)] = Json{{"last_opened_at", at}, {"progress_percent", 5}};
        attempts.push_back(Json{{"id", i}, {"percent", 50}, {"submitted_at", at}});
        runs.push_back(Json{{"id", i}, {"experiment_id", 1}, {"created_at", at}});
    }
    storeJson(DemoStore::userKey(QStringLiteral("progress"), user), progress);
    storeJson(DemoStore::userKey(QStringLiteral("attempts"), user), attempts);
    storeJson(DemoStore::userKey(QStringLiteral("lab_runs"), user), runs);
    const LibraryData library = settle(api().library());
    // Twelve entries of each kind are stored and the lists stop at ten, but the statistics below
    // still count all twelve.
    ASSERT_EQ(library.continueLearning.size(), 10);
    EXPECT_EQ(library.continueLearning.first().lessonId, 12); // opened last
    EXPECT_EQ(library.recentAttempts.size(), 10);
    EXPECT_EQ(library.labRuns.size(), 10);
    EXPECT_EQ(library.stats.quizzesTaken, 12);
    EXPECT_EQ(library.stats.labRuns, 12);
}

TEST_F(DemoHomeLibraryTest, FavouritesAddRemoveAndHideUnknown) {
    const qint64 user = signIn();
    const QString key = DemoStore::userKey(QStringLiteral("favorites"), user);
    // An item that is not in the seed is refused before anything is written, so the key does not
    // even exist afterwards.
    EXPECT_EQ(failure(api().addFavorite(FavoriteType::lesson, 99)).code(), ApiErrorCode::notFound);
    EXPECT_TRUE(stored(key).is_null());
    settle(api().addFavorite(FavoriteType::lesson, 1));
    // Adding the same item again succeeds and changes nothing, leaving one entry.
    settle(api().addFavorite(FavoriteType::lesson, 1));
    EXPECT_EQ(stored(key).size(), 1u);
    m_clock.advance(std::chrono::seconds(1));
    settle(api().addFavorite(FavoriteType::quiz, 2));

    // An entry of an unknown kind, and one whose item left the seed, stay stored but hidden.
    Json list = stored(key);
    // The 2030 dates would put both entries at the top of the newest-first list if they were not
    // hidden.
    list.push_back(Json{{"type", "video"}, {"id", 1}, {"created_at", "2030-01-01T00:00:00Z"}});
    list.push_back(Json{{"type", "exam"}, {"id", 77}, {"created_at", "2030-01-01T00:00:00Z"}});
    storeJson(key, list);
    const QList<FavoriteItem> shown = settle(api().favorites(std::nullopt));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).type, FavoriteType::quiz); // newest first
    EXPECT_EQ(shown.at(1).type, FavoriteType::lesson);
    EXPECT_EQ(settle(api().lesson(1)).isFavorite, true);

    settle(api().removeFavorite(FavoriteType::lesson, 5)); // not there: unchanged
    // Four entries are stored: the lesson, the quiz and the two hidden ones. Removing lesson 1
    // leaves three, of which only the quiz is shown.
    EXPECT_EQ(stored(key).size(), 4u);
    settle(api().removeFavorite(FavoriteType::lesson, 1));
    EXPECT_EQ(stored(key).size(), 3u);
    EXPECT_EQ(settle(api().favorites(std::nullopt)).size(), 1);
}

} // namespace
} // namespace orva::data::test
