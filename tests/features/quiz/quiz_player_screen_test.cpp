// The quiz player over a scripted backend on virtual time: the tables it derives from the
// session (cells, primary button, previous, hint), then the page itself: checking, finishing,
// leaving, the clock's announcements, and the hand-over to the result.
#include "features/quiz/quiz_player_screen.h"

#include "core/async/post_frame.h"
#include "core/format/arabic.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/controllers/quiz_session_controller.h"
#include "features/quiz/quiz_routes.h"
#include "features/quiz/views/choice_views.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/views/slider_view.h"
#include "features/quiz/widgets/motion_size.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "features/quiz/widgets/quiz_top_bar.h"
#include "features/quiz/widgets/verdict_card.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/progress_track.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::features::quiz {
namespace {

using models::QuizLaunch;
using models::QuizModeArg;
using models::QuizSource;
using orva::test::choice;
using orva::test::question;

// Expected texts go through the same lookup as the screen, in whatever language is in force at the
// moment of the call. The tests therefore pin which key and arguments are chosen, not the wording.
QString playerTr(const char* key, l10n::TrArgs args = {}) {
    return l10n::Tr::tr(QString::fromLatin1(key), args);
}

// Global because a Qt message handler is a plain function pointer and cannot capture a fixture. It
// outlives each test, so it has to be cleared before use.
QStringList g_checkLines;
// While installed, this swallows every message: the matching lines are kept and the others are
// dropped, none being passed on to the previous handler.
void keepCheckLines(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.startsWith(u"[quiz] answer check"))
        g_checkLines << text;
}

// Builds a session state with no controller or backend behind it, for the pure rules. The index is
// written straight into the state, so the caller must keep it inside the question list.
QuizSessionState stateOf(QList<models::QuizQuestion> questions, int index, bool instant = false) {
    QuizPaper paper;
    paper.questions = std::move(questions);
    QuizSessionState s = QuizSessionState::initial(paper, instant);
    s.index = index;
    return s;
}

// --- what the player derives from the session --------------------------------------------------

TEST(QuizPlayerRules, CellsFollowVerdictsThenCompletenessInOrder) {
    // Answers and corrections are keyed by question id, while the cells come out in paper order.
    // Question 7 gets its verdict before question 3 and still ends up last in the expected list.
    QuizSessionState s =
        stateOf({question(1), question(2), question(3), question(4), question(5),
                 question(6, "fill_blank",
                          {{"gaps", Json::array({Json{{"id", "g1"}}, Json{{"id", "g2"}}})}})},
                0);
    s.corrections.insert(1, test::verdict(1, true));
    models::QuestionVerdict partial = test::verdict(2, false);
    partial.scoreFraction = 0.5;
    s.corrections.insert(2, partial);
    s.paper.questions.append(question(7));
    models::QuestionVerdict correctLow = test::verdict(7, true);
    // The correct flag outranks the fraction: with correct set and a fraction of 0.2 the cell is
    // still correct. Only a wrong verdict with something earned, such as question 2 with 0.5,
    // becomes partial.
    correctLow.scoreFraction = 0.2;
    s.corrections.insert(7, correctLow);
    s.corrections.insert(3, test::verdict(3, false));
    s.answers.insert(4, choice(QStringLiteral("a")));
    // One gap of two is filled and g2 is missing, so the answer exists but is incomplete. That
    // gives started, where question 4 with a full choice gives answered.
    s.answers.insert(6, models::GapsAnswer{{{QStringLiteral("g1"), QStringLiteral("x")}}});
    using S = QuestionCellState;
    EXPECT_EQ(questionCells(s), (QList<S>{S::correct, S::partial, S::wrong, S::answered,
                                          S::unanswered, S::started, S::correct}));
}

TEST(QuizPlayerRules, ThePrimaryButtonTakesTheFirstRowThatApplies) {
    // Instant feedback is on and the first of three questions is open. Whether the question needs
    // a check is not read from this state but handed in separately by each case.
    const auto base = stateOf({question(1), question(2), question(3)}, 0, true);
    struct Case {
        const char* what;
        std::function<void(QuizSessionState&)> edit;
        bool needsCheck;
        PlayerPrimary expected;
    };
    // Rows run from the strongest condition to the weakest, and several set more than one at once
    // to show which wins. The first sets resend, expired and submitting together and must yield
    // resend. With needsCheck true but no answer, the result falls through to skip, since there is
    // nothing to check.
    const Case cases[] = {
        {"resend beats expiry",
         [](QuizSessionState& s) { s.resendNeeded = s.expired = s.submitting = true; }, true,
         PlayerPrimary::resend},
        {"expired", [](QuizSessionState& s) { s.expired = s.submitting = true; }, true,
         PlayerPrimary::expired},
        {"submitting", [](QuizSessionState& s) { s.submitting = true; }, false,
         PlayerPrimary::submitting},
        {"check when answered",
         [](QuizSessionState& s) { s.answers.insert(1, choice(QStringLiteral("a"))); }, true,
         PlayerPrimary::check},
        {"no check without an answer", [](QuizSessionState&) {}, true, PlayerPrimary::skip},
        {"check beats the last question",
         [](QuizSessionState& s) {
             // Index 2 is the third question, whose id is 3. The position counts from zero while
             // answers are stored by id, so the two numbers differ by one here.
             s.index = 2;
             s.answers.insert(3, choice(QStringLiteral("a")));
         },
         true, PlayerPrimary::check},
        {"finish on the last", [](QuizSessionState& s) { s.index = 2; }, false,
         PlayerPrimary::finish},
        {"next when answered",
         [](QuizSessionState& s) { s.answers.insert(1, choice(QStringLiteral("a"))); }, false,
         PlayerPrimary::next},
        {"next with a verdict",
         [](QuizSessionState& s) { s.corrections.insert(1, test::verdict(1, false)); }, false,
         PlayerPrimary::next},
        {"skip", [](QuizSessionState&) {}, false, PlayerPrimary::skip},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy, so a flag set by one row cannot leak into the next.
        QuizSessionState s = base;
        c.edit(s);
        EXPECT_EQ(playerPrimaryOf(s, c.needsCheck), c.expected) << c.what;
    }
}

