#include "features/lesson/lesson_reading.h"

#include "providers/lesson_providers.h"
#include "providers/progress_overlay.h"
#include "state/provider_container.h"

namespace orva::features::lesson {

namespace {

// This lesson's local entry only, so that another lesson's progress stops here.
const state::ProviderFamily<std::optional<models::LessonProgress>, qint64>
    localProgressProvider(state::autoDispose, [](state::Ref& ref, const qint64& lessonId) {
        const providers::LessonProgressMap& overlay = ref.watch(providers::progressOverlayProvider);
        const auto it = overlay.constFind(lessonId);
        return it == overlay.constEnd() ? std::nullopt : std::optional(*it);
    });

} // namespace

const state::ProviderFamily<LessonReading, qint64>
    lessonReadingProvider(state::autoDispose, [](state::Ref& ref, const qint64& lessonId) {
        LessonReading reading;
        reading.lesson = ref.watch(providers::lessonProvider(lessonId));
        const std::optional<models::LessonProgress> local =
            ref.watch(localProgressProvider(lessonId));
        if (const models::LessonDetail* lesson = reading.lesson.valueOrNull())
            reading.progress = providers::shownProgress(lesson->progress, local);
        return reading;
    });

} // namespace orva::features::lesson
