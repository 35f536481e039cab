// The home, lab and review data providers: the session comes first (no request while signed
// out), each makes its one call with the key's arguments, and each reloads on exactly the
// context values it watches.
#include "providers/curriculum_providers.h"
#include "providers/home_providers.h"
#include "providers/lab_providers.h"
#include "providers/review_providers.h"
#include "providers/subject_providers.h"

#include "core/run_task.h"
#include "pupil_graph_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using namespace std::chrono_literals;

namespace {

using DataProvidersTest = PupilGraph;

// Gives the code of an ApiException and nothing otherwise. Nothing therefore also covers a
// provider still loading, so callers check the recorded calls as well where that matters.
template <class P>
std::optional<core::ApiErrorCode> errorCode(state::ProviderContainer& g, const P& provider) {
    const auto value = g.read(provider);
    const auto error = value.template errorAs<core::ApiException>();
    return error ? std::optional(error->code()) : std::nullopt;
}

// Pairs the call expected in the fake service's log with a function that reads the provider. The
// function takes the container as an argument because a test may replace it.
struct Row {
    const char* call;
    std::function<std::optional<core::ApiErrorCode>(state::ProviderContainer&)> load;
};

const QList<Row>& rows() {
    static const QList<Row> table{
        {"home()", [](auto& g) { return errorCode(g, homeProvider); }},
        {"experiments(3,optics,none)",
         [](auto& g) {
             // The key's fields are not in the order of the call's arguments: {optics, 3} is
             // requested as experiments(3,optics,none).
             return errorCode(g, experimentsProvider({QStringLiteral("optics"), 3}));
         }},
        {"experiments(4,none,2)",
         [](auto& g) {
             // The same service call reached through another key: {2, 4} becomes
             // experiments(4,none,2), with no subject slug.
             return errorCode(g, yearExperimentsProvider({2, 4}));
         }},
        {"experiment(pendulum)",
         [](auto& g) { return errorCode(g, experimentProvider(QStringLiteral("pendulum"))); }},
        {"reviews(none)", [](auto& g) { return errorCode(g, reviewsProvider(std::nullopt)); }},
        {"flashcards(true,9)",
         [](auto& g) {
             return errorCode(g, flashcardsProvider({true, 9}));
         }},
    };
    return table;
}

TEST_F(DataProvidersTest, SignedOutFailsUnauthenticatedWithoutARequestSignedInCallsOnce) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.call);
        // These providers have already failed once when signIn follows. The second loop thus also
        // shows that signing in makes them load again.
        EXPECT_EQ(row.load(graph()), core::ApiErrorCode::unauthenticated);
        EXPECT_TRUE(takeCalls().isEmpty());
    }
    signIn(5);
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.call);
        EXPECT_EQ(row.load(graph()), std::nullopt);
        EXPECT_EQ(takeCalls(), QStringList{row.call});
    }
    api->failure = core::ApiException(core::ApiErrorCode::notFound);
    // The providers loaded in the loop above would answer from what they hold. A new graph makes
    // every row ask the service again and meet the failure.
    container.reset();
    signIn(5);
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.call);
        // The service's own code must come through unchanged, not be turned into unauthenticated.
        EXPECT_EQ(row.load(graph()), core::ApiErrorCode::notFound);
    }
}

TEST_F(DataProvidersTest, HomeStampsSuccessfulLoadsOnly) {
    signIn(5);
    auto sub = graph().listen(homeProvider, [](const auto&) {});
    const QDateTime first = clock.now();
    EXPECT_EQ(graph().read(homeLoadedAtProvider), first);

    // Moves the clock so that the time of the first load differs from now; otherwise a stamp made
    // by the failed load would go unnoticed.
    clock.advance(5min);
    api->failure = core::ApiException(core::ApiErrorCode::network);
    graph().invalidate(homeProvider);
    EXPECT_TRUE(graph().read(homeProvider).hasError());
    EXPECT_EQ(graph().read(homeLoadedAtProvider), first);

    api->failure.reset();
    graph().invalidate(homeProvider);
    EXPECT_EQ(graph().read(homeLoadedAtProvider), clock.now());
}

