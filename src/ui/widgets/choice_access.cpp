/*
 * Gives screen readers a view of single-choice rows through the ChoiceRowAccess interface. The
 * factory hands out a node for the row itself and one for a widget whose parent is a row; for
 * painted choices the row node makes virtual children on request. These nodes hold no copy of
 * labels or chosen states but ask the row at each question, so changes need no syncing, only the
 * events from notifyChoiceChanged(). An application-wide event filter adds the focus event for a
 * painted choice when its row gains the focus.
 */
#include "ui/widgets/choice_access.h"

#include "ui/widgets/painted_item_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace orva::ui {

namespace {

// The cast is dynamic because ChoiceRowAccess is a mixin unrelated to QWidget; null means that the
// widget is no row.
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

// Sets both the checked and the selected pair, so a choice reads as chosen whether a reader treats
// it as a check button or as a selectable item.
void addChoiceState(QAccessible::State& s, bool chosen) {
    s.checkable = true;
    s.checked = chosen;
    s.selectable = true;
    s.selected = chosen;
}

// A painted choice: a node without an object of its own.
class PaintedChoiceAccessible : public PaintedItemAccessible {
public:
    using PaintedItemAccessible::PaintedItemAccessible;

    // A reader may keep a node after its row has shrunk: with the count down from 4 to 2, node 3
    // turns invalid. Text, state and actions test this before they ask the row about the index.
    bool isValid() const override {
        const ChoiceRowAccess* row = rowOf(owner());
        return row && index() < row->choiceCount();
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        return rowOf(owner())->choiceLabel(index());
    }
    QAccessible::Role role() const override { return choiceRole(rowOf(owner())); }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QWidget* row = owner();
        s.disabled = !row->isEnabled();
        s.invisible = !row->isVisible();
        s.focusable = row->focusPolicy() != Qt::NoFocus; // the row takes it, the keys move on it
        // The keyboard focus belongs to the row widget, so one node claims it on the row's behalf.
        // With the second of three choices focused, only index 1 reports it.
        s.focused = row->hasFocus() && rowOf(row)->focusedChoice() == index();
        if (s.invisible || !row->rect().intersects(itemRect()))
            s.offscreen = true;
        addChoiceState(s, rowOf(row)->choiceChosen(index()));
        return s;
    }
    QStringList actionNames() const override {
        return isValid() && owner()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // Checked again here, since the row may have been disabled or have shrunk after the reader
        // fetched the action names.
        if (name == pressAction() && isValid() && owner()->isEnabled())
            rowOf(owner())->pressChoice(index());
    }

protected:
    QRect itemRect() const override { return rowOf(owner())->choiceRect(index()); }
};

// The row: its painted choices as children, or its child widgets as usual.
class ChoiceRowAccessible : public QAccessibleWidget {
public:
    explicit ChoiceRowAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Grouping) {}
    QAccessible::Role role() const override {
        return row()->choicesArePageTabs() ? QAccessible::PageTabList : QAccessible::Grouping;
    }

    int childCount() const override {
        return painted() ? row()->choiceCount() : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        if (!painted())
            return QAccessibleWidget::child(index);
        if (index < 0 || index >= row()->choiceCount())
            return nullptr;
        // The maker runs inside m_items, the same store that indexOfChild() searches, so children
        // and their indexes agree.
        return m_items.at(index, [&] { return new PaintedChoiceAccessible(widget(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!painted())
            return QAccessibleWidget::indexOfChild(child);
        return m_items.indexOf(child);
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
        // Without the row's focus there is no focused child, even though focusedChoice() still
        // names one.
        return widget()->hasFocus() ? child(row()->focusedChoice()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!painted())
            return QAccessibleWidget::childAt(x, y);
        // Readers ask in screen coordinates, while choiceRect() is in the row's own.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < row()->choiceCount(); ++i)
            if (row()->choiceRect(i).contains(at))
                return child(i);
        return nullptr;
    }

private:
    ChoiceRowAccess* row() const { return rowOf(widget()); }
    // The first choice answers for the whole row, so a row must not mix painted choices with
    // widgets. An empty row counts as not painted and falls back to the plain widget behaviour.
    bool painted() const { return row()->choiceCount() > 0 && !row()->choiceWidget(0); }

    // Mutable because child() is const yet has nodes made on demand.
    mutable PaintedItemNodes m_items;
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
    // Gives -1 when the parent is no row or does not list this widget yet; the node then keeps the
    // plain widget's text and state and offers no press action.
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
    // An override of focusedChoice() may return an index outside the row, so it is checked before
    // it goes into the event.
    const int index = rowOf(row)->focusedChoice();
    if (index < 0 || index >= rowOf(row)->choiceCount())
        return;
    // The event names the row as its object and the choice by child index, because a painted
    // choice has no QObject to send it from.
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
        // False passes the event on: the filter watches and never consumes.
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
    // The row test comes first, so a row placed directly inside another row is exposed as a row,
    // not as a choice.
    if (rowOf(w))
        return new ChoiceRowAccessible(w);
    // A child of a row is one of its choices: it may be asked for before the row lists it,
    // so its place is looked up at each question.
    if (rowOf(w->parentWidget()))
        return new ChoiceWidgetAccessible(w);
    return nullptr;
}

} // namespace

// The first chosen item wins. With none chosen, or in an empty row, the result is 0, so callers
// must still compare it with choiceCount().
int ChoiceRowAccess::focusedChoice() const {
    for (int i = 0; i < choiceCount(); ++i)
        if (choiceChosen(i))
            return i;
    return 0;
}

// Each row's constructor may call this; the static runs the setup once per process. The
// application object must exist by the first call, as the focus relay is installed on it and owned
// by it.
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
    // These flags say which states changed, not their new values; a reader fetches those from the
    // node's state().
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    // All children are reported, because choosing one item also clears another.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleStateChangeEvent event(iface->child(i), changed);
        QAccessible::updateAccessibility(&event);
    }
    // Moving the choice with the keys brings no new FocusIn, so the focus is announced again from
    // here. Nothing is sent for a row without the focus or with widget choices.
    notifyChoiceFocus(row);
}

} // namespace orva::ui