TEST(QuizPlayerRules, PreviousAndTheHintFollowThePlaythrough) {
    QuizSessionState s = stateOf({question(1), question(2), question(3), question(4)}, 0);
    EXPECT_FALSE(playerPreviousEnabled(s));
    s.index = 1;
    EXPECT_TRUE(playerPreviousEnabled(s));
    // In the middle of the run there is no hint at all, even though questions are unanswered. The
    // count appears once the last question is reached, at index 3 of 4.
    EXPECT_EQ(playerHintOf(s), std::nullopt);
    s.index = 3;
    const auto left = playerHintOf(s);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->warning);
    // The count argument is a counted noun phrase, not a bare number. The comparison below with a
    // plain "4" makes sure the text would really differ if the phrase were lost.
    EXPECT_EQ(left->text,
              playerTr("quiz.player.unanswered_left",
                       {{QStringLiteral("count"), l10n::Tr::trCount(u"questions", 4)}}));
    EXPECT_NE(left->text,
              playerTr("quiz.player.unanswered_left", {{QStringLiteral("count"), "4"}}));
    // Submitting and expiry are tried one at a time, each with the index still at 3, so the
    // position alone would allow going back and the flag must be what blocks it.
    s.submitting = true;
    EXPECT_FALSE(playerPreviousEnabled(s));
    s.submitting = false;
    s.expired = true;
    EXPECT_FALSE(playerPreviousEnabled(s));
    // Once expired, the sending text replaces the count of unanswered questions, and it is shown
    // as plain information rather than a warning.
    EXPECT_EQ(playerHintOf(s)->text, playerTr("quiz.player.expired_sending"));
    EXPECT_FALSE(playerHintOf(s)->warning);
    // Expired stays set here, so this shows that a failed send takes precedence over the sending
    // text and turns the hint back into a warning.
    s.resendNeeded = true;
    EXPECT_EQ(playerHintOf(s)->text, playerTr("quiz.player.expired_failed"));
    EXPECT_TRUE(playerHintOf(s)->warning);

    // 90 seconds allowed and 100 elapsed would give -10; the result is held at 0 so that the clock
    // never shows a negative time.
    s.paper.timeLimitSeconds = 90;
    s.elapsedSeconds = 100;
    EXPECT_EQ(remainingSecondsOf(s), 0);
    // Without a limit the answer is no value rather than 0, which keeps an untimed quiz apart from
    // one whose time has run out.
    s.paper.timeLimitSeconds.reset();
    EXPECT_EQ(remainingSecondsOf(s), std::nullopt);
}

// --- the page -----------------------------------------------------------------------------------

const QuizLaunch practiceLaunch{QuizSource::quiz, 5, QuizModeArg::practice, std::nullopt};

// The id 5 matches practiceLaunch and the draft key read in the leaving test, so the three have to
// change together. Checks during play need the immediate policy; with the default, answers are
// only recorded until the quiz is submitted.
models::Quiz quizOf(QList<models::QuizQuestion> questions,
                    models::RevealPolicy reveal = models::RevealPolicy::afterSubmit) {
    models::Quiz q;
    q.id = 5;
    q.questions = std::move(questions);
    q.revealPolicy = reveal;
    return q;
}

