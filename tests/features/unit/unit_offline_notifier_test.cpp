// A unit's offline copy as its notifier keeps it: the values and stored forms, and every
// transition of a download on a signed-in graph whose backend answers after virtual time.

#include "offline_fixture.h"

#include "../../core/run_task.h"
#include "core/json/json.h"
#include "core/storage/json_cache.h"
#include "core/storage/local_store.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "providers/auth_notifier.h"
#include "state/follow.h"

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

using test::offline::OfflineAuthNotifier;
using test::offline::OfflineGraph;
using test::offline::UnitContent;

// A download without latency is expected to stamp exactly this instant, so it has to match the
// time at which the fixture's clock starts.
const QDateTime kNewYear(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);

TEST(UnitOfflineValues, FractionPercentAndStoredForms) {
    struct Case {
        int done, total;
        double fraction;
        int percent;
    };
    // A total of 0 gives a fraction of 0 whatever the done count, which avoids a division by zero.
    // More done than total is held at 1, so 5 of 4 shows 100 percent and not 125. Percents are
    // rounded: 2 of 3 is 67.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 0, 0, 0}, Case{1, 3, 1.0 / 3, 33},
                          Case{2, 3, 2.0 / 3, 67}, Case{5, 4, 1, 100}}) {
        UnitOfflineState s{UnitOfflinePhase::running, c.done, c.total};
        EXPECT_DOUBLE_EQ(s.fraction(), c.fraction) << c.done << "/" << c.total;
        EXPECT_EQ(s.percent(), c.percent) << c.done << "/" << c.total;
    }
    // The entry and its marker live in different places under differently built keys. Both forms
    // are written out here because stored data is found by them: changing one would leave existing
    // entries unreachable.
    EXPECT_EQ(core::StoreKeys::unitOffline(7, 12), QStringLiteral("unit.offline.7.12"));
    EXPECT_EQ(UnitOfflineKeys::marker(7, 12), QStringLiteral("unit-offline:7:12"));
    EXPECT_EQ(UnitOfflineKeys::body(kNewYear).dump(), R"({"saved_at":"2025-01-01T00:00:00Z"})");
    EXPECT_EQ(UnitOfflineState{}.toString(),
              QStringLiteral("UnitOfflineState(idle, 0/0, saved: null, error: null)"));

    struct Stored {
        const char* json;
        std::optional<QDateTime> savedAt;
    };
    // Times are compared as instants, so one o'clock at an offset of +01:00 equals midnight UTC.
    // Text that is no date, another field name, an array or a bare string yields no time instead
    // of an error.
    for (const Stored& s : {Stored{R"({"saved_at":"2025-01-01T00:00:00Z"})", kNewYear},
                            Stored{R"({"saved_at":"2025-01-01T01:00:00+01:00"})", kNewYear},
                            Stored{R"({"saved_at":"yesterday"})", std::nullopt},
                            Stored{R"({"saved":"2025-01-01T00:00:00Z"})", std::nullopt},
                            Stored{R"(["2025-01-01T00:00:00Z"])", std::nullopt},
                            Stored{R"("2025-01-01T00:00:00Z")", std::nullopt}}) {
        EXPECT_EQ(UnitOfflineKeys::savedAtOf(Json::parse(s.json)), s.savedAt) << s.json;
    }
    EXPECT_EQ(UnitOfflineKeys::savedAtOf(std::nullopt), std::nullopt);
}

// Drives a notifier through a graph whose requests end as the test advances virtual time. A test
// watches a unit, launches a download, moves the time on, then compares the published state with
// the stored entry and the cache marker.
class UnitOfflineNotifierTest : public ::testing::Test {
protected:
    OfflineGraph graph;
    core::Lifetime lifetime;
    // States in the order in which they were published. A test that watches two units gets both
    // mixed together here.
    QList<UnitOfflineState> seen;

