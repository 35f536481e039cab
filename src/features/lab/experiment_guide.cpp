/*
 * Keeps two step positions, the one shown and the one the experiment has reached, and files the
 * controller's events under the step they occurred in. A change of the engine's step, noticed on a
 * UI tick, moves both positions, while paging moves just the shown one. Either way, and when an
 * event is recorded or the record is cleared, changed() tells the view to read the state again.
 */
#include "features/lab/experiment_guide.h"

#include "features/lab/controllers/experiment_controller.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "state/follow.h"

#include <algorithm>
#include <utility>

namespace orva::features::lab {

namespace {
constexpr int kGuideObservationsPerStep = 3;
}

ExperimentGuide::ExperimentGuide(ExperimentController& controller, int stepCount)
    : m_controller(&controller)
    , m_stepCount(std::max(stepCount, 0)) {
    m_engine = m_index = clampStep(controller.experiment().currentStep());
    state::follow(m_lifetime, controller.uiTick, [this](int) { followEngine(); });
    // The event already there happened before this guide: only later ones are recorded.
    state::follow(m_lifetime, controller.lastEvent,
                  [this, replay = true](const std::optional<experiments::LabEvent>& event) mutable {
                      if (!std::exchange(replay, false))
                          record(event);
                  });
}

ExperimentGuide::~ExperimentGuide() {
    dispose();
}

void ExperimentGuide::dispose() {
    m_lifetime.end();
}

GuideStepStatus ExperimentGuide::statusOf(int i) const {
    // With the engine at step 2, steps 0 and 1 are done and 3 is upcoming; step 2 runs until the
    // controller has finished.
    if (i < m_engine || (i == m_engine && m_controller->finished()))
        return GuideStepStatus::done;
    return i == m_engine ? GuideStepStatus::running : GuideStepStatus::upcoming;
}

std::optional<experiments::LabEvent> ExperimentGuide::warningOf(int i) const {
    const auto it = m_warnings.constFind(i);
    return it == m_warnings.constEnd() ? std::nullopt : std::optional(*it);
}

int ExperimentGuide::clampStep(int i) const {
    // Zero steps are handled apart, since std::clamp is undefined when the upper bound, here -1,
    // is below the lower.
    return m_stepCount == 0 ? 0 : std::clamp(i, 0, m_stepCount - 1);
}

bool ExperimentGuide::goTo(int i) {
    const int target = clampStep(i);
    if (target == m_index)
        return false;
    m_index = target;
    Q_EMIT changed();
    return true;
}

void ExperimentGuide::followEngine() {
    const int reached = clampStep(m_controller->experiment().currentStep());
    if (reached == m_engine)
        return;
    // The shown step is pulled along, so a reader who paged away returns when the engine's step
    // changes, but not on ticks within one step.
    m_engine = m_index = reached;
    Q_EMIT changed();
}

void ExperimentGuide::record(const std::optional<experiments::LabEvent>& event) {
    if (!event) {
        if (m_observations.isEmpty() && m_warnings.isEmpty())
            return;
        m_observations.clear();
        m_warnings.clear();
        Q_EMIT changed();
        return;
    }
    if (event->id == QLatin1String("finished"))
        return;
    const int step = clampStep(m_controller->experiment().currentStep());
    if (event->level == experiments::LabEventLevel::warning) {
        // A later warning replaces the step's earlier one.
        m_warnings.insert(step, *event);
    } else {
        auto& list = m_observations[step];
        list.prepend(*event);
        if (list.size() > kGuideObservationsPerStep)
            list.removeLast();
    }
    Q_EMIT changed();
}

} // namespace orva::features::lab
