// The quiz introduction over a scripted backend: the cards it shows for a quiz's mode, policy,
// best attempt and stored draft, and how it starts the player (once, in the quiz's mode,
// resuming or discarding the draft) and loads the quiz again when the player closes.
#include "features/quiz/quiz_intro_screen.h"

#include "core/async/post_frame.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_routes.h"
#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_intro_cards.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/quiz_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::features::quiz {
namespace {

using orva::test::choice;
using orva::test::question;

// Expected texts are looked up in the current language, so the tests compare keys and do not
// depend on the wording.
QString introTr(const char* key) {
    return l10n::Tr::tr(QString::fromLatin1(key));
}

// Builds quiz 5 with question ids running from 1 to the given number. No best percent is set, so a
// test that needs the best attempt card has to set one itself.
models::Quiz introQuiz(int questions = 3, models::QuizMode mode = models::QuizMode::practice,
                       models::RevealPolicy reveal = models::RevealPolicy::afterSubmit) {
    models::Quiz q;
    q.id = 5;
    q.title = QStringLiteral("الحركة المستقيمة");
    q.defaultMode = mode;
    q.revealPolicy = reveal;
    for (int i = 1; i <= questions; ++i)
        q.questions.append(question(i));
    q.questionsCount = questions;
    // A stored draft must carry this same count, 2, to be offered.
    q.progress.attemptsCount = 2;
    return q;
}

// Members are destroyed in reverse order, so the navigator goes before the context, the context
// before the container, and the container before the clock it points to. Keep that order when
// adding members.
struct QuizIntroScreenTest : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<test::ScriptedQuizApi> api = std::make_shared<test::ScriptedQuizApi>(clock);
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    std::unique_ptr<ui::PageNavigator> navigator;
    // A QPointer turns null when the page is deleted, so a test that drops the navigator is not
    // left with a dangling screen.
    QPointer<QuizIntroScreen> screen;

    // The data invalidator is replaced by a function that does nothing, so a reload seen in a test
    // cannot come from it. Routes are installed here because open() pushes one straight away.
    void SetUp() override {
        // The motion setting is global and would outlive the fixture, so TearDown switches it
        // back.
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
    // The pages are destroyed first, while the container and context they use are still alive and
    // motion is still reduced.
    void TearDown() override {
        navigator.reset();
        core::AppMotion::setUserReduced(false);
    }
    // Script the backend's answer before calling this, because the load runs inside it. A plain
    // home page lies beneath the introduction. The result is null if the top page is not the
    // introduction.
    QuizIntroScreen* open() {
        navigator = std::make_unique<ui::PageNavigator>(
            *context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("home"),
                        [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
        navigator->resize(420, 860);
        navigator->show();
        m_opened = navigator->push(ui::Routes::quizIntro(5));
        settle();
        screen = dynamic_cast<QuizIntroScreen*>(navigator->topPage());
        return screen;
    }
    // Handling events can queue work on the clock, and flushing the clock can post new events, so
    // the two alternate. Twelve is a fixed number of rounds, not a wait until idle; a longer chain
    // of steps would need more.
    void settle() {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    }
    // Writes through the container's own store, so the draft belongs to pupil 7 like the session.
    // Index 1 and the answer to question 1 are the marks by which the resume test recognises it.
    void storeDraft(qint64 attemptsCount, const QDateTime& savedAt) {
        QuizDraft draft;
        draft.attemptsCount = attemptsCount;
        draft.index = 1;
        draft.answers.insert(1, choice(QStringLiteral("a")).toJson());
        draft.savedAt = savedAt;
        test::runTask(
            container->read(quizDraftStoreProvider)->write(QStringLiteral("quiz.draft.5"), draft));
    }
    // Looks at the raw preference and not at the store's read, so a draft that would be refused
    // still counts as stored.
    bool draftStored() const { return prefs->getJson(QStringLiteral("quiz.draft.5")).has_value(); }
    // Null while another page is on top, so tests assert it before use.
    QuizPlayerScreen* player() const {
        return dynamic_cast<QuizPlayerScreen*>(navigator->topPage());
    }
    // Needs a screen with a start bar; there is no check for a quiz without one.
    QString startLabel() const { return screen->startBar()->button()->content().label; }

private:
    core::SharedFuture<QVariant> m_opened;
};

TEST_F(QuizIntroScreenTest, AQuizWithoutQuestionsShowsItsCardAndRulesButNoStart) {
    models::Quiz quiz = introQuiz(0);
    quiz.questionsCount = 0;
    api->answer("quiz", quiz);
    open();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->heroCard(), nullptr);
    EXPECT_NE(screen->rules(), nullptr);
    EXPECT_EQ(screen->startBar(), nullptr);
    EXPECT_EQ(screen->bestAttempt(), nullptr); // never attempted
}

// The question list is empty but the count says 12. Both the chip and the start bar go by the
// count, so an empty list alone does not hide the start.
TEST_F(QuizIntroScreenTest, TheQuestionChipCountsTheServiceCountWhenNoListCame) {
    models::Quiz quiz = introQuiz(0);
    quiz.questionsCount = 12;
    quiz.timeLimitSeconds = 900;
    api->answer("quiz", quiz);
    open();
    const auto chips = screen->heroCard()->chips();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0]->text()->text(), l10n::Tr::trCount(u"questions", 12));
    EXPECT_EQ(chips[1]->text()->text(), quizDurationLabel(900));
    EXPECT_NE(screen->startBar(), nullptr); // the count says it has questions
}

