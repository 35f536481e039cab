/*
 * Runs one play-through of a quiz, a daily challenge or a mistakes set, from loading the paper to
 * the result of sending it. The build step loads the paper, lays a matching draft over it and
 * starts the clock; after that, answers, moves, checks, ticks and submissions read the state with
 * latest, change a copy and publish it. Code that resumes after a network call uses the build
 * token and m_disposed to learn whether its run is still the current one. Drafts are saved after a
 * short pause and removed once a submission succeeds. When the time runs out, the controller
 * submits by itself and retries a failed send.
 */
#include "features/quiz/controllers/quiz_session_controller.h"

#include "core/feedback/haptics.h"
#include "core/json/json_coercion.h"
#include "core/network/api_exception.h"
#include "core/time/clock.h"
#include "data/physics_api.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "grading/answer_sanitising.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"

#include <QDebug>

#include <algorithm>

namespace orva::features::quiz {

using models::QuestionType;
using models::QuizSource;
using namespace std::chrono_literals;

namespace {

constexpr core::Millis tickPeriod = 1s;
constexpr core::Millis draftDelay = 500ms;
constexpr int mistakesLimit = 10;

// Gives callers one exception type to handle. An ApiException passes through with its code;
// anything else becomes unknown with the original kept as its cause. The pointer must not be null,
// as rethrow_exception requires.
core::ApiException asApiException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        return e;
    } catch (...) {
        return core::ApiException(core::ApiErrorCode::unknown, {.cause = error});
    }
}

// The paper of one quiz, daily challenge or mistakes set.
QuizPaper quizPaper(const models::Quiz& quiz, models::QuizModeArg requested,
                    const models::QuizSettings& settings) {
    QuizPaper p;
    p.source = QuizSource::quiz;
    p.questions = quiz.questions;
    // An explicit request for practice or exam wins; any other value falls back to the quiz's own
    // default.
    p.mode = requested == models::QuizModeArg::practice ? models::QuizMode::practice
             : requested == models::QuizModeArg::exam   ? models::QuizMode::exam
                                                        : quiz.defaultMode;
    p.revealPolicy = quiz.revealPolicy;
    p.timeLimitSeconds = quiz.timeLimitSeconds;
    // The user's own timer applies only in practice and only when the quiz sets no limit: 10
    // minutes give 600 seconds. A limit of 0 from the quiz counts as set and is not replaced.
    if (!p.timeLimitSeconds && p.mode == models::QuizMode::practice && settings.timerEnabled)
        p.timeLimitSeconds = qint64(settings.timerMinutes) * 60;
    p.attemptsCount = quiz.progress.attemptsCount;
    // The quiz's own unit comes first, then its lesson's; with neither it stays empty. The value
    // is handed to the invalidator after a submission.
    p.unitId = quiz.unitId ? quiz.unitId : (quiz.lesson ? quiz.lesson->unitId : std::nullopt);
    p.unavailable = p.questions.isEmpty() ? QuizUnavailable::empty : QuizUnavailable::none;
    return p;
}

QuizPaper dailyPaper(const models::DailyChallenge& daily) {
    const QList<models::QuizQuestion> sent =
        daily.questions.value_or(QList<models::QuizQuestion>());
    QuizPaper p;
    p.source = QuizSource::daily;
    // Questions are taken over only while the challenge is open, so a finished one cannot be
    // played even if its questions were sent along.
    if (daily.status == models::DailyStatus::available)
        p.questions = sent;
    p.mode = models::QuizMode::practice;
    p.revealPolicy = models::RevealPolicy::afterSubmit;
    p.timeLimitSeconds = daily.timeLimitSeconds;
    p.date = daily.date;
    switch (daily.status) {
    case models::DailyStatus::done:
        p.unavailable = QuizUnavailable::dailyDone;
        break;
    case models::DailyStatus::noYear:
        p.unavailable = QuizUnavailable::noYear;
        break;
    default:
        p.unavailable = sent.isEmpty() ? QuizUnavailable::empty : QuizUnavailable::none;
    }
    return p;
}

