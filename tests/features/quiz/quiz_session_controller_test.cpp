// The session controller on virtual time against a scripted backend: the paper per launch,
// drafts, the clock and the time limit, one-by-one checks, submission with retries, and
// disposal.
#include "features/quiz/controllers/quiz_session_controller.h"

#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "scripted_quiz_api.h"
#include "state/provider_container.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orva;
using namespace orva::features::quiz;
using namespace std::chrono_literals;
using core::ApiErrorCode;
using models::QuizLaunch;
using models::QuizModeArg;
using models::QuizSource;
using orva::test::choice;
using orva::test::question;
using orva::test::runTask;

namespace {

// Practice and exam launches share quiz 5 and so the same draft key; they differ in mode alone.
const QuizLaunch practiceLaunch{QuizSource::quiz, 5, QuizModeArg::practice, std::nullopt};
const QuizLaunch examLaunch{QuizSource::quiz, 5, QuizModeArg::exam, std::nullopt};
const QuizLaunch dailyLaunch{QuizSource::daily, std::nullopt, QuizModeArg::exam, std::nullopt};
// The last field is the unit, 3, which has to turn up both in the mistakes request and in the
// paper's unitId.
const QuizLaunch mistakesLaunch{QuizSource::mistakes, std::nullopt, QuizModeArg::practice, 3};
const QString quizKey = QStringLiteral("quiz.draft.5");
// The daily draft is keyed by date. The day matches both the date in dailyOf and the starting day
// of the fixture's clock.
const QString dailyKey = QStringLiteral("quiz.draft.daily.2025-03-10");

// The base paper: three questions, immediate reveal, no time limit and no unit. Tests change a
// copy of it when they need something else.
models::Quiz threeQuestionQuiz() {
    models::Quiz q;
    q.id = 5;
    q.questions = {question(1), question(2), question(3)};
    q.revealPolicy = models::RevealPolicy::immediate;
    // Drafts are stored with an attempts count, and the tests write and read quiz drafts with 2 to
    // agree with this value.
    q.progress.attemptsCount = 2;
    return q;
}

// The limit of 300 seconds is set for every status, so the paper table can show that it is kept
// even when the challenge cannot be played. Without questions the list stays unset rather than
// empty.
models::DailyChallenge dailyOf(models::DailyStatus status, bool withQuestions = true) {
    models::DailyChallenge d;
    d.date = QStringLiteral("2025-03-10");
    d.status = status;
    d.timeLimitSeconds = 300;
    if (withQuestions)
        d.questions = QList<models::QuizQuestion>{question(1), question(2)};
    return d;
}

// Time moves only when a test moves it, so ticks, draft saves, retries and scripted delays happen
// at exact instants. Script the API, settings and saved drafts first, then call start(); `session`
// is null until then.
struct QuizSessionTest : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<test::ScriptedQuizApi> api = std::make_shared<test::ScriptedQuizApi>(clock);
    std::unique_ptr<state::ProviderContainer> container;
    // Keeps the session provider in use. Cancelling it lets the container dispose of the session,
    // after which the raw `session` pointer must not be used.
    core::Subscription listening;
    QuizSessionController* session = nullptr;
    QList<std::pair<bool, std::optional<qint64>>> invalidations; // (daily, unit id)

    void SetUp() override { api->answer("quiz", threeQuestionQuiz()); }

