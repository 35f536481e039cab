#pragma once
// Screen-reader nodes for the items a widget paints itself (map chips, painted choices, menu
// rows): each a leaf without an object of its own under the widget's node, made when first
// asked for and kept until the widget's node goes.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

namespace orva::ui {

// What every such leaf shares: no children, no object, the owner's window and node as its
// own, a place from the owner's coordinates, and the action interface. The name, role, state
// and actions are the item's.
class PaintedItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedItemAccessible(QWidget* owner, int index)
        : m_owner(owner)
        , m_index(index) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    // The item's place on screen; empty once it is gone.
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // Where the item lies in the owner's coordinates; called only while it is valid.
    virtual QRect itemRect() const = 0;
    QWidget* owner() const { return m_owner.data(); }
    int index() const { return m_index; }

private:
    QPointer<QWidget> m_owner;
    int m_index;
};

// The leaves of one widget's node by index.
class PaintedItemNodes {
public:
    PaintedItemNodes() = default;
    PaintedItemNodes(const PaintedItemNodes&) = delete;
    PaintedItemNodes& operator=(const PaintedItemNodes&) = delete;
    ~PaintedItemNodes();

    // The leaf at `index`, made by `make` the first time.
    QAccessibleInterface* at(int index, const std::function<QAccessibleInterface*()>& make);
    // -1 for a node that is not one of these leaves.
    int indexOf(const QAccessibleInterface* child) const;

private:
    std::map<int, QAccessible::Id> m_ids;
};

} // namespace orva::ui
