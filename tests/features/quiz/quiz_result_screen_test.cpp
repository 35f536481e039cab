// The quiz result: what it derives from the graded attempt and the launch, what it shows
// (confetti, colours, banners, tiles, buttons), and where its buttons lead.
#include "features/quiz/quiz_result_screen.h"

#include "core/async/post_frame.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/quiz_routes.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "features/quiz/widgets/score_ring.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/confetti_burst.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <limits>

namespace orva::features::quiz {
namespace {

using models::QuizLaunch;
using models::QuizModeArg;
using models::QuizSource;

// Id 5 ties this launch to the draft key "quiz.draft.5" that the retry test writes and expects to
// be gone.
const QuizLaunch resultQuizLaunch{QuizSource::quiz, 5, QuizModeArg::practice, std::nullopt};
const QuizLaunch resultDailyLaunch{QuizSource::daily, std::nullopt, QuizModeArg::exam,
                                   std::nullopt};
const QuizLaunch resultMistakesLaunch{QuizSource::mistakes, std::nullopt, QuizModeArg::practice,
                                      std::nullopt};

// Builds a graded attempt in which percent, passed and the counts are set independently, so a test
// can ask for odd mixes such as 85 percent but failed, or 12 correct out of 10. By default 8 of 10
// are correct, which leaves 2 wrong.
models::QuizAttemptResult resultGraded(double percent, bool passed, qint64 correct = 8,
                                       qint64 count = 10) {
    models::QuizAttemptResult r;
    r.id = 41;
    r.title = QStringLiteral("الحركة المستقيمة");
    r.percent = percent;
    r.passed = passed;
    // The score follows the percent on a scale of 10, so 70 gives 7 of 10. A percent that is not a
    // number makes the score not a number too.
    r.score = percent / 10;
    r.maxScore = 10;
    r.passPercent = 50;
    r.questionsCount = count;
    r.correctCount = correct;
    // 135 seconds is 2 × 60 + 15, which the duration tile shows as 02:15.
    r.durationSeconds = 135;
    QList<models::QuestionVerdict> verdicts;
    // The first `correct` questions are right and the rest wrong: with 8 of 10, questions 9 and 10
    // are wrong. With 12 of 10 the condition holds for every question, so no wrong verdict
    // appears.
    for (int i = 1; i <= count; ++i)
        verdicts.append(test::verdict(i, i <= correct));
    r.results = verdicts;
    return r;
}

// The rows pin the edges of each rule. Excellence starts at exactly 80 percent and is decided
// before the pass flag, so a failed 85 still reads as excellent; below that the flag picks between
// good and try_again. The wrong count is questions minus correct, held at zero: 10 - 12 gives 0,
// not -2. Retry goes away for the daily launch, and the mistakes button goes away when nothing is
// wrong or the launch was already mistakes practice.
TEST(QuizResultFactsOf, GradeBandsCountsAndOffers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        models::QuizAttemptResult result;
        QuizLaunch launch;
        bool excellent;
        const char* sentence;
        qint64 wrong;
        bool review, retry, mistakes;
    } cases[] = {
        {"80 is excellent", resultGraded(80, true), resultQuizLaunch, true, "quiz.result.excellent",
         2, true, true, true},
        {"79.99 is not", resultGraded(79.99, true), resultQuizLaunch, false, "quiz.result.good", 2,
         true, true, true},
        {"not a number", resultGraded(nan, false), resultQuizLaunch, false, "quiz.result.try_again",
         2, true, true, true},
        {"excellent below the pass mark", resultGraded(85, false), resultQuizLaunch, true,
         "quiz.result.excellent", 2, true, true, true},
        {"all correct: no mistakes", resultGraded(100, true, 10), resultQuizLaunch, true,
         "quiz.result.excellent", 0, true, true, false},
        {"more correct than questions", resultGraded(100, true, 12), resultQuizLaunch, true,
         "quiz.result.excellent", 0, true, true, false},
        {"daily: no retry", resultGraded(60, true), resultDailyLaunch, false, "quiz.result.good", 2,
         true, false, true},
        {"mistakes: no mistakes button", resultGraded(40, false), resultMistakesLaunch, false,
         "quiz.result.try_again", 2, true, true, false},
    };
    for (const auto& c : cases) {
        const QuizResultFacts f = quizResultFacts(c.result, c.launch);
        EXPECT_EQ(f.excellent, c.excellent) << c.what;
        // The keys are plain C strings, so their characters are compared; EXPECT_EQ would compare
        // the two pointers.
        EXPECT_STREQ(f.sentenceKey, c.sentence) << c.what;
        EXPECT_EQ(f.wrong, c.wrong) << c.what;
        EXPECT_EQ(f.offersReview, c.review) << c.what;
        EXPECT_EQ(f.offersRetry, c.retry) << c.what;
        EXPECT_EQ(f.offersMistakes, c.mistakes) << c.what;
    }
}

TEST(QuizResultFactsOf, WithheldVerdictsOfferNeitherReviewNorMistakes) {
    models::QuizAttemptResult r = resultGraded(70, true);
    // An unset list means the verdicts were withheld, which differs from an empty one. With the
    // count unset as well, the correct number falls back to 0, while the score text is still built
    // from the score and its maximum.
    r.results.reset();
    r.correctCount.reset();
    const QuizResultFacts f = quizResultFacts(r, resultQuizLaunch);
    EXPECT_FALSE(f.verdictsKnown);
    EXPECT_EQ(f.correct, 0);
    EXPECT_FALSE(f.offersReview);
    EXPECT_FALSE(f.offersMistakes);
    EXPECT_EQ(f.scoreText, QStringLiteral("7 / 10"));
}

// A quiz uses the attempt's own title and has no title line when that is empty. Daily and mistakes
// launches use a fixed translation key, so they have a line even for an untitled attempt.
TEST(QuizResultFactsOf, TheTitleLineNamesTheSource) {
    models::QuizAttemptResult untitled = resultGraded(60, true);
    untitled.title.clear();
    EXPECT_FALSE(quizResultFacts(untitled, resultQuizLaunch).titleLine);
    EXPECT_EQ(quizResultFacts(resultGraded(60, true), resultQuizLaunch).titleLine->resolve(),
              QStringLiteral("الحركة المستقيمة"));
    EXPECT_EQ(quizResultFacts(untitled, resultDailyLaunch).titleLine->key,
              QStringLiteral("quiz.daily.title"));
    EXPECT_EQ(quizResultFacts(untitled, resultMistakesLaunch).titleLine->key,
              QStringLiteral("quiz.mistakes.session_title"));
}

// The screen runs inside real navigators, on a hand-driven clock, animation driver and scripted
// API. Nothing moves on until a test calls settle() or advances the animations, and open() has to
// come before any use of `screen`.
struct QuizResultScreenTest : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<test::ScriptedQuizApi> api = std::make_shared<test::ScriptedQuizApi>(clock);
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    std::unique_ptr<ui::PageNavigator> tab;
    std::unique_ptr<ui::PageNavigator> root;
    ui::ManualAnimationDriver animations;
    // Becomes null by itself when the widget is deleted, which is how the retry test sees that the
    // old result page is really gone.
    QPointer<QuizResultScreen> screen;