    // Call it before start(): the settings go into the preferences that the session is built from.
    // Fields not named in `changes` keep their defaults.
    void useSettings(models::QuizSettings::Changes changes) {
        runTask(prefs->setString(QStringLiteral("quiz.settings"),
                                 models::QuizSettings().copyWith(changes).encode()));
    }
    // Builds a new container around the current `api` and `prefs`. A second call in one test gives
    // a fresh session, but drafts and settings in `prefs` carry over unless the test replaces it.
    QuizSessionController& start(const QuizLaunch& launch) {
        container = std::make_unique<state::ProviderContainer>(
            std::initializer_list<state::Override>{
                providers::localStoreProvider.overrideWithValue(prefs),
                providers::clockProvider.overrideWithValue(&clock),
                providers::physicsApiProvider.overrideWithValue(api),
                providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7)),
                quizDataInvalidatorProvider.overrideWithValue(
                    [this](state::ProviderContainer&, bool daily, std::optional<qint64> unitId) {
                        invalidations.append({daily, unitId});
                    })},
            &clock);
        // Listening comes before the handle is taken, as the subscription is what keeps the
        // notifier behind the raw pointer alive.
        listening = container->listen(quizSessionProvider(launch), [](const auto&) {});
        session = container->notifierHandle(quizSessionProvider(launch)).get(); // kept: listened
        return *session;
    }
    // Throws when the session is loading or has failed, so a test stops with a message instead of
    // following a null pointer. Call it again after each step that changes the session rather than
    // keeping an old reference.
    const QuizSessionState& state() const {
        const QuizSessionState* s = session->state().valueOrNull();
        if (!s)
            throw std::logic_error("no session state");
        return *s;
    }
    // A store of the test's own over the same preferences, used to plant drafts before start() and
    // to read back what the session saved. The session runs as user 7, so another id here plays a
    // different pupil.
    QuizDraftStore drafts(qint64 userId = 7) {
        return QuizDraftStore(
            prefs, [this] { return clock.now(); }, userId);
    }
    // Suits sends that finish without the clock moving. With scripted latency, tests start the
    // task with test::launch and advance the clock themselves.
    SubmitOutcome submitNow(bool automatic = false) { return runTask(session->submit(automatic)); }
};

// --- the paper -------------------------------------------------------------------------------

TEST_F(QuizSessionTest, ThePaperFollowsTheLaunchAndTheTimerPreference) {
    // Each row scripts the backend, opens a launch and lists the paper expected from it; `limit`
    // is in seconds, and an empty one means untimed.
    struct Case {
        const char* what;
        QuizLaunch launch;
        std::function<void(test::ScriptedQuizApi&)> serve;
        QuizUnavailable unavailable;
        int count;
        std::optional<qint64> limit;
        bool instant;
        std::optional<qint64> unitId;
    };
    // Makes a serve function that applies one edit to the base quiz, so a row shows only what
    // differs from it.
    auto quizWith = [](std::function<void(models::Quiz&)> edit) {
        return [edit](test::ScriptedQuizApi& a) {
            models::Quiz q = threeQuestionQuiz();
            edit(q);
            a.answer("quiz", q);
        };
    };
    auto daily = [](models::DailyStatus status, bool withQuestions) {
        return [=](test::ScriptedQuizApi& a) {
            a.answer("dailyChallenge", dailyOf(status, withQuestions));
        };
    };
    // The rows fix an order of precedence. The quiz's own limit of 90 beats the preferred 600, the
    // preference applies to practice but not to exam, and a daily paper uses its own 300. A daily
    // challenge that is done or of unknown status counts 0 questions even though the backend sent
    // two. Instant feedback needs practice mode and a quiz that reveals immediately.
    const Case cases[] = {
        {"practice takes the preferred limit", practiceLaunch, quizWith([](models::Quiz&) {}),
         QuizUnavailable::none, 3, 600, true, std::nullopt},
        {"exam has no preferred limit", examLaunch, quizWith([](models::Quiz&) {}),
         QuizUnavailable::none, 3, std::nullopt, false, std::nullopt},
        {"the quiz's own limit wins", practiceLaunch,
         quizWith([](models::Quiz& q) { q.timeLimitSeconds = 90; }), QuizUnavailable::none, 3, 90,
         true, std::nullopt},
        {"quiz default mode exam",
         QuizLaunch{QuizSource::quiz, 5, QuizModeArg::quizDefault, std::nullopt},
         quizWith([](models::Quiz& q) { q.defaultMode = models::QuizMode::exam; }),
         QuizUnavailable::none, 3, std::nullopt, false, std::nullopt},
        {"reveal after submit", practiceLaunch, quizWith([](models::Quiz& q) {
             q.revealPolicy = models::RevealPolicy::afterSubmit;
             // The quiz has no unit of its own here, so the expected 8 comes from the lesson
             // reference.
             q.lesson = models::LessonRef{4, 8, QString()};
         }),
         QuizUnavailable::none, 3, 600, false, 8},
        {"empty quiz", practiceLaunch, quizWith([](models::Quiz& q) { q.questions.clear(); }),
         QuizUnavailable::empty, 0, 600, true, std::nullopt},
        {"daily available", dailyLaunch, daily(models::DailyStatus::available, true),
         QuizUnavailable::none, 2, 300, false, std::nullopt},
        {"daily done", dailyLaunch, daily(models::DailyStatus::done, true),
         QuizUnavailable::dailyDone, 0, 300, false, std::nullopt},
        {"daily without a year", dailyLaunch, daily(models::DailyStatus::noYear, false),
         QuizUnavailable::noYear, 0, 300, false, std::nullopt},
        {"daily of an unknown status", dailyLaunch, daily(models::DailyStatus::unknown, true),
         QuizUnavailable::none, 0, 300, false, std::nullopt},
        {"daily available but empty", dailyLaunch, daily(models::DailyStatus::available, false),
         QuizUnavailable::empty, 0, 300, false, std::nullopt},
        {"no mistakes", mistakesLaunch, [](test::ScriptedQuizApi&) {}, QuizUnavailable::noMistakes,
         0, std::nullopt, true, 3},
    };
    // 10 minutes give the 600 seconds expected in the practice rows.
    useSettings({.timerEnabled = true, .timerMinutes = 10});
    for (const Case& c : cases) {
        // A new API for each row, so that neither the quiz scripted in SetUp nor an answer from an
        // earlier row can stand in for one this row leaves out.
        api = std::make_shared<test::ScriptedQuizApi>(clock);
        c.serve(*api);
        start(c.launch);
        const QuizSessionState& s = state();
        EXPECT_EQ(s.paper.unavailable, c.unavailable) << c.what;
        EXPECT_EQ(s.count(), c.count) << c.what;
        EXPECT_EQ(s.paper.timeLimitSeconds, c.limit) << c.what;
        EXPECT_EQ(s.instantFeedback, c.instant) << c.what;
        EXPECT_EQ(s.paper.unitId, c.unitId) << c.what;
        if (!s.paper.isPlayable()) {
            clock.advance(5s); // nothing runs for a paper that cannot be played
            EXPECT_EQ(state().elapsedSeconds, 0) << c.what;
            EXPECT_TRUE(std::holds_alternative<SubmitIgnored>(submitNow())) << c.what;
        }
    }
    // `api` still belongs to the last row, the mistakes launch, so this checks that its unit 3
    // reached the request.
    EXPECT_TRUE(api->calls.contains(QStringLiteral("mistakes(3,10)")));
}

