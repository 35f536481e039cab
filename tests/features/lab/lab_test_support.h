#pragma once
// What the lab controller tests share: a backend that keeps the uploaded runs (and can hold
// its answer back), haptics that count impacts, and a controller over a scripted experiment.

#include "core/async/shared_future.h"
#include "core/device/device_platform.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/controllers/lab_run_recorder.h"
#include "scripted_experiment.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace orva::test::lab {

struct LabApi : FakePhysicsApi {
    QList<std::pair<QString, models::LabRunUpload>> uploads;
    std::optional<core::SharedPromise<void>> gate;

    Task<bool> saveLabRun(QString slug, models::LabRunUpload upload) override {
        uploads.append({slug, upload});
        const auto held = gate;
        auto answer = FakePhysicsApi::saveLabRun(slug, upload);
        if (held)
            co_await held->future();
        co_return co_await std::move(answer);
    }
};

class CountingHaptics : public core::DevicePlatform {
public:
    CountingHaptics() { core::setDevicePlatform(this); }
    ~CountingHaptics() override { core::setDevicePlatform(nullptr); }
    void impact(core::HapticImpact i) override {
        (i == core::HapticImpact::light    ? light
         : i == core::HapticImpact::medium ? medium
                                           : heavy)++;
    }
    int light = 0, medium = 0, heavy = 0;
};

inline models::ExperimentDetail labDetail(const QString& slug,
                                          orva::Json defaults = orva::Json::object()) {
    models::ExperimentDetail d;
    d.slug = slug;
    d.defaultParams = std::move(defaults);
    return d;
}

// Lets queued continuations (a held answer released) run.
inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace orva::test::lab