// Member order matters: members are destroyed in reverse, so the navigator, context and container
// go before the frames, api, prefs and clock that they refer to.
struct QuizPlayerScreenTest : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<test::ScriptedQuizApi> api = std::make_shared<test::ScriptedQuizApi>(clock);
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    std::unique_ptr<ui::PageNavigator> navigator;

    void SetUp() override {
        // Reduced motion lets the page tests look at settled layouts without driving animations.
        // The setting is static and not part of the fixture, which is why TearDown puts it back.
        core::AppMotion::setUserReduced(true);
        // User id 7 is the owner under which the leaving test later reads the draft. The
        // invalidator is replaced by one that does nothing, so finishing a quiz does not set off
        // refreshes elsewhere in the container.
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
        // The routes have to be installed before a player is pushed, since the navigator works on
        // this context.
        installQuizRoutes(context->routes);
    }
    void TearDown() override {
        // The pages go first, while the context and container they were built on still exist.
        navigator.reset();
        core::AppMotion::setUserReduced(false);
    }
    // Pushes the player over an empty home page, so depth 2 means playing and depth 1 means left.
    // Script the api before calling this: the load starts here, and without latency it has
    // finished on return.
    QuizPlayerScreen* open(const QuizLaunch& launch = practiceLaunch) {
        navigator = std::make_unique<ui::PageNavigator>(
            *context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("home"),
                        [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
        navigator->resize(420, 860);
        navigator->show();
        // The future from the push is kept in the fixture for as long as the page may be open; no
        // test reads it.
        m_opened = navigator->push(ui::Routes::quizPlayer(launch));
        settle();
        return player();
    }
    // Null once another page is on top, for example the result after a finish. Needs open() to
    // have run, as the navigator does not exist before.
    QuizPlayerScreen* player() const {
        return dynamic_cast<QuizPlayerScreen*>(navigator->topPage());
    }
    // Events can queue work on the clock and the clock's work can post events, so the two are run
    // in turn for a dozen rounds. No virtual time passes here: five one-second steps with a settle
    // after each take exactly 5 off the timer.
    void settle() {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    }
    // Bound to practiceLaunch. A test that opens another launch has to fetch its own controller,
    // as the daily test does.
    QuizSessionController& session() {
        return *container->notifierHandle(quizSessionProvider(practiceLaunch)).get();
    }
    // Valid only after the quiz has loaded: during loading or after a failed load there is no
    // value to dereference.
    const QuizSessionState& state() { return *session().state().valueOrNull(); }
    ui::KitButton* primary() { return player()->bottomBar()->primaryButton(); }
    QList<ui::ModalRoute*> dialogs() const { return ui::ModalRoute::routesOf(navigator.get()); }
    // The last route is the topmost dialog. The result is null both when nothing is open and when
    // the top route holds something other than a card.
    ui::ModalCard* dialog() const {
        const auto routes = dialogs();
        return routes.isEmpty() ? nullptr : qobject_cast<ui::ModalCard*>(routes.last()->content());
    }
    // Gives the text the live region holds now, not a history. A text that is replaced between two
    // calls goes unnoticed, so callers read it after each step.
    QString announced() const {
        auto* region = navigator->window()->findChild<ui::LiveRegion*>();
        return region ? region->text() : QString();
    }

private:
    core::SharedFuture<QVariant> m_opened;
};

TEST_F(QuizPlayerScreenTest, ATapCheckedQuestionNeverShowsCheckButAMultipleChoiceDoes) {
    // The immediate policy turns on instant feedback. Questions 1 and 2 then differ only in their
    // type, which decides whether a tap checks at once or waits for the button.
    api->answer("quiz", quizOf({question(1), question(2, "multiple_choice"), question(3)},
                               models::RevealPolicy::immediate));
    api->answer("checkQuizAnswer", test::verdict(1, true));
    // The delay holds the check in flight, so that the busy state can be seen before the verdict
    // arrives at 500 ms.
    api->latency["checkQuizAnswer"] = core::Millis(500);
    QuizPlayerScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(state().instantFeedback);
    // The view's commit on a tap is the screen's check.
    auto args = screen->questionView()->args();
    ASSERT_TRUE(args.onCommit);
    // Commits through the view's callback instead of a mouse click, which tests the screen's side
    // of the contract whatever the view looks like.
    args.commit(choice(QStringLiteral("a")));
    settle();
    EXPECT_NE(primary()->content().label, playerTr("quiz.player.check"));
    EXPECT_TRUE(primary()->isBusy()); // checking
    EXPECT_FALSE(primary()->isEnabled());
    clock.advance(core::Millis(500));
    settle();
    EXPECT_EQ(announced(), playerTr("quiz.feedback.correct"));
    EXPECT_EQ(primary()->content().label, playerTr("quiz.player.next"));
    EXPECT_NE(player()->bottomBar()->verdictCard(), nullptr);

    primary()->click();
    settle();
    EXPECT_EQ(player()->bottomBar()->verdictCard(), nullptr); // the next question has none
    // A change records the answer without committing it. For a multiple choice this is all that a
    // tap does, so the button must now offer the check.
    player()->questionView()->args().change(models::ChoiceAnswer{{QStringLiteral("a")}});
    settle();
    EXPECT_EQ(primary()->content().label, playerTr("quiz.player.check"));
}

TEST_F(QuizPlayerScreenTest, ALoneQuestionsBarFillsOnlyOnceItIsAnswered) {
    // A mistakes run is often one question: its only segment must not read as half done.
    api->answer("quiz", quizOf({question(1)}));
    QuizPlayerScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->topBar()->counterText(), QStringLiteral("1 / 1"));
    // The counter already says 1 / 1, but the track follows answers and not position: 0.0 before
    // the tap and 1.0 after it.
    EXPECT_EQ(screen->topBar()->track()->plan().fractions, QList<double>{0.0});
    auto* view = dynamic_cast<ChoiceListView*>(screen->questionView());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->tiles()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(player()->topBar()->track()->plan().fractions, QList<double>{1.0});
}

