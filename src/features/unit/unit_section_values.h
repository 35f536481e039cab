#pragma once
// Each tab of the unit hub as one value, folded from the unit's lists, the pupil's local
// progress and the papers saved on this computer, so that the tab's page follows one provider
// beside the unit.

#include "data/physics_api.h"
#include "features/unit/unit_papers.h"
#include "models/curriculum.h"
#include "models/download.h"
#include "models/exercise.h"
#include "providers/exercise_status_overlay.h"
#include "state/async_value.h"
#include "state/provider.h"

namespace orva::features::unit {

// The unit's lessons, each with the progress screens show (the local entry merged over the
// service's).
extern const state::ProviderFamily<state::AsyncValue<QList<models::LessonListItem>>, qint64>
    unitLessonsSectionProvider;

struct ExercisesSection {
    state::AsyncValue<QList<models::ExerciseListItem>> exercises;
    // None while they load or after they failed: the groups follow the exercises.
    QList<models::LessonListItem> lessons;
    providers::ExerciseProgressMap overlay;
};
extern const state::ProviderFamily<ExercisesSection, qint64> unitExercisesSectionProvider;

// The files saved on this computer (none while they load or after they failed); the saves
// under way are left out, so a save's progress tells nobody.
using SavedFiles = std::optional<models::DownloadsState>;

// The quizzes tab: the unit's quizzes and papers together, and the saved files.
struct QuizzesSection {
    state::AsyncValue<UnitExamsData> lists;
    SavedFiles saved;
};
extern const state::ProviderFamily<QuizzesSection, qint64> unitQuizzesSectionProvider;

// The prep and series tabs: the papers the filter lists, and the saved files.
struct PapersSection {
    state::AsyncValue<QList<models::ExamListEntry>> entries;
    SavedFiles saved;
};
extern const state::ProviderFamily<PapersSection, data::ExamsFilter> unitPapersSectionProvider;

} // namespace orva::features::unit