TEST_F(DataProvidersTest, WhatEachProviderReloadsOn) {
    signIn(5, 1, 2, QStringLiteral("Sara Amrani"));
    std::vector<core::Subscription> subs;
    // Several providers reload after one change, and their order is not part of what is tested, so
    // the calls are compared sorted.
    auto sortedCalls = [this] {
        QStringList calls = takeCalls();
        calls.sort();
        return calls;
    };
    // Without a listener a provider would not reload by itself when something it watches changes.
    // The subscriptions stay in subs until the test ends.
    auto hold = [&](const auto& provider) {
        subs.push_back(graph().listen(provider, [](const auto&) {}));
    };
    hold(homeProvider);
    // Reviews and flashcards are each held twice, with and without an explicit id, because the two
    // forms react to different changes.
    hold(reviewsProvider(std::nullopt));
    hold(reviewsProvider(1));
    hold(flashcardsProvider({false, std::nullopt}));
    hold(flashcardsProvider({false, 7}));
    hold(experimentProvider(QStringLiteral("pendulum")));
    hold(yearExperimentsProvider({2, 1}));
    // Drops the calls of the first loads, so each check below sees only the reloads of its own
    // step.
    takeCalls();

    signIn(5, 1, 2, QStringLiteral("Samir Amrani")); // first name only
    EXPECT_EQ(takeCalls(), QStringList{"home()"});

    signIn(5, 3, 2, QStringLiteral("Samir Amrani")); // another year
    // The year went from 1 to 3. Only home and the two providers without an id follow it; those
    // with an id, and the lab, do not.
    EXPECT_EQ(sortedCalls(), (QStringList{"flashcards(false,none)", "home()", "reviews(none)"}));

    runTask(graph().notifierHandle(activeSubjectIdProvider)->set(8)); // another subject
    // Six of the seven reload. The single experiment page does not depend on the subject.
    EXPECT_EQ(sortedCalls(),
              (QStringList{"experiments(1,none,2)", "flashcards(false,7)", "flashcards(false,none)",
                           "home()", "reviews(1)", "reviews(none)"}));

    // Raising the epoch reloads all seven, whatever else each one watches.
    graph().notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
    EXPECT_EQ(takeCalls().size(), 7); // everything, the experiment page included
}

TEST_F(DataProvidersTest, LabListsStayCachedForTenMinutesWithoutListeners) {
    signIn(5);
    const YearKey key{2, 1};
    {
        // The subscription ends with this block, and the ten minutes start there.
        auto sub = graph().listen(yearExperimentsProvider(key), [](const auto&) {});
    }
    auto page = graph().listen(experimentProvider(QStringLiteral("pendulum")), [](const auto&) {});
    // Assigning an empty subscription releases the page. It has no such grace period, so it is
    // gone at the first check while the list remains.
    page = {};
    clock.advance(599s);
    EXPECT_TRUE(graph().exists(yearExperimentsProvider(key)));
    EXPECT_FALSE(graph().exists(experimentProvider(QStringLiteral("pendulum"))));
    // 599 s plus 1 s makes exactly the ten minutes, at which the list is dropped.
    clock.advance(1s);
    EXPECT_FALSE(graph().exists(yearExperimentsProvider(key)));
}

TEST_F(DataProvidersTest, AnExperimentPageIsTheOneAskedForWhateverItsAnswerNames) {
    signIn(5);
    // Covers an answer that names no slug and one that names a different experiment. In both cases
    // the provider puts in the slug it was asked for.
    for (const char* answered : {"", "other-slug"}) {
        models::ExperimentDetail detail;
        detail.slug = QString::fromLatin1(answered);
        api->answer(QStringLiteral("experiment"), detail);
        // Forces a new request, so the second round cannot be served the page of the first.
        graph().invalidate(experimentProvider(QStringLiteral("pendulum")));
        const auto page =
            runTask(graph().future(experimentProvider(QStringLiteral("pendulum"))).task());
        EXPECT_EQ(page.slug, QStringLiteral("pendulum")) << answered;
    }
}

models::UnitSummary unit(qint64 id) {
    models::UnitSummary u;
    u.id = id;
    return u;
}

// An experiment can belong to a unit in two ways, through its own unitId or through its list of
// linked units, and the tests combine both.
models::ExperimentSummary experiment(qint64 id, std::optional<qint64> unitId,
                                     QList<qint64> linked = {}) {
    models::ExperimentSummary e;
    e.id = id;
    e.unitId = unitId;
    for (qint64 l : linked)
        e.units.append(models::LabUnitLink{l, 0});
    return e;
}