QuizPaper mistakesPaper(const models::MistakesSet& set, std::optional<qint64> unitId) {
    QuizPaper p;
    p.source = QuizSource::mistakes;
    p.questions = set.questions;
    p.mode = models::QuizMode::practice;
    p.revealPolicy = models::RevealPolicy::immediate;
    p.unitId = unitId;
    p.unavailable = p.questions.isEmpty() ? QuizUnavailable::noMistakes : QuizUnavailable::none;
    return p;
}

int positionOf(const QuizPaper& paper, qint64 questionId) {
    for (int i = 0; i < paper.questions.size(); ++i)
        if (paper.questions.at(i).id == questionId)
            return i;
    return -1;
}

} // namespace

// Tells whether one tap completes an answer. An image question does so unless its payload says
// "multiple": true; a missing or non-boolean value counts as single choice. The other question
// types need a check button.
bool commitsOnTap(const models::QuizQuestion& question) {
    switch (question.type) {
    case QuestionType::singleChoice:
    case QuestionType::trueFalse:
        return true;
    case QuestionType::imageChoice: {
        const Json& multiple = core::field(question.payload, "multiple");
        return !(multiple.is_boolean() && multiple.get<bool>());
    }
    default:
        return false;
    }
}

// Each timer exists at most once; starting one replaces its pending action.
struct QuizSessionController::Timers {
    explicit Timers(core::TimerSource& source)
        : tick(source)
        , draft(source)
        , retry(source)
        , advance(source)
        , expirySubmit(source) {}
    void cancelAll() {
        tick.cancel();
        draft.cancel();
        retry.cancel();
        advance.cancel();
        expirySubmit.cancel();
    }
    core::Timer tick;
    core::Timer draft;
    core::Timer retry;
    core::Timer advance;
    core::Timer expirySubmit;
};

QuizSessionController::QuizSessionController(models::QuizLaunch launch)
    : m_launch(std::move(launch)) {}

QuizSessionController::~QuizSessionController() = default;

// --- state -----------------------------------------------------------------------------------

const QuizSessionState* QuizSessionController::latest() const {
    if (!mounted())
        return nullptr;
    const state::AsyncValue<QuizSessionState>& value = state();
    if (value.isLoading() || value.hasError())
        return nullptr;
    return value.valueOrNull();
}

void QuizSessionController::publish(QuizSessionState next) {
    setData(std::move(next));
}

// To be asked after an await, before touching state or timers: a rebuild advances the token, and a
// dispose sets the flag, so a late reply of an earlier run is recognised.
bool QuizSessionController::alive(core::Generation::Token token) const {
    return mounted() && !m_disposed && m_builds.isCurrent(token);
}

void QuizSessionController::dispose() {
    m_disposed = true;
    if (m_timers)
        m_timers->cancelAll();
}

// --- build -----------------------------------------------------------------------------------