TEST_F(QuizSessionTest, ALoadFailureIsTheProvidersErrorAndOperationsAreIgnored) {
    // Only the next request fails. The quiz scripted in SetUp is still there, which is why the
    // rebuild at the end succeeds.
    api->failNext(QStringLiteral("quiz"), ApiErrorCode::notFound);
    start(practiceLaunch);
    const auto error = session->state().errorAs<core::ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ApiErrorCode::notFound);
    // There is no paper behind the session now, so an answer, a check and a send must all pass
    // without effect and without a request for grading.
    session->setAnswer(1, choice("a"));
    EXPECT_FALSE(runTask(session->check(1)));
    EXPECT_TRUE(std::holds_alternative<SubmitIgnored>(submitNow()));

    // Invalidating builds the session again.
    container->invalidate(quizSessionProvider(practiceLaunch));
    EXPECT_EQ(state().count(), 3);
}

TEST_F(QuizSessionTest, ExamAndDailyPapersNeverCheck) {
    for (const QuizLaunch& launch : {examLaunch, dailyLaunch}) {
        // Only the daily launch uses this; for the exam launch it does nothing.
        api->answer("dailyChallenge", dailyOf(models::DailyStatus::available));
        start(launch);
        session->setAnswer(1, choice("a"));
        // A multiple-choice question is the kind that gets a check button in instant practice, so
        // its absence here comes from the paper and not from the question.
        EXPECT_FALSE(session->needsCheckButton(question(1, "multiple_choice")));
        EXPECT_FALSE(runTask(session->check(1)));
        EXPECT_EQ(api->count(QStringLiteral("checkQuizAnswer")), 0);
    }
}

// --- drafts ----------------------------------------------------------------------------------

TEST_F(QuizSessionTest, TheDraftIsWrittenHalfASecondAfterTheLastChange) {
    // The save waits for 500 ms without changes. The answer at 0 ms would be saved at 500, but the
    // move at 300 restarts the wait, so nothing is stored at 799 and the draft appears at 800.
    start(practiceLaunch);
    session->setAnswer(1, choice("a"));
    clock.advance(300ms);
    session->goTo(2); // restarts the wait
    clock.advance(499ms);
    EXPECT_FALSE(prefs->getString(quizKey));
    clock.advance(1ms);
    const auto draft = drafts().read(quizKey, 2);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->index, 2);
    EXPECT_EQ(draft->answers.value(1), choice("a").toJson());
    // The clock has not moved since the save ran, so the two times must be equal.
    EXPECT_EQ(draft->savedAt, clock.now());
    EXPECT_TRUE(session->keepsDraft());

    session->setAnswer(1, std::nullopt); // the only answer goes: so does the draft
    EXPECT_FALSE(session->keepsDraft());
    clock.advance(500ms);
    EXPECT_FALSE(prefs->getString(quizKey));
}

