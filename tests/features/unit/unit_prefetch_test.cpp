// The whole-unit prefetch against a backend that answers after a latency of virtual time: the
// steps it counts, which items it fetches, keeps or forgets, and its pool of three.

#include "offline_fixture.h"

#include "../../core/run_task.h"
#include "features/unit/offline/unit_prefetch.h"

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

using test::offline::DelayedPhysicsApi;
using test::offline::offlineDocument;
using test::offline::offlineLesson;
using test::offline::offlinePaper;
using test::offline::offlineSummary;
using test::offline::UnitContent;

// These tests drive one prefetch run in virtual time and judge it by what it leaves behind: the
// api's call log, the keys of saved and dropped documents, the progress reports, and the run's
// value or error. A test fills a UnitContent, sets failures, latencies or a stream first, then
// calls start, which loads the content into the api and launches the run. Answers come as advance
// pushes the clock the api shares, so a test can stop in mid-run and count the requests in flight.
// The two recorder coroutines take the place of the document store and finish without waiting.
QCoro::Task<void> recordSave(QStringList* saved, models::DownloadRequest request) {
    saved->append(request.key);
    co_return;
}

// Notes the wire name of the kind and the id, so dropping summary 6 reads "summary-6". There is no
// version in it, while the saved keys end in one.
QCoro::Task<void> recordDrop(QStringList* dropped, models::DownloadKind kind, qint64 id) {
    dropped->append(models::wire(kind) + QLatin1Char('-') + QString::number(id));
    co_return;
}

class UnitPrefetchTest : public ::testing::Test {
protected:
    core::ManualClock clock;
    // The api keeps a plain pointer to clock. SetUp sets it on this first api only, so a test that
    // makes another must set it again.
    std::shared_ptr<DelayedPhysicsApi> api = std::make_shared<DelayedPhysicsApi>();
    QStringList saved, dropped;
    QList<std::pair<int, int>> reports;
    // The run reads this through a closure that captures the fixture, so a test can turn it on in
    // mid-run. The stream below is copied in start and must be set before that call.
    bool stale = false;
    std::optional<qint64> stream;

    void SetUp() override { api->clock = &clock; }

    std::shared_ptr<test::Launched<int>> start(const UnitContent& content) {
        content.answerOn(*api);
        UnitPrefetch prefetch;
        prefetch.api = api;
        prefetch.unitId = content.unitId;
        prefetch.saveDocument = [this](models::DownloadRequest r) {
            return recordSave(&saved, std::move(r));
        };
        prefetch.dropDocument = [this](models::DownloadKind k, qint64 id) {
            return recordDrop(&dropped, k, id);
        };
        prefetch.streamId = stream;
        return test::launch(prefetch.run([this] { return stale; },
                                         [this](int d, int t) {
                                             reports.append({d, t});
                                         }));
    }
    void advance(int ms) {
        // Goes in steps of 10 ms, so that a request sent after an answer starts near the moment of
        // that answer and not at the end of one long jump. A value that is no multiple of 10 is
        // rounded up.
        for (int i = 0; i < ms; i += 10)
            clock.advance(core::Millis(10));
    }
    std::shared_ptr<test::Launched<int>> runToEnd(const UnitContent& content) {
        auto run = start(content);
        advance(10000);
        // A fatal ASSERT can't stand in a function that returns a value, so a run that hasn't
        // ended is reported here and still handed to the caller.
        EXPECT_TRUE(run->done);
        return run;
    }
    // The calls after the unit and its eight lists.
    QStringList itemCalls() const { return api->calls.mid(9); }
};

// One lesson with two documents and one summary: they add seven steps to the nine of the unit and
// its eight lists, 16 in all.
UnitContent workedExample() {
    UnitContent c;
    c.lessons = {offlineLesson(1, true, true, 2)};
    models::LessonDetail detail;
    detail.id = 1;
    detail.documents = {offlineDocument(31), offlineDocument(32)};
    c.details = {detail};
    c.summaries = {offlineSummary(5, 1, true)};
    return c;
}

TEST_F(UnitPrefetchTest, CountsTheWorkedExampleInTaskOrder) {
    auto run = runToEnd(workedExample());
    ASSERT_FALSE(run->error);
    EXPECT_EQ(*run->value, 16);
    // The run starts with the nine steps it knows beforehand. The total grows to 16 once the lists
    // have told what there is to fetch.
    EXPECT_EQ(reports.constFirst(), std::make_pair(0, 9));
    EXPECT_EQ(reports.constLast(), std::make_pair(16, 16));
    EXPECT_EQ(itemCalls(),
              (QStringList{"lesson(1)", "lessonHtml(1)", "lessonSummary(1)", "lessonDocument(31)",
                           "lessonDocument(32)", "summary(5)", "summaryPdf(5)"}));
    EXPECT_EQ(saved, (QStringList{"lessonDocument-31-1700000000", "lessonDocument-32-1700000000",
                                  "summary-5-0"}));
    EXPECT_EQ(api->count(QStringLiteral("exerciseSolution")), 0);
}

