/*
 * Connects self-painted items to the accessibility tree: a leaf borrows window and parent from its
 * owner widget, while PaintedItemNodes registers leaves on demand and keeps their ids, so an index
 * answers with the same node on later calls.
 */
#include "ui/widgets/painted_item_access.h"

namespace orva::ui {

QWindow* PaintedItemAccessible::window() const {
    const QAccessibleInterface* p = parent();
    return p ? p->window() : nullptr;
}

// Null once the owner is destroyed, and window() then gives null too.
QAccessibleInterface* PaintedItemAccessible::parent() const {
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

QRect PaintedItemAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect r = itemRect();
    return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
}

void* PaintedItemAccessible::interface_cast(QAccessible::InterfaceType t) {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
}

// The accessibility registry owns the leaves; deleting by id both unregisters and destroys them.
PaintedItemNodes::~PaintedItemNodes() {
    for (const auto& [index, id] : m_ids)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* PaintedItemNodes::at(int index,
                                           const std::function<QAccessibleInterface*()>& make) {
    auto it = m_ids.find(index);
    // `make` runs only when the index has no leaf yet.
    if (it == m_ids.end())
        it = m_ids.emplace(index, QAccessible::registerAccessibleInterface(make())).first;
    return QAccessible::accessibleInterface(it->second);
}

int PaintedItemNodes::indexOf(const QAccessibleInterface* child) const {
    for (const auto& [index, id] : m_ids)
        if (QAccessible::accessibleInterface(id) == child)
            return index;
    return -1;
}

} // namespace orva::ui
