/*
 * Looks at a row widget through Qt's accessibility tree and turns its children into plain name and
 * checked pairs that tests can compare with an expected list. The reading helper checks each
 * node's role, states and links to its parent on the way, with failures that don't stop it. The
 * pressing helper then acts on a child by its index.
 */
#pragma once
// What a screen reader finds under a single-choice row: its button nodes, and their press.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

#include <gtest/gtest.h>

namespace orva::ui::test {

struct ChoiceNode {
    QString name;
    bool checked = false;
    bool operator==(const ChoiceNode&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ChoiceNode.
inline void PrintTo(const ChoiceNode& n, std::ostream* os) {
    *os << n.name.toStdString() << (n.checked ? " [x]" : " [ ]");
}

// Every child must be a checkable, selectable button with a press action.
inline std::vector<ChoiceNode> choiceNodes(QWidget* row) {
    std::vector<ChoiceNode> nodes;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
    if (!iface)
        return nodes;
    EXPECT_FALSE(iface->state().multiSelectable);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) {
            ADD_FAILURE() << "no node " << i;
            // A missing node is skipped, so the entries after it move down by one.
            continue;
        }
        EXPECT_EQ(child->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(child), i);
        EXPECT_EQ(child->role(), QAccessible::Button);
        const QAccessible::State s = child->state();
        EXPECT_TRUE(s.checkable && s.selectable);
        EXPECT_EQ(s.checked, s.selected);
        QAccessibleActionInterface* actions = child->actionInterface();
        EXPECT_TRUE(actions && actions->actionNames() ==
                                   QStringList{QAccessibleActionInterface::pressAction()});
        nodes.push_back({child->text(QAccessible::Name), bool(s.checked)});
    }
    return nodes;
}

inline void pressChoiceNode(QWidget* row, int index) {
    QAccessibleInterface* child = QAccessible::queryAccessibleInterface(row)->child(index);
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(child && child->actionInterface());
    child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace orva::ui::test
