#include "features/quiz/controllers/quiz_session_links.h"

#include "providers/settings_providers.h"
#include "state/provider_container.h"

namespace orva::features {

models::QuizSettings readQuizSettings(state::Ref& ref) {
    return ref.read(providers::quizSettingsProvider);
}

// The quiz data providers do not exist yet: the application wiring overrides this until they
// do.
const state::Provider<QuizDataInvalidator> quizDataInvalidatorProvider([](state::Ref&) {
    return QuizDataInvalidator([](state::ProviderContainer&, bool, std::optional<qint64>) {});
});

} // namespace orva::features
