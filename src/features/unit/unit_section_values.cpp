/*
 * Combines several watched providers into one value per tab, recomputed when a watched source
 * changes. The lessons value is itself an async value, so its state is that of the lesson list.
 * The other three are plain structs with the async list as a field, so missing saved files or
 * lesson groups leave that list's state untouched. The quizzes and papers values both get their
 * saved files through one narrower provider.
 */
#include "features/unit/unit_section_values.h"

#include "providers/curriculum_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/progress_overlay.h"
#include "state/provider_container.h"

namespace orva::features::unit {

namespace {

// The same state (loading, reloading, failed, with or without data) with the data passed
// through `f`.
template <class T, class F>
state::AsyncValue<T> mappedSectionValue(const state::AsyncValue<T>& value, F f) {
    state::AsyncValue<T> out;
    // Data goes in first, then the error, then the loading flag, because each later step wraps
    // what is already in `out`. A list of 3 lessons whose reload failed thus comes out as 3 mapped
    // lessons plus the error.
    if (const T* data = value.valueOrNull())
        out = state::AsyncValue<T>::data(f(*data));
    if (value.hasError())
        out = out.withError(value.error());
    // With neither data nor error there is nothing to keep, so a first load becomes a plain
    // loading value and `f` is not called.
    if (value.isLoading())
        out = value.hasValue() || value.hasError() ? out.asLoading(value.isReloading())
                                                   : state::AsyncValue<T>::loading();
    return out;
}

// Only the saved files, so that a save's progress stops here.
const state::Provider<std::optional<QList<models::DownloadedFile>>>
    savedFilesProvider(state::autoDispose, [](state::Ref& ref) {
        const auto downloads = ref.watch(providers::downloadsProvider);
        const models::DownloadsState* state = downloads.valueOrNull();
        // Null means the downloads have no data to show yet; an empty list means they loaded and
        // nothing is saved.
        return state ? std::optional(state->files) : std::nullopt;
    });

SavedFiles savedFiles(state::Ref& ref) {
    const auto files = ref.watch(savedFilesProvider);
    return files ? SavedFiles(models::DownloadsState{*files, {}}) : std::nullopt;
}

} // namespace

const state::ProviderFamily<state::AsyncValue<QList<models::LessonListItem>>, qint64>
    unitLessonsSectionProvider(state::autoDispose, [](state::Ref& ref, const qint64& unitId) {
        const auto overlay = ref.watch(providers::progressOverlayProvider);
        return mappedSectionValue(ref.watch(providers::unitLessonsProvider(unitId)),
                                  [&](QList<models::LessonListItem> lessons) {
                                      // `lessons` is this lambda's own copy, so writing the merged
                                      // progress leaves the list held by the lessons provider
                                      // unchanged.
                                      for (models::LessonListItem& lesson : lessons)
                                          lesson.progress = providers::shownProgress(
                                              lesson.id, lesson.progress, overlay);
                                      return lessons;
                                  });
    });

const state::ProviderFamily<ExercisesSection, qint64>
    unitExercisesSectionProvider(state::autoDispose, [](state::Ref& ref, const qint64& unitId) {
        ExercisesSection section;
        const auto lessons = ref.watch(providers::unitLessonsProvider(unitId));
        // A failed reload can still hold the earlier lessons, so the error is tested too and the
        // groups are then left empty. A reload in progress with data keeps its lessons.
        if (!lessons.hasError() && lessons.valueOrNull())
            section.lessons = *lessons.valueOrNull();
        section.overlay = ref.watch(providers::exerciseStatusOverlayProvider);
        section.exercises = ref.watch(providers::unitExercisesProvider(unitId));
        return section;
    });

const state::ProviderFamily<QuizzesSection, qint64>
    unitQuizzesSectionProvider(state::autoDispose, [](state::Ref& ref, const qint64& unitId) {
        QuizzesSection section;
        section.saved = savedFiles(ref);
        section.lists = combineUnitExams(ref.watch(providers::unitQuizzesProvider(unitId)),
                                         ref.watch(providers::unitExamsProvider(unitId)));
        return section;
    });

const state::ProviderFamily<PapersSection, data::ExamsFilter>
    unitPapersSectionProvider(state::autoDispose,
                              [](state::Ref& ref, const data::ExamsFilter& filter) {
                                  PapersSection section;
                                  section.saved = savedFiles(ref);
                                  section.entries = ref.watch(providers::examsProvider(filter));
                                  return section;
                              });

} // namespace orva::features::unit
