#pragma once
// The pupil's lesson progress as recorded on this computer, shown at once while the service
// confirms it. Emptied whenever the signed-in user changes.

#include "models/lesson.h"
#include "state/notifier_provider.h"

#include <QHash>

#include <optional>

namespace orva::providers {

using LessonProgressMap = QHash<qint64, models::LessonProgress>;

// `next` merged over `base`; with `keepWatched` the watched seconds stay base's (an update
// that says nothing about watching must not reset them).
models::LessonProgress overlayMerge(const std::optional<models::LessonProgress>& base,
                                    const models::LessonProgress& next, bool keepWatched);

class ProgressOverlayNotifier : public state::Notifier<LessonProgressMap> {
public:
    // Records the change locally at once, sends it, and merges the answer into whatever the
    // entry holds by then. A refused send leaves the local entry and returns it.
    QCoro::Task<models::LessonProgress> save(qint64 lessonId, models::LessonProgressUpdate update);

protected:
    LessonProgressMap build(state::Ref& ref) override;

private:
    void put(qint64 lessonId, const models::LessonProgress& progress);
    std::optional<models::LessonProgress> entry(qint64 lessonId) const;

    // Raised on every rebuild (a change of user): answers of an earlier session are dropped.
    quint64 m_generation = 0;
};

extern const state::NotifierProvider<ProgressOverlayNotifier> progressOverlayProvider;

// How every screen shows a lesson's progress: the service's, with the local entry (if any)
// merged over it.
models::LessonProgress shownProgress(const models::LessonProgress& service,
                                     const std::optional<models::LessonProgress>& local);
models::LessonProgress shownProgress(qint64 lessonId, const models::LessonProgress& service,
                                     const LessonProgressMap& overlay);

} // namespace orva::providers
