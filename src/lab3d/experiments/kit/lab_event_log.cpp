/*
 * Queues raised events until drain() hands them over, while the list of distinct ids outlives each
 * drain and empties in clear().
 */
#include "lab3d/experiments/kit/lab_event_log.h"

#include <utility>

namespace orva::experiments {

void LabEventLog::raise(LabEvent event) {
    if (!m_ids.contains(event.id))
        m_ids.append(event.id);
    m_pending.append(std::move(event));
}

QList<LabEvent> LabEventLog::drain() {
    return std::exchange(m_pending, {});
}

void LabEventLog::clear() {
    m_pending.clear();
    m_ids.clear();
}

} // namespace orva::experiments
