// Years, units, lessons, summaries and lesson progress on the demo backend, read back through
// the app's curriculum records.
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using namespace std::chrono_literals;
using core::ApiErrorCode;

class DemoCurriculumApiTest : public DemoBackendFixture {
protected:
    // Built with the same DemoStore::userKey the other tests use for stored records, so a test can
    // plant a progress record before a call or read what the call wrote.
    QString progressKey(qint64 user) const { return DemoStore::userKey("progress", user); }
};

TEST_F(DemoCurriculumApiTest, YearsNeedNoSessionAndFollowTheirSortOrder) {
    // No signIn() comes first: the list of years is answered without a session, and the empty
    // m_sessionEnds below shows that asking for it reports no ended session either.
    const QList<SchoolYear> years = settle(api().years());
    EXPECT_EQ(idsOf(years), (QList<qint64>{2, 1, 3})); // equal orders keep the reading order
    const SchoolYear& first = years[1];
    EXPECT_EQ(first.unitsCount, 3);
    EXPECT_EQ(first.lessonsCount, 4);
    ASSERT_EQ(first.streams.size(), 2);
    EXPECT_EQ(first.streams[1].name, "Letters");
    EXPECT_EQ(years[0].unitsCount, 1);
    EXPECT_TRUE(m_sessionEnds.empty());
}

TEST_F(DemoCurriculumApiTest, EveryOtherReadNeedsASessionThenTheItem) {
    // The operations return different types, so each lambda awaits one, drops its result and
    // returns bool, which lets them share one array. They capture nothing: the coroutine depends
    // only on the API reference passed in, which outlives the call.
    const std::function<QCoro::Task<bool>(DemoPhysicsApi&)> calls[] = {
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.year(99, std::nullopt);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.yearUnits(99, std::nullopt);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.unitLessons(99);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.unitSummaries(99);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.lessonSummary(99);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.summary(99);
            co_return true;
        },
        [](DemoPhysicsApi& a) -> QCoro::Task<bool> {
            co_await a.saveLessonProgress(99, percentUpdate(5));
            co_return true;
        },
    };
    // Item 99 does not exist, yet the answer is 401: the session is checked before the item is
    // looked up, so a signed-out caller learns nothing about which ids exist.
    for (const auto& call : calls)
        EXPECT_EQ(failure(call(api())).status(), 401);
    signIn();
    // The same calls with a session now get past that check and fail on the missing item instead.
    for (const auto& call : calls)
        EXPECT_EQ(failure(call(api())).code(), ApiErrorCode::notFound);
    // The refused save must not leave a record behind. The key is that of user 1, the id the first
    // sign-in is taken to give.
    EXPECT_FALSE(m_prefs.getJson(progressKey(1)));
}

