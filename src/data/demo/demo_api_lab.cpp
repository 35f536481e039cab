// The experiment list, one experiment page and saving a lab run.
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

constexpr qsizetype kExperimentsCap = 100;
constexpr qsizetype kLabRunsKept = 50;

// An experiment is linked by its own year, by an extra unit of that year, or by having neither.
// With a stream, the unit must also belong to it, except for a year's experiment without a unit,
// which passes whatever the stream.
bool linkedToYear(const DemoSeed& seed, const SeedExperiment& experiment, qint64 yearId,
                  std::optional<qint64> streamId) {
    if (experiment.schoolYearId == yearId) {
        if (!streamId || !experiment.unitId)
            return true;
        const SeedUnit* unit = seed.unit(*experiment.unitId);
        if (unit && DemoResources::unitInStream(*unit, streamId))
            return true;
    }
    // Reached also when the year matched but the main unit is not in the stream, so an extra unit
    // can still link the experiment.
    for (const qint64 id : experiment.extraUnitIds) {
        const SeedUnit* unit = seed.unit(id);
        if (unit && unit->schoolYearId == yearId && DemoResources::unitInStream(*unit, streamId))
            return true;
    }
    // A general experiment is listed for every year.
    return !experiment.schoolYearId && experiment.extraUnitIds.isEmpty();
}

Task<QList<ExperimentSummary>> experimentsBody(DemoFrame& frame, std::optional<qint64> yearId,
                                               std::optional<QString> category,
                                               std::optional<qint64> streamId) {
    if (frame.otherSubject()) {
        QList<ExperimentSummary> none;
        co_return none;
    }
    const DemoContext context = frame.context();
    const DemoSeed& seed = frame.seed();
    // Without a year the lookup runs with 0, so an experiment tied to another year is left out and
    // the general ones remain.
    const qint64 year = yearId.value_or(0);
    // The stream must belong to the year asked for. A stream sent without a year is checked
    // against year 0 and is rejected unless the seed has such a year with that stream.
    if (streamId) {
        const SeedYear* seedYear = seed.year(year);
        const bool ofYear =
            seedYear && std::any_of(seedYear->streams.begin(), seedYear->streams.end(),
                                    [&](const SeedStream& s) { return s.id == *streamId; });
        if (!ofYear)
            throw DemoFrame::field(QStringLiteral("stream_id"),
                                   QStringLiteral("الشعبة لا تنتمي إلى السنة المختارة."));
    }
    QList<const SeedExperiment*> linked;
    for (const SeedExperiment& experiment : seed.experiments()) {
        if (category && experiment.category != *category)
            continue;
        if (linkedToYear(seed, experiment, year, streamId))
            linked.append(&experiment);
    }
    std::sort(linked.begin(), linked.end(), [](const SeedExperiment* a, const SeedExperiment* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
    const DemoResources resources = frame.resources(context);
    QList<ExperimentSummary> result;
    // The cap counts rows before parsing, so a row that tryParse rejects uses up a place: 120
    // linked experiments with one unreadable among the first 100 give 99 rows.
    for (qsizetype i = 0; i < linked.size() && i < kExperimentsCap; ++i) {
        const auto row = ExperimentSummary::tryParse(
            resources.experimentSummaryJson(*linked.at(i), streamId, yearId));
        if (row)
            result.append(*row);
    }
    co_return result;
}

Task<ExperimentDetail> experimentBody(DemoFrame& frame, QString slug) {
    const DemoContext context = frame.context();
    const SeedExperiment* experiment = frame.seed().experimentBySlug(slug);
    if (!experiment)
        DemoFrame::notFound();
    // An experiment whose JSON cannot be parsed is answered like an unknown slug, by notFound().
    const auto detail =
        ExperimentDetail::tryParse(frame.resources(context).experimentJson(*experiment));
    if (!detail)
        DemoFrame::notFound();
    co_return *detail;
}

Task<bool> saveLabRunBody(DemoFrame& frame, QString slug, LabRunUpload upload) {
    const DemoContext context = frame.context();
    const SeedExperiment* experiment = frame.seed().experimentBySlug(slug);
    if (!experiment)
        DemoFrame::notFound();
    // The id is awaited before the list is read below. Reading first would leave a gap in which
    // another save could be written and then overwritten by this one.
    const qint64 id = co_await frame.store().nextId(QStringLiteral("lab_runs"));
    Json run{
        {"id", id},
        {"experiment_id", experiment->id},
        {"slug", text(experiment->slug)},
        {"title", text(experiment->title)},
        {"category", text(experiment->category)},
        {"params", upload.params},
        {"results", upload.results},
        {"duration_seconds", std::max<qint64>(upload.durationSeconds, 0)},
        {"finished", upload.finished()},
        {"created_at", text(models::isoUtc(context.now))},
    };
    const QString key = DemoStore::userKey(QStringLiteral("lab_runs"), context.userId);
    QList<Json> runs = frame.store().readList(key);
    // New runs go to the front, so the stored list goes from newest to oldest and the loop cuts
    // the oldest: with 50 stored, the new one makes 51 and the last is dropped.
    runs.prepend(std::move(run));
    Json kept = Json::array();
    for (qsizetype i = 0; i < runs.size() && i < kLabRunsKept; ++i)
        kept.push_back(runs.at(i));
    co_await frame.store().write(key, std::move(kept));
    co_await frame.touch(context);
    co_return true;
}

} // namespace

Task<QList<ExperimentSummary>> DemoPhysicsApi::experiments(std::optional<qint64> schoolYearId,
                                                           std::optional<QString> category,
                                                           std::optional<qint64> streamId) {
    return m_frame->run(true, &experimentsBody, schoolYearId, std::move(category), streamId);
}

Task<ExperimentDetail> DemoPhysicsApi::experiment(QString slug) {
    return m_frame->run(true, &experimentBody, std::move(slug));
}

// The body returns true once the run is written and has no path that returns false; an unknown
// slug leaves through notFound() instead.
Task<bool> DemoPhysicsApi::saveLabRun(QString slug, LabRunUpload upload) {
    return m_frame->run(true, &saveLabRunBody, std::move(slug), std::move(upload));
}

} // namespace orva::data