QCoro::Task<QuizSessionState> QuizSessionController::build(state::Ref& ref) {
    auto self = retain();
    // Advancing the generation first makes tokens from earlier builds stale, so replies still on
    // their way can no longer publish into this run.
    const auto token = m_builds.advance();
    // The same object can be built again after a dispose, so the flag and the retry count start
    // afresh here.
    m_disposed = false;
    m_retryCount = 0;
    ref.onDispose([this] { dispose(); });

    m_container = ref.container().handle();
    core::TimeSource* clock = ref.read(providers::clockProvider);
    // The timers are kept across builds and replaced only for a new clock, since they are bound to
    // the source they were made with.
    if (!m_timers || clock != m_clock)
        m_timers = std::make_unique<Timers>(*clock);
    m_clock = clock;
    m_api = ref.read(providers::physicsApiProvider);
    m_drafts = ref.read(quizDraftStoreProvider);
    m_invalidate = ref.read(quizDataInvalidatorProvider);
    const models::QuizSettings settings = readQuizSettings(ref);

    auto loading = loadPaper(settings);
    QuizPaper paper = co_await std::move(loading);
    const bool instant = instantFeedbackFor(paper, settings);
    QuizSessionState s = QuizSessionState::initial(paper, instant);
    // An unplayable paper is returned as it is: no draft is looked up and no clock runs.
    if (!paper.isPlayable())
        co_return s;

    if (const auto key = draftKey(paper)) {
        if (const auto draft = m_drafts->read(*key, paper.attemptsCount))
            s = restore(paper, instant, *draft);
    }
    if (!alive(token))
        co_return s; // only the current build owns the timers

    // Time from a restored draft is the base that ticks are added to, so play resumes at, say, 90
    // seconds instead of 0.
    m_elapsedBase = s.elapsedSeconds;
    startTick();
    if (paper.timeLimitSeconds &&
        std::max<qint64>(0, *paper.timeLimitSeconds - s.elapsedSeconds) < 1) {
        // A draft can come back with its time already used up, for example 600 seconds of 600.
        // Setting expired here also keeps onTick from submitting a second time.
        s.expired = true;
        // Once this state is published.
        m_timers->expirySubmit.start(0ms, [this] { submitLater(); });
    }
    co_return s;
}

QCoro::Task<QuizPaper> QuizSessionController::loadPaper(models::QuizSettings settings) {
    // The api and the launch are held as local copies because a rebuild may replace m_api while
    // the call is under way.
    auto api = m_api;
    const models::QuizLaunch launch = m_launch;
    try {
        switch (launch.source) {
        case QuizSource::mistakes: {
            auto call = api->mistakes(launch.unitId, mistakesLimit);
            const models::MistakesSet set = co_await std::move(call);
            co_return mistakesPaper(set, launch.unitId);
        }
        case QuizSource::daily: {
            auto call = api->dailyChallenge();
            const models::DailyChallenge daily = co_await std::move(call);
            co_return dailyPaper(daily);
        }
        case QuizSource::quiz:
            break;
        }
        auto call = api->quiz(launch.quizId.value_or(0));
        const models::Quiz quiz = co_await std::move(call);
        co_return quizPaper(quiz, launch.mode, settings);
    } catch (...) {
        throw asApiException(std::current_exception());
    }
}

// Mistakes always show the verdict at once and the daily challenge never does. A quiz does so only
// if practice mode, its reveal policy and the user's setting all agree.
bool QuizSessionController::instantFeedbackFor(const QuizPaper& paper,
                                               const models::QuizSettings& settings) const {
    switch (m_launch.source) {
    case QuizSource::mistakes:
        return true;
    case QuizSource::daily:
        return false;
    case QuizSource::quiz:
        break;
    }
    return paper.mode == models::QuizMode::practice &&
           paper.revealPolicy == models::RevealPolicy::immediate &&
           settings.revealMode == models::QuizReveal::immediate;
}

// Goes by the paper's questions, not by the draft's entries, so answers to questions no longer in
// the paper fall away. An answer that no longer parses for its question type is dropped too.
QuizSessionState QuizSessionController::restore(QuizPaper paper, bool instantFeedback,
                                                const QuizDraft& draft) const {
    QuizSessionState s = QuizSessionState::initial(std::move(paper), instantFeedback);
    for (const models::QuizQuestion& q : s.paper.questions) {
        if (const auto it = draft.answers.constFind(q.id); it != draft.answers.constEnd()) {
            if (auto answer = models::QuizAnswer::fromJson(q.type, *it))
                s.answers.insert(q.id, std::move(*answer));
        }
        const auto verdict = draft.corrections.constFind(q.id);
        // A verdict needs both its mark in checked and its stored object; with only one of them
        // the question counts as unchecked.
        if (draft.checked.contains(q.id) && verdict != draft.corrections.constEnd())
            s.corrections.insert(q.id, models::QuestionVerdict::fromJson(*verdict));
    }
    // With 5 questions a stored index of 9 becomes 4. The inner max keeps the upper bound at 0 for
    // an empty paper, since clamp needs a range that is not reversed.
    s.index = int(std::clamp<qint64>(draft.index, 0, std::max(0, s.count() - 1)));
    s.elapsedSeconds = draft.elapsedSeconds;
    return s;
}