TEST(LabChaptersOf, GroupsByUnitInListOrder) {
    // Experiment 1 goes to unit 20 by its unitId. Experiment 2 names unit 99, which is not listed,
    // but its links put it in both 10 and 20. Experiment 3 has only a link, to 10.
    const auto chapters = labChaptersOf({unit(10), unit(20), unit(30)},
                                        {experiment(1, 20), experiment(2, 99, {10, 20}),
                                         experiment(3, std::nullopt, {10}), experiment(4, 77)});
    ASSERT_EQ(chapters.size(), 2); // unit 30 has none; experiment 4 belongs nowhere
    EXPECT_EQ(chapters[0].unit.id, 10);
    EXPECT_EQ(chapters[1].unit.id, 20);
    auto ids = [](const LabChapter& c) {
        QList<qint64> out;
        for (const auto& e : c.experiments)
            out.append(e.id);
        return out;
    };
    // Inside a chapter the experiments keep the order of the input list, however each came to
    // belong there.
    EXPECT_EQ(ids(chapters[0]), (QList<qint64>{2, 3}));
    EXPECT_EQ(ids(chapters[1]), (QList<qint64>{1, 2}));
    // With no matching unit there are no chapters at all, not one empty chapter.
    EXPECT_TRUE(labChaptersOf({unit(10)}, {experiment(1, 5)}).isEmpty());
}

// Gives an empty list when there is no value yet, so a chapter provider still loading fails the
// comparison instead of crashing the test.
QList<qint64> chapterUnits(const state::AsyncValue<QList<LabChapter>>& value) {
    QList<qint64> ids;
    if (const auto* chapters = value.valueOrNull())
        for (const LabChapter& c : *chapters)
            ids.append(c.unit.id);
    return ids;
}

TEST_F(DataProvidersTest, LabChaptersJoinTheYearAndItsExperimentsAndFailWithEither) {
    const YearKey key{2, 1};
    // The missing session must surface through the joined provider too, before either of the two
    // requests is made.
    EXPECT_EQ(errorCode(graph(), labChaptersProvider(key)), core::ApiErrorCode::unauthenticated);
    EXPECT_TRUE(takeCalls().isEmpty());

    signIn(5);
    models::YearDetail year;
    year.units = {unit(10), unit(20), unit(30)};
    api->answer(QStringLiteral("year"), year);
    api->answer(QStringLiteral("experiments"),
                QList<models::ExperimentSummary>{experiment(1, 20), experiment(2, 10)});
    auto sub = graph().listen(labChaptersProvider(key), [](const auto&) {});
    // Unit 30 has no experiment and is left out, and the order is that of the year's units, not of
    // the experiments.
    EXPECT_EQ(chapterUnits(graph().read(labChaptersProvider(key))), (QList<qint64>{10, 20}));
    QStringList calls = takeCalls();
    calls.sort();
    EXPECT_EQ(calls, (QStringList{"experiments(1,none,2)", "year(1,2)"}));

    // The lab's refresh: a reloaded year gives new chapters without asking for the experiments.
    year.units = {unit(20)};
    api->answer(QStringLiteral("year"), year);
    // Only the year is invalidated. The experiments provider keeps its loaded list, and joining it
    // with the new year leaves unit 20 with experiment 1.
    graph().invalidate(yearProvider(key));
    EXPECT_EQ(chapterUnits(graph().read(labChaptersProvider(key))), (QList<qint64>{20}));
    EXPECT_EQ(takeCalls(), QStringList{"year(1,2)"});

    for (const char* failing : {"year", "experiments"}) {
        SCOPED_TRACE(failing);
        api->failures.insert(QString::fromLatin1(failing),
                             core::ApiException(core::ApiErrorCode::network));
        // Both sources are reloaded in each round, so the one that failed in the previous round
        // recovers and the error comes from the one named here.
        graph().invalidate(yearProvider(key));
        graph().invalidate(yearExperimentsProvider(key));
        EXPECT_EQ(errorCode(graph(), labChaptersProvider(key)), core::ApiErrorCode::network);
        // Cleared before the next round; otherwise "experiments" would be tested with the year
        // failing as well.
        api->failures.clear();
    }
}

} // namespace
