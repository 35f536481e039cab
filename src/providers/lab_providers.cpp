/*
 * Loads experiment lists and pages, and joins a year's experiments to its units. The chapters
 * provider waits for the year and for its experiment list, both under the same key, then groups
 * them in a plain function without a request of its own. Each load requires a session before it
 * asks for anything else.
 */
#include "providers/lab_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/key_hash.h"

#include <chrono>

namespace orva::providers {

using models::ExperimentSummary;

// Tests every experiment against every unit, so one linked to units 1 and 3 is copied into both
// chapters, while an empty list of either kind gives no chapters.
QList<LabChapter> labChaptersOf(const QList<models::UnitSummary>& units,
                                const QList<ExperimentSummary>& experiments) {
    QList<LabChapter> chapters;
    for (const models::UnitSummary& unit : units) {
        LabChapter chapter{unit, {}};
        for (const ExperimentSummary& experiment : experiments)
            if (experiment.isLinkedTo(unit.id))
                chapter.experiments.append(experiment);
        if (!chapter.experiments.isEmpty())
            chapters.append(std::move(chapter));
    }
    return chapters;
}

// Covers both fields of the equality, so equal keys hash alike.
size_t qHash(const ExperimentsKey& key, size_t seed) {
    return state::hashFields(seed, key.category, key.schoolYearId);
}

const state::FutureProviderFamily<QList<ExperimentSummary>, ExperimentsKey> experimentsProvider(
    state::autoDispose,
    [](state::Ref& ref, const ExperimentsKey& key) -> QCoro::Task<QList<ExperimentSummary>> {
        requireSession(ref);
        ref.cacheFor(std::chrono::seconds(600));
        // The id is not passed to the request; watching it makes a change of subject load the list
        // again.
        ref.watch(activeSubjectIdProvider);
        const auto api = ref.watch(physicsApiProvider);
        co_return co_await api->experiments(key.schoolYearId, key.category);
    });

const state::FutureProviderFamily<QList<ExperimentSummary>, YearKey> yearExperimentsProvider(
    state::autoDispose,
    [](state::Ref& ref, const YearKey& key) -> QCoro::Task<QList<ExperimentSummary>> {
        requireSession(ref);
        ref.cacheFor(std::chrono::seconds(600));
        ref.watch(activeSubjectIdProvider);
        const auto api = ref.watch(physicsApiProvider);
        // No category is given, so only the year and the stream narrow the list.
        co_return co_await api->experiments(key.yearId, std::nullopt, key.streamId);
    });

const state::FutureProviderFamily<QList<LabChapter>, YearKey> labChaptersProvider(
    state::autoDispose, [](state::Ref& ref, const YearKey& key) -> QCoro::Task<QList<LabChapter>> {
        requireSession(ref);
        // Both loads start before either is awaited, so they run side by side.
        const auto year = ref.watch(yearProvider(key).future());
        const auto experiments = ref.watch(yearExperimentsProvider(key).future());
        // A failure of either load leaves through its await and becomes the failure of the
        // chapters.
        const models::YearDetail detail = co_await year;
        const QList<ExperimentSummary> list = co_await experiments;
        co_return labChaptersOf(detail.units, list);
    });

const state::FutureProviderFamily<models::ExperimentDetail, QString> experimentProvider(
    state::autoDispose,
    [](state::Ref& ref, const QString& slug) -> QCoro::Task<models::ExperimentDetail> {
        // Sets no cache time, unlike the two experiment lists, which keep their answers for 600 s.
        requireSession(ref);
        const auto api = ref.watch(physicsApiProvider);
        models::ExperimentDetail detail = co_await api->experiment(slug);
        // The page and its simulation are keyed by the slug asked for: an answer that names
        // none (or another) would leave the simulation without its page.
        detail.slug = slug;
        co_return detail;
    });

} // namespace orva::providers
