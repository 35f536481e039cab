#include "ui/widgets/choice_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <map>

namespace orva::ui {

namespace {

ChoiceRowAccess* rowOf(QWidget* w) {
    return w ? dynamic_cast<ChoiceRowAccess*>(w) : nullptr;
}

int indexOfWidget(const ChoiceRowAccess& row, const QWidget* w) {
    for (int i = 0; i < row.choiceCount(); ++i)
        if (row.choiceWidget(i) == w)
            return i;
    return -1;
}

QAccessible::Role choiceRole(const ChoiceRowAccess* row) {
    return row && row->choicesArePageTabs() ? QAccessible::PageTab : QAccessible::Button;
}

void addChoiceState(QAccessible::State& s, bool chosen) {
    s.checkable = true;
    s.checked = chosen;
    s.selectable = true;
    s.selected = chosen;
}

// A painted choice: a node without an object of its own.
class PaintedChoiceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedChoiceAccessible(QWidget* rowWidget, int index)
        : m_row(rowWidget)
        , m_index(index) {}

    bool isValid() const override {
        const ChoiceRowAccess* row = rowOf(m_row);
        return row && m_index < row->choiceCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QAccessibleInterface* p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_row ? QAccessible::queryAccessibleInterface(m_row.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        return rowOf(m_row)->choiceLabel(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = rowOf(m_row)->choiceRect(m_index);
        return QRect(m_row->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return choiceRole(rowOf(m_row)); }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.disabled = !m_row->isEnabled();
        s.invisible = !m_row->isVisible();
        s.focusable = m_row->focusPolicy() != Qt::NoFocus; // the row takes it, the keys move on it
        if (s.invisible || !m_row->rect().intersects(rowOf(m_row)->choiceRect(m_index)))
            s.offscreen = true;
        addChoiceState(s, rowOf(m_row)->choiceChosen(m_index));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() && m_row->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && m_row->isEnabled())
            rowOf(m_row)->pressChoice(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> m_row;
    int m_index;
};

// The row: its painted choices as children, or its child widgets as usual.
class ChoiceRowAccessible : public QAccessibleWidget {
public:
    explicit ChoiceRowAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Grouping) {}
    QAccessible::Role role() const override {
        return row()->choicesArePageTabs() ? QAccessible::PageTabList : QAccessible::Grouping;
    }
    ~ChoiceRowAccessible() override {
        for (const auto& [index, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return painted() ? row()->choiceCount() : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        if (!painted())
            return QAccessibleWidget::child(index);
        if (index < 0 || index >= row()->choiceCount())
            return nullptr;
        auto it = m_children.find(index);
        if (it == m_children.end()) {
            auto* iface = new PaintedChoiceAccessible(widget(), index);
            it = m_children.emplace(index, QAccessible::registerAccessibleInterface(iface)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!painted())
            return QAccessibleWidget::indexOfChild(child);
        for (const auto& [index, id] : m_children)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!painted())
            return QAccessibleWidget::childAt(x, y);
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < row()->choiceCount(); ++i)
            if (row()->choiceRect(i).contains(at))
                return child(i);
        return nullptr;
    }

private:
    ChoiceRowAccess* row() const { return rowOf(widget()); }
    bool painted() const { return row()->choiceCount() > 0 && !row()->choiceWidget(0); }

    mutable std::map<int, QAccessible::Id> m_children;
};

// A choice that is a child widget: the widget's own node, read through the row.
class ChoiceWidgetAccessible : public QAccessibleWidget {
public:
    explicit ChoiceWidgetAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Button) {}

    QAccessible::Role role() const override { return choiceRole(row()); }
    QString text(QAccessible::Text t) const override {
        const int i = index();
        if (t == QAccessible::Name && i >= 0)
            return row()->choiceLabel(i);
        const QString said = QAccessibleWidget::text(t);
        // A tool tip that shows the label says nothing more.
        if (t == QAccessible::Description && i >= 0 && said == row()->choiceLabel(i))
            return {};
        return said;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (const int i = index(); i >= 0)
            addChoiceState(s, row()->choiceChosen(i));
        return s;
    }
    QStringList actionNames() const override {
        return widget()->isEnabled() && index() >= 0 ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        const int i = index();
        if (name == pressAction() && i >= 0 && widget()->isEnabled())
            row()->pressChoice(i);
    }

private:
    ChoiceRowAccess* row() const { return rowOf(widget()->parentWidget()); }
    int index() const {
        const ChoiceRowAccess* r = row();
        return r ? indexOfWidget(*r, widget()) : -1;
    }
};

QAccessibleInterface* choiceFactory(const QString& className, QObject* object) {
    // Once an object, at its own class.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (rowOf(w))
        return new ChoiceRowAccessible(w);
    // A child of a row is one of its choices: it may be asked for before the row lists it,
    // so its place is looked up at each question.
    if (rowOf(w->parentWidget()))
        return new ChoiceWidgetAccessible(w);
    return nullptr;
}

} // namespace

void ChoiceRowAccess::installChoiceAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void ChoiceRowAccess::notifyChoiceChanged(QWidget* row) {
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
    if (!iface)
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleStateChangeEvent event(iface->child(i), changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace orva::ui
