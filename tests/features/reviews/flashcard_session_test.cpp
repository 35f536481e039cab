// The review run against a backend whose grades the test holds and settles: what a grade does
// in each state, how a run ends (offline, deleted cards, failures), what a reload does to a
// grade in flight, when the hub's counts go stale, and the interval preview.
#include "features/reviews/controllers/flashcard_session.h"

#include "core/run_task.h"
#include "providers/review_providers.h"
#include "reviews_graph.h"

#include <gtest/gtest.h>

namespace orva::features::reviews {
namespace {

using core::ApiErrorCode;
using core::ApiException;
using test::launch;
using test::reviews::card;
using test::reviews::cards;
using test::reviews::reviewOf;

// Drives the controller behind a flashcard run without any widget: a test loads a list, turns and
// grades cards, then reads the state the controller publishes. The fixture keeps a listener on the
// provider for the length of the test and settles the graph after each grade, so assertions see
// the state once everything able to complete has done so. A held grade stays open until the test
// sets its value, which makes the time between sending and answer observable. The interval tests
// at the end call the pure schedule function and need no graph.
const providers::FlashcardsKey dueKey{true, 4};

struct FlashcardSessionTest : ::testing::Test {
    test::reviews::ReviewsGraph graph;
    state::NotifierHandle<FlashcardSessionController> session;
    core::Lifetime watching;