// For an exam, the immediate and after-submit policies give the same single rule. For practice,
// only the immediate policy has its own rule, and the other two share one. In both modes the never
// policy adds a second line after the first.
TEST_F(QuizIntroScreenTest, RulesFollowTheModeAndPolicy) {
    using M = models::QuizMode;
    using R = models::RevealPolicy;
    const struct {
        M mode;
        R reveal;
        QStringList keys;
    } cases[] = {
        {M::exam, R::afterSubmit, {"quiz.intro.rules_exam"}},
        {M::exam, R::immediate, {"quiz.intro.rules_exam"}},
        {M::exam, R::never, {"quiz.intro.rules_exam", "quiz.intro.rules_never"}},
        {M::practice, R::immediate, {"quiz.intro.rules_practice"}},
        {M::practice, R::afterSubmit, {"quiz.intro.rules_after_submit"}},
        {M::practice, R::never, {"quiz.intro.rules_after_submit", "quiz.intro.rules_never"}},
    };
    // The rule keys are a plain function of the quiz, so this needs no open screen.
    for (const auto& c : cases)
        EXPECT_EQ(intro::ruleKeys(introQuiz(1, c.mode, c.reveal)), c.keys);
}

TEST_F(QuizIntroScreenTest, AnExamShowsItsRuleAndOpensThePlayerInExamMode) {
    api->answer("quiz", introQuiz(2, models::QuizMode::exam, models::RevealPolicy::never));
    open();
    const auto lines = screen->rules()->lines();
    // The exam rule comes first and the never policy adds the second line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->text(), introTr("quiz.intro.rules_exam"));
    EXPECT_EQ(lines[1]->text(), introTr("quiz.intro.rules_never"));
    EXPECT_EQ(screen->heroCard()->tileIcon()->icon().ligature, QStringLiteral("timer"));
    screen->startBar()->button()->click();
    settle();
    ASSERT_NE(player(), nullptr);
    // The exam mode comes from the quiz's default mode, since the route to the introduction names
    // only the quiz id.
    EXPECT_EQ(player()->launch(), (models::QuizLaunch{models::QuizSource::quiz, 5,
                                                      models::QuizModeArg::exam, std::nullopt}));
}