TEST_F(QuizSessionTest, MistakesPracticeKeepsNoDraft) {
    models::MistakesSet set;
    set.questions = {question(1), question(2)};
    api->answer("mistakes", set);
    start(mistakesLaunch);
    session->setAnswer(1, choice("a"));
    clock.advance(1s);
    // Asks for a save directly, so the test covers the explicit path as well as the delayed one.
    runTask(session->flushDraft());
    // Searches by prefix because there is no known key for a mistakes draft; any draft at all
    // would fail the test.
    EXPECT_TRUE(prefs->keysWithPrefix(QStringLiteral("quiz.draft")).isEmpty());
    EXPECT_FALSE(session->keepsDraft());
}

TEST_F(QuizSessionTest, ARestoredDraftKeepsItsAnswersChecksPositionAndTime) {
    QuizDraft saved;
    saved.attemptsCount = 2;
    // With three questions the last index is 2, so the saved 9 is restored as 2.
    saved.index = 9; // past the end: clamped
    saved.elapsedSeconds = 30;
    // Question 99 is not on the paper, so its answer is dropped and only question 1 keeps one.
    saved.answers = {{1, choice("a").toJson()}, {99, choice("a").toJson()}};
    saved.checked = {1};
    // A correction is restored only for a question listed as checked, so the one for question 2 is
    // left out even though that question exists.
    saved.corrections = {{1, verdictToJson(test::verdict(1, true))},
                         {2, verdictToJson(test::verdict(2, true))}}; // 2 was never checked
    saved.savedAt = clock.now();
    runTask(drafts().write(quizKey, saved));

    start(practiceLaunch);
    const QuizSessionState& s = state();
    EXPECT_EQ(s.answers.keys(), QList<qint64>{1});
    EXPECT_EQ(s.corrections.keys(), QList<qint64>{1});
    EXPECT_EQ(s.index, 2);
    EXPECT_EQ(s.elapsedSeconds, 30);
    // Time goes on from the saved 30 seconds, not from zero.
    clock.advance(1s);
    EXPECT_EQ(state().elapsedSeconds, 31);
}

TEST_F(QuizSessionTest, AnotherPupilsDraftIsNotRestored) {
    QuizDraft saved;
    saved.attemptsCount = 2;
    saved.elapsedSeconds = 30;
    saved.answers = {{1, choice("a").toJson()}};
    saved.savedAt = clock.now();
    // Stored under the very key that the session of user 7 looks up, so only the owner recorded by
    // the store can keep it from being restored.
    runTask(drafts(8).write(quizKey, saved));

    start(practiceLaunch);
    EXPECT_TRUE(state().answers.isEmpty());
    EXPECT_EQ(state().elapsedSeconds, 0);
}

// --- the clock -------------------------------------------------------------------------------

TEST_F(QuizSessionTest, ALateTickCountsTheSecondsItMissed) {
    start(practiceLaunch);
    clock.advance(2s);
    EXPECT_EQ(state().elapsedSeconds, 2);
    // Moves the time without running the timers, which flush() then does. Elapsed time comes from
    // the clock and not from the number of ticks: 2 + 4.5 seconds shows 6, and the spare half
    // second is kept, so another 500 ms gives 7.
    clock.setNow(clock.now().addMSecs(4500)); // the loop was busy
    clock.flush();
    EXPECT_EQ(state().elapsedSeconds, 6);
    clock.advance(500ms);
    EXPECT_EQ(state().elapsedSeconds, 7);
}

