// Every curriculum, lesson, exercise, exam and quiz read: refused without a request while
// signed out, one backend call with the key's arguments when signed in, and the keep-alive
// of each kind of read.
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/exercise_providers.h"
#include "providers/lesson_providers.h"
#include "providers/quiz_providers.h"
#include "study_data_fixture.h"

#include <algorithm>
#include <chrono>
#include <functional>

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using namespace std::chrono_literals;

namespace {

using ErrorOf = std::function<std::optional<core::ApiErrorCode>(state::ProviderContainer&)>;
using Listen = std::function<core::Subscription(state::ProviderContainer&)>;

// One row of the table. The providers all have different types, so each is hidden behind two
// functions: error reads it once and returns its API error if any, listen opens a subscription.
struct Read {
    QString call; // what the backend is asked, as the fake records it
    ErrorOf error;
    Listen listen;
};

// The returned functions outlive this call, while a family member such as unitProvider(5) is a
// temporary of the caller. It is therefore copied, as its address would dangle. A provider that
// cannot be copied is held by address and has to outlive the table.
template <class P> Read read(QString call, const P& provider) {
    // Family members are small values; singletons are used by address.
    auto handle = [&provider] {
        if constexpr (std::is_copy_constructible_v<P>)
            return provider;
        else
            return &provider;
    }();
    // Gives both functions the same const P& whichever way the provider is held. For a copy, the
    // reference points into the closure itself.
    auto get = [handle]() -> const P& {
        if constexpr (std::is_copy_constructible_v<P>)
            return handle;
        else
            return *handle;
    };
    return {call, [get](state::ProviderContainer& c) { return apiErrorOf(c.read(get())); },
            [get](state::ProviderContainer& c) { return c.listen(get(), [](const auto&) {}); }};
}

// Builds the table anew on each call. Equal keys lead to the same cached value in the container,
// so rows from two calls are interchangeable. The key of yearProvider lists its parts the other
// way round from the backend call: {3, 2} is recorded as year(2,3).
QList<Read> everyRead() {
    // Fields left unset reach the backend as none, so this filter is recorded as
    // exams(2,none,prep,5).
    data::ExamsFilter prep;
    prep.schoolYearId = 2;
    prep.type = QStringLiteral("prep");
    prep.unitId = 5;
    data::QuizzesFilter ofLesson;
    ofLesson.lessonId = 7;
    return {
        read("year(2,3)", yearProvider({3, 2})),
        read("yearUnits(2,none)", yearUnitsProvider({std::nullopt, 2})),
        read("unit(5)", unitProvider(5)),
        read("unitLessons(5)", unitLessonsProvider(5)),
        read("unitSummaries(5)", unitSummariesProvider(5)),
        read("unitExercises(5)", unitExercisesProvider(5)),
        read("unitExams(5)", unitExamsProvider(5)),
        read("unitQuizzes(5)", unitQuizzesProvider(5)),
        read("lesson(7)", lessonProvider(7)),
        read("lessonHtml(7)", lessonHtmlProvider(7)),
        read("lessonExercises(7)", lessonExercisesProvider(7)),
        read("lessonSummary(7)", lessonSummaryProvider(7)),
        read("summary(8)", summaryProvider(8)),
        read("exercise(9)", exerciseProvider(9)),
        read("exerciseSolution(9)", exerciseSolutionProvider(9)),
        read("exams(2,none,prep,5)", examsProvider(prep)),
        read("exam(4)", examProvider(4)),
        read("examSeries(6)", examSeriesProvider(6)),
        read("quizzes(7,none,none)", quizzesProvider(ofLesson)),
        read("quiz(11)", quizProvider(11)),
        read("quizAttempts(2,11,none)", quizAttemptsProvider({2, 11})),
        read("quizAttempt(12)", quizAttemptProvider(12)),
        read("dailyChallenge()", dailyChallengeProvider),
        read("mistakes(none,10)", mistakesProvider(std::nullopt)),
    };
}

TEST_F(StudyDataTest, SignedOutReadsFailUnauthenticatedWithoutARequest) {
    // The pupil starts as nullopt, so no sign-out is needed first.
    for (const auto& r : everyRead())
        EXPECT_EQ(r.error(container), core::ApiErrorCode::unauthenticated) << qPrintable(r.call);
    EXPECT_EQ(api->calls, QStringList());

    // The years are what the onboarding shows before any profile exists.
    EXPECT_TRUE(container.read(yearsProvider).hasValue());
    // The one call also shows that the empty list above was not due to a fake that records
    // nothing.
    EXPECT_EQ(takeCalls(), QStringList{"years()"});
}

TEST_F(StudyDataTest, SignedInEachReadMakesOneCallWithItsKey) {
    signIn(1, 2, 3);
    for (const auto& r : everyRead()) {
        EXPECT_EQ(r.error(container), std::nullopt) << qPrintable(r.call);
        // takeCalls empties the list, so each row is compared with its own calls alone. A read
        // that also triggered another request would show up as a second entry.
        EXPECT_EQ(takeCalls(), QStringList{r.call});
    }
    // A failed call is the read's value.
    api->failure = core::ApiException(core::ApiErrorCode::network);
    // The first row is the year read. The clock has not moved, so its value is still within the
    // keep-alive and the failure set above is not met.
    EXPECT_EQ(everyRead().first().error(container), std::nullopt); // cached: no new call
    // Invalidates the whole family, so the next read of any year asks the backend and gets the
    // failure.
    container.invalidate(yearProvider);
    EXPECT_EQ(everyRead().first().error(container), core::ApiErrorCode::network);
}

TEST_F(StudyDataTest, SigningOutFailsOpenReadsAndSigningInLoadsThemAgain) {
    signIn(1);
    // The open subscription keeps the provider in use across sign-out and sign-in, as a visible
    // screen would.
    auto sub = container.listen(unitProvider(5), [](const auto&) {});
    EXPECT_TRUE(container.read(unitProvider(5)).hasValue());
    takeCalls();
    signOut();
    EXPECT_EQ(apiErrorOf(container.read(unitProvider(5))), core::ApiErrorCode::unauthenticated);
    EXPECT_EQ(takeCalls(), QStringList());
    signIn(2);
    EXPECT_TRUE(container.read(unitProvider(5)).hasValue());
    EXPECT_EQ(takeCalls(), QStringList{"unit(5)"});
    // The pupil is unchanged, yet the read loads again. Nothing reads the provider before the
    // calls are taken: the listener alone makes it recompute.
    container.notifierHandle(sessionEpochProvider)->update([](int e) { return e + 1; });
    EXPECT_EQ(takeCalls(), QStringList{"unit(5)"});
}

TEST_F(StudyDataTest, ReadsStayCachedForTheirKeepAliveThenGo) {
    struct Row {
        QString call; // of everyRead()
        std::chrono::seconds keep;
    };
    // A keep of 0s means the value goes once nobody listens. The names must match the call texts
    // of everyRead(), as rows are looked up by them.
    const QList<Row> rows = {
        {"year(2,3)", 600s},
        {"unit(5)", 300s},
        {"lessonHtml(7)", 600s},
        {"lessonSummary(7)", 0s},
        {"exercise(9)", 300s},
        {"exam(4)", 0s},
        {"quizzes(7,none,none)", 300s},
        {"dailyChallenge()", 0s},
    };
    signIn(1, 2, 3);
    const QList<Read> reads = everyRead();
    for (const auto& row : rows) {
        const auto found = std::find_if(reads.begin(), reads.end(),
                                        [&](const Read& r) { return r.call == row.call; });
        ASSERT_NE(found, reads.end()) << qPrintable(row.call);
        const Read r = *found;
        SCOPED_TRACE(qPrintable(r.call));
        // Listening starts the load, and cancelling at once leaves the value without a listener,
        // so from here only the keep-alive holds it.
        r.listen(container).cancel();
        EXPECT_EQ(takeCalls().size(), 1);
        if (row.keep > 0s) {
            clock.advance(row.keep - 1s);
            r.listen(container).cancel(); // back within the keep-alive: the kept value
            EXPECT_EQ(takeCalls(), QStringList());
            // Coming back does not start the period again. For 600s the value is used at 599s and
            // is gone at 600s, one second after that use.
            clock.advance(1s);
        }
        // For a keep of 0s no time has been advanced, so running the pending work is enough to
        // drop the value.
        clock.flush();
        r.listen(container).cancel(); // gone: asked again
        EXPECT_EQ(takeCalls(), QStringList{r.call});
        // As long as the longest keep in the table (600s), so no row leaves a value behind.
        clock.advance(10min); // let it go before the next row
    }
}

} // namespace