std::optional<QString> QuizSessionController::draftKey(const QuizPaper& paper) const {
    return QuizDraftStore::keyFor(m_launch, paper.date);
}

// --- the clock -------------------------------------------------------------------------------

void QuizSessionController::startTick() {
    m_tickStart = m_clock->now();
    armTick(1);
}

// The period-th tick is due `period` seconds after the start, however late the last one was.
void QuizSessionController::armTick(qint64 period) {
    const qint64 sinceStart = m_tickStart.msecsTo(m_clock->now());
    // Waits until a fixed point after the start, so delays do not add up: with period 4 and 3200
    // ms gone the wait is 800 ms. A point already passed gives 0.
    const core::Millis wait(std::max<qint64>(0, period * tickPeriod.count() - sinceStart));
    m_timers->tick.start(wait, [this] {
        // Whole seconds come from the clock, not from counting ticks. If the timer fires late at
        // 5300 ms, the result is 5 and the next period is 6; the missed seconds are still counted.
        const qint64 whole = m_tickStart.msecsTo(m_clock->now()) / tickPeriod.count();
        // Armed before onTick, so that a cancel made while the tick is handled stays in force
        // instead of being undone by a new start.
        armTick(whole + 1);
        onTick(m_elapsedBase + whole);
    });
}

void QuizSessionController::onTick(qint64 elapsed) {
    const QuizSessionState* s = latest();
    if (!s || s->result || m_disposed)
        return;
    QuizSessionState next = s->copyWith({.elapsedSeconds = elapsed});
    bool expiredNow = false;
    if (const auto limit = next.paper.timeLimitSeconds) {
        // The test of expired makes this branch run once per run; later ticks still advance the
        // elapsed time but do not submit again.
        if (std::max<qint64>(0, *limit - elapsed) == 0 && !next.expired) {
            next.expired = true;
            expiredNow = true;
        }
    }
    // Published before submitLater, because submit reads the state again through latest and must
    // see the expired flag.
    publish(std::move(next));
    if (expiredNow)
        submitLater();
}

// --- answers and moves -----------------------------------------------------------------------

void QuizSessionController::setAnswer(qint64 questionId, std::optional<models::QuizAnswer> answer) {
    // No answer clears the entry instead of storing an empty one. That matters to flushDraft,
    // which deletes the draft when no answers and no verdicts are left.
    const QuizSessionState* s = latest();
    if (!s || s->isLocked(questionId))
        return;
    QMap<qint64, models::QuizAnswer> answers = s->answers;
    if (answer)
        answers.insert(questionId, std::move(*answer));
    else
        answers.remove(questionId);
    publish(s->copyWith({.answers = std::move(answers)}));
    scheduleDraft();
}

void QuizSessionController::goTo(int index) {
    const QuizSessionState* s = latest();
    // Moves outside the paper are ignored, which lets next and previous pass index + 1 or index -
    // 1 without checks of their own.
    if (!s || index < 0 || index >= s->count() || index == s->index)
        return;
    // A pending automatic advance belongs to the question being left; it must not move the user
    // again after a move of their own.
    m_timers->advance.cancel();
    publish(s->copyWith({.index = index}));
    scheduleDraft();
}

void QuizSessionController::next() {
    if (const QuizSessionState* s = latest())
        goTo(s->index + 1);
}

void QuizSessionController::previous() {
    if (const QuizSessionState* s = latest())
        goTo(s->index - 1);
}

// --- drafts ----------------------------------------------------------------------------------