TEST_F(QuizSessionTest, ReachingTheLimitLocksEverythingAndSubmitsAutomatically) {
    // One minute gives a limit of 60 seconds, so 59 is the last second at which the paper is still
    // open.
    useSettings({.timerEnabled = true, .timerMinutes = 1});
    start(practiceLaunch);
    session->setAnswer(1, choice("a"));
    clock.advance(59s);
    EXPECT_FALSE(state().expired);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 0);
    clock.advance(1s);
    EXPECT_TRUE(state().expired);
    EXPECT_TRUE(state().autoSubmitted);
    ASSERT_TRUE(state().result);
    ASSERT_EQ(api->quizSubmissions.size(), 1);
    EXPECT_EQ(api->quizSubmissions[0].durationSeconds, 60);
    clock.advance(5s); // the clock stopped with the result
    EXPECT_EQ(state().elapsedSeconds, 60);
    // No tick, draft save or retry is left behind once a result has arrived.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(QuizSessionTest, ADraftWithNoTimeLeftExpiresAndSubmitsRightAfterLoading) {
    useSettings({.timerEnabled = true, .timerMinutes = 1});
    QuizDraft saved;
    saved.attemptsCount = 2;
    // 15 seconds over the 60 second limit, so the paper is already expired when it is restored.
    saved.elapsedSeconds = 75;
    saved.answers = {{2, choice("b").toJson()}};
    saved.savedAt = clock.now();
    runTask(drafts().write(quizKey, saved));

    start(practiceLaunch);
    EXPECT_TRUE(state().expired);
    EXPECT_TRUE(state().isLocked(1));
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 0); // not before the state is out
    // Runs the send that was queued behind loading. It reports the real 75 seconds rather than
    // cutting them to the limit, and its success removes the draft.
    clock.flush();
    ASSERT_EQ(api->quizSubmissions.size(), 1);
    EXPECT_EQ(api->quizSubmissions[0].durationSeconds, 75);
    EXPECT_TRUE(state().autoSubmitted);
    EXPECT_FALSE(prefs->getString(quizKey));
}

// --- checking --------------------------------------------------------------------------------

TEST_F(QuizSessionTest, AQuestionIsLockedWhileCheckedAndCorrectedAfterwards) {
    // One second of latency holds the check open long enough to look at the state in the middle of
    // it.
    api->latency.insert(QStringLiteral("checkQuizAnswer"), 1s);
    api->answer("checkQuizAnswer", test::verdict(2, false));
    start(practiceLaunch);
    EXPECT_FALSE(runTask(session->check(2))); // nothing answered yet
    session->setAnswer(2, choice("a"));
    // A multiple-choice question needs the button because one tap does not tell that the answer is
    // complete; a single-choice question goes without it.
    EXPECT_TRUE(session->needsCheckButton(question(2, "multiple_choice")));
    EXPECT_FALSE(session->needsCheckButton(question(2, "single_choice")));

    // Starts the check without waiting for it. Until the answer comes, the question is locked: the
    // change to b is ignored and a second check is turned down.
    const auto checking = test::launch(session->check(2));
    EXPECT_TRUE(state().checking.contains(2));
    EXPECT_TRUE(state().isLocked(2));
    session->setAnswer(2, choice("b"));
    EXPECT_EQ(state().answerOf(2), choice("a"));
    EXPECT_FALSE(runTask(session->check(2)));

    clock.advance(1s);
    ASSERT_TRUE(checking->done);
    EXPECT_TRUE(*checking->value);
    EXPECT_FALSE(state().checking.contains(2));
    EXPECT_TRUE(state().corrections.contains(2));
    EXPECT_FALSE(session->needsCheckButton(question(2, "multiple_choice")));
    // One request for quiz 5, question 2, so neither the unanswered check nor the repeated one
    // reached the backend.
    EXPECT_EQ(api->calls.filter(QStringLiteral("checkQuizAnswer")),
              QStringList{QStringLiteral("checkQuizAnswer(5,2)")});
    clock.advance(500ms); // a check saves the draft too
    EXPECT_TRUE(drafts().read(quizKey, 2)->checked.contains(2));
}

TEST_F(QuizSessionTest, AFailedCheckFreesTheQuestion) {
    // Mistakes practice checks through checkQuestion rather than checkQuizAnswer. Only the first
    // call fails, so the second check of the same question can succeed.
    api->failNext(QStringLiteral("checkQuestion"), ApiErrorCode::network);
    models::MistakesSet set;
    set.questions = {question(1), question(2)};
    api->answer("mistakes", set);
    api->answer("checkQuestion", test::verdict(1, true));
    start(mistakesLaunch);
    session->setAnswer(1, choice("a"));
    EXPECT_FALSE(runTask(session->check(1)));
    // A failure must release the lock; otherwise the pupil could neither change the answer nor try
    // again.
    EXPECT_FALSE(state().isLocked(1));
    EXPECT_TRUE(state().corrections.isEmpty());
    EXPECT_TRUE(runTask(session->check(1)));
    EXPECT_EQ(api->calls.filter(QStringLiteral("checkQuestion")).size(), 2);
}

