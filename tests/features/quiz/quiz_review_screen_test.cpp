// The attempt review: which verdicts each filter keeps and how they are numbered, the withheld
// score, missing questions, locked views, and fetching only when no result was handed over.
#include "features/quiz/quiz_review_screen.h"

#include "core/async/post_frame.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/verdict_card.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orva::features::quiz {
namespace {

using orva::test::question;

// Verdicts for questions 1..n, wrong at the given positions (1-based).
QList<models::QuestionVerdict> reviewVerdicts(int n, const QList<int>& wrong) {
    QList<models::QuestionVerdict> out;
    for (int i = 1; i <= n; ++i)
        out.append(test::verdict(i, !wrong.contains(i)));
    return out;
}

// Score, percent and correct count keep their default values, and the questions are left out: a
// test either hands them to the screen separately or sets them on the result itself.
models::QuizAttemptResult reviewResult(int n, const QList<int>& wrong) {
    models::QuizAttemptResult r;
    r.id = 41;
    r.results = reviewVerdicts(n, wrong);
    r.questionsCount = n;
    return r;
}

// Ids match those of reviewVerdicts. Passing fewer questions than verdicts is how a test gets a
// missing question.
QList<models::QuizQuestion> reviewQuestions(int n) {
    QList<models::QuizQuestion> out;
    for (int i = 1; i <= n; ++i)
        out.append(question(i));
    return out;
}

QList<int> reviewNumbersOf(const QList<ReviewEntry>& entries) {
    QList<int> out;
    for (const ReviewEntry& e : entries)
        out.append(e.number);
    return out;
}

// Filtering must not renumber. With 2, 5 and 9 wrong, the wrong filter yields 2, 5, 9 rather than
// 1, 2, 3, so a card keeps the number the question had in the attempt.
TEST(ReviewEntriesFilter, KeepsAttemptPositionsAsNumbers) {
    const auto verdicts = reviewVerdicts(10, {2, 5, 9});
    EXPECT_EQ(reviewNumbersOf(reviewEntries(verdicts, ReviewFilter::wrong)), (QList<int>{2, 5, 9}));
    EXPECT_EQ(reviewNumbersOf(reviewEntries(verdicts, ReviewFilter::correct)),
              (QList<int>{1, 3, 4, 6, 7, 8, 10}));
    EXPECT_EQ(reviewEntries(verdicts, ReviewFilter::all).size(), 10);
    EXPECT_TRUE(reviewEntries({}, ReviewFilter::all).isEmpty());
}

// The screen is created directly on a context, without navigators or routes, because these tests
// stay on one page.
struct QuizReviewScreenTest : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<test::ScriptedQuizApi> api = std::make_shared<test::ScriptedQuizApi>(clock);
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    std::unique_ptr<QuizReviewScreen> screen;

    void SetUp() override {
        core::AppMotion::setUserReduced(true);
        container = std::make_unique<state::ProviderContainer>(
            std::initializer_list<state::Override>{
                providers::localStoreProvider.overrideWithValue(prefs),
                providers::clockProvider.overrideWithValue(&clock),
                providers::physicsApiProvider.overrideWithValue(api),
                providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7))},
            &clock);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }
    void TearDown() override {
        // The screen goes first, while the container and context it was built on still exist and
        // before the motion setting changes back.
        screen.reset();
        core::AppMotion::setUserReduced(false);
    }
    // Takes ownership of the screen. A second call destroys the previous one, so pointers to its
    // cards must not be used after that.
    QuizReviewScreen* show(QuizReviewScreen* s) {
        screen.reset(s);
        screen->resize(420, 860);
        screen->show();
        settle();
        return s;
    }
    // Events and clock work can trigger each other, so several rounds are run; one pass could stop
    // before a fetch or a rebuild has reached the widgets.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    }
    // The object names carry the attempt position, as in "review-5", so one comparison checks both
    // which cards are shown and their order.
    QStringList itemNames() const {
        QStringList names;
        for (QWidget* item : screen->items())
            names.append(item->objectName());
        return names;
    }
};

TEST_F(QuizReviewScreenTest, TheWrongFilterShowsTheWrongCardsByTheirPlaces) {
    // If the screen fetched in spite of the result it was given, the request would fail instead of
    // quietly supplying the same data.
    api->failures.insert(QStringLiteral("quizAttempt"),
                         core::ApiException(core::ApiErrorCode::serverError));
    show(new QuizReviewScreen(*context, 41, reviewResult(10, {2, 5, 9}), reviewQuestions(10)));
    EXPECT_EQ(api->count(QStringLiteral("quizAttempt")), 0); // given: nothing fetched
    ASSERT_NE(screen->chips(), nullptr);
    EXPECT_EQ(screen->items().size(), 10);

    // Choice 1 is the wrong filter and choice 2 the correct one. With 3 of 10 wrong, the correct
    // filter leaves 7 cards.
    screen->chips()->pressChoice(1);
    settle();
    EXPECT_EQ(screen->filter(), ReviewFilter::wrong);
    EXPECT_EQ(itemNames(), (QStringList{"review-2", "review-5", "review-9"}));
    screen->chips()->pressChoice(2);
    settle();
    EXPECT_EQ(screen->items().size(), 7);
    EXPECT_EQ(api->count(QStringLiteral("quizAttempt")), 0);
}

