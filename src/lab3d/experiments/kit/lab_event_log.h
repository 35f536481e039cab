#pragma once
// The events of a run: those not yet drained, and every id raised, once, in first-raise order.

#include "lab3d/experiments/kit/lab_event.h"

#include <QList>
#include <QStringList>

namespace orva::experiments {

class LabEventLog {
public:
    void raise(LabEvent event);
    // The events raised since the last call, oldest first; they are forgotten.
    QList<LabEvent> drain();
    // The ids raised in this run, each once.
    const QStringList& distinctIds() const { return m_ids; }
    bool hasRaised(const QString& id) const { return m_ids.contains(id); }
    // A new run: pending events and ids are forgotten.
    void clear();

private:
    QList<LabEvent> m_pending;
    QStringList m_ids;
};

} // namespace orva::experiments