TEST_F(QuizPlayerScreenTest, TheVerdictSlidesInOverTheBarsTimeAndShowsItsHeader) {
    // Undoes the fixture's reduced motion before the page is built; with it on there would be no
    // slide to follow.
    core::AppMotion::setUserReduced(false);
    // Takes over the animations for this scope, so they move only when advanceBy is called and not
    // with the wall clock.
    ui::ManualAnimationDriver animations;
    api->answer("quiz", quizOf({question(1, "multiple_choice"), question(2)},
                               models::RevealPolicy::immediate));
    api->answer("checkQuizAnswer", test::verdict(1, false, true));
    QuizPlayerScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* view = dynamic_cast<ChoiceListView*>(screen->questionView());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->tiles()[0], Qt::LeftButton);
    settle();
    ASSERT_EQ(primary()->content().label, playerTr("quiz.player.check"));
    QTest::mouseClick(primary(), Qt::LeftButton);
    settle();
    VerdictCard* card = player()->bottomBar()->verdictCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isExpanded());
    // Climbs from the card through its parents to the nearest animated container, so the test does
    // not depend on how many layers lie between them.
    MotionSize* area = nullptr;
    for (QWidget* w = card; w && !area; w = w->parentWidget())
        area = dynamic_cast<MotionSize*>(w);
    ASSERT_NE(area, nullptr);
    // Frame by frame, as the screen draws it: done once the bar's 240 ms have passed.
    for (int elapsed = 0; elapsed <= 240 + 32; elapsed += 16)
        animations.advanceBy(16);
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->isMoving());
    // At rest the container must be exactly as tall as its content. A smaller height would cut the
    // card off, and a larger one would leave a gap.
    EXPECT_EQ(area->height(), area->child()->height());
    // The header stands whole inside the bar.
    const QPoint title = card->titleText()->mapTo(area, QPoint(0, 0));
    // The position is measured in the container's coordinates, so a negative value would mean the
    // title is cut off at the top edge.
    EXPECT_GE(title.y(), 0);
}

// A slider without a caption has nothing in its column that wraps: the card must still give
// it its height, however the question was reached, before any touch.
TEST_F(QuizPlayerScreenTest, ASliderReachedByNextSkipOrTheNavigatorShowsItsControls) {
    const Json scale = {{"min", 0}, {"max", 90}, {"step", 5}, {"ticks", {0, 45, 90}}};
    struct Route {
        const char* how;
        // Takes the fixture so that each route can use its helpers. An ASSERT inside one of these
        // lambdas leaves only the lambda, so the index check after the call is what stops the test
        // when a route went wrong.
        std::function<void(QuizPlayerScreenTest&)> go;
    };
    const Route routes[] = {
        {"next",
         [](QuizPlayerScreenTest& t) {
             // Question id 1 is the one at index 0. With the default policy an answer needs no
             // check, so the button goes straight to next.
             t.session().setAnswer(1, choice(QStringLiteral("a")));
             t.settle();
             ASSERT_EQ(t.primary()->content().label, playerTr("quiz.player.next"));
             t.primary()->click();
         }},
        {"skip",
         [](QuizPlayerScreenTest& t) {
             ASSERT_EQ(t.primary()->content().label, playerTr("quiz.player.skip"));
             t.primary()->click();
         }},
        {"navigator", [](QuizPlayerScreenTest& t) { t.session().goTo(1); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.how);
        // A fresh session each time: no draft of the run before.
        navigator.reset();
        prefs = std::make_shared<core::PrefsLocalStore>();
        SetUp();
        api->answer("quiz", quizOf({question(1), question(2, "slider", scale), question(3)}));
        QuizPlayerScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        route.go(*this);
        settle();
        ASSERT_EQ(state().index, 1);
        auto* view = dynamic_cast<SliderView*>(screen->questionView());
        ASSERT_NE(view, nullptr);
        // The height is compared with what the view asks for at its actual width; a layout that
        // ignores height-for-width would squeeze it.
        EXPECT_GE(view->height(), view->heightForWidth(view->width()));
        const QList<QWidget*> controls{view->slider(), view->decreaseButton(),
                                       view->increaseButton(), view->pillRegion()->parentWidget()};
        for (QWidget* w : controls) {
            EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
            // Being visible is not enough, as a squeezed widget still counts as visible. Each
            // control must also get at least its own preferred height.
            EXPECT_GE(w->height(), w->sizeHint().height()) << w->metaObject()->className();
            EXPECT_GT(w->height(), 0) << w->metaObject()->className();
        }
        EXPECT_GE(view->decreaseButton()->height(), 48);
        EXPECT_EQ(view->shownTicks(), (QList<double>{0, 45, 90}));
    }
}

TEST_F(QuizPlayerScreenTest, AFailedCheckSaysSoAndLeavesTheQuestionOpen) {
    api->answer("quiz", quizOf({question(1, "multiple_choice"), question(2)},
                               models::RevealPolicy::immediate));
    // Three network failures in a row are scripted, and the loop below lets 5 x 2000 ms pass so
    // that all attempts and the waits between them are over before the state is judged.
    api->failNext("checkQuizAnswer", core::ApiErrorCode::network, 3);
    QuizPlayerScreen* screen = open();
    screen->questionView()->args().change(models::ChoiceAnswer{{QStringLiteral("a")}});
    settle();
    g_checkLines.clear();
    // The previous handler is put back after the loop. Nothing in between may return early, so no
    // ASSERT belongs there; otherwise the capturing handler would stay on for later tests.
    const auto previous = qInstallMessageHandler(keepCheckLines);
    primary()->click();
    for (int i = 0; i < 5; ++i) {
        clock.advance(core::Millis(2000));
        settle();
    }
    qInstallMessageHandler(previous);
    // A failed check must not lock the question as a verdict would: the answer can still be
    // changed and the check tried again.
    EXPECT_FALSE(state().isLocked(1));
    EXPECT_EQ(primary()->content().label, playerTr("quiz.player.check"));
    EXPECT_TRUE(primary()->isEnabled());
    // The log keeps what failed.
    ASSERT_EQ(g_checkLines.size(), 1) << g_checkLines.join(u'\n').toStdString();
    EXPECT_TRUE(g_checkLines.first().startsWith(u"[quiz] answer check of question 1 failed: "))
        << g_checkLines.first().toStdString();
}

TEST_F(QuizPlayerScreenTest, FinishingAsksOnlyWhileQuestionsAreLeft) {
    api->answer("quiz", quizOf({question(1), question(2), question(3)}));
    QuizPlayerScreen* screen = open();
    session().goTo(2);
    settle();
    // All three questions count as left, including the one on screen, because jumping to the last
    // one answers nothing.
    EXPECT_EQ(screen->bottomBar()->hintText()->text(),
              playerTr("quiz.player.unanswered_left",
                       {{QStringLiteral("count"), l10n::Tr::trCount(u"questions", 3)}}));
    primary()->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().title, playerTr("quiz.player.submit_confirm_title"));
    // Nothing may be sent while the question is still open; the send depends on the dialog's
    // answer.
    EXPECT_EQ(api->count("submitQuiz"), 0);
    // Closing with false declines and true confirms. After declining, the same page goes on, so
    // the rest of the test uses the same screen.
    dialogs().last()->close(false);
    settle();

    for (qint64 id : {1, 2, 3})
        session().setAnswer(id, choice(QStringLiteral("a")));
    settle();
    EXPECT_FALSE(screen->bottomBar()->hintRow()->isVisible());
    primary()->click();
    settle();
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(api->count("submitQuiz"), 1);
    // The result replaces the player: it is off the stack.
    EXPECT_EQ(navigator->routeNames(),
              (QStringList{QStringLiteral("home"), QStringLiteral("quiz-result")}));
}