TEST_F(QuizReviewScreenTest, ReviewViewsAreLockedWithThePupilsAnswerAndVerdict) {
    // One right and one wrong question, so locking and the shown answer are checked for both
    // outcomes.
    show(new QuizReviewScreen(*context, 41, reviewResult(2, {2}), reviewQuestions(2)));
    ASSERT_EQ(screen->items().size(), 2);
    for (QWidget* item : screen->items()) {
        auto* card = dynamic_cast<QuestionCard*>(item);
        // A null card gives a null view, so the assertion below covers both an unexpected item
        // type and an unexpected card body.
        auto* view = card ? dynamic_cast<QuestionView*>(card->body()) : nullptr;
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->args().locked);
        EXPECT_TRUE(view->args().verdict.has_value());
        EXPECT_EQ(view->args().answer, test::choice(QStringLiteral("a")));
        view->args().change(test::choice(QStringLiteral("b"))); // a change goes nowhere
        EXPECT_EQ(view->args().answer, test::choice(QStringLiteral("a")));
    }
}

TEST_F(QuizReviewScreenTest, AnEmptyFilterSaysSoAndKeepsTheChips) {
    // With no wrong verdicts, the wrong filter has nothing to show. The chips have to stay, since
    // they are how the pupil gets back to the other filters.
    show(new QuizReviewScreen(*context, 41, reviewResult(4, {}), reviewQuestions(4)));
    screen->setFilter(ReviewFilter::wrong);
    settle();
    ASSERT_NE(screen->emptyState(), nullptr);
    EXPECT_EQ(screen->emptyState()->options().title.key,
              QStringLiteral("quiz.review.filter_empty"));
    ASSERT_NE(screen->chips(), nullptr);
    EXPECT_TRUE(screen->chips()->isVisible());
    EXPECT_TRUE(screen->items().isEmpty());
}

TEST_F(QuizReviewScreenTest, WithheldAnswersShowTheIsolatedScoreAlone) {
    // No verdict list is set, which is what makes the answers withheld. The score and percent are
    // still known, so the message can show them.
    models::QuizAttemptResult withheld;
    withheld.id = 41;
    withheld.score = 7.5;
    withheld.maxScore = 10;
    withheld.percent = 75;
    show(new QuizReviewScreen(*context, 41, withheld));
    EXPECT_EQ(screen->chips(), nullptr);
    ASSERT_NE(screen->emptyState(), nullptr);
    const ui::EmptyStateOptions& o = screen->emptyState()->options();
    EXPECT_EQ(o.title.key, QStringLiteral("quiz.review.hidden"));
    // U+2066 and U+2069 are the Unicode marks that open and close a left-to-right isolate. They
    // keep "7.5 / 10" and "75%" in reading order inside right-to-left text; without them the
    // numbers around the slash could appear swapped.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    EXPECT_EQ(o.message.resolve(),
              l10n::Tr::tr(u"quiz.review.hidden_score",
                           {{QStringLiteral("score"), lri + QStringLiteral("7.5 / 10") + pdi},
                            {QStringLiteral("percent"), lri + QStringLiteral("75%") + pdi}}));
}

TEST_F(QuizReviewScreenTest, AMissingQuestionKeepsItsNumberAndVerdict) {
    // Three verdicts meet two questions. Verdict 3 has no question to draw, so a placeholder takes
    // its place with its number and its wrong verdict, and the list keeps its length of three.
    models::QuizAttemptResult result = reviewResult(3, {3});
    show(new QuizReviewScreen(*context, 41, result,
                              QList<models::QuizQuestion>{question(1), question(2)}));
    ASSERT_EQ(screen->items().size(), 3);
    auto* missing = dynamic_cast<MissingQuestion*>(screen->items()[2]);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->number(), 3);
    EXPECT_EQ(missing->verdictCard()->verdict().questionId, 3);
    EXPECT_EQ(missing->verdictCard()->outcome(), VerdictOutcome::wrong);
    // The questions that are present still get ordinary cards; one gap does not turn the others
    // into placeholders.
    EXPECT_NE(dynamic_cast<QuestionCard*>(screen->items()[0]), nullptr);

    // Verdicts without any questions: every entry is a missing card.
    show(new QuizReviewScreen(*context, 41, result));
    for (QWidget* item : screen->items())
        EXPECT_NE(dynamic_cast<MissingQuestion*>(item), nullptr);
}

TEST_F(QuizReviewScreenTest, ByIdItFetchesTheAttemptAndRetriesAFailure) {
    // This failure stays in force until it is cleared, so it takes precedence over the answer
    // scripted below for the first request.
    api->failures.insert(QStringLiteral("quizAttempt"),
                         core::ApiException(core::ApiErrorCode::network));
    models::QuizAttemptResult fetched = reviewResult(3, {1});
    // With only an id given, the questions have to come from the fetched attempt.
    fetched.questions = reviewQuestions(3);
    api->answer(QStringLiteral("quizAttempt"), fetched);
    show(new QuizReviewScreen(*context, 41));
    auto* error = dynamic_cast<ui::ErrorStateView*>(screen->content());
    ASSERT_NE(error, nullptr);
    // Cleared before the click so that the retry reaches the scripted answer. The count of two
    // then stands for one failed and one successful request.
    api->failures.clear();
    error->button()->click();
    settle();
    EXPECT_EQ(api->count(QStringLiteral("quizAttempt")), 2);
    EXPECT_EQ(screen->items().size(), 3);
    EXPECT_NE(dynamic_cast<QuestionCard*>(screen->items()[0]), nullptr);
}

} // namespace
} // namespace orva::features::quiz
