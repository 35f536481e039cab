#include "ui/widgets/choice_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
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
        s.focused = m_row->hasFocus() && rowOf(m_row)->focusedChoice() == m_index;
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
    // A painted row is no stop of its own: the focus is on one of its choices.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (painted()) {
            s.focusable = false;
            s.focused = false;
        }
        return s;
    }
    QAccessibleInterface* focusChild() const override {
        if (!painted())
            return QAccessibleWidget::focusChild();
        return widget()->hasFocus() ? child(row()->focusedChoice()) : nullptr;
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

bool paintedRow(QWidget* w) {
    const ChoiceRowAccess* row = rowOf(w);
    return row && row->choiceCount() > 0 && !row->choiceWidget(0);
}

// Tells a reader that the focus is on the row's focused choice.
void notifyChoiceFocus(QWidget* row) {
    if (!QAccessible::isActive() || !row->hasFocus() || !paintedRow(row))
        return;
    const int index = rowOf(row)->focusedChoice();
    if (index < 0 || index >= rowOf(row)->choiceCount())
        return;
    QAccessibleEvent event(row, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

// After Qt's own focus event for the row, the choice's.
class ChoiceFocusRelay : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            notifyChoiceFocus(static_cast<QWidget*>(watched));
        return false;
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

int ChoiceRowAccess::focusedChoice() const {
    for (int i = 0; i < choiceCount(); ++i)
        if (choiceChosen(i))
            return i;
    return 0;
}

void ChoiceRowAccess::installChoiceAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new ChoiceFocusRelay(app));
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
    notifyChoiceFocus(row);
}

} // namespace orva::ui