TEST_F(DemoCurriculumApiTest, StreamsChooseTheUnitsOfAYear) {
    signIn();
    // Without a stream the year gives all its units; stream 2 narrows them to units 2 and 3.
    EXPECT_EQ(idsOf(settle(api().year(1, std::nullopt)).units), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(idsOf(settle(api().yearUnits(1, 2))), (QList<qint64>{2, 3}));
    const auto error = failure(api().year(1, 3)); // the stream of another year
    EXPECT_EQ(error.status(), 422);
    EXPECT_EQ(error.fieldError(u"stream_id"), "الشعبة لا تنتمي إلى السنة المختارة.");
    EXPECT_TRUE(settle(api().yearUnits(2, std::nullopt)).size() == 1);
}

TEST_F(DemoCurriculumApiTest, UnitProgressRoundsHalvesAwayFromZero) {
    const qint64 id = signIn();
    const Json done = Json{{"completed_at", "2025-01-01T00:00:00Z"}};
    const struct {
        qint64 year;
        qint64 unit;
        QList<qint64> completedLessons;
        // The expected value is completed lessons over all lessons of the unit. In unit 1, 1 of 3
        // is 33.3 and gives 33, and 2 of 3 is 66.7 and gives 67. In unit 4 one lesson is 1 of 8,
        // or 12.5, which must give 13 and not 12.
        qint64 percent;
    } cases[] = {
        {1, 1, {}, 0}, {1, 1, {1}, 33}, {1, 1, {1, 3}, 67}, {2, 4, {5}, 13}, {1, 3, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // A record whose "completed_at" is null does not count.
        Json progress = Json{{"2", Json{{"completed_at", nullptr}, {"progress_percent", 95}}}};
        // Records are keyed by the lesson id as text. Lesson 2 is in each record with 95 percent
        // but no completion time, so a count based on the percent would come out one too high for
        // unit 1.
        for (const qint64 lesson : c.completedLessons)
            progress[std::to_string(lesson)] = done;
        // This replaces the user's whole progress record, so lessons completed in one case do not
        // carry over into the next.
        storeJson(progressKey(id), progress);
        for (const UnitSummary& unit : settle(api().yearUnits(c.year, std::nullopt))) {
            if (unit.id != c.unit)
                continue;
            EXPECT_EQ(unit.completedLessonsCount, c.completedLessons.size());
            EXPECT_EQ(unit.progressPercent, c.percent);
        }
    }
}

TEST_F(DemoCurriculumApiTest, LessonsCarryTheirThumbnailAndProgress) {
    const qint64 id = signIn();
    // The record is deliberately untidy: the seconds are text and the percent has a fraction. They
    // must be read as 30 and 41 (40.6 rounded), and with no "completed_at" the lesson is not
    // completed.
    storeJson(progressKey(id), Json::parse(R"({"1": {"watched_seconds": "30",
        "progress_percent": 40.6, "last_opened_at": "2025-01-01T00:00:00Z"}})"));
    const QList<LessonListItem> lessons = settle(api().unitLessons(1));
    ASSERT_EQ(idsOf(lessons), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(lessons[0].thumbnailUrl, "https://img.youtube.com/vi/abc/hqdefault.jpg");
    EXPECT_TRUE(lessons[0].hasVideo);
    EXPECT_EQ(lessons[0].progress.watchedSeconds, 30);
    EXPECT_EQ(lessons[0].progress.progressPercent, 41);
    EXPECT_FALSE(lessons[0].progress.completed);
    EXPECT_EQ(lessons[1].thumbnailUrl, std::nullopt);
    EXPECT_FALSE(lessons[1].hasVideo);
    EXPECT_EQ(lessons[2].thumbnailUrl, std::nullopt); // empty, and not a YouTube video
    EXPECT_TRUE(lessons[2].hasVideo);
}

TEST_F(DemoCurriculumApiTest, SummariesByLessonThenUnitWide) {
    signIn();
    const QList<SummaryListItem> items = settle(api().unitSummaries(1));
    // Lesson 1's summaries come first, 2 before 1 by sort order, and summary 4, which has no
    // lesson, comes last. Mind maps are in the same list, told apart only by their kind.
    EXPECT_EQ(idsOf(items), (QList<qint64>{2, 1, 3, 4}));
    EXPECT_EQ(items[2].kind, SummaryKind::mindmap);
    // Stops the test here if the lesson is absent, because the next line dereferences the
    // optional.
    ASSERT_TRUE(items[0].lesson);
    EXPECT_EQ(items[0].lesson->id, 1);
    EXPECT_FALSE(items[3].lesson);
    EXPECT_TRUE(items[0].hasPdf);
    EXPECT_FALSE(items[1].hasPdf);

    EXPECT_EQ(settle(api().lessonSummary(1)).id, 2); // the lower sort order
    EXPECT_EQ(failure(api().lessonSummary(2)).code(), ApiErrorCode::notFound); // a mind map only
    // A mind map is left out when asking for a lesson's summary, but can still be read by its own
    // id.
    const SummaryDetail mindmap = settle(api().summary(3));
    EXPECT_EQ(mindmap.kind, SummaryKind::mindmap);
    EXPECT_FALSE(mindmap.hasPdf);
}

TEST_F(DemoCurriculumApiTest, SavingProgressNeverLowersAndCompletesOnce) {
    const qint64 id = signIn();
    // settle() finishes each save before returning, so the calls below build on one another's
    // stored state in the order written.
    const auto save = [this](qint64 lesson, LessonProgressUpdate update) {
        return settle(api().saveLessonProgress(lesson, update));
    };
    EXPECT_EQ(save(1, percentUpdate(40)).progressPercent, 40);
    // A lower percent is accepted without an error, but the stored 40 stays.
    EXPECT_EQ(save(1, percentUpdate(30)).progressPercent, 40);

    const struct {
        qint64 lesson;
        qint64 watched;
        // Watched seconds are held between 0 and an upper limit that differs by lesson: 240 for
        // lesson 1, 86400 (one day) for lesson 2. The last case follows a stored 240 or 0 with 100
        // and expects 100, so this value is simply replaced within its limits.
        qint64 stored;
    } clamps[] = {{1, 300, 240}, {1, -5, 0}, {2, 100000, 86400}, {1, 100, 100}};
    for (const auto& c : clamps) {
        SCOPED_TRACE(c.watched);
        EXPECT_EQ(save(c.lesson, watchedUpdate(c.watched)).watchedSeconds, c.stored);
    }

    // 90 % and more completes without the flag and keeps the percent.
    const LessonProgress reached = save(3, percentUpdate(95));
    EXPECT_TRUE(reached.completed);
    EXPECT_EQ(reached.progressPercent, 95);
    const QDateTime firstCompletion = *reached.completedAt;
    // Moving the clock makes a rewritten completion time visible: the flagged save must raise the
    // percent from 95 to 100 and renew the last opening, yet keep the first completion time.
    m_clock.advance(1h);
    const LessonProgress flagged = save(3, completedUpdate());
    EXPECT_EQ(flagged.progressPercent, 100);
    EXPECT_EQ(flagged.completedAt, firstCompletion);
    EXPECT_EQ(flagged.lastOpenedAt->toSecsSinceEpoch(), m_clock.now().toSecsSinceEpoch());
    EXPECT_EQ(save(2, completedUpdate()).progressPercent, 100);

    // Stored text is read leniently and written back as a number.
    storeJson(progressKey(id), Json::parse(R"({"1": {"progress_percent": "55", "x": 1}})"));
    // The update carries only seconds, so the percent comes from the planted text "55". The
    // rewritten record must hold the number 55 and still carry "x", a key the save knows nothing
    // about.
    EXPECT_EQ(save(1, watchedUpdate(10)).progressPercent, 55);
    EXPECT_EQ(stored(progressKey(id))["1"]["progress_percent"], 55);
    EXPECT_EQ(stored(progressKey(id))["1"]["x"], 1);

    // All the saves above fall on one day, even after the hour's advance, so the day is listed
    // once and not once per save.
    EXPECT_EQ(stored(DemoStore::userKey("activity_days", id)), Json::array({"2025-01-01"}));
}

} // namespace
} // namespace orva::data::test