void QuizSessionController::scheduleDraft() {
    // A mistakes set has no draft key, so there is nothing to schedule.
    if (m_launch.source == QuizSource::mistakes || !m_timers)
        return;
    // Each change restarts the wait, so a burst is saved once: changes at 0 and 300 ms lead to one
    // write at 800 ms.
    m_timers->draft.start(draftDelay, [this] {
        // The lambda captures nothing and takes its values as parameters, because parameters live
        // in the coroutine's frame while captures would end with the temporary lambda. The
        // retained pointer keeps the controller alive until the write is done.
        [](QuizSessionController* self, std::shared_ptr<state::NotifierBase>) -> QCoro::Task<> {
            try {
                co_await self->flushDraft();
            } catch (const std::exception& e) {
                qDebug() << "[quiz] draft not saved:" << e.what();
            }
        }(this, retain());
    });
}

QCoro::Task<> QuizSessionController::flushDraft() {
    // A direct call takes over the pending save, which would otherwise write the same draft again.
    if (m_timers)
        m_timers->draft.cancel();
    const QuizSessionState* s = latest();
    // Once a result exists nothing is saved, or the draft that submit removed would come back.
    if (!s || s->result || !s->paper.isPlayable())
        co_return;
    const auto key = draftKey(s->paper);
    if (!key)
        co_return;
    auto drafts = m_drafts;
    // With nothing left worth resuming, the stored draft is removed rather than overwritten with
    // an empty one.
    if (s->answers.isEmpty() && s->corrections.isEmpty()) {
        co_await drafts->remove(*key);
        co_return;
    }
    QuizDraft draft;
    draft.attemptsCount = s->paper.attemptsCount;
    draft.index = s->index;
    draft.elapsedSeconds = s->elapsedSeconds;
    for (auto it = s->answers.constBegin(); it != s->answers.constEnd(); ++it)
        draft.answers.insert(it.key(), it.value().toJson());
    for (auto it = s->corrections.constBegin(); it != s->corrections.constEnd(); ++it) {
        draft.checked.insert(it.key());
        draft.corrections.insert(it.key(), verdictToJson(it.value()));
    }
    // Uses the store's clock, the same one its read compares against when it checks the day.
    draft.savedAt = drafts->now();
    co_await drafts->write(*key, std::move(draft));
}

bool QuizSessionController::keepsDraft() const {
    const QuizSessionState* s = latest();
    return s && s->paper.isPlayable() && draftKey(s->paper) &&
           (!s->answers.isEmpty() || !s->corrections.isEmpty());
}

// --- checking one answer ---------------------------------------------------------------------

bool QuizSessionController::needsCheckButton(const models::QuizQuestion& question) const {
    const QuizSessionState* s = latest();
    return s && s->instantFeedback && !s->corrections.contains(question.id) &&
           !commitsOnTap(question);
}