TEST_F(QuizSessionTest, ACorrectVerdictMovesOnAfterTheRevealDelayOnlyFromTheCurrentQuestion) {
    struct Case {
        const char* what;
        bool correct;
        int delaySeconds;
        int checkedIndex;
        std::optional<int> moveTo; // where the pupil goes while the check runs
        int expectedIndex;
    };
    // A correct verdict moves on by one after the 3 second delay. A wrong one stays, a delay of 0
    // means no automatic move, the last question has nowhere to go, and a pupil who went to index
    // 2 during the check is left there.
    const Case cases[] = {
        {"correct", true, 3, 0, std::nullopt, 1},       {"wrong", false, 3, 0, std::nullopt, 0},
        {"no delay", true, 0, 0, std::nullopt, 0},      {"moved meanwhile", true, 3, 0, 2, 2},
        {"last question", true, 3, 2, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        prefs = std::make_shared<core::PrefsLocalStore>(); // no draft of the previous case
        useSettings(
            {.revealMode = models::QuizReveal::immediate, .revealDelaySeconds = c.delaySeconds});
        api = std::make_shared<test::ScriptedQuizApi>(clock);
        api->answer("quiz", threeQuestionQuiz());
        api->latency.insert(QStringLiteral("checkQuizAnswer"), 1s);
        // Indexes start at 0 and question ids at 1, so index 2 is question 3.
        const qint64 id = c.checkedIndex + 1;
        api->answer("checkQuizAnswer", test::verdict(id, c.correct));
        start(practiceLaunch);
        session->goTo(c.checkedIndex);
        session->setAnswer(id, choice("a"));
        const auto checking = test::launch(session->check(id));
        if (c.moveTo)
            session->goTo(*c.moveTo);
        clock.advance(1s);
        ASSERT_TRUE(checking->done) << c.what;
        EXPECT_TRUE(*checking->value) << c.what;
        // The delay counts from the arrival of the verdict, not from the start of the check:
        // nothing has moved after 2999 ms, and the next millisecond completes the 3 seconds.
        clock.advance(2999ms);
        EXPECT_EQ(state().index, c.moveTo.value_or(c.checkedIndex)) << c.what;
        clock.advance(1ms);
        EXPECT_EQ(state().index, c.expectedIndex) << c.what;
    }
}

// --- submitting ------------------------------------------------------------------------------

TEST_F(QuizSessionTest, ASuccessfulSendKeepsTheResultAndDeletesTheDraft) {
    api->answer("checkQuizAnswer", test::verdict(2, true));
    models::QuizAttemptResult graded;
    graded.id = 77;
    api->answer("submitQuiz", graded);
    models::Quiz quiz = threeQuestionQuiz();
    // The unit that the reload after a successful send is expected to name.
    quiz.unitId = 4;
    api->answer("quiz", quiz);
    start(practiceLaunch);
    session->setAnswer(1, choice("z")); // names no option: sent as it is
    session->setAnswer(2, choice("a"));
    ASSERT_TRUE(runTask(session->check(2)));
    // Long enough for the delayed draft save to run, so that there is a draft to delete, and it
    // makes the duration sent 3 seconds.
    clock.advance(3s);
    ASSERT_TRUE(prefs->getString(quizKey));

    EXPECT_TRUE(std::holds_alternative<SubmitSucceeded>(submitNow()));
    const QuizSessionState& s = state();
    ASSERT_TRUE(s.result);
    EXPECT_EQ(s.result->id, 77);
    EXPECT_FALSE(s.submitting);
    EXPECT_FALSE(s.autoSubmitted);
    // Question 3 was never answered or checked; the result alone locks it.
    EXPECT_TRUE(s.isLocked(3));
    EXPECT_FALSE(prefs->getString(quizKey));
    EXPECT_EQ(invalidations, (QList<std::pair<bool, std::optional<qint64>>>{{false, 4}}));
    EXPECT_TRUE(std::holds_alternative<SubmitIgnored>(submitNow()));

    ASSERT_EQ(api->quizSubmissions.size(), 1);
    // Every question is sent in paper order. An unanswered one goes with a null answer instead of
    // being left out, and only the checked one carries the "checked" field.
    EXPECT_EQ(api->quizSubmissions[0].toJson(), Json::parse(R"({"mode":"practice","answers":[
        {"question_id":1,"answer":{"selected":["z"]}},
        {"question_id":2,"answer":{"selected":["a"]},"checked":true},
        {"question_id":3,"answer":null}],"duration_seconds":3})"));
}

