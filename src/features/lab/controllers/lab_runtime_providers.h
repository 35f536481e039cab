#pragma once
// The lab's shared state: the run recorder, and one experiment controller per slug shared by
// every screen that shows the experiment.

#include "state/provider.h"

#include <QString>

#include <memory>

namespace orva::features::lab {

class ExperimentController;
class LabRunRecorder;

// Made again for a new service client; a stored run refreshes the library and the lists.
extern const state::Provider<std::shared_ptr<const LabRunRecorder>> labRunRecorderProvider;
// Alive while a screen watches the slug; its controller is disposed with the entry. Needs the
// experiment page loaded and the slug registered; otherwise it fails with a state error.
extern const state::ProviderFamily<std::shared_ptr<ExperimentController>, QString>
    experimentControllerProvider;

} // namespace orva::features::lab
