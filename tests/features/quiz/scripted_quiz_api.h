/*
 * Plays the backend in quiz tests: every overridden operation goes through one shared coroutine,
 * which logs the call, settles its outcome, waits on the manual clock and then throws or returns.
 * Tests fill latency, script and results under the operation's name before the call, and read
 * calls and the stored submissions afterwards. Those names are the strings passed to run(), so a
 * key spelled differently has no effect.
 */
#pragma once
// A backend whose quiz operations take virtual time and follow a script of outcomes: each
// call of an operation takes the next scripted outcome (a failure, or none for success with
// the value set by answer()); calls past the script succeed.

#include "core/time/delay.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"

#include <QHash>
#include <QList>

namespace orva::test {

class ScriptedQuizApi : public FakePhysicsApi {
public:
    explicit ScriptedQuizApi(core::ManualClock& clock)
        : m_clock(clock) {}

    QHash<QString, core::Millis> latency;
    QHash<QString, QList<std::optional<core::ApiException>>> script;
    QList<QuizSubmission> quizSubmissions;
    QList<PracticeSubmission> practiceSubmissions;

    // Failures are appended, so repeated calls queue up behind one another: with `times` 2, two
    // calls fail and the third succeeds.
    void failNext(const QString& op, core::ApiErrorCode code, int times = 1) {
        for (int i = 0; i < times; ++i)
            script[op].append(core::ApiException(code));
    }
    // Matching up to the bracket compares whole names: "submit" does not count "submitQuiz(7)".
    int count(const QString& op) const {
        int n = 0;
        for (const QString& c : calls)
            n += c.startsWith(op + QLatin1Char('(')) ? 1 : 0;
        return n;
    }

    Task<Quiz> quiz(qint64 id) override { return run<Quiz>("quiz", QString::number(id)); }
    Task<DailyChallenge> dailyChallenge() override {
        return run<DailyChallenge>("dailyChallenge", {});
    }
    Task<MistakesSet> mistakes(std::optional<qint64> unitId, qint64 limit) override {
        return run<MistakesSet>("mistakes",
                                (unitId ? QString::number(*unitId) : QStringLiteral("none")) +
                                    QLatin1Char(',') + QString::number(limit));
    }
    Task<QuestionVerdict> checkQuizAnswer(qint64 quizId, qint64 questionId, QuizAnswer) override {
        return run<QuestionVerdict>("checkQuizAnswer", QString::number(quizId) + QLatin1Char(',') +
                                                           QString::number(questionId));
    }
    Task<QuestionVerdict> checkQuestion(qint64 questionId, QuizAnswer) override {
        return run<QuestionVerdict>("checkQuestion", QString::number(questionId));
    }
    Task<QuizAttemptResult> submitQuiz(qint64 id, QuizSubmission s) override {
        // Stored before run() is called, so a submission that then fails is recorded too.
        quizSubmissions.append(s);
        return run<QuizAttemptResult>("submitQuiz", QString::number(id));
    }
    Task<QuizAttemptResult> submitPractice(PracticeSubmission s) override {
        practiceSubmissions.append(s);
        return run<QuizAttemptResult>("submitPractice", wire(s.source));
    }

private:
    // Both strings are taken by value because the coroutine frame must own them across the wait.
    template <class T> Task<T> run(QString op, QString arguments) {
        calls.append(op + QLatin1Char('(') + arguments + QLatin1Char(')'));
        // The outcome and the value are picked before the wait, so overlapping calls take script
        // entries in the order they begin, not the order they finish.
        std::optional<core::ApiException> failure;
        if (auto it = script.find(op); it != script.end() && !it->isEmpty())
            failure = it->takeFirst();
        // The stored value must have exactly type T, or any_cast throws. With nothing stored, a
        // default T is returned.
        std::optional<T> value;
        if (const auto found = results.constFind(op); found != results.constEnd())
            value = std::any_cast<T>(*found);
        // Without a positive latency there is no wait, so the call finishes without the clock
        // being moved.
        if (const core::Millis wait = latency.value(op, core::Millis(0)); wait.count() > 0)
            co_await core::delay(m_clock, wait);
        if (failure)
            throw *failure;
        co_return value ? *value : T{};
    }

    // Held by reference: the clock must outlive this object and its waiting calls.
    core::ManualClock& m_clock;
};

} // namespace orva::test