// In French the player's texts come in Arabic: the counts inside them agree in Arabic and the
// texts read right to left on the left-to-right page.
TEST_F(QuizPlayerScreenTest, InFrenchTheLeftQuestionsAreCountedInArabicAndReadRightToLeft) {
    // In force until the end of the test, so playerTr below also resolves as French and finds the
    // same texts as the screen.
    const l10n::ScopedLanguage french(u"fr");
    api->answer("quiz", quizOf({question(1), question(2), question(3)}));
    QuizPlayerScreen* screen = open();
    ASSERT_EQ(screen->layoutDirection(), Qt::LeftToRight);
    session().goTo(2);
    settle();
    // The count is built with the Arabic rules directly. In this language the ordinary count
    // helper need not agree with the Arabic sentence that the number stands in.
    const l10n::TrArgs three{{QStringLiteral("count"), core::ArabicCount::of(u"questions", 3)}};
    ui::KitText* hint = screen->bottomBar()->hintText();
    EXPECT_EQ(hint->text(), playerTr("quiz.player.unanswered_left", three));
    EXPECT_EQ(hint->textDirection(), Qt::RightToLeft);
    primary()->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().message, playerTr("quiz.player.submit_confirm_message", three));
    // Lays the card out again from the open dialog's own options on a left-to-right base, because
    // the direction of the message can be read from its text layout.
    const ui::ModalCardState card =
        ui::layoutModalCard(340, dialog()->options(), Qt::LeftToRight, ui::themeOf(dialog()));
    EXPECT_EQ(card.message.layout->textOption().textDirection(), Qt::RightToLeft);
    dialogs().last()->close(false);
    settle();
}

TEST_F(QuizPlayerScreenTest, AFailedManualFinishShowsTheErrorAndStays) {
    api->answer("quiz", quizOf({question(1)}));
    // A single failure is enough here: the dialog appears without the clock moving, so a finish by
    // hand reports this error at once.
    api->failNext("submitQuiz", core::ApiErrorCode::serverError);
    open();
    // With the only question answered, the finish does not ask about unanswered ones, so the
    // dialog found below can only be the error.
    session().setAnswer(1, choice(QStringLiteral("a")));
    settle();
    primary()->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().title, playerTr("quiz.player.submit_failed_title"));
    EXPECT_EQ(navigator->routeNames().last(), QStringLiteral("quiz-player"));
    // Its texts follow a change of language while it is open.
    const QString arabicMessage = dialog()->options().message;
    const l10n::ScopedLanguage french(u"fr");
    // The open dialog takes its new texts on this broadcast, so it has to come after the language
    // has been switched.
    ui::broadcastLanguageChange();
    EXPECT_EQ(dialog()->options().message,
              l10n::errorText(core::ApiException(core::ApiErrorCode::serverError)));
    EXPECT_NE(dialog()->options().message, arabicMessage);
    EXPECT_EQ(dialog()->options().title, l10n::Tr::tr(u"quiz.player.submit_failed_title"));
}

