#include "features/quiz/controllers/quiz_session_links.h"

#include "core/storage/local_store.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"

namespace orva::features {

models::QuizSettings readQuizSettings(state::Ref& ref) {
    const auto stored = ref.read(providers::localStoreProvider)->getJson(QStringLiteral("quiz.settings"));
    return stored ? models::QuizSettings::fromJson(*stored) : models::QuizSettings();
}

void invalidateQuizData(state::ProviderContainer&, bool, std::optional<qint64>) {}

} // namespace orva::features
