#pragma once
// One play-through of a quiz, the daily challenge or a mistakes set: loads the paper, restores
// a draft of the same attempt and day, runs the clock and the time limit, keeps answers,
// checks them one by one when instant feedback is on, saves the draft 500 ms after each
// change, and submits, retrying an automatic submission twice before asking for a resend.
// The service grades; the session keeps what it says.

#include "core/async/generation.h"
#include "features/quiz/controllers/quiz_session_links.h"
#include "features/quiz/controllers/quiz_session_state.h"
#include "models/quiz_launch.h"
#include "models/quiz_settings.h"
#include "state/notifier_provider.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace orva::core {
class TimeSource;
} // namespace orva::core

namespace orva::data {
class PhysicsApi;
} // namespace orva::data

namespace orva::features::quiz {

class QuizDraftStore;
struct QuizDraft;

// Single choice, true/false and single image choice: checked as soon as they are picked.
bool commitsOnTap(const models::QuizQuestion& question);

class QuizSessionController : public state::AsyncNotifier<QuizSessionState> {
public:
    explicit QuizSessionController(models::QuizLaunch launch);
    ~QuizSessionController() override;

    const models::QuizLaunch& launch() const { return m_launch; }

    // Nothing while the question is locked; none removes the answer.
    void setAnswer(qint64 questionId, std::optional<models::QuizAnswer> answer);
    // Moves stay possible while submitting and after expiry.
    void goTo(int index);
    void next();
    void previous();

    // True when a verdict was obtained.
    QCoro::Task<bool> check(qint64 questionId);
    bool needsCheckButton(const models::QuizQuestion& question) const;

    // Writes the draft now (or deletes it when nothing is answered or checked).
    QCoro::Task<> flushDraft();
    bool keepsDraft() const;

    QCoro::Task<SubmitOutcome> submit(bool automatic = false);

protected:
    QCoro::Task<QuizSessionState> build(state::Ref& ref) override;

private:
    struct Timers;

    const QuizSessionState* latest() const;
    void publish(QuizSessionState next);
    bool alive(core::Generation::Token token) const;
    void dispose();

    QCoro::Task<QuizPaper> loadPaper(models::QuizSettings settings);
    bool instantFeedbackFor(const QuizPaper& paper, const models::QuizSettings& settings) const;
    QuizSessionState restore(QuizPaper paper, bool instantFeedback, const QuizDraft& draft) const;
    std::optional<QString> draftKey(const QuizPaper& paper) const;

    void startTick();
    void armTick(qint64 period);
    void onTick(qint64 elapsed);
    void scheduleDraft();
    void scheduleAdvance(const models::QuestionVerdict& verdict, int position,
                         const models::QuizSettings& settings);
    void submitLater();
    QCoro::Task<models::QuizAttemptResult> send(const QuizSessionState& taken);

    models::QuizLaunch m_launch;
    state::ContainerHandle m_container; // outlives this session's provider, maybe not the graph
    core::TimeSource* m_clock = nullptr;
    std::shared_ptr<data::PhysicsApi> m_api;
    std::shared_ptr<QuizDraftStore> m_drafts;
    QuizDataInvalidator m_invalidate;
    std::unique_ptr<Timers> m_timers;
    core::Generation m_builds;
    bool m_disposed = false;
    qint64 m_elapsedBase = 0;
    QDateTime m_tickStart;
    int m_retryCount = 0;
};

// One session per launch, gone when nothing listens to it.
extern const state::NotifierProviderFamily<QuizSessionController, models::QuizLaunch>
    quizSessionProvider;

} // namespace orva::features::quiz
