#pragma once
// Quizzes, the pupil's attempts, the daily challenge and the mistakes practice set, and which
// of them are stale after a submission.

#include "data/physics_api.h"
#include "grading/unit_table.h"
#include "models/paginated.h"
#include "models/practice_set.h"
#include "models/quiz.h"
#include "models/quiz_attempt.h"
#include "models/quiz_question.h"
#include "state/future_provider.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace orva::providers {

struct QuizAttemptsKey {
    qint64 page = 1;
    std::optional<qint64> quizId; // none: every quiz
    bool operator==(const QuizAttemptsKey&) const = default;
};
size_t qHash(const QuizAttemptsKey& key, size_t seed = 0);

extern const state::FutureProviderFamily<QList<models::QuizListItem>, data::QuizzesFilter>
    quizzesProvider;
extern const state::FutureProviderFamily<models::Quiz, qint64> quizProvider;
// One page of the attempt history; each page is its own member.
extern const state::FutureProviderFamily<models::Paginated<models::QuizAttemptSummary>,
                                         QuizAttemptsKey>
    quizAttemptsProvider;
extern const state::FutureProviderFamily<models::QuizAttemptResult, qint64> quizAttemptProvider;
extern const state::FutureProvider<models::DailyChallenge> dailyChallengeProvider;
// Up to 10 questions the pupil got wrong, in one unit or (none) in all.
extern const state::FutureProviderFamily<models::MistakesSet, std::optional<qint64>>
    mistakesProvider;

// Drops what a successful quiz or practice submission makes stale: the quiz lists, the
// attempt history, the unit's quizzes (when `unitId` is given), home, library, reviews and
// mistakes, and with `daily` the daily challenge. Papers and past results stay.
// The units a numeric answer may name, read once from the app's assets and kept for the
// application's life; the empty table when no asset reads. Never fails.
extern const state::FutureProvider<grading::UnitTable> quizUnitTableProvider;

void invalidateAfterQuizSubmit(state::ProviderContainer& container, bool daily,
                               std::optional<qint64> unitId);

} // namespace orva::providers
