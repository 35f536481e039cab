// The subject list follows the session, the visible subjects drop hidden ones, and the active
// subject falls back to the first visible one, storing that choice except on a first run
// with the default subject first.
#include "providers/subject_providers.h"

#include "core/run_task.h"
#include "pupil_graph_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using namespace std::chrono_literals;

namespace {

using SubjectsTest = PupilGraph;

// Keeps the order of the list, so the comparisons below check order as well as membership.
QList<qint64> ids(const QList<models::Subject>& subjects) {
    QList<qint64> out;
    for (const auto& s : subjects)
        out.append(s.id);
    return out;
}

TEST_F(SubjectsTest, ActiveSubjectResolution) {
    const auto physics = subject(1, "physics");
    const auto chemistry = subject(2, "chemistry");
    // stored is the id seeded before the graph is built, active the subject expected to be in
    // effect, and list what the backend answers.
    struct Case {
        const char* name;
        std::optional<qint64> stored;
        QList<models::Subject> list;
        std::optional<qint64> active;
        std::optional<qint64> storedAfter; // none: nothing written
    };
    // With 2 stored but hidden, physics is the first visible subject: 1 becomes active and is
    // written. When all are hidden there is nothing to fall back to, so the stored 2 is left alone
    // and can apply again later. On a first run physics is active without a write, while chemistry
    // in first place is stored as 2.
    const QList<Case> cases{
        {"first run, physics first", {}, {physics, chemistry}, 1, {}},
        {"first run, chemistry first", {}, {chemistry, physics}, 2, 2},
        {"stored and visible", 2, {physics, chemistry}, 2, {}},
        {"stored but hidden", 2, {physics, subject(2, "chemistry", true)}, 1, 1},
        {"stored but gone", 7, {physics, chemistry}, 1, 1},
        {"all hidden", 2, {subject(1, "physics", true)}, {}, {}},
        {"no subjects", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new graph and store for each case, so neither a cached list nor an earlier write can
        // decide the result.
        container.reset();
        store = std::make_shared<RecordingLocalStore>();
        if (c.stored)
            store->seed(activeSubjectKey, *c.stored);
        api->answer("mySubjects", c.list);
        signIn(5);

        auto sub = graph().listen(activeSubjectProvider, [](const auto&) {});
        // The fallback is already in effect here, before its id has been stored.
        const auto active = graph().read(activeSubjectProvider);
        EXPECT_EQ(active ? std::optional(active->id) : std::nullopt, c.active);
        clock.flush(); // the follow-up write runs after the computation
        // Where nothing is written the id stays as seeded, even if it matches no visible subject:
        // 2 in the all-hidden case, none on a first run with physics first.
        EXPECT_EQ(graph().read(activeSubjectIdProvider), c.storedAfter ? c.storedAfter : c.stored);
        EXPECT_EQ(core::currentSubjectId(), c.storedAfter ? c.storedAfter : c.stored);
        if (c.storedAfter) {
            ASSERT_EQ(store->writes.size(), 1);
            EXPECT_EQ(store->writes[0].second, RecordingLocalStore::Value(*c.storedAfter));
        } else {
            EXPECT_TRUE(store->writes.isEmpty());
        }
        // Publishing the stored id can recompute the active subject, so it is read again to show
        // that the outcome is stable.
        EXPECT_EQ(graph().read(activeSubjectProvider)
                      ? std::optional(graph().read(activeSubjectProvider)->id)
                      : std::nullopt,
                  c.active);
    }
}

TEST_F(SubjectsTest, SetPublishesAndMirrorsBeforeStoringAndSkipsTheCurrentId) {
    std::optional<qint64> mirroredAtWrite;
    std::optional<qint64> publishedAtWrite;
    // Runs inside the write, so it catches the mirror and the provider as they stand at that
    // moment. Either would still be empty if the write came first.
    store->onWrite = [&](const QString&) {
        mirroredAtWrite = core::currentSubjectId();
        publishedAtWrite = graph().read(activeSubjectIdProvider);
    };
    const auto active = graph().notifierHandle(activeSubjectIdProvider);
    EXPECT_EQ(graph().read(activeSubjectIdProvider), std::nullopt);
    runTask(active->set(3));
    runTask(active->set(3));
    EXPECT_EQ(mirroredAtWrite, 3);
    EXPECT_EQ(publishedAtWrite, 3);
    EXPECT_EQ(store->writes.size(), 1);

    // A failed write reaches the caller; the id stays in effect.
    store->failWrites = true;
    // Unlike the theme setting, whose failed write is swallowed, this one throws to whoever called
    // set().
    EXPECT_THROW(runTask(active->set(4)), std::runtime_error);
    EXPECT_EQ(graph().read(activeSubjectIdProvider), 4);
    EXPECT_EQ(core::currentSubjectId(), 4);
}

TEST_F(SubjectsTest, TheListFollowsTheSessionAndStream) {
    api->answer("mySubjects", QList{subject(1, "physics"), subject(2, "chemistry", true)});
    auto sub = graph().listen(visibleSubjectsProvider, [](const auto&) {});
    // Signed out, the list is a finished empty value, so code that reads it needs no separate case
    // for a missing pupil.
    EXPECT_TRUE(graph().read(visibleSubjectsProvider).isEmpty());
    EXPECT_TRUE(graph().read(mySubjectsProvider).hasValue()); // an empty list, not an error
    EXPECT_TRUE(takeCalls().isEmpty());

    signIn(5, 1, 2);
    EXPECT_EQ(ids(graph().read(visibleSubjectsProvider)), QList<qint64>{1});
    // Hidden subjects stay in the full list and are dropped only from the visible one.
    EXPECT_EQ(ids(*graph().read(mySubjectsProvider).valueOrNull()), (QList<qint64>{1, 2}));
    signIn(5, 3, 2); // another year, same stream: no reload
    signIn(5, 3, 4);
    // Three sign-ins but two loads: the first one, and the change of stream from 2 to 4. The year
    // alone does not matter.
    EXPECT_EQ(takeCalls(), (QStringList{"mySubjects()", "mySubjects()"}));

    signOut();
    EXPECT_TRUE(graph().read(visibleSubjectsProvider).isEmpty());
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(SubjectsTest, AFailedReloadKeepsTheLastVisibleList) {
    api->answer("mySubjects", QList{subject(1, "physics")});
    signIn(5);
    auto sub = graph().listen(visibleSubjectsProvider, [](const auto&) {});
    const auto loadedAt = graph().notifierHandle(mySubjectsProvider)->loadedAt();
    ASSERT_TRUE(loadedAt);

    api->failure = core::ApiException(core::ApiErrorCode::network);
    // Moves time on so that a failed reload that wrongly renewed loadedAt would be noticed below.
    clock.advance(1min);
    graph().notifierHandle(mySubjectsProvider)->refresh();
    EXPECT_TRUE(graph().read(mySubjectsProvider).hasError());
    // The failed list provider reports its error, while the visible list still gives the last good
    // result, so the pupil's subjects do not vanish when the network drops.
    EXPECT_EQ(ids(graph().read(visibleSubjectsProvider)), QList<qint64>{1});
    EXPECT_EQ(graph().notifierHandle(mySubjectsProvider)->loadedAt(), loadedAt);
}

TEST_F(SubjectsTest, RefreshIfStaleWaitsThirtySecondsAndSkipsRunningLoads) {
    api->answer("mySubjects", QList{subject(1, "physics")});
    signIn(5);
    auto sub = graph().listen(mySubjectsProvider, [](const auto&) {});
    const auto subjects = graph().notifierHandle(mySubjectsProvider);
    // Drops the first load from the record, so the counts below are those of the refreshes.
    takeCalls();

    clock.advance(10s);
    subjects->refresh(true);
    EXPECT_TRUE(takeCalls().isEmpty());
    // 10s and 19.999s make 29.999s since the load, which is still fresh. One more millisecond
    // gives exactly 30s, and that already counts as stale.
    clock.advance(19999ms);
    subjects->refresh(true);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    // Holds the next answer back, so the load stays running until the gate is opened.
    api->subjectsGate.emplace();
    subjects->refresh(true);
    EXPECT_EQ(takeCalls().size(), 1);
    ASSERT_TRUE(graph().read(mySubjectsProvider).isLoading());

    // After an hour the list is stale by any measure, so the running load is the only reason for
    // the skipped refresh.
    clock.advance(1h);
    subjects->refresh(true); // a load is running
    EXPECT_TRUE(takeCalls().isEmpty());
    subjects->refresh(); // without ifStale: always
    EXPECT_EQ(takeCalls().size(), 1);

    // Copied before the reset, which destroys the one in the optional. The copy still settles the
    // answers that are waiting, and later loads find no gate.
    auto gate = *api->subjectsGate;
    api->subjectsGate.reset();
    gate.setValue();
    EXPECT_FALSE(graph().read(mySubjectsProvider).isLoading());
    // The time is renewed once a load succeeds, so the thirty seconds count from here.
    EXPECT_EQ(subjects->loadedAt(), clock.now());
}

} // namespace