TEST_F(QuizSessionTest, AManualFailureBeforeTheLimitIsNotRetried) {
    api->failNext(QStringLiteral("submitQuiz"), ApiErrorCode::serverError);
    start(practiceLaunch);
    const SubmitOutcome outcome = submitNow();
    ASSERT_TRUE(std::holds_alternative<SubmitFailed>(outcome));
    EXPECT_EQ(std::get<SubmitFailed>(outcome).error.code(), ApiErrorCode::serverError);
    EXPECT_FALSE(state().submitting);
    EXPECT_FALSE(state().resendNeeded);
    // Well past the 2 and 4 second retry waits of an automatic send, so a retry would have shown
    // up in the count.
    clock.advance(10s);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1);
    EXPECT_FALSE(state().isLocked(1)); // back in play
}

TEST_F(QuizSessionTest, AutomaticSendsRetryAtTwoThenFourSecondsThenAskForAResend) {
    useSettings({.timerEnabled = true, .timerMinutes = 1});
    // Four failures cover the three automatic sends and the pupil's first resend; the fifth send
    // succeeds.
    api->failNext(QStringLiteral("submitQuiz"), ApiErrorCode::network, 4);
    start(practiceLaunch);
    clock.advance(60s); // expiry sends
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1);
    // The sends fall at 60, 62 and 66 seconds: the second 2 seconds after the first failure, the
    // third 4 seconds after the next. Stopping 1 ms early shows that the wait is not shorter.
    clock.advance(1999ms);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1);
    clock.advance(1ms);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 2);
    EXPECT_FALSE(state().resendNeeded);
    clock.advance(4s);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 3);
    // After the third failure the session stops trying and leaves the next send to the pupil.
    EXPECT_TRUE(state().resendNeeded);
    EXPECT_FALSE(state().submitting);
    clock.advance(1min);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 3);

    // The pupil's resend fails too: asked again at once, with no automatic retry.
    EXPECT_TRUE(std::holds_alternative<SubmitFailed>(submitNow()));
    EXPECT_TRUE(state().resendNeeded);
    clock.advance(1min);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 4);

    EXPECT_TRUE(std::holds_alternative<SubmitSucceeded>(submitNow()));
    EXPECT_TRUE(state().autoSubmitted); // sent after the time ran out
    EXPECT_FALSE(state().resendNeeded);
}

TEST_F(QuizSessionTest, AManualSendThatFailsAfterTheTimeRanOutIsRetried) {
    useSettings({.timerEnabled = true, .timerMinutes = 1});
    // Sent at 58 seconds, the manual request comes back at 61, one second after the limit.
    api->latency.insert(QStringLiteral("submitQuiz"), 3s);
    api->failNext(QStringLiteral("submitQuiz"), ApiErrorCode::timeout);
    start(practiceLaunch);
    clock.advance(58s);
    const auto sending = test::launch(session->submit());
    clock.advance(2s); // the limit passes while the send is under way
    EXPECT_TRUE(state().expired);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1); // the clock's send was ignored
    clock.advance(1s);
    ASSERT_TRUE(sending->done);
    EXPECT_TRUE(std::holds_alternative<SubmitFailed>(*sending->value));
    // Having failed after expiry, the manual send is treated like an automatic one: it is retried
    // at 63 seconds and accepted at 66. The paper then counts as submitted automatically, although
    // the pupil pressed first.
    clock.advance(2s);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 2);
    clock.advance(3s);
    ASSERT_TRUE(state().result);
    EXPECT_TRUE(state().autoSubmitted);
}