QCoro::Task<bool> QuizSessionController::check(qint64 questionId) {
    auto self = retain();
    const QuizSessionState* s = latest();
    if (!s || !s->instantFeedback || s->isLocked(questionId))
        co_return false;
    const auto question = questionById(s->paper.questions, questionId);
    const auto answer = s->answerOf(questionId);
    if (!question || !grading::isAnsweredFor(*question, answer))
        co_return false;
    // Position and token are taken before the await, as both are compared afterwards with whatever
    // the state has become.
    const int position = positionOf(s->paper, questionId);
    const auto token = m_builds.current();
    QSet<qint64> checking = s->checking;
    // Marks the question as being checked while the call runs. The mark is taken off again below
    // whether the call succeeds or fails.
    checking.insert(questionId);
    publish(s->copyWith({.checking = std::move(checking)}));

    std::optional<models::QuestionVerdict> verdict;
    try {
        auto api = m_api;
        // Daily challenges do not get this far, because they never have instant feedback.
        auto call = m_launch.source == QuizSource::mistakes
                        ? api->checkQuestion(questionId, *answer)
                        : api->checkQuizAnswer(m_launch.quizId.value_or(0), questionId, *answer);
        verdict = co_await std::move(call);
    } catch (const std::exception& e) {
        qDebug() << "[quiz] answer check of question" << questionId << "failed:" << e.what();
    } catch (...) {
        qDebug() << "[quiz] answer check of question" << questionId << "failed";
    }
    if (!alive(token))
        co_return verdict.has_value();
    // The state is read again because ticks, moves and other checks may have changed it during the
    // call. Building on the old copy would undo those changes.
    const QuizSessionState* now = latest();
    if (!now)
        co_return verdict.has_value();
    checking = now->checking;
    checking.remove(questionId);
    // A failed check adds no verdict and keeps the answer, so the question can be checked again.
    if (!verdict) {
        publish(now->copyWith({.checking = std::move(checking)}));
        co_return false;
    }
    QMap<qint64, models::QuestionVerdict> corrections = now->corrections;
    corrections.insert(questionId, *verdict);
    publish(
        now->copyWith({.checking = std::move(checking), .corrections = std::move(corrections)}));

    const models::QuizSettings settings = readQuizSettings(ref());
    if (verdict->correct)
        core::Haptics::success(settings);
    else
        core::Haptics::error(settings);
    scheduleDraft();
    // Advances only if the user is still on the question that was checked; otherwise the reply
    // would turn a page they have since opened.
    if (const QuizSessionState* after = latest(); after && after->index == position)
        scheduleAdvance(*verdict, position, settings);
    co_return true;
}

void QuizSessionController::scheduleAdvance(const models::QuestionVerdict& verdict, int position,
                                            const models::QuizSettings& settings) {
    m_timers->advance.cancel();
    // A wrong answer stays on screen until the user moves on, and a delay of 0 or less switches
    // the automatic advance off.
    if (!verdict.correct || settings.revealDelaySeconds <= 0)
        return;
    m_timers->advance.start(std::chrono::seconds(settings.revealDelaySeconds), [this, position] {
        if (m_disposed)
            return;
        const QuizSessionState* s = latest();
        // The index is tested again when the timer fires, and on the last question nothing
        // happens.
        if (s && s->index == position && !s->isLast())
            goTo(position + 1);
    });
}

// --- submitting ------------------------------------------------------------------------------

void QuizSessionController::submitLater() {
    // As in scheduleDraft, the values go in as parameters so that they survive the lambda, and the
    // retained pointer keeps the controller alive through the submission.
    [](QuizSessionController* self, std::shared_ptr<state::NotifierBase>) -> QCoro::Task<> {
        co_await self->submit(true);
    }(this, retain());
}

