/*
 * Maps an experiment's slug to a factory that builds it. The list lives in one function-local
 * static table, which entries() hands out as a span; create() and supports() both pass that span
 * to find(), so they cannot disagree about which slugs exist. An unknown slug is an ordinary
 * outcome: create() then returns null and supports() returns false. Adding an experiment takes an
 * include and one row in the table.
 */
#include "lab3d/experiments/registry.h"

#include "lab3d/experiments/acid_base_titration.h"
#include "lab3d/experiments/calorimetry.h"
#include "lab3d/experiments/mechanics/free_fall_drag.h"
#include "lab3d/experiments/mechanics/projectile_motion.h"
#include "lab3d/experiments/mechanics/satellite_orbit.h"
#include "lab3d/experiments/mechanics/simple_pendulum.h"
#include "lab3d/experiments/mechanics/spring_oscillator.h"
#include "lab3d/experiments/ph_measurement.h"
#include "lab3d/experiments/prism_dispersion.h"
#include "lab3d/experiments/radioactive_decay.h"
#include "lab3d/experiments/rc_circuit.h"
#include "lab3d/experiments/reaction_kinetics.h"
#include "lab3d/experiments/refraction_snell.h"
#include "lab3d/experiments/rl_circuit.h"
#include "lab3d/experiments/rlc_oscillations.h"
#include "lab3d/experiments/temperature_effect.h"

#include <vector>

namespace orva::experiments {

namespace {

// One line per experiment, {u"slug", &makeExperiment<Class>}, kept in this order:
// acid-base-titration, reaction-kinetics, ph-measurement, temperature-effect, calorimetry,
// prism-dispersion, refraction-snell, simple-pendulum, spring-oscillator, projectile-motion,
// satellite-orbit, free-fall-drag, rc-circuit, rl-circuit, rlc-oscillations,
// radioactive-decay.
const std::vector<ExperimentFactory>& table() {
    // Built on the first call and kept until the program exits, so spans and entry pointers taken
    // from it stay valid. Nothing here changes the vector afterwards.
    static const std::vector<ExperimentFactory> entries{
        {u"acid-base-titration", &makeExperiment<AcidBaseTitration>},
        {u"reaction-kinetics", &makeExperiment<ReactionKinetics>},
        {u"ph-measurement", &makeExperiment<PhMeasurement>},
        {u"temperature-effect", &makeExperiment<TemperatureEffect>},
        {u"calorimetry", &makeExperiment<Calorimetry>},
        {u"prism-dispersion", &makeExperiment<PrismDispersion>},
        {u"refraction-snell", &makeExperiment<RefractionSnell>},
        {u"simple-pendulum", &makeExperiment<SimplePendulum>},
        {u"spring-oscillator", &makeExperiment<SpringOscillator>},
        {u"projectile-motion", &makeExperiment<ProjectileMotion>},
        {u"satellite-orbit", &makeExperiment<SatelliteOrbit>},
        {u"free-fall-drag", &makeExperiment<FreeFallDrag>},
        {u"rc-circuit", &makeExperiment<RcCircuit>},
        {u"rl-circuit", &makeExperiment<RlCircuit>},
        {u"rlc-oscillations", &makeExperiment<RlcOscillations>},
        {u"radioactive-decay", &makeExperiment<RadioactiveDecay>},
    };
    return entries;
}

} // namespace

// Each successful call runs the factory again, and the caller owns the object it returns. Callers
// must test for null.
std::unique_ptr<LabExperiment> ExperimentRegistry::create(QStringView slug) {
    const ExperimentFactory* entry = find(entries(), slug);
    return entry ? entry->create() : nullptr;
}

bool ExperimentRegistry::supports(QStringView slug) {
    return find(entries(), slug) != nullptr;
}

std::span<const ExperimentFactory> ExperimentRegistry::entries() {
    return table();
}

// A linear search by exact comparison, so letter case matters and the first of two equal slugs
// would win. The returned pointer refers into the caller's span and lives only as long as the
// storage behind it.
const ExperimentFactory* ExperimentRegistry::find(std::span<const ExperimentFactory> table,
                                                  QStringView slug) {
    for (const ExperimentFactory& entry : table) {
        if (entry.slug == slug)
            return &entry;
    }
    return nullptr;
}

} // namespace orva::experiments