TEST_F(QuizPlayerScreenTest, LeavingSaysWhatIsKeptAndWritesTheDraftFirst) {
    api->answer("quiz", quizOf({question(1), question(2)}));
    QuizPlayerScreen* screen = open();
    screen->topBar()->closeButton()->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    // Nothing has been answered yet, so there is nothing to keep and the text says so. After one
    // answer the same exit promises that the work is saved.
    EXPECT_EQ(dialog()->options().message, playerTr("quiz.player.exit_lost"));
    dialogs().last()->close(false);
    settle();

    session().setAnswer(1, choice(QStringLiteral("b")));
    settle();
    // A back action during play asks too.
    EXPECT_TRUE(navigator->maybePop());
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().message, playerTr("quiz.player.exit_saved"));
    EXPECT_EQ(navigator->depth(), 2);
    dialogs().last()->close(true);
    settle();
    EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("home")});
    // A separate store over the same prefs reads what was really written, not what the session
    // remembers. User 7 and quiz id 5 must match the fixture. Only the existence of the draft is
    // checked, not its content.
    const auto draft = QuizDraftStore(
                           prefs, [this] { return clock.now(); }, 7)
                           .read(QStringLiteral("quiz.draft.5"), 0);
    ASSERT_TRUE(draft);
}

TEST_F(QuizPlayerScreenTest, TheClockIsAnnouncedOnceAtAMinuteAndTenSecondsThenLocks) {
    models::Quiz quiz = quizOf({question(1), question(2)});
    // Starting at 62 puts the minute mark two ticks after opening, so the warning comes from
    // crossing it and not from the initial state.
    quiz.timeLimitSeconds = 62;
    api->answer("quiz", quiz);
    // The slow send keeps the expired page in its sending state until the checks below are done.
    api->latency["submitQuiz"] = core::Millis(60000);
    QuizPlayerScreen* screen = open();
    ASSERT_TRUE(state().paper.timeLimitSeconds);
    QStringList heard;
    // Polled after each second, and a text is added only when it differs from the last one heard.
    // A region that keeps its text counts once, while a return to an earlier text after another
    // one would be listed again.
    auto listen = [&] {
        const QString now = announced();
        if (!now.isEmpty() && (heard.isEmpty() || heard.last() != now))
            heard.append(now);
    };
    // On the second question going back would normally be allowed, so the disabled previous button
    // below is due to the expiry and not to the position.
    session().goTo(1);
    // From 62 seconds the minute warning falls on tick 2, the ten-second one on tick 52 and the
    // expiry on tick 62; the 63rd shows that nothing further is announced.
    for (int i = 0; i < 63; ++i) {
        clock.advance(core::Millis(1000));
        settle();
        listen();
    }
    EXPECT_EQ(heard, (QStringList{playerTr("quiz.player.time_warning_minute"),
                                  playerTr("quiz.player.time_warning_seconds",
                                           {{QStringLiteral("n"), QStringLiteral("10")}}),
                                  playerTr("quiz.player.expired_sending")}));
    EXPECT_TRUE(state().expired);
    // Question 1 was neither answered nor checked; it is the expiry that locks it.
    EXPECT_TRUE(state().isLocked(1));
    EXPECT_FALSE(screen->bottomBar()->previousButton()->isEnabled());
    EXPECT_EQ(screen->bottomBar()->hintText()->text(), playerTr("quiz.player.expired_sending"));
    EXPECT_EQ(screen->topBar()->timer()->timeText(), QStringLiteral("00:00"));
    clock.advance(core::Millis(60000)); // the sending ends before the test does
    settle();
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1);
}

TEST_F(QuizPlayerScreenTest, TheQuestionViewStaysWhileTheClockTicks) {
    models::Quiz quiz = quizOf({question(1), question(2)});
    quiz.timeLimitSeconds = 600;
    api->answer("quiz", quiz);
    QuizPlayerScreen* screen = open();
    QWidget* view = screen->questionView();
    // A rebuilt view could land at the same address and pass the pointer comparison, so the number
    // of views built is compared as well.
    const int built = screen->viewsBuilt();
    for (int i = 0; i < 5; ++i) {
        clock.advance(core::Millis(1000));
        settle();
    }
    EXPECT_EQ(screen->questionView(), view);
    EXPECT_EQ(screen->viewsBuilt(), built);
    EXPECT_EQ(screen->topBar()->timer()->remainingSeconds(), 595);
    session().next();
    settle();
    EXPECT_NE(screen->questionView(), view);
}

