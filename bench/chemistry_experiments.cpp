// Costs of the chemistry experiments' hot paths: the charge-balance solver, a whole titration
// run (three bisections per curve point), and one frame of the kinetics bench with its bubble
// swarms full.

#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/acid_base_titration_model.h"
#include "lab3d/experiments/chemistry/reaction_kinetics_model.h"
#include "lab3d/experiments/kit/acid_base.h"

#include <benchmark/benchmark.h>

using namespace orva::experiments;

namespace {

orva::Json defaults(const LabExperiment& e) {
    orva::Json all = orva::Json::object();
    for (const LabParam& p : e.params())
        all[p.key.toStdString()] = labValueToJson(p.defaultValue);
    return all;
}

void BM_PhTitration(benchmark::State& state) {
    double vb = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AcidBase::phTitration(false, 0.1, 0.1, 20, vb));
        vb = vb > 40 ? 0 : vb + 0.37;
    }
}
BENCHMARK(BM_PhTitration);

void BM_TitrationWholeRun(benchmark::State& state) {
    AcidBaseTitration t;
    t.applyParams(defaults(t));
    for (auto _ : state) {
        t.reset();
        const double h = t.timeScale() / 120;
        while (!t.isRunComplete())
            t.step(h);
        benchmark::DoNotOptimize(t.drainEvents());
    }
}
BENCHMARK(BM_TitrationWholeRun)->Unit(benchmark::kMillisecond);

void BM_KineticsFrame(benchmark::State& state) {
    ReactionKinetics r;
    r.applyParams(defaults(r));
    r.reset();
    orva::lab3d::Scene3D scene;
    r.buildScene(scene);
    r.stepFor(30);
    for (int i = 0; i < 240; ++i) {
        r.step(r.timeScale() / 120);
        r.updateScene(1.0 / 60);
    }
    for (auto _ : state) {
        r.step(1e-6); // keeps the clock moving without ending the run
        r.updateScene(1.0 / 60);
    }
    state.counters["bubbles"] = r.flaskBubbles() + r.gasBubbles();
}
BENCHMARK(BM_KineticsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
