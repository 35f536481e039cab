/*
 * Thin links into the app's providers: the settings come through read rather than watch, and the
 * reload function is wrapped in a provider so the graph supplies it.
 */
#include "features/quiz/controllers/quiz_session_links.h"

#include "providers/quiz_providers.h"
#include "providers/settings_providers.h"
#include "state/provider_container.h"

namespace orva::features::quiz {

models::QuizSettings readQuizSettings(state::Ref& ref) {
    return ref.read(providers::quizSettingsProvider);
}

const state::Provider<QuizDataInvalidator> quizDataInvalidatorProvider([](state::Ref&) {
    return QuizDataInvalidator(&providers::invalidateAfterQuizSubmit);
});

} // namespace orva::features::quiz