    // Four exercises, with ids 100 to 103, fix the size of a full run: one request for the unit,
    // eight for its lists and four for the exercises make 13 steps.
    UnitOfflineNotifierTest() {
        UnitContent content;
        for (int i = 0; i < 4; ++i) {
            models::ExerciseListItem e;
            e.id = 100 + i;
            content.exercises << e;
        }
        content.answerOn(*graph.api);
    }
    // The current state is delivered as soon as following starts. The test of the stored entry
    // relies on this when it reads the first seen state before settling.
    void watch(qint64 unitId = 12) {
        state::follow(lifetime, *graph.container, unitOfflineProvider(unitId),
                      [this](const UnitOfflineState& s) { seen << s; });
    }
    UnitOfflineState stateOf(qint64 unitId = 12) {
        return graph.container->read(unitOfflineProvider(unitId));
    }
    // Starts the task without waiting for it. The returned handle tells through done whether it
    // has ended, which for a real run needs the virtual time to be advanced.
    std::shared_ptr<test::Launched<void>> download(qint64 unitId = 12) {
        return test::launch(
            graph.container->notifierHandle(unitOfflineProvider(unitId))->download());
    }
    void cancel(qint64 unitId = 12) {
        graph.container->notifierHandle(unitOfflineProvider(unitId))->cancel();
    }
    std::optional<Json> storedEntry(qint64 unitId = 12) const {
        return graph.base.store->getJson(core::StoreKeys::unitOffline(7, unitId));
    }
    // The cache is read through a task, which is run to its end here, while the store's entry
    // above is read directly.
    std::optional<Json> marker(qint64 unitId = 12) {
        auto cache = graph.container->read(providers::jsonCacheProvider);
        return test::runTask(cache->read(UnitOfflineKeys::marker(7, unitId)));
    }
    // Following ends before the container goes, so no state can reach the callback while the graph
    // is being taken down.
    void tearDownGraph() {
        lifetime.end();
        graph.container.reset();
    }
    // Left to the language, members would be destroyed in reverse order: the list of seen states
    // first, while the subscription that appends to it was still in place.
    ~UnitOfflineNotifierTest() override { tearDownGraph(); }
};

TEST_F(UnitOfflineNotifierTest, ASuccessfulRunPublishesItsProgressAndRemembersTheCopy) {
    watch();
    graph.settle();
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    auto run = download();
    // The running state is published by the call itself, before any virtual time passes.
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::running);
    graph.advance(core::Millis(2000));
    ASSERT_TRUE(run->done);
    // The unit, its eight lists and four exercises.
    const UnitOfflineState saved = stateOf();
    EXPECT_EQ(saved.phase, UnitOfflinePhase::saved);
    EXPECT_EQ(saved.done, 13);
    EXPECT_EQ(saved.total, 13);
    ASSERT_TRUE(saved.savedAt);
    EXPECT_EQ(storedEntry(), UnitOfflineKeys::body(*saved.savedAt));
    EXPECT_EQ(marker(), UnitOfflineKeys::body(*saved.savedAt));
    // Starts below zero so that a first running state with 0 done is accepted. After that the
    // count may repeat but must not fall.
    int last = -1;
    for (const UnitOfflineState& s : seen) {
        if (s.phase != UnitOfflinePhase::running)
            continue;
        EXPECT_GE(s.done, last);
        // There was no earlier copy, so a running state has no saved time to show. An update of an
        // existing copy does keep it.
        EXPECT_EQ(s.savedAt, std::nullopt);
        last = s.done;
    }
    // The last running state already shows the full 13, so the progress reaches its end before the
    // phase turns to saved.
    EXPECT_EQ(last, 13);
}

TEST_F(UnitOfflineNotifierTest, BothMarksHoldTheClockTimeOfTheEnd) {
    // Without latency the clock does not move during the run, which makes the saved time
    // predictable enough to compare with a literal.
    graph.api->latency = core::Millis(0);
    watch();
    auto run = download();
    graph.settle();
    ASSERT_TRUE(run->done);
    const Json expected = Json::parse(R"({"saved_at":"2025-01-01T00:00:00Z"})");
    EXPECT_EQ(storedEntry(), expected);
    EXPECT_EQ(marker(), expected);
    EXPECT_EQ(stateOf().savedAt, kNewYear);
}

TEST_F(UnitOfflineNotifierTest, DownloadWhileRunningStartsNothing) {
    watch();
    auto first = download();
    graph.advance(core::Millis(150));
    const int generation = graph.container->notifierHandle(unitOfflineProvider(12))->generation();
    auto second = download();
    // The second call has ended although no time was advanced, so it returned without waiting for
    // the first run.
    EXPECT_TRUE(second->done);
    // An unchanged generation shows that the first run is still the current one and was not
    // replaced. The single unit request below confirms it from the service's side.
    EXPECT_EQ(graph.container->notifierHandle(unitOfflineProvider(12))->generation(), generation);
    graph.advance(core::Millis(2000));
    EXPECT_EQ(graph.api->count(QStringLiteral("unit")), 1);
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::saved);
}

