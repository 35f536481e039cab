/*
 * Advances a model in fixed steps, prepares its cover state and builds the shared head of its
 * results. stepFor() drives the virtual step() and reads simTime() back to know when to stop, so
 * step() must move the clock. The free functions below it hold no state.
 */
#include "lab3d/experiments/kit/lab_experiment.h"

#include "core/json/json_coercion.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_format.h"

#include <cmath>

namespace orva::experiments {

LabExperiment::~LabExperiment() = default;

void LabExperiment::stepFor(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    const double h = timeScale() / 120;
    if (!(h > 0) || !std::isfinite(h))
        return;
    const double start = simTime();
    // The tolerance absorbs rounding in the summed clock: 120 steps of 1/120 may end just under 1
    // and would otherwise trigger a 121st.
    const double end = start + seconds - 1e-9;
    // The bound guards against a model whose time does not advance.
    const double bound = std::ceil(seconds / h) + 1;
    for (double made = 0; made < bound; ++made) {
        if (simTime() >= end || isRunComplete())
            return;
        step(h);
    }
}

void LabExperiment::prepareThumbnail() {
    reset();
    stepFor(thumbnailPreRollSeconds());
}

orva::Json labResultsHead(bool finished, double simTime, const QStringList& eventIds) {
    orva::Json events = orva::Json::array();
    for (const QString& id : eventIds)
        events.push_back(core::toStdString(id));
    orva::Json head = orva::Json::object();
    head["version"] = 1;
    head["finished"] = finished;
    head["sim_time_s"] = labRound(simTime, 3);
    head["events"] = std::move(events);
    return head;
}

double labRound(double x, int decimals) {
    if (!std::isfinite(x))
        return x;
    return LabFormat::fixed(decimals, x).toDouble();
}

quint32 labCosmeticSeed(const QString& slug) {
    quint32 hash = 0x811C9DC5U;
    for (const QChar c : slug) {
        // Mixes in whole UTF-16 units; for an ASCII slug this equals hashing its bytes.
        hash ^= c.unicode();
        hash *= 16777619U;
    }
    return hash == 0 ? lab3d::LabRandom::zeroSeedReplacement : hash;
}

} // namespace orva::experiments
