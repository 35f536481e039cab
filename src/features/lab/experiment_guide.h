#pragma once
// The state behind the guided screen's step pager: the step shown, the step the experiment
// has reached, and what happened at each step. It follows the controller and never changes it.

#include "core/async/lifetime.h"
#include "lab3d/experiments/kit/lab_event.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

namespace orva::features::lab {

class ExperimentController;

enum class GuideStepStatus { upcoming, running, done };

class ExperimentGuide : public QObject {
    Q_OBJECT
public:
    // A negative count counts as 0.
    ExperimentGuide(ExperimentController& controller, int stepCount);
    ~ExperimentGuide() override;

    int stepCount() const { return m_stepCount; }
    int index() const { return m_index; }
    bool isFirst() const { return m_index < 1; }
    bool isLast() const { return m_index >= m_stepCount - 1; }
    bool isAwayFromEngine() const { return m_index != m_engine; }
    // Whether the shown step changed.
    bool next() { return goTo(m_index + 1); }
    bool previous() { return goTo(m_index - 1); }
    GuideStepStatus statusOf(int i) const;
    // Newest first, at most three.
    QList<experiments::LabEvent> observationsOf(int i) const { return m_observations.value(i); }
    std::optional<experiments::LabEvent> warningOf(int i) const;
    void dispose();

Q_SIGNALS:
    void changed();

private:
    int clampStep(int i) const;
    bool goTo(int i);
    void followEngine();
    void record(const std::optional<experiments::LabEvent>& event);

    ExperimentController* m_controller;
    int m_stepCount;
    int m_index = 0;
    int m_engine = 0;
    QHash<int, QList<experiments::LabEvent>> m_observations;
    QHash<int, experiments::LabEvent> m_warnings;
    core::Lifetime m_lifetime; // last: it ends first
};

} // namespace orva::features::lab