TEST_F(UnitOfflineNotifierTest, ACancelledRunThatFinishesLaterChangesNothing) {
    watch();
    // The first run's last tasks are in flight when it is cancelled; then it finishes.
    QList<models::ExerciseListItem> three;
    // Three exercises instead of the fixture's four, so that all of them are in flight together
    // and none is left waiting when the run is cancelled.
    for (int i = 0; i < 3; ++i) {
        models::ExerciseListItem e;
        e.id = 100 + i;
        three << e;
    }
    graph.api->answer(QStringLiteral("unitExercises"), three);
    graph.api->latencyOf.insert(QStringLiteral("exercise"), core::Millis(1000));
    auto first = download();
    graph.advance(core::Millis(600)); // unit, lists, and its last exercise tasks started
    // Checks the premise: without all three requests started, the cancel would not hit the run at
    // its last step.
    ASSERT_EQ(graph.api->count(QStringLiteral("exercise")), 3);
    cancel();
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    // The first run's exercises started by 600 ms and take 1000, so they end by 1600. The second
    // run starts at 600 and its exercises take 3000, so at 2100, where the checks are made, it
    // must still be running.
    graph.api->latencyOf.insert(QStringLiteral("exercise"), core::Millis(3000));
    auto second = download();
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::running);
    graph.advance(core::Millis(1500)); // the first run's tasks have all ended
    EXPECT_TRUE(first->done);
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::running);
    // The first run has ended by now but was cancelled, so it must neither store an entry or
    // marker nor turn the second run's state to saved.
    EXPECT_EQ(storedEntry(), std::nullopt);
    EXPECT_EQ(marker(), std::nullopt);
    graph.advance(core::Millis(8000));
    EXPECT_TRUE(second->done);
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::saved);
    EXPECT_NE(storedEntry(), std::nullopt);
}

TEST_F(UnitOfflineNotifierTest, CancelGoesBackToThePreviousCopy) {
    watch();
    auto first = download();
    graph.advance(core::Millis(2000));
    const auto savedAt = stateOf().savedAt;
    ASSERT_TRUE(savedAt);
    auto update = download();
    graph.advance(core::Millis(150));
    EXPECT_EQ(stateOf().savedAt, savedAt); // kept while running
    cancel();
    // Cancelling an update returns to saved with the old time, not to idle, and the counts go back
    // to 0 of 0.
    EXPECT_EQ(stateOf(), (UnitOfflineState{UnitOfflinePhase::saved, 0, 0, savedAt}));
    // Lets the requests that were in flight at the cancel come back. Their answers must not change
    // the restored state.
    graph.advance(core::Millis(2000));
    EXPECT_EQ(stateOf(), (UnitOfflineState{UnitOfflinePhase::saved, 0, 0, savedAt}));
}

TEST_F(UnitOfflineNotifierTest, SigningOutDuringARunRecordsNothingOfIt) {
    watch();
    auto run = download();
    graph.advance(core::Millis(250));
    ASSERT_EQ(stateOf().phase, UnitOfflinePhase::running);
    // Taken before signing out, so that any request started afterwards shows up as a difference.
    const int calls = static_cast<int>(graph.api->calls.size());
    {
        auto auth = graph.container->notifierHandle(providers::authProvider);
        // The cast is not checked at run time. It holds as long as the fixture supplies its own
        // notifier for the auth provider.
        static_cast<OfflineAuthNotifier&>(*auth).signOut();
    }
    graph.settle();
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    graph.advance(core::Millis(3000));
    EXPECT_TRUE(run->done);
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    EXPECT_EQ(storedEntry(), std::nullopt);
    EXPECT_EQ(marker(), std::nullopt);
    // It stopped at its next step: only the requests then in flight ended.
    EXPECT_EQ(graph.api->calls.size(), calls);
    // Signed out, a download starts nothing.
    auto again = download();
    EXPECT_TRUE(again->done);
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    EXPECT_EQ(graph.api->calls.size(), calls);
}