TEST_F(QuizIntroScreenTest, APassedBestShowsTheGreenTrophyAndAnIsolatedPercent) {
    models::Quiz quiz = introQuiz();
    quiz.progress.bestPercent = 66.666;
    quiz.progress.bestPassed = true;
    api->answer("quiz", quiz);
    open();
    ASSERT_NE(screen->bestAttempt(), nullptr);
    EXPECT_EQ(screen->bestAttempt()->icon()->icon().ligature, QStringLiteral("emoji_events"));
    const QString text = screen->bestAttempt()->text()->text();
    // The percent is rounded to two decimals, 66.666 to 66.67. U+2066 and U+2069 isolate it as
    // left-to-right text, so the digits and the sign keep their order inside an Arabic sentence.
    EXPECT_TRUE(text.contains(QChar(0x2066) + QStringLiteral("66.67%") + QChar(0x2069)))
        << text.toStdString();

    // The percent stays the same, so the change of icon can only follow from the passed flag.
    quiz.progress.bestPassed = false;
    api->answer("quiz", quiz);
    // A new scripted answer is not seen by itself; invalidating the provider makes it load again.
    container->invalidate(providers::quizProvider(5));
    settle();
    EXPECT_EQ(screen->bestAttempt()->icon()->icon().ligature, QStringLiteral("trending_up"));
}

// The best result reads on one line with its icon and its history link, in each language.
TEST_F(QuizIntroScreenTest, TheBestResultStandsLevelWithItsIconAndHistoryLink) {
    models::Quiz quiz = introQuiz();
    quiz.progress.bestPercent = 80;
    quiz.progress.bestPassed = true;
    api->answer("quiz", quiz);
    open();
    ASSERT_NE(screen->bestAttempt(), nullptr);
    // Arabic runs right to left and French left to right, so the row is measured in both
    // directions.
    for (const char16_t* language : {u"ar", u"fr"}) {
        const l10n::ScopedLanguage scope(language);
        // Widgets already on screen are told of the switch, then given time to lay themselves out
        // again.
        ui::broadcastLanguageChange();
        settle();
        // Fetched again after settling, in case the language change replaced the card.
        intro::BestAttempt* best = screen->bestAttempt();
        // Turns a height inside a child widget into the card's coordinates, so the middles of
        // different children can be compared.
        const auto middleIn = [best](const QWidget* w, qreal y) {
            return w->mapTo(best, QPointF(0, y)).y();
        };
        // The text is laid out at its present width and only the first line is measured. The
        // assertion below guards the lineAt(0) call.
        const ui::TextBox text = best->text()->layoutAt(best->text()->width());
        ASSERT_GT(text.lines, 0);
        const QTextLine line = text.layout->lineAt(0);
        const qreal textMiddle = middleIn(best->text(), line.y() + line.height() / 2);
        const ui::ButtonState link = best->historyButton()->state();
        // Measures the middle of the label itself, not of the button, whose box may extend further
        // above or below its text.
        const qreal linkMiddle =
            middleIn(best->historyButton(), link.labelOrigin.y() + link.label.size.height() / 2);
        const qreal iconMiddle = middleIn(best->icon(), best->icon()->height() / 2.0);
        const std::string at = QString::fromUtf16(language).toStdString();
        // One and a half pixels are allowed for rounding and for differing font heights.
        EXPECT_NEAR(textMiddle, linkMiddle, 1.5) << at;
        EXPECT_NEAR(textMiddle, iconMiddle, 1.5) << at;
    }
}

// The quiz reports two attempts. A draft saved at count 1 is therefore refused although it is from
// today, and one from the day before is refused although its count matches. The banner and the
// button's label must agree in each case.
TEST_F(QuizIntroScreenTest, OnlyADraftOfTodayForTheAttemptsCountIsOffered) {
    const QDateTime now = clock.now();
    const struct {
        const char* what;
        qint64 attempts;
        QDateTime savedAt;
        bool offered;
    } cases[] = {
        {"valid", 2, now, true},
        {"an earlier local day", 2, now.addDays(-1), false},
        {"before another attempt", 1, now, false},
    };
    api->answer("quiz", introQuiz());
    for (const auto& c : cases) {
        // The draft is stored before the screen opens, so the introduction finds it when it loads.
        storeDraft(c.attempts, c.savedAt);
        open();
        EXPECT_EQ(screen->draftBanner() != nullptr, c.offered) << c.what;
        EXPECT_EQ(startLabel(), introTr(c.offered ? "quiz.intro.resume" : "quiz.intro.start"))
            << c.what;
        // Drops the pages so the next case starts with a new screen.
        navigator.reset();
    }
}

