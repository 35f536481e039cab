/*
 * Lays lesson progress recorded here over what the service reports. A save publishes an optimistic
 * entry before it first waits, then merges the answer into the entry as it stands by then. It
 * refreshes home and library when the lesson newly becomes completed. A generation counter, raised
 * on each rebuild, ties a pending save to the session it began in.
 */
#include "providers/progress_overlay.h"

#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/session_providers.h"

namespace orva::providers {

using models::LessonProgress;

LessonProgress overlayMerge(const std::optional<LessonProgress>& base, const LessonProgress& next,
                            bool keepWatched) {
    // With no base there are no watched seconds to keep, so `next` is taken whole even when
    // `keepWatched` is set.
    if (!base)
        return next;
    LessonProgress merged = base->merge(next);
    // Overrides whatever merge() chose: base 120 and next 0 give 120.
    if (keepWatched)
        merged.watchedSeconds = base->watchedSeconds;
    return merged;
}

LessonProgressMap ProgressOverlayNotifier::build(state::Ref& ref) {
    watchSession(ref);
    // A save still waiting from before this rebuild now fails its comparison and leaves the new
    // map alone.
    ++m_generation;
    return {};
}

std::optional<LessonProgress> ProgressOverlayNotifier::entry(qint64 lessonId) const {
    const auto& map = state();
    const auto it = map.constFind(lessonId);
    return it == map.constEnd() ? std::nullopt : std::optional(*it);
}

void ProgressOverlayNotifier::put(qint64 lessonId, const LessonProgress& progress) {
    LessonProgressMap next = state();
    next.insert(lessonId, progress);
    setState(std::move(next));
}

QCoro::Task<LessonProgress> ProgressOverlayNotifier::save(qint64 lessonId,
                                                          models::LessonProgressUpdate update) {
    auto self = retain();
    const quint64 generation = m_generation;
    const QDateTime now = ref().read(clockProvider)->now().toUTC();
    // Taken before put(), so the completion test at the end compares with the entry as it was
    // before this save.
    const auto previous = entry(lessonId);
    const bool keepWatched = !update.watchedSeconds.has_value();
    const LessonProgress optimistic =
        overlayMerge(previous, update.asProgress(lessonId, now), keepWatched);
    put(lessonId, optimistic);

    const auto backend = ref().read(physicsApiProvider);
    LessonProgress server;
    try {
        server = co_await backend->saveLessonProgress(lessonId, update);
    } catch (const core::ApiException&) {
        // Only an ApiException ends here; another exception leaves the coroutine, with the
        // optimistic entry still published.
        co_return LessonProgress(optimistic);
    }
    if (!mounted() || generation != m_generation)
        co_return server; // another pupil's overlay now: leave it alone

    // The entry is read again because another save of this lesson may have changed it during the
    // wait; merging over `previous` would lose that change.
    const LessonProgress merged = overlayMerge(entry(lessonId), server, false);
    put(lessonId, merged);
    // Saving an already completed lesson again refreshes nothing. No earlier local entry counts as
    // not completed.
    if (merged.completed && !(previous && previous->completed)) {
        ref().invalidate(homeProvider);
        ref().invalidate(libraryProvider);
    }
    co_return merged;
}

const state::NotifierProvider<ProgressOverlayNotifier> progressOverlayProvider;

LessonProgress shownProgress(const LessonProgress& service,
                             const std::optional<LessonProgress>& local) {
    return local ? service.merge(*local) : service;
}

LessonProgress shownProgress(qint64 lessonId, const LessonProgress& service,
                             const LessonProgressMap& overlay) {
    const auto it = overlay.constFind(lessonId);
    return shownProgress(service, it == overlay.constEnd() ? std::nullopt : std::optional(*it));
}

} // namespace orva::providers
