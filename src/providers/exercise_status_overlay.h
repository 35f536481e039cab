#pragma once
// The pupil's exercise status as changed on this computer (solved, solution viewed), shown
// over the records read from the service. Emptied whenever the signed-in user changes.

#include "models/exercise.h"
#include "state/notifier_provider.h"

#include <QHash>

namespace orva::providers {

using ExerciseProgressMap = QHash<qint64, models::ExerciseProgress>;

class ExerciseStatusOverlayNotifier : public state::Notifier<ExerciseProgressMap> {
public:
    // Stores a progress the service just reported, and lets the library reload.
    void record(const models::ExerciseProgress& progress);
    // Shows the status at once and sends it; `current` is the service's last progress of the
    // exercise, used when there is no local entry. On failure the entry found is put back
    // (or removed when there was none) and the failure passed on.
    QCoro::Task<models::ExerciseProgress>
    setStatus(qint64 exerciseId, models::ExerciseStatus status, models::ExerciseProgress current);

protected:
    ExerciseProgressMap build(state::Ref& ref) override;

private:
    void put(qint64 exerciseId, const models::ExerciseProgress& progress);

    // Raised on every rebuild (a change of user): answers of an earlier session are dropped.
    quint64 m_generation = 0;
};

extern const state::NotifierProvider<ExerciseStatusOverlayNotifier> exerciseStatusOverlayProvider;

// How a screen shows an exercise's progress: the local entry when there is one, else the
// record's own.
models::ExerciseProgress shownProgress(qint64 exerciseId, const models::ExerciseProgress& service,
                                       const ExerciseProgressMap& overlay);

} // namespace orva::providers