TEST_F(UnitOfflineNotifierTest, AFailedUpdateKeepsThePreviousCopy) {
    watch();
    auto first = download();
    graph.advance(core::Millis(2000));
    const auto savedAt = stateOf().savedAt;
    ASSERT_TRUE(savedAt);
    // Exercise requests now fail while the unit and its lists still load, so the update breaks
    // after part of its work is done.
    graph.api->failures.insert(QStringLiteral("exercise"),
                               core::ApiException(core::ApiErrorCode::serverError));
    // Moves the clock on by a minute. Otherwise a wrongly refreshed saved time could equal the old
    // one and go unnoticed.
    graph.base.clock.advance(core::Millis(60000));
    auto update = download();
    graph.advance(core::Millis(2000));
    const UnitOfflineState failed = stateOf();
    EXPECT_EQ(failed.phase, UnitOfflinePhase::failed);
    EXPECT_EQ(failed.done, 0);
    EXPECT_EQ(failed.total, 0);
    EXPECT_EQ(failed.savedAt, savedAt);
    ASSERT_TRUE(failed.error);
    try {
        // An exception pointer cannot be inspected directly, so it is rethrown to reach the error
        // code. The last handler turns any other type into a test failure.
        std::rethrow_exception(failed.error);
    } catch (const core::ApiException& e) {
        EXPECT_EQ(e.code(), core::ApiErrorCode::serverError);
    } catch (...) {
        ADD_FAILURE() << "not the service's error";
    }
    EXPECT_EQ(storedEntry(), UnitOfflineKeys::body(*savedAt));
}

TEST_F(UnitOfflineNotifierTest, AtBuildAMissingMarkerDropsTheEntry) {
    struct Case {
        const char* name;
        bool withMarker;
        UnitOfflineState expected;
    };
    for (const Case& c : {Case{"marker present", true, {UnitOfflinePhase::saved, 0, 0, kNewYear}},
                          Case{"marker missing", false, {}}}) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's subscription before its container is replaced by the rebuild.
        // The same lifetime is then used again by the next watch.
        lifetime.end();
        seen.clear();
        const Json body = UnitOfflineKeys::body(kNewYear);
        test::runTask(graph.base.store->setJson(core::StoreKeys::unitOffline(7, 12), body));
        auto cache = graph.container->read(providers::jsonCacheProvider);
        if (c.withMarker)
            test::runTask(cache->write(UnitOfflineKeys::marker(7, 12), body));
        else
            test::runTask(cache->remove(UnitOfflineKeys::marker(7, 12)));
        graph.rebuild();
        watch();
        // The first state comes from the stored entry alone, so it is saved in both cases. The
        // marker is checked afterwards, and a missing one turns the state to idle and removes the
        // entry.
        EXPECT_EQ(seen.constFirst(), (UnitOfflineState{UnitOfflinePhase::saved, 0, 0, kNewYear}));
        graph.settle();
        EXPECT_EQ(stateOf(), c.expected);
        EXPECT_EQ(storedEntry().has_value(), c.withMarker);
    }
}

TEST_F(UnitOfflineNotifierTest, ACacheClearedDuringTheRunLeavesNoMarker) {
    watch();
    auto run = download();
    graph.advance(core::Millis(250));
    ASSERT_EQ(stateOf().phase, UnitOfflinePhase::running);
    // The clear falls in the middle of the run, so what was cached before it is gone. The run
    // still ends as saved but writes no marker, which lets the next build recognise the incomplete
    // copy and drop it.
    test::runTask(graph.container->read(providers::jsonCacheProvider)->clear());
    graph.advance(core::Millis(2000));
    ASSERT_TRUE(run->done);
    EXPECT_EQ(stateOf().phase, UnitOfflinePhase::saved); // until the next build
    EXPECT_EQ(marker(), std::nullopt);
    lifetime.end();
    graph.rebuild();
    watch();
    graph.settle();
    EXPECT_EQ(stateOf(), UnitOfflineState{});
    EXPECT_EQ(storedEntry(), std::nullopt);
}

TEST_F(UnitOfflineNotifierTest, TwoUnitsDownloadAtOnceEachWithItsPool) {
    watch(12);
    watch(13);
    auto a = download(12);
    auto b = download(13);
    graph.advance(core::Millis(3000));
    ASSERT_TRUE(a->done && b->done);
    // The peak is the highest number of requests in flight at once. Two units reach 6, three for
    // each, where a pool shared between them would have stayed at 3.
    EXPECT_EQ(graph.api->peak, 6);
    EXPECT_EQ(stateOf(12).phase, UnitOfflinePhase::saved);
    EXPECT_EQ(stateOf(13).phase, UnitOfflinePhase::saved);
    EXPECT_NE(storedEntry(13), std::nullopt);
}

} // namespace
} // namespace orva::features::unit
