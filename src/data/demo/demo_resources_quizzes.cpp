// The quiz rows with the pupil's progress, and the quizzes of a unit.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;

namespace {

// Derives a pupil's progress on a quiz from the stored attempts and builds the quiz row around it.
// Each row scans the attempts again, so a new attempt shows up without any cached state to
// refresh. The same attempt filter feeds the seed of the quiz paper, so changing which attempts
// count also changes the shuffles. An attempt without a percent ranks as 0 when the best one is
// sought.
double percentOf(const Json& attempt) {
    return core::asDouble(core::field(attempt, "percent")).value_or(0.0);
}

// A missing time becomes empty text, which sorts before any other, so such an attempt loses to one
// that has a time.
QString submittedAtOf(const Json& attempt) {
    return core::asString(core::field(attempt, "submitted_at")).value_or(QString());
}

} // namespace

QList<const SeedQuiz*> DemoResources::quizzesOfUnit(qint64 unitId) const {
    const DemoSeed& seed = m_context->seed;
    QList<const SeedQuiz*> quizzes;
    for (const SeedQuiz& quiz : seed.quizzes()) {
        const SeedLesson* lesson = quiz.lessonId ? seed.lesson(*quiz.lessonId) : nullptr;
        // A quiz belongs to the unit directly or through its lesson. The single condition adds it
        // once even when both hold.
        if (quiz.unitId == unitId || (lesson && lesson->unitId == unitId))
            quizzes.append(&quiz);
    }
    std::stable_sort(quizzes.begin(), quizzes.end(), [](const SeedQuiz* a, const SeedQuiz* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    return quizzes;
}

QList<Json> DemoResources::attemptsOfQuiz(qint64 quizId) const {
    QList<Json> found;
    for (const Json& attempt : m_context->attempts()) {
        // Daily-challenge and mistakes attempts carry another source and belong to no quiz.
        if (core::asInt(core::field(attempt, "quiz_id")) == quizId &&
            core::asString(core::field(attempt, "source")) == QStringLiteral("quiz"))
            found.append(attempt);
    }
    return found;
}

Json DemoResources::quizProgressJson(qint64 quizId) const {
    const QList<Json> attempts = attemptsOfQuiz(quizId);
    // The keys match those of the full result below, so callers can read the same fields before
    // the first attempt.
    if (attempts.isEmpty())
        return Json{{"attempts_count", 0},
                    {"best_percent", nullptr},
                    {"best_passed", false},
                    {"last_attempt_id", nullptr},
                    {"last_submitted_at", nullptr}};
    // Both pointers refer to elements of the local list, which is const and so keeps its elements
    // in place until the function returns.
    const Json* best = &attempts.first();
    const Json* last = &attempts.first();
    for (qsizetype i = 1; i < attempts.size(); ++i) {
        const Json& attempt = attempts.at(i);
        if (percentOf(attempt) >= percentOf(*best))
            best = &attempt; // the latest of equal best percents wins
        // Not less means equal or later, so of two attempts with the same time the one further
        // down the list is taken.
        if (!(submittedAtOf(attempt) < submittedAtOf(*last)))
            last = &attempt;
    }
    // The percent is read again without the 0 fallback, so a best attempt that has none is
    // reported as null and not as 0.
    const auto bestPercent = core::asDouble(core::field(*best, "percent"));
    return Json{
        {"attempts_count", attempts.size()},
        {"best_percent", bestPercent ? Json(*bestPercent) : Json(nullptr)},
        {"best_passed", core::field(*best, "passed") == Json(true)},
        {"last_attempt_id", intOrNull(core::asInt(core::field(*last, "id")))},
        {"last_submitted_at", core::field(*last, "submitted_at")},
    };
}

Json DemoResources::quizSummaryJson(const SeedQuiz& quiz) const {
    return Json{
        {"id", quiz.id},
        {"school_year_id", quiz.schoolYearId},
        {"unit_id", quiz.unitId},
        {"title", text(quiz.title)},
        {"description", textOrNull(quiz.description)},
        {"lesson_id", intOrNull(quiz.lessonId)},
        {"lab_experiment_id", intOrNull(quiz.labExperimentId)},
        {"default_mode", text(quiz.defaultMode)},
        {"reveal_policy", text(quiz.revealPolicy)},
        {"time_limit_seconds", intOrNull(quiz.timeLimitSeconds)},
        {"pass_percent", quiz.passPercent},
        {"questions_count", quiz.questions.size()},
        {"max_score", double(quiz.maxPoints())},
        {"is_favorite", m_context->isFavorite(QStringLiteral("quiz"), quiz.id)},
        {"progress", quizProgressJson(quiz.id)},
    };
}

// A short form without progress, so it needs no context and does not scan the attempts.
Json DemoResources::quizRef(const SeedQuiz& quiz) {
    return Json{
        {"id", quiz.id}, {"title", text(quiz.title)}, {"questions_count", quiz.questions.size()}};
}

} // namespace orva::data