TEST_F(QuizPlayerScreenTest, AnAutomaticSendThatGivesUpAsksAndThenOffersTheResend) {
    models::Quiz quiz = quizOf({question(1), question(2)});
    quiz.timeLimitSeconds = 5;
    api->answer("quiz", quiz);
    // Three failures use up the automatic attempts. Nothing further is scripted to fail, so the
    // resend by hand goes through.
    api->failNext("submitQuiz", core::ApiErrorCode::network, 3);
    QuizPlayerScreen* screen = open();
    // Five of these seconds run out the clock; the other nine leave room for the attempts and the
    // waits between them.
    for (int i = 0; i < 14; ++i) {
        clock.advance(core::Millis(1000));
        settle();
    }
    ASSERT_TRUE(state().resendNeeded);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().message, playerTr("quiz.player.submit_failed_message"));
    // Declining the dialog must not strand the answers: the page stays, and its primary button
    // becomes the way to send again.
    dialogs().last()->close(false);
    settle();
    EXPECT_EQ(primary()->content().label, playerTr("quiz.player.resend"));
    EXPECT_EQ(screen->bottomBar()->hintText()->text(), playerTr("quiz.player.expired_failed"));
    primary()->click();
    settle();
    // Three failed automatic sends and one by hand make 4, so the button sent exactly once.
    EXPECT_EQ(api->count("submitQuiz"), 4);
    EXPECT_EQ(navigator->routeNames().last(), QStringLiteral("quiz-result"));
}

TEST_F(QuizPlayerScreenTest, ARefusedDailySubmissionClosesThePlayerAndItsDialogs) {
    const QuizLaunch daily{QuizSource::daily, std::nullopt, QuizModeArg::exam, std::nullopt};
    models::DailyChallenge challenge;
    challenge.date = QStringLiteral("2025-03-10");
    challenge.status = models::DailyStatus::available;
    challenge.questions = QList<models::QuizQuestion>{question(1), question(2)};
    api->answer("dailyChallenge", challenge);
    // A daily run is sent through submitPractice and not submitQuiz, so the refusal has to be
    // scripted there.
    api->failNext("submitPractice", core::ApiErrorCode::forbidden);
    QuizPlayerScreen* screen = open(daily);
    ASSERT_NE(screen, nullptr);
    // The fixture's session() belongs to practiceLaunch and would give a different session, so the
    // controller is looked up by the daily launch.
    auto& controller = *container->notifierHandle(quizSessionProvider(daily)).get();
    controller.goTo(1);
    settle();
    primary()->click(); // two unanswered: asks first
    settle();
    dialogs().last()->close(true);
    settle();
    ASSERT_TRUE(controller.state().valueOrNull()->refusal);
    // The refusal marks the page as leaving at once, while the pop waits for the frame. In between
    // the page is still on the stack, so depth alone does not tell that it is on its way out.
    EXPECT_TRUE(screen->isLeaving());
    EXPECT_EQ(navigator->depth(), 2); // leaves after the frame
    // Work put off until after the frame runs only when the test draws one. The screen pointer
    // must not be used after this, as the page has been popped.
    frames.drawFrame();
    settle();
    EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("home")});
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(QuizPlayerScreenTest, WhileLoadingOnlyCloseWorksAndAFailedLoadCanBeRetried) {
    api->answer("quiz", quizOf({question(1)}));
    // The delay keeps the loading state visible. The first request fails and the second one gets
    // the quiz scripted above, each after 1000 ms.
    api->latency["quiz"] = core::Millis(1000);
    api->failNext("quiz", core::ApiErrorCode::network);
    QuizPlayerScreen* screen = open();
    EXPECT_EQ(screen->topBar(), nullptr);
    EXPECT_TRUE(screen->allowsPop()); // nothing to guard yet
    const auto controls = screen->body()->findChildren<QAbstractButton*>();
    ASSERT_EQ(controls.size(), 1); // the close button
    clock.advance(core::Millis(1000));
    settle();
    EXPECT_EQ(screen->topBar(), nullptr);
    auto* retry = screen->body()->findChild<ui::KitButton*>();
    ASSERT_NE(retry, nullptr);
    retry->click();
    settle();
    clock.advance(core::Millis(1000));
    settle();
    ASSERT_NE(screen->topBar(), nullptr);
    // With a session loaded, leaving has to go through the dialog, whereas the loading page could
    // simply be popped.
    EXPECT_FALSE(screen->allowsPop());
    // One failed load and one retry: a failed load is not repeated until the button is pressed.
    EXPECT_EQ(api->count("quiz"), 2);
}

// --- the page by keys ---------------------------------------------------------------------------

struct QuizPlayerKeysTest : QuizPlayerScreenTest {
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // navigator has to be activated before any key test.
    QuizPlayerScreen* openActive() {
        QuizPlayerScreen* screen = open();
        QApplication::setActiveWindow(navigator.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        return screen;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // The key goes to whatever holds the focus, as it would for a user, so a focus that has
    // wandered shows up as a wrong reaction. The ASSERT leaves only this helper and not the
    // calling test.
    void press(Qt::Key key) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key);
        settle();
    }
};