TEST_F(UnitPrefetchTest, StepTotalsOfSmallUnits) {
    struct Case {
        const char* name;
        std::function<void(UnitContent&, DelayedPhysicsApi&)> setUp;
        int total;
        int saves;
    };
    // Nine steps is the floor. Three counted documents give 9 + 3 + 1 for their lesson = 13,
    // though only two are listed and saved, so the missing one still uses up its step. With no
    // count, all the documents share one step: 9 + 1 + 1 = 11.
    const Case cases[] = {
        {"no tasks: nine steps", [](UnitContent&, DelayedPhysicsApi&) {}, 9, 0},
        {"a list refused as not downloadable counts its step",
         [](UnitContent& c, DelayedPhysicsApi& a) {
             c.lessons = {offlineLesson(1, true, true, 0)};
             a.failures.insert(QStringLiteral("unitLessons"),
                               core::ApiException(core::ApiErrorCode::notDownloadable));
         },
         9, 0},
        {"three documents counted, two listed",
         [](UnitContent& c, DelayedPhysicsApi&) {
             c.lessons = {offlineLesson(1, false, false, 3)};
             models::LessonDetail d;
             d.id = 1;
             d.documents = {offlineDocument(31), offlineDocument(32)};
             c.details = {d};
         },
         13, 2},
        {"documents of an unknown count: one step for all",
         [](UnitContent& c, DelayedPhysicsApi&) {
             c.lessons = {offlineLesson(1, true, false, std::nullopt)};
             models::LessonDetail d;
             d.id = 1;
             // Document 33 is not downloadable, so three listed documents give two saves.
             d.documents = {offlineDocument(31), offlineDocument(32), offlineDocument(33, false)};
             c.details = {d};
         },
         11, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new api for each case, or the failure set by one case and its call log would reach the
        // next.
        api = std::make_shared<DelayedPhysicsApi>();
        api->clock = &clock;
        saved.clear();
        reports.clear();
        UnitContent content;
        c.setUp(content, *api);
        auto run = runToEnd(content);
        ASSERT_FALSE(run->error);
        EXPECT_EQ(*run->value, c.total);
        EXPECT_EQ(reports.constLast(), std::make_pair(c.total, c.total));
        EXPECT_EQ(saved.size(), c.saves);
    }
}

TEST_F(UnitPrefetchTest, AUnitNotFoundFailsBeforeAnyList) {
    api->failures.insert(QStringLiteral("unit"), core::ApiException(core::ApiErrorCode::notFound));
    auto run = runToEnd(UnitContent{});
    ASSERT_TRUE(run->errorAs<core::ApiException>());
    EXPECT_EQ(run->errorAs<core::ApiException>()->code(), core::ApiErrorCode::notFound);
    // The failed request still counts as a step done: the last report is 1 of 9, and the lists are
    // not asked for.
    EXPECT_EQ(reports, (QList<std::pair<int, int>>{{0, 9}, {1, 9}}));
    EXPECT_EQ(api->calls, QStringList{"unit(12)"});
}

TEST_F(UnitPrefetchTest, FetchesKeepsAndForgetsEachItemOnce) {
    // With stream 4, paper 71 of stream 5 is passed over: neither fetched nor forgotten. Paper 70
    // names no stream and is fetched.
    stream = 4;
    UnitContent c;
    models::LessonDetail detail;
    detail.id = 1;
    detail.documents = {offlineDocument(31, false)};
    c.details = {detail};
    c.lessons = {
        offlineLesson(1, true, false, 1), // its one document is no longer downloadable
        offlineLesson(2, false, true, 0), // forgotten, nothing fetched
    };
    c.summaries = {
        offlineSummary(5, 2, false, true, models::SummaryKind::mindmap), // no lesson summary
        offlineSummary(6, 1, true, false), // forgotten with both saved copies
    };
    models::ExerciseListItem exercise;
    exercise.id = 40;
    exercise.lessonId = 1;
    c.exercises = {exercise};
    c.prepPapers = {offlinePaper(70), offlinePaper(71, 5)};
    // Paper 70 is on both lists but must be fetched once. Paper 72 has the right stream but is not
    // downloadable, so its saved copies go.
    c.unitPapers = {offlinePaper(70), offlinePaper(72, 4, false)};
    auto run = runToEnd(c);
    ASSERT_FALSE(run->error);

    EXPECT_EQ(api->count(QStringLiteral("lesson")), 1);
    EXPECT_TRUE(api->calls.contains(QStringLiteral("lesson(1)")));
    EXPECT_FALSE(api->calls.contains(QStringLiteral("lessonHtml(2)")));
    EXPECT_EQ(api->count(QStringLiteral("lessonSummary")), 0);
    EXPECT_TRUE(api->calls.contains(QStringLiteral("lessonExercises(1)")));
    EXPECT_EQ(api->count(QStringLiteral("lessonDocument")), 0);
    EXPECT_FALSE(api->calls.contains(QStringLiteral("summary(6)")));
    EXPECT_EQ(api->calls.count(QStringLiteral("exam(70)")), 1);
    EXPECT_EQ(api->count(QStringLiteral("exam")), 1); // not 71 (another stream), not 72
    EXPECT_EQ(api->count(QStringLiteral("exerciseSolution")), 0);
    EXPECT_EQ(api->forgotten, (QStringList{"lesson:2", "summary:6", "exam:72"}));
    // A summary and a paper each drop two documents. Document 31 comes last because its state is
    // known only after the detail of lesson 1 has been read.
    EXPECT_EQ(dropped, (QStringList{"summary-6", "summaryGenerated-6", "exam-72", "examSolution-72",
                                    "lessonDocument-31"}));
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(UnitPrefetchTest, NeverMoreThanThreeRequestsInFlight) {
    UnitContent c;
    for (int i = 0; i < 12; ++i) {
        models::ExerciseListItem e;
        e.id = 100 + i;
        c.exercises << e;
        models::QuizListItem q;
        q.id = 200 + i;
        c.quizzes << q;
    }
    auto run = start(c);
    advance(100); // the unit has answered: the eight lists start through the pool
    EXPECT_EQ(api->inFlight, 3);
    advance(10000);
    ASSERT_TRUE(run->done);
    ASSERT_FALSE(run->error);
    EXPECT_EQ(*run->value, 9 + 24);
    // A peak of exactly three shows both that the pool fills up and that it doesn't go over.
    EXPECT_EQ(api->peak, 3);
}

TEST_F(UnitPrefetchTest, TheFirstFailureStopsNewTasksOnceTheRunningOnesEnd) {
    UnitContent c;
    for (int i = 0; i < 2; ++i) {
        models::ExerciseListItem e;
        e.id = 100 + i;
        c.exercises << e;
    }
    for (int i = 0; i < 3; ++i) {
        models::QuizListItem q;
        q.id = 200 + i;
        c.quizzes << q;
    }
    // Slow exercises and fast quizzes: the pool takes both exercises and the first quiz, and the
    // quiz fails at about 450 ms while the exercises run until about 800.
    api->latencyOf.insert(QStringLiteral("exercise"), core::Millis(400));
    api->latencyOf.insert(QStringLiteral("quiz"), core::Millis(50));
    api->failures.insert(QStringLiteral("quiz"),
                         core::ApiException(core::ApiErrorCode::serverError));
    auto run = start(c);
    advance(400); // the unit and the lists (three rounds of 100)
    ASSERT_EQ(api->count(QStringLiteral("exercise")), 2);
    advance(100); // the first quiz has failed; both exercises still run
    EXPECT_FALSE(run->done);
    // The failed quiz has freed a place in the pool, yet the second quiz must not take it.
    EXPECT_EQ(api->count(QStringLiteral("quiz")), 1);
    advance(1000);
    ASSERT_TRUE(run->done);
    EXPECT_EQ(api->inFlight, 0);
    EXPECT_EQ(api->count(QStringLiteral("quiz")), 1);
    ASSERT_TRUE(run->errorAs<core::ApiException>());
    EXPECT_EQ(run->errorAs<core::ApiException>()->code(), core::ApiErrorCode::serverError);
}

TEST_F(UnitPrefetchTest, TurningStaleLetsRunningTasksEndAndSavesNothingMore) {
    UnitContent c;
    c.lessons = {offlineLesson(1, true, false, 1)};
    models::LessonDetail detail;
    detail.id = 1;
    detail.documents = {offlineDocument(31)};
    c.details = {detail};
    for (int i = 0; i < 4; ++i) {
        models::ExerciseListItem e;
        e.id = 100 + i;
        c.exercises << e;
    }
    auto run = start(c);
    // Stops within one step of the document's request, before its answer. The check of done ends
    // the loop if the run ends without asking for it.
    while (api->count(QStringLiteral("lessonDocument")) == 0 && !run->done)
        clock.advance(core::Millis(10));
    ASSERT_EQ(api->inFlight, 3); // the document's source and two exercises
    stale = true;
    const QStringList callsWhenStale = api->calls;
    advance(1000);
    ASSERT_TRUE(run->done);
    EXPECT_TRUE(run->errorAs<UnitPrefetchCancelled>());
    EXPECT_EQ(api->inFlight, 0);
    // The three running requests end, but no further call follows, and the document's source that
    // arrives after the change is not saved.
    EXPECT_EQ(api->calls, callsWhenStale);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_STREQ(UnitPrefetchCancelled().what(), "UnitPrefetchCancelled");
}

} // namespace
} // namespace orva::features::unit
