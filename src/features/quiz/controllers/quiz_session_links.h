#pragma once
// What the quiz session takes from the rest of the provider graph besides the backend: the
// pupil's quiz preferences, and the reload of quiz data after an accepted submission.

#include "models/quiz_settings.h"
#include "state/provider.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace orva::state {
class ProviderContainer;
class Ref;
} // namespace orva::state

namespace orva::features::quiz {

models::QuizSettings readQuizSettings(state::Ref& ref);

// Reloads quiz lists, attempts, home, library, reviews, mistakes and, for `daily`, the daily
// challenge. Runs also when the session has gone meanwhile.
using QuizDataInvalidator =
    std::function<void(state::ProviderContainer&, bool daily, std::optional<qint64> unitId)>;
extern const state::Provider<QuizDataInvalidator> quizDataInvalidatorProvider;

} // namespace orva::features::quiz
