/*
 * Records holders at once but publishes them later through a single queued call, so a hold and its
 * release in the same turn cancel out before watchers see them.
 */
#include "ui/navigation/nav_state.h"

#include <QMetaObject>

#include <algorithm>

namespace orva::ui {

QList<const void*> NavBarHolds::build(state::Ref& ref) {
    // A new build voids whatever the previous one had queued.
    ++m_generation;
    m_alive = true;
    m_holders.clear();
    m_scheduled = false;
    ref.onDispose([this] { m_alive = false; });
    return {};
}

void NavBarHolds::hold(const void* holder) {
    if (m_holders.contains(holder))
        return;
    m_holders.push_back(holder);
    schedulePublication();
}

void NavBarHolds::release(const void* holder) {
    if (m_holders.removeOne(holder))
        schedulePublication();
}

void NavBarHolds::schedulePublication() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation] { publishHolders(generation); }, Qt::QueuedConnection);
}

void NavBarHolds::publishHolders(quint64 generation) {
    // A call queued before a rebuild carries the older number and must leave m_scheduled alone,
    // since that flag now belongs to the new build.
    if (generation != m_generation)
        return;
    m_scheduled = false;
    if (!m_alive || !mounted())
        return;
    const QList<const void*>& published = state();
    // Equal size plus containment means the same set, because hold refuses duplicates; a mere
    // change of order publishes nothing.
    const bool same = published.size() == m_holders.size() &&
                      std::all_of(m_holders.begin(), m_holders.end(),
                                  [&](const void* h) { return published.contains(h); });
    if (!same)
        setState(m_holders);
}

} // namespace orva::ui