// Deleting must come before the player opens, because the player's session would otherwise pick up
// the stored answers.
TEST_F(QuizIntroScreenTest, RestartDeletesTheDraftBeforeThePlayerOpens) {
    api->answer("quiz", introQuiz());
    storeDraft(2, clock.now());
    open();
    ASSERT_NE(screen->draftBanner(), nullptr);
    screen->draftBanner()->restartButton()->click();
    settle();
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(draftStored());
    // Sessions are keyed by launch, so the player's own launch leads to the session it is using.
    // Index 0 and no answers show that it started afresh.
    auto& session = *container->notifierHandle(quizSessionProvider(player()->launch())).get();
    const QuizSessionState* state = session.state().valueOrNull();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->index, 0);
    EXPECT_TRUE(state->answers.isEmpty());
}

// The opposite of restarting: the draft stays in the preferences, and the session takes over its
// index 1 and its answer to question 1.
TEST_F(QuizIntroScreenTest, ResumeKeepsTheDraftForThePlayer) {
    api->answer("quiz", introQuiz());
    storeDraft(2, clock.now());
    open();
    screen->draftBanner()->resumeButton()->click();
    settle();
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(draftStored());
    auto& session = *container->notifierHandle(quizSessionProvider(player()->launch())).get();
    const QuizSessionState* state = session.state().valueOrNull();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->index, 1);
    EXPECT_TRUE(state->answers.contains(1));
}

TEST_F(QuizIntroScreenTest, TwoQuickPressesOpenOnePlayer) {
    api->answer("quiz", introQuiz());
    open();
    screen->startBar()->button()->click();
    // No events are handled between the two clicks, so the first must block the second at once,
    // before the player's page appears.
    screen->startBar()->button()->click();
    settle();
    // Route names run from the bottom page to the top, and a second player would add a fourth
    // entry.
    EXPECT_EQ(navigator->routeNames(),
              (QStringList{QStringLiteral("home"), QStringLiteral("quiz-intro"),
                           QStringLiteral("quiz-player")}));
    // The screen stays busy for as long as the player is open, not just while it is opening.
    EXPECT_TRUE(screen->isBusy());
}

TEST_F(QuizIntroScreenTest, ClosingThePlayerLoadsTheNewBestWithoutARefresh) {
    api->answer("quiz", introQuiz());
    open();
    EXPECT_EQ(screen->bestAttempt(), nullptr);
    screen->startBar()->button()->click();
    settle();
    ASSERT_NE(player(), nullptr);
    // The new result is scripted only after the player has loaded, and before the pop, because
    // closing the player triggers the reload that reads it.
    models::Quiz after = introQuiz();
    after.progress.attemptsCount = 3;
    after.progress.bestPercent = 90;
    after.progress.bestPassed = true;
    api->answer("quiz", after);
    navigator->pop();
    settle();
    // This is the same screen object as before, so the new best arrived on the existing page and
    // not on a rebuilt one.
    ASSERT_EQ(navigator->topPage(), screen.data());
    // Closing the player ends the busy state, so the quiz can be started again.
    EXPECT_FALSE(screen->isBusy());
    ASSERT_NE(screen->bestAttempt(), nullptr);
    EXPECT_TRUE(screen->bestAttempt()->text()->text().contains(QStringLiteral("90%")));
}

TEST_F(QuizIntroScreenTest, AFailedLoadShowsTheErrorAndNoStart) {
    // The failure is spent on the first load. The answer scripted further down is what the retry
    // gets.
    api->failNext("quiz", core::ApiErrorCode::network);
    open();
    EXPECT_NE(dynamic_cast<ui::ErrorStateView*>(screen->content()), nullptr);
    EXPECT_EQ(screen->startBar(), nullptr);
    api->answer("quiz", introQuiz());
    // The error view's button loads the quiz again in place, and the cards and start bar then
    // replace the error.
    dynamic_cast<ui::ErrorStateView*>(screen->content())->button()->click();
    settle();
    EXPECT_NE(screen->heroCard(), nullptr);
    EXPECT_NE(screen->startBar(), nullptr);
}

} // namespace
} // namespace orva::features::quiz
