#pragma once
// What the quiz session takes from the rest of the provider graph besides the backend: the
// pupil's quiz preferences, and the reload of quiz data after a submission.

#include "models/quiz_settings.h"

#include <QtGlobal>

#include <optional>

namespace orva::state {
class ProviderContainer;
class Ref;
} // namespace orva::state

namespace orva::features {

models::QuizSettings readQuizSettings(state::Ref& ref);
// Quiz lists, attempts, home, library, reviews, mistakes and, for `daily`, the challenge.
void invalidateQuizData(state::ProviderContainer& container, bool daily,
                        std::optional<qint64> unitId);

} // namespace orva::features