// A second Enter after "check" or "finish" must not land on close and ask to leave.
TEST_F(QuizPlayerKeysTest, TheFocusStaysOnThePrimaryButtonThroughACheckAndAFinish) {
    api->answer("quiz", quizOf({question(1, "multiple_choice"), question(2, "multiple_choice")},
                               models::RevealPolicy::immediate));
    api->answer("checkQuizAnswer", test::verdict(1, true));
    // Both delays keep the button busy for a while. That is the critical moment, as Qt takes the
    // focus away from a widget that becomes disabled.
    api->latency["checkQuizAnswer"] = core::Millis(500);
    api->latency["submitQuiz"] = core::Millis(500);
    openActive();
    session().setAnswer(1, choice(QStringLiteral("a")));
    settle();
    ASSERT_EQ(primary()->content().label, playerTr("quiz.player.check"));
    primary()->setFocus(Qt::TabFocusReason);

    press(Qt::Key_Return);
    EXPECT_TRUE(primary()->isBusy());
    EXPECT_EQ(focused(), primary());
    clock.advance(core::Millis(500));
    settle();
    EXPECT_EQ(primary()->content().label, playerTr("quiz.player.next"));
    EXPECT_EQ(focused(), primary());
    // The second Enter goes to the same button, which now says next, so it moves to index 1
    // instead of landing on another control.
    press(Qt::Key_Return);
    EXPECT_EQ(state().index, 1);
    EXPECT_EQ(focused(), primary());

    // The last question, unanswered: finish asks first; Escape gives the button back.
    ASSERT_EQ(primary()->content().label, playerTr("quiz.player.finish"));
    press(Qt::Key_Return);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->options().title, playerTr("quiz.player.submit_confirm_title"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(focused(), primary());
    // With the last answer given no question is left, so the finish further down must send without
    // asking.
    session().setAnswer(2, choice(QStringLiteral("a")));
    settle();
    // Checked or not, it is finished from here: the send keeps the focus while it runs.
    primary()->setFocus(Qt::TabFocusReason);
    // The answered multiple choice first offers a check, so Enter is pressed until the label has
    // moved on to finish. The verdict scripted for question 1 would not fit, so one for question 2
    // is set before each press.
    while (primary()->content().label == playerTr("quiz.player.check")) {
        api->answer("checkQuizAnswer", test::verdict(2, false));
        press(Qt::Key_Return);
        clock.advance(core::Millis(500));
        settle();
    }
    EXPECT_EQ(focused(), primary());
    press(Qt::Key_Return);
    // A dialog here could only come from the focus having slipped to the close button, as nothing
    // is left unanswered.
    EXPECT_TRUE(dialogs().isEmpty()) << "asked to leave";
    EXPECT_TRUE(primary()->isBusy());
    EXPECT_EQ(focused(), primary());
    clock.advance(core::Millis(500));
    settle();
    // The result takes the player's place, and the keyboard with it.
    ASSERT_EQ(navigator->routeNames(),
              (QStringList{QStringLiteral("home"), QStringLiteral("quiz-result")}));
    ASSERT_NE(focused(), nullptr);
    // Accepts any widget inside the result page, since what matters is that the focus did not stay
    // behind with the replaced player.
    EXPECT_TRUE(navigator->topPage()->isAncestorOf(focused()))
        << focused()->metaObject()->className();
}

TEST_F(QuizPlayerKeysTest, TabReadsTheOptionsBeforeTheBottomBarAndArrowsMoveAmongThem) {
    Json four = Json::parse(R"({"items":[{"key":"a","role":"option"},{"key":"b","role":"option"},
        {"key":"c","role":"option"},{"key":"d","role":"option"}]})");
    api->answer("quiz", quizOf({question(1, "single_choice", four), question(2)}));
    QuizPlayerScreen* screen = openActive();
    auto* view = dynamic_cast<ChoiceListView*>(screen->questionView());
    ASSERT_NE(view, nullptr);
    const QList<QuizOptionTile*> tiles = view->tiles();
    ASSERT_EQ(tiles.size(), 4);

    screen->topBar()->closeButton()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> order;
    // Capped at 12 tabs so that a focus chain that never reaches the button ends in the assertion
    // below and not in an endless loop.
    for (int i = 0; i < 12 && focused() != primary(); ++i) {
        press(Qt::Key_Tab);
        order << focused();
    }
    ASSERT_TRUE(order.contains(primary()));
    // The order list records each stop, so a smaller index means reached earlier. The loop after
    // it also requires the four options to follow one another with no other stop between them.
    EXPECT_LT(order.indexOf(tiles.last()), order.indexOf(primary()));
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(order.indexOf(tiles[i]), order.indexOf(tiles[0]) + i) << i;

    // The arrows: down and up, and sideways the way they point, stopping at the ends.
    const bool ltr = tiles[0]->layoutDirection() == Qt::LeftToRight;
    tiles[0]->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), tiles[1]);
    press(ltr ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(focused(), tiles[2]);
    press(ltr ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(focused(), tiles[1]);
    // From the second option the first Up reaches the top one and the second must leave the focus
    // there, which shows that the arrows do not wrap round.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), tiles[0]);
    // The next question's options come before the bar too.
    session().goTo(1);
    settle();
    auto* next = dynamic_cast<ChoiceListView*>(screen->questionView());
    ASSERT_NE(next, nullptr);
    // Walks backwards from the primary button: one other stop lies between it and the options, so
    // the second step must land on the last option of the newly built view.
    primary()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), next->tiles().last()) << focused()->metaObject()->className();
}

} // namespace
} // namespace orva::features::quiz
