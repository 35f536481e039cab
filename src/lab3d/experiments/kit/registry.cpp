/*
 * Maps a slug to the function that builds its experiment. Creation and the support test share one
 * linear search over one constant table, so they cannot disagree about a slug. Naming a class in
 * its entry instantiates the factory for it and ties its code to this table. A new experiment
 * therefore needs both its model's include and its entry here.
 */
#include "lab3d/experiments/kit/registry.h"

#include "lab3d/experiments/chemistry/acid_base_titration_model.h"
#include "lab3d/experiments/chemistry/calorimetry_model.h"
#include "lab3d/experiments/chemistry/ph_measurement_model.h"
#include "lab3d/experiments/chemistry/reaction_kinetics_model.h"
#include "lab3d/experiments/chemistry/temperature_effect_model.h"
#include "lab3d/experiments/electricity/rc_circuit_model.h"
#include "lab3d/experiments/electricity/rl_circuit_model.h"
#include "lab3d/experiments/electricity/rlc_oscillations_model.h"
#include "lab3d/experiments/mechanics/free_fall_drag_model.h"
#include "lab3d/experiments/mechanics/projectile_motion_model.h"
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"
#include "lab3d/experiments/mechanics/spring_oscillator_model.h"
#include "lab3d/experiments/nuclear/radioactive_decay_model.h"
#include "lab3d/experiments/optics/prism_dispersion_model.h"
#include "lab3d/experiments/optics/refraction_snell_model.h"

#include <vector>

namespace orva::experiments {

namespace {

// One line per experiment, {u"slug", &makeExperiment<Class>}, kept in this order:
// acid-base-titration, reaction-kinetics, ph-measurement, temperature-effect, calorimetry,
// prism-dispersion, refraction-snell, simple-pendulum, spring-oscillator, projectile-motion,
// satellite-orbit, free-fall-drag, rc-circuit, rl-circuit, rlc-oscillations,
// radioactive-decay.
const std::vector<ExperimentFactory>& table() {
    // Built on the first call and kept until the program ends, which is what lets entries() and
    // find() hand out views and pointers without copying. The slugs are views of string literals,
    // so they own nothing and stay valid as long.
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

std::unique_ptr<LabExperiment> ExperimentRegistry::create(QStringView slug) {
    // The pointer only selects the factory; a new object is made on each call, so two callers with
    // the same slug share no run.
    const ExperimentFactory* entry = find(entries(), slug);
    return entry ? entry->create() : nullptr;
}

bool ExperimentRegistry::supports(QStringView slug) {
    return find(entries(), slug) != nullptr;
}

std::span<const ExperimentFactory> ExperimentRegistry::entries() {
    return table();
}

// The first match wins, so a duplicate slug further down would be unreachable. The result points
// into the given table and must not outlive it.
const ExperimentFactory* ExperimentRegistry::find(std::span<const ExperimentFactory> table,
                                                  QStringView slug) {
    for (const ExperimentFactory& entry : table) {
        if (entry.slug == slug)
            return &entry;
    }
    return nullptr;
}

} // namespace orva::experiments
