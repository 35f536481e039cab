/*
 * Wires the lab's run recorder and its per-slug experiment controllers into the provider graph.
 * The recorder follows the API client by watching it, while a controller's entry reads its inputs
 * once, so a later change to the detail or the recorder doesn't rebuild the controller in the
 * middle of a run. Both entries register their clean-up through onDispose.
 */
#include "features/lab/controllers/lab_runtime_providers.h"

#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/controllers/lab_run_recorder.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/lab_providers.h"
#include "providers/library_providers.h"

#include <stdexcept>

namespace orva::features::lab {

const state::Provider<std::shared_ptr<const LabRunRecorder>>
    labRunRecorderProvider([](state::Ref& ref) {
        auto api = ref.watch(providers::physicsApiProvider);
        // An upload can finish after this entry is gone. The flag stops its callback then, and the
        // null check on the handle covers a container that no longer exists.
        auto alive = std::make_shared<bool>(true);
        ref.onDispose([alive] { *alive = false; });
        auto onSaved = [alive, handle = ref.container().handle()] {
            auto* container = handle.get();
            if (!*alive || !container)
                return;
            container->invalidate(providers::libraryProvider);
            container->invalidate(providers::yearExperimentsProvider);
            container->invalidate(providers::experimentsProvider);
        };
        return std::make_shared<const LabRunRecorder>(std::move(api), std::move(onSaved));
    });

const state::ProviderFamily<std::shared_ptr<ExperimentController>, QString>
    experimentControllerProvider(state::autoDispose, [](state::Ref& ref, const QString& slug) {
        const auto detail = ref.read(providers::experimentProvider(slug));
        const auto* loaded = detail.valueOrNull();
        if (!loaded)
            throw std::logic_error(QStringLiteral("experimentControllerProvider(%1): the "
                                                  "experiment detail is not loaded")
                                       .arg(slug)
                                       .toStdString());
        auto experiment = experiments::ExperimentRegistry::create(slug);
        if (!experiment)
            throw std::logic_error(
                QStringLiteral("experimentControllerProvider(%1): unsupported slug")
                    .arg(slug)
                    .toStdString());
        auto recorder = ref.read(labRunRecorderProvider);
        auto controller = std::make_shared<ExperimentController>(
            *loaded, std::move(experiment), std::move(recorder),
            *ref.read(providers::clockProvider));
        // The closure shares ownership, so the controller still exists when the entry ends; a
        // screen holding its own pointer then sees a disposed controller, not a dangling one.
        ref.onDispose([controller] { controller->dispose(); });
        return controller;
    });

} // namespace orva::features::lab