    void SetUp() override {
        // Reduced motion is a process-wide setting. It is on by default here, so a test that wants
        // confetti has to turn it off before open(), and TearDown puts it back to false for the
        // tests that follow.
        core::AppMotion::setUserReduced(true);
        container = std::make_unique<state::ProviderContainer>(
            std::initializer_list<state::Override>{
                providers::localStoreProvider.overrideWithValue(prefs),
                providers::clockProvider.overrideWithValue(&clock),
                providers::physicsApiProvider.overrideWithValue(api),
                providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7)),
                quizDataInvalidatorProvider.overrideWithValue(
                    [](state::ProviderContainer&, bool, std::optional<qint64>) {})},
            &clock);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
        installQuizRoutes(context->routes);
    }
    void TearDown() override {
        // The pages go while the animation driver, context and container still exist. Left to the
        // destructor, `animations` would be destroyed before the navigators, because members are
        // destroyed in reverse order of declaration.
        root.reset();
        tab.reset();
        core::AppMotion::setUserReduced(false);
    }
    // Builds a home tab navigator and a root navigator, then pushes the result page over the
    // shell. A second call in the same test replaces both navigators and points `screen` at the
    // new page.
    QuizResultScreen* open(models::QuizAttemptResult result, QuizLaunch launch = resultQuizLaunch,
                           bool autoSubmitted = false) {
        tab = std::make_unique<ui::PageNavigator>(
            *context, &ui::tabNavigatorKey(ui::AppTab::home),
            ui::AppPage{QStringLiteral("home"),
                        [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
        root = std::make_unique<ui::PageNavigator>(
            *context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("shell"),
                        [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
        root->resize(420, 860);
        root->show();
        // Question ids run from 1 to questionsCount, the same numbering as the verdicts in
        // resultGraded, so the review can pair each verdict with its question.
        QList<models::QuizQuestion> questions;
        for (int i = 1; i <= result.questionsCount; ++i)
            questions.append(test::question(i));
        m_pushed = root->push(ui::AppPage{QStringLiteral("quiz-result"),
                                          [=](ui::ScreenContext& c) -> QWidget* {
                                              // The builder captures by value, so it does not
                                              // depend on the arguments of open() still being
                                              // alive when the navigator calls it.
                                              return new QuizResultScreen(c, result, questions,
                                                                          launch, autoSubmitted);
                                          },
                                          ui::PushKind::takeover});
        settle();
        screen = dynamic_cast<QuizResultScreen*>(root->topPage());
        return screen;
    }
    // Handling an event can schedule clock work and the other way round, so the round is repeated.
    // Deferred deletes are sent explicitly because processEvents() does not deliver them here;
    // without that, widgets released with deleteLater() would live on and the null checks on
    // guarded pointers would fail.
    void settle() {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            clock.flush();
        }
    }

private:
    core::SharedFuture<QVariant> m_pushed;
};

// Both conditions are needed: 80 with motion plays, 79.99 with motion does not, and 95 with
// reduced motion does not either.
TEST_F(QuizResultScreenTest, ConfettiOnlyForAnExcellentResultWithMotion) {
    core::AppMotion::setUserReduced(false);
    open(resultGraded(80, true));
    ASSERT_NE(screen->confetti(), nullptr);
    EXPECT_TRUE(screen->confetti()->isPlaying());
    open(resultGraded(79.99, true));
    EXPECT_EQ(screen->confetti(), nullptr);
    core::AppMotion::setUserReduced(true);
    open(resultGraded(95, true));
    EXPECT_EQ(screen->confetti(), nullptr);
}

TEST_F(QuizResultScreenTest, AFailedExcellentAttemptIsInTheNegativeColourWithARedRing) {
    models::QuizAttemptResult r = resultGraded(85, false);
    // Raises the pass mark above 85, so the failed flag and the numbers agree.
    r.passPercent = 90;
    open(r);
    const ui::AppTheme& theme = ui::themeOf(screen);
    EXPECT_EQ(screen->sentence()->text(), l10n::Tr::tr(u"quiz.result.excellent"));
    auto* region = root->window()->findChild<ui::LiveRegion*>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->text(), screen->sentence()->text()); // announced
    EXPECT_EQ(screen->sentence()->style().color, theme.tokens->negativeInk);
    EXPECT_EQ(screen->ring()->painterFor(theme).progressColor, quizWrong());
    // The ring is at its final 0.85 although the test never advances the animations, since motion
    // is reduced.
    EXPECT_DOUBLE_EQ(screen->ring()->shownFraction(), 0.85);
}

TEST_F(QuizResultScreenTest, WithheldVerdictsHideTheCountsAndTheirButtons) {
    models::QuizAttemptResult r = resultGraded(70, true);
    // Only the verdict list is removed and correctCount stays at 8, yet just the duration tile is
    // left: the list decides whether counts are shown.
    r.results.reset();
    open(r);
    EXPECT_NE(screen->hiddenBanner(), nullptr);
    EXPECT_EQ(screen->statValues(), QStringList{QStringLiteral("02:15")});
    EXPECT_EQ(screen->reviewButton(), nullptr);
    EXPECT_EQ(screen->mistakesButton(), nullptr);
    EXPECT_NE(screen->retryButton(), nullptr);
    EXPECT_EQ(screen->autoSubmittedBanner(), nullptr);
}

TEST_F(QuizResultScreenTest, TilesCountCorrectAndNeverNegativeWrong) {
    // The correct tile repeats the 12 it was given; only the wrong tile is held at zero.
    open(resultGraded(100, true, 12, 10));
    EXPECT_EQ(screen->statValues(),
              (QStringList{QStringLiteral("02:15"), QStringLiteral("12"), QStringLiteral("0")}));
}

TEST_F(QuizResultScreenTest, ATimeUpSubmissionSaysItWasSentAutomatically) {
    open(resultGraded(40, false), resultQuizLaunch, true);
    EXPECT_NE(screen->autoSubmittedBanner(), nullptr);
}

TEST_F(QuizResultScreenTest, ADailyResultHasNoRetryAndTheDailyTitle) {
    // The attempt has a title of its own, and the daily title still takes its place.
    open(resultGraded(60, true), resultDailyLaunch);
    EXPECT_EQ(screen->retryButton(), nullptr);
    EXPECT_EQ(screen->titleLine()->text(), l10n::Tr::tr(u"quiz.daily.title"));
}

TEST_F(QuizResultScreenTest, RetryDeletesTheDraftAndPutsAFreshPlayerInPlace) {
    QuizDraft draft;
    draft.attemptsCount = 0;
    draft.savedAt = clock.now();
    // The write has finished before the screen opens, so the draft is there for the retry to
    // delete.
    test::runTask(
        container->read(quizDraftStoreProvider)->write(QStringLiteral("quiz.draft.5"), draft));
    // The new player loads quiz 5 as soon as it opens, so the backend needs an answer ready before
    // the click.
    api->answer("quiz", [] {
        models::Quiz q;
        q.id = 5;
        q.questions = {test::question(1)};
        return q;
    }());
    open(resultGraded(40, false));
    screen->retryButton()->click();
    animations.advanceBy(1000);
    settle();
    // Read straight from the preferences, so a draft that the store merely declines to return
    // would still be noticed.
    EXPECT_FALSE(prefs->getJson(QStringLiteral("quiz.draft.5")).has_value());
    // The player takes the place of the result page instead of going on top of it, so going back
    // from it does not lead to the old result.
    EXPECT_EQ(root->routeNames(), (QStringList{"shell", "quiz-player"}));
    auto* player = dynamic_cast<QuizPlayerScreen*>(root->topPage());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->launch(), resultQuizLaunch);
    EXPECT_EQ(screen, nullptr);
}

TEST_F(QuizResultScreenTest, ReviewOpensTheGivenResultWithoutARequest) {
    open(resultGraded(60, true, 6, 10));
    screen->reviewButton()->click();
    settle();
    EXPECT_EQ(root->routeNames().last(), QStringLiteral("quiz-review"));
    auto* review = dynamic_cast<QuizReviewScreen*>(root->topPage());
    ASSERT_NE(review, nullptr);
    // All ten verdicts are listed, not just the four wrong ones.
    EXPECT_EQ(review->items().size(), 10);
    EXPECT_EQ(api->count(QStringLiteral("quizAttempt")), 0);
}

TEST_F(QuizResultScreenTest, MistakesGoOnTheCurrentTab) {
    open(resultGraded(60, true, 6, 10));
    // Selects the home tab, whose navigator open() created; the mistakes page has to land there
    // while the root falls back to the shell alone.
    container->notifierHandle(ui::tabIndexProvider)->set(0);
    screen->mistakesButton()->click();
    settle();
    EXPECT_EQ(root->routeNames(), QStringList{QStringLiteral("shell")});
    EXPECT_EQ(tab->routeNames(), (QStringList{"home", "mistakes"}));
}

TEST_F(QuizResultScreenTest, LeavingDuringTheConfettiDisposesItCleanly) {
    core::AppMotion::setUserReduced(false);
    open(resultGraded(90, true));
    QPointer<ui::ConfettiBurst> burst = screen->confetti();
    ASSERT_NE(burst, nullptr);
    animations.advanceBy(200);
    ASSERT_TRUE(burst->isPlaying());
    screen->backButton()->click();
    // Animation time moves in small steps with events handled in between, so the confetti and the
    // page transition get frames while the page is being taken down.
    for (int i = 0; i < 10; ++i) {
        animations.advanceBy(100);
        settle();
    }
    EXPECT_TRUE(burst.isNull());
    EXPECT_EQ(root->routeNames(), QStringList{QStringLiteral("shell")});
}

} // namespace
} // namespace orva::features::quiz