    // The backend's list is set before anything listens, because the first listener may already
    // start the fetch. The listener goes into watching so that the provider stays in use until the
    // test ends.
    void open(QList<models::Flashcard> list, providers::FlashcardsKey key = dueKey) {
        graph.api->answer(QStringLiteral("flashcards"), std::move(list));
        watching.add(graph.container->listen(flashcardSessionControllerProvider(key),
                                             [](const FlashcardSessionState&) {}));
        session = graph.container->notifierHandle(flashcardSessionControllerProvider(key));
        graph.settle();
    }
    const FlashcardSessionState& now() const { return session->state(); }
    // Returns the launched task instead of its result, since a held grade is still running after
    // the settle. Once done is true, the inner optional is the failure. It is empty for an
    // accepted grade and for an ignored one alike, so tests tell those two apart by call counts
    // and state.
    std::shared_ptr<test::Launched<std::optional<std::exception_ptr>>> grade(FlashcardGrade g) {
        auto out = launch(session->grade(g));
        graph.settle();
        return out;
    }
};

// Rethrowing is the way to reach the type behind an exception_ptr. A null pointer must be filtered
// out first, because rethrowing one is undefined. Every outcome other than an ApiException gives
// nullopt.
std::optional<ApiErrorCode> codeOf(const std::optional<std::exception_ptr>& e) {
    try {
        if (e && *e)
            std::rethrow_exception(*e);
    } catch (const ApiException& api) {
        return api.code();
    } catch (...) {
    }
    return std::nullopt;
}

TEST_F(FlashcardSessionTest, AGradeBeforeTheTurnOrWhileOneIsSentChangesNothing) {
    open(cards(2));
    auto early = grade(FlashcardGrade::good);
    ASSERT_TRUE(early->done);
    EXPECT_EQ(*early->value, std::nullopt);
    EXPECT_EQ(graph.calls("reviewFlashcard"), 0);
    EXPECT_FALSE(now().saving);

    // Grades are held before the card is turned, so the first one stays in the saving state while
    // the second grade and the second flip are tried.
    auto held = graph.holdGrades();
    session->flip();
    auto first = grade(FlashcardGrade::good);
    EXPECT_TRUE(now().saving);
    auto second = grade(FlashcardGrade::easy);
    ASSERT_TRUE(second->done);
    EXPECT_EQ(*second->value, std::nullopt);
    session->flip();
    EXPECT_TRUE(now().flipped) << "no turn while a grade is sent";
    EXPECT_EQ(graph.calls("reviewFlashcard"), 1);

    held.setValue(reviewOf(1));
    graph.settle();
    ASSERT_TRUE(first->done);
    // Only the answer moves the run on: index goes from 0 to 1 and the next card starts on its
    // question side. The ignored easy leaves no count behind.
    EXPECT_EQ(now().index, 1);
    EXPECT_FALSE(now().flipped);
    EXPECT_EQ(now().countOf(FlashcardGrade::good), 1);
    EXPECT_EQ(now().countOf(FlashcardGrade::easy), 0);
}

// How a one-card run ends for each answer of the service.
TEST_F(FlashcardSessionTest, EachOutcomeOfTheOnlyCardsGrade) {
    struct Case {
        const char* name;
        std::optional<ApiErrorCode> failure;
        bool pending;
        bool finished;
        // An offline grade counts as reviewed and as queued, a deleted card counts as skipped
        // only, and a refused grade counts nowhere because the card is still to be graded.
        int queued, skipped, reviewed;
    };
    const Case cases[] = {
        {"offline", std::nullopt, true, true, 1, 0, 1},
        {"accepted", std::nullopt, false, true, 0, 0, 1},
        {"deleted", ApiErrorCode::notFound, false, true, 0, 1, 0},
        {"refused", ApiErrorCode::serverError, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own graph, so a failure or answer registered for one case cannot
        // reach the next.
        test::reviews::ReviewsGraph g;
        g.api->answer(QStringLiteral("flashcards"), cards(1));
        if (c.failure)
            g.api->failures.insert(QStringLiteral("reviewFlashcard"), ApiException(*c.failure));
        else
            g.api->answer(QStringLiteral("reviewFlashcard"), reviewOf(1, c.pending));
        core::Lifetime l;
        l.add(g.container->listen(flashcardSessionControllerProvider(dueKey),
                                  [](const FlashcardSessionState&) {}));
        auto s = g.container->notifierHandle(flashcardSessionControllerProvider(dueKey));
        g.settle();
        s->flip();
        auto result = launch(s->grade(FlashcardGrade::hard));
        g.settle();
        ASSERT_TRUE(result->done);
        EXPECT_EQ(codeOf(*result->value), c.failure);
        const FlashcardSessionState& st = s->state();
        EXPECT_EQ(st.finished(), c.finished);
        EXPECT_EQ(st.queued, c.queued);
        EXPECT_EQ(st.skipped, c.skipped);
        EXPECT_EQ(st.reviewed(), c.reviewed);
        // With one card, index 1 is past the end, which is why current() is null exactly in the
        // finished cases.
        EXPECT_EQ(st.index, c.finished ? 1 : 0);
        EXPECT_FALSE(st.saving);
        EXPECT_EQ(st.flipped, !c.finished) << "a refused grade leaves the answer side up";
        EXPECT_EQ(st.current() != nullptr, !c.finished);
    }
}

TEST_F(FlashcardSessionTest, ALoadedEmptyListIsEmptyNotFinished) {
    open({});
    EXPECT_TRUE(now().cardsValue.hasValue());
    EXPECT_EQ(now().total(), 0);
    // Index and total are both 0 here, so finished() cannot be a bare comparison of the two: a run
    // without cards never counts as finished.
    EXPECT_FALSE(now().finished());
    EXPECT_EQ(now().current(), nullptr);
    EXPECT_EQ(now().reviewed(), 0);
    session->flip();
    EXPECT_FALSE(now().flipped);
}

TEST_F(FlashcardSessionTest, AReloadDuringAGradeDropsTheLateAnswerAndStartsOver) {
    open(cards(3));
    graph.api->answer(QStringLiteral("reviewFlashcard"), reviewOf(1));
    session->flip();
    grade(FlashcardGrade::good);
    // The run must have moved off its first card, otherwise the return to index 0 after the reload
    // would prove nothing.
    ASSERT_EQ(now().index, 1);

    auto held = graph.holdGrades();
    session->flip();
    auto late = grade(FlashcardGrade::again);
    // Reloading the list under the run resets it at once, while the second grade is still waiting
    // for its answer.
    graph.container->invalidate(providers::flashcardsProvider(dueKey));
    graph.settle();
    EXPECT_EQ(now().index, 0);
    EXPECT_EQ(now().reviewed(), 0);

    held.setValue(reviewOf(2));
    graph.settle();
    ASSERT_TRUE(late->done);
    // The late grade's task still completes, without an error, but its answer belongs to the old
    // run and must not advance or count in the new one.
    EXPECT_EQ(*late->value, std::nullopt);
    EXPECT_EQ(now().index, 0);
    EXPECT_FALSE(now().flipped);
    EXPECT_FALSE(now().saving);
    EXPECT_EQ(now().reviewed(), 0);
}

TEST_F(FlashcardSessionTest, AFinishedRunMakesEveryCachedYearOfTheHubFetchAgain) {
    core::Lifetime hubs;
    for (const std::optional<qint64> year : {std::optional<qint64>(), std::optional<qint64>(9)})
        hubs.add(graph.container->listen(providers::reviewsProvider(year),
                                         [](const state::AsyncValue<models::ReviewsHub>&) {}));
    open(cards(2));
    // Settling inside open() also lets both hub listeners fetch, one without a year and one for
    // year 9, hence the starting count of 2.
    const int before = graph.calls("reviews");
    ASSERT_EQ(before, 2);
    graph.api->answer(QStringLiteral("reviewFlashcard"), reviewOf(1));
    session->flip();
    grade(FlashcardGrade::good);
    EXPECT_EQ(graph.calls("reviews"), before) << "an unfinished run leaves the hub alone";
    // The last card was deleted meanwhile: the run still ends, and the hub is stale.
    graph.api->failures.insert(QStringLiteral("reviewFlashcard"),
                               ApiException(ApiErrorCode::notFound));
    session->flip();
    grade(FlashcardGrade::good);
    ASSERT_TRUE(now().finished());
    // One more fetch for each of the two listened years: 2 becomes 4.
    EXPECT_EQ(graph.calls("reviews"), before + 2);
}

TEST(FlashcardScheduleTest, IntervalsOfANewCardAndAfterOneRepetition) {
    const QDateTime at(QDate(2025, 5, 1), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(FlashcardSchedule::againDelayMinutes, 10);
    const std::pair<FlashcardGrade, qint64> fresh[] = {
        {FlashcardGrade::hard, 1}, {FlashcardGrade::good, 1}, {FlashcardGrade::easy, 4}};
    for (const auto& [g, days] : fresh) {
        const auto next = FlashcardSchedule::next(std::nullopt, g, at, 77);
        EXPECT_EQ(next.intervalDays, days);
        EXPECT_EQ(next.flashcardId, 77);
        EXPECT_FALSE(next.pending);
    }
    models::FlashcardReviewState once;
    once.flashcardId = 5;
    once.intervalDays = 1;
    once.repetitions = 1;
    EXPECT_EQ(FlashcardSchedule::next(once, FlashcardGrade::good, at, 9).intervalDays, 3);
    // The id comes from the earlier state (5); the argument 9 is used only when there is no such
    // state, as with 77 above.
    EXPECT_EQ(FlashcardSchedule::next(once, FlashcardGrade::good, at, 9).flashcardId, 5);

    // Day intervals stay within a year, however long the card has run.
    for (double ease : {1.3, 2.5, 5.0}) {
        // The list starts at 0, a card without an interval, and ends at 365, where a further
        // lengthening has to be cut off at the limit.
        for (qint64 interval : {0, 1, 40, 200, 365}) {
            for (FlashcardGrade g :
                 {FlashcardGrade::hard, FlashcardGrade::good, FlashcardGrade::easy}) {
                models::FlashcardReviewState r;
                r.ease = ease;
                r.intervalDays = interval;
                r.repetitions = interval > 0 ? 4 : 0;
                const qint64 days = FlashcardSchedule::next(r, g, at, 1).intervalDays;
                EXPECT_GE(days, 1);
                EXPECT_LE(days, 365);
            }
        }
    }
}

} // namespace
} // namespace orva::features::reviews