TEST_F(QuizSessionTest, AForbiddenDailySubmissionIsARefusalWithoutRetry) {
    api->answer("dailyChallenge", dailyOf(models::DailyStatus::available));
    // A daily paper is sent through submitPractice, so that is the call that has to fail.
    api->failNext(QStringLiteral("submitPractice"), ApiErrorCode::forbidden);
    start(dailyLaunch);
    session->setAnswer(1, choice("b"));
    clock.advance(1s);
    EXPECT_TRUE(drafts().read(dailyKey, 0));
    // Even an automatic send is not retried after a refusal, and no resend is asked for; the
    // minute that follows shows no second request.
    EXPECT_TRUE(std::holds_alternative<SubmitFailed>(submitNow(true)));
    ASSERT_TRUE(state().refusal);
    EXPECT_EQ(state().refusal->code(), ApiErrorCode::forbidden);
    EXPECT_FALSE(state().resendNeeded);
    clock.advance(1min);
    EXPECT_EQ(api->count(QStringLiteral("submitPractice")), 1);
    ASSERT_EQ(api->practiceSubmissions.size(), 1);
    EXPECT_EQ(api->practiceSubmissions[0].date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(api->practiceSubmissions[0].source, models::PracticeSource::daily);
    EXPECT_TRUE(invalidations.isEmpty());

    // A refusal does not block a later send. Its success reloads the daily data, with no unit, and
    // deletes the draft.
    EXPECT_TRUE(std::holds_alternative<SubmitSucceeded>(submitNow()));
    EXPECT_TRUE(state().refusal); // stays for the rest of the session
    EXPECT_EQ(invalidations, (QList<std::pair<bool, std::optional<qint64>>>{{true, std::nullopt}}));
    EXPECT_FALSE(prefs->getString(dailyKey));
}

// --- disposal --------------------------------------------------------------------------------

TEST_F(QuizSessionTest, DisposalStopsEveryTimerAndLateResultsChangeNothing) {
    useSettings({.timerEnabled = true, .timerMinutes = 1, .revealDelaySeconds = 2});
    api->latency.insert(QStringLiteral("submitQuiz"), 1s);
    api->latency.insert(QStringLiteral("checkQuizAnswer"), 1s);
    api->answer("checkQuizAnswer", test::verdict(1, true));
    start(practiceLaunch);
    session->setAnswer(1, choice("a"));
    session->setAnswer(2, choice("a"));
    // Lets the save run, so a draft with both answers is stored before the disposal.
    clock.advance(500ms);
    ASSERT_TRUE(prefs->getString(quizKey));
    session->setAnswer(2, std::nullopt); // a draft save pending at disposal is dropped
    const auto checking = test::launch(session->check(1));
    const auto sending = test::launch(session->submit());

    // With its only listener gone, the session is released at the next flush. From here on the
    // test uses the container, the API and the two launched tasks, not `session`.
    listening.cancel();
    clock.flush(); // the container lets the session go
    EXPECT_FALSE(container->exists(quizSessionProvider(practiceLaunch)));
    EXPECT_EQ(clock.pendingTimers(), 2); // only the two requests under way; no tick, no save

    clock.advance(1s);
    ASSERT_TRUE(checking->done);
    EXPECT_TRUE(*checking->value);
    ASSERT_TRUE(sending->done);
    EXPECT_TRUE(std::holds_alternative<SubmitSucceeded>(*sending->value));
    EXPECT_FALSE(prefs->getString(quizKey)); // the accepted paper's draft still goes
    EXPECT_EQ(invalidations.size(), 1);      // and the quiz data still reloads
    EXPECT_EQ(clock.pendingTimers(), 0);
    // Longer than the one minute limit, so a tick that had survived would have sent the paper
    // again.
    clock.advance(2min);
    EXPECT_EQ(api->count(QStringLiteral("submitQuiz")), 1);
}

TEST_F(QuizSessionTest, AVerdictForAnEarlierBuildStaysOutOfTheNewOne) {
    api->latency.insert(QStringLiteral("checkQuizAnswer"), 1s);
    api->answer("checkQuizAnswer", test::verdict(1, true));
    start(practiceLaunch);
    session->setAnswer(1, choice("a"));
    const auto checking = test::launch(session->check(1));
    // The rebuild comes while the check is still under way. Its verdict arrives a second later and
    // the task finishes, but the new state must show neither a correction nor a question being
    // checked.
    container->invalidate(quizSessionProvider(practiceLaunch)); // the player's retry
    clock.advance(1s);
    ASSERT_TRUE(checking->done);
    EXPECT_TRUE(state().corrections.isEmpty());
    EXPECT_TRUE(state().checking.isEmpty());
    EXPECT_EQ(state().elapsedSeconds, 1); // one clock, the new build's
}

} // namespace