// Takes the state by reference although it is a coroutine, so the caller has to keep it alive
// until the reply; submit does so with its own copy.
QCoro::Task<models::QuizAttemptResult> QuizSessionController::send(const QuizSessionState& taken) {
    QList<models::SubmittedAnswer> answers;
    // Every question of the paper gets an entry, answered or not, in the paper's order.
    for (const models::QuizQuestion& q : taken.paper.questions) {
        models::SubmittedAnswer a;
        a.questionId = q.id;
        a.answer = grading::submittedAnswerFor(q, taken.answerOf(q.id));
        a.checked = taken.corrections.contains(q.id);
        answers.append(std::move(a));
    }
    auto api = m_api;
    switch (m_launch.source) {
    case QuizSource::mistakes:
    case QuizSource::daily: {
        models::PracticeSubmission body;
        body.source = m_launch.source == QuizSource::daily ? models::PracticeSource::daily
                                                           : models::PracticeSource::mistakes;
        body.answers = std::move(answers);
        body.durationSeconds = taken.elapsedSeconds;
        if (m_launch.source == QuizSource::daily)
            body.date = taken.paper.date;
        auto call = api->submitPractice(std::move(body));
        co_return co_await std::move(call);
    }
    case QuizSource::quiz:
        break;
    }
    models::QuizSubmission body;
    body.mode = taken.paper.mode;
    body.answers = std::move(answers);
    body.durationSeconds = taken.elapsedSeconds;
    auto call = api->submitQuiz(m_launch.quizId.value_or(0), std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<SubmitOutcome> QuizSessionController::submit(bool automatic) {
    auto self = retain();
    const QuizSessionState* s = latest();
    // The submitting flag lets only one send run at a time, so a tap and the expiry of the timer
    // cannot both send the paper.
    if (!s || s->submitting || s->result || !s->paper.isPlayable())
        co_return SubmitIgnored{};
    // A full copy, because the publish below replaces the state s points to and the sending must
    // work from one fixed set of answers.
    const QuizSessionState taken = *s;
    const auto token = m_builds.current();
    m_timers->retry.cancel();
    m_timers->advance.cancel();
    publish(taken.copyWith({.resendNeeded = false, .submitting = true}));

    std::optional<models::QuizAttemptResult> result;
    std::optional<core::ApiException> error;
    try {
        auto sending = send(taken);
        result = co_await std::move(sending);
    } catch (...) {
        error = asApiException(std::current_exception());
    }

    if (result) {
        // After a rebuild the timers belong to the newer run and must go on. In the current run
        // the save is cancelled before the draft is removed, or it could write the draft back
        // during that await.
        if (m_builds.isCurrent(token) && !m_disposed) {
            m_timers->tick.cancel();
            m_timers->draft.cancel();
        }
        // Removing the draft and refreshing the data happen even if the run is no longer current,
        // because the attempt has been accepted either way. A failed removal is only logged and
        // does not turn the success into a failure.
        if (const auto key = draftKey(taken.paper)) {
            try {
                auto drafts = m_drafts;
                co_await drafts->remove(*key);
            } catch (const std::exception& e) {
                qDebug() << "[quiz] draft not deleted:" << e.what();
            }
        }
        if (state::ProviderContainer* container = m_container.get(); container && m_invalidate)
            m_invalidate(*container, m_launch.source == QuizSource::daily, taken.paper.unitId);
        if (!alive(token))
            co_return SubmitSucceeded{};
        if (const QuizSessionState* now = latest()) {
            // A submission by hand also counts as automatic if the time ran out while it was on
            // its way.
            publish(now->copyWith({.autoSubmitted = automatic || now->expired,
                                   .result = *result,
                                   .submitting = false}));
        }
        co_return SubmitSucceeded{};
    }

    const SubmitFailed failed{*error};
    if (!alive(token))
        co_return failed;
    const QuizSessionState* now = latest();
    if (!now)
        co_return failed;
    // A refused daily challenge is final: the error is kept in the state as refusal and no retry
    // is started, even after expiry.
    if (m_launch.source == QuizSource::daily && error->code() == core::ApiErrorCode::forbidden) {
        publish(now->copyWith({.refusal = *error, .submitting = false}));
        co_return failed;
    }
    // With time left, a failed submission by hand goes back to the caller and may be repeated; no
    // timer is started.
    if (!automatic && !now->expired) {
        publish(now->copyWith({.submitting = false}));
        co_return failed;
    }
    // The count covers the whole run. The first failure waits 2 seconds, the second 4, and from
    // the third on resendNeeded is set and nothing more is sent automatically.
    const int attempt = m_retryCount++;
    if (attempt <= 1) {
        // Clearing submitting is what allows the retry to run; submit would ignore the call
        // otherwise.
        publish(now->copyWith({.submitting = false}));
        m_timers->retry.start(attempt == 0 ? 2s : 4s, [this] { submitLater(); });
    } else {
        publish(now->copyWith({.resendNeeded = true, .submitting = false}));
    }
    co_return failed;
}

const state::NotifierProviderFamily<QuizSessionController, models::QuizLaunch>
    quizSessionProvider(state::autoDispose);

} // namespace orva::features::quiz
