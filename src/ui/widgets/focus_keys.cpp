/*
 * Reads and rewrites the window's focus chain, the ring that Qt follows for Tab. The lookups go
 * once round it from the window and keep what lies inside a scope; moveFocusWithin steps to a
 * neighbour in that list. The event filter that useFocusKeys installs turns arrow keys into such
 * steps and Enter into a click. placeTabOrderAfter and orderTabsByLayout change the ring itself
 * through setTabOrder, and count hidden and disabled controls too, while moving the focus looks
 * for controls that can take it now.
 */
#include "ui/widgets/focus_keys.h"

#include <QAbstractButton>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <limits>

namespace orva::ui {

namespace {

// Decides where focus may go now, so it also asks for enabled and visible, which isTabStop leaves
// out. A widget with a focus proxy is skipped: focus given to it would land on the proxy.
bool takesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
           !w->focusProxy();
}

bool isTabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The widgets a layout holds, those of the layouts inside it in their place.
void laidOutWidgets(const QLayout* layout, QList<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out << w;
        else if (const QLayout* inner = item->layout())
            laidOutWidgets(inner, out);
    }
}

// The Tab stops of `w` (itself, then those inside it) in reading order. `place`: each widget's
// place in the window's chain now.
void readingOrder(QWidget* w, const QHash<QWidget*, int>& place, QList<QWidget*>& out) {
    if (isTabStop(w))
        out << w;
    struct Part {
        QWidget* child;
        QList<QWidget*> stops;
        // The earliest chain place among `stops`, by which the parts are sorted.
        int at;
    };
    QList<Part> parts;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow())
            continue;
        Part part{child, {}, std::numeric_limits<int>::max()};
        readingOrder(child, place, part.stops);
        // A child without Tab stops has nothing to order and must not take a slot among the parts.
        if (part.stops.isEmpty())
            continue;
        // A child whose stops hold places 7 and 4 sorts by 4. Its stops stay together as one
        // block, even if the chain has them mixed with a sibling's.
        for (QWidget* stop : part.stops)
            part.at = std::min(part.at, place.value(stop, std::numeric_limits<int>::max()));
        parts << part;
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.at < b.at; });
    // The places the laid-out children hold among the parts, given to them in layout order.
    if (const QLayout* layout = w->layout()) {
        QList<QWidget*> laid;
        laidOutWidgets(layout, laid);
        // Example: the parts are A, X, B and the layout shows B before A. The slots are 0 and 2,
        // so the result is B, X, A: X, outside the layout, stays in the middle.
        QList<qsizetype> slots;
        QList<Part> inLayout;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (laid.contains(parts[i].child)) {
                slots << i;
                inLayout << parts[i];
            }
        }
        std::stable_sort(inLayout.begin(), inLayout.end(), [&laid](const Part& a, const Part& b) {
            return laid.indexOf(a.child) < laid.indexOf(b.child);
        });
        for (qsizetype k = 0; k < slots.size(); ++k)
            parts[slots[k]] = inLayout[k];
    }
    for (const Part& part : parts)
        out << part.stops;
}

class FocusKeys : public QObject {
public:
    FocusKeys(QAbstractButton* button, QWidget* scope)
        : QObject(button)
        , m_button(button)
        , m_scope(scope) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnterKey(key)) {
            // Repeats of a held key are swallowed without a click, so holding Enter clicks once.
            if (!key->isAutoRepeat() && m_button->isEnabled())
                m_button->click();
            return true;
        }
        // Arrows on the keypad carry KeypadModifier, so that one is allowed. With Shift, Ctrl or
        // Alt the key goes on to the button.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        bool forward = false;
        switch (key->key()) {
        case Qt::Key_Down:
            forward = true;
            break;
        case Qt::Key_Up:
            break;
        // Forward when both comparisons agree: Left in a right-to-left layout gives false ==
        // false, so it moves forward.
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The arrow points the way on screen: the next control lies to the left right to
            // left.
            forward =
                (key->key() == Qt::Key_Right) == (m_button->layoutDirection() == Qt::LeftToRight);
            break;
        default:
            return false;
        }
        // The pointer is null when no scope was given or when the scope has been destroyed. The
        // page is looked up at each key press, so it is the one the button is on at that time.
        QWidget* scope = m_scope ? m_scope.data() : focusPageOf(m_button);
        moveFocusWithin(scope, m_button, forward);
        return true; // at the edge the focus stays
    }

private:
    QAbstractButton* m_button;
    QPointer<QWidget> m_scope;
};

} // namespace

bool isEnterKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & ~Qt::KeypadModifier);
}

bool isPressKey(const QKeyEvent* event) {
    return !event->isAutoRepeat() && (isEnterKey(event) || (event->key() == Qt::Key_Space &&
                                                            event->modifiers() == Qt::NoModifier));
}

// Climbs to the widget whose parent is the navigator. The navigator is matched by its class name
// as a string, so a new name or namespace must be changed here too; otherwise the result is the
// whole window.
QWidget* focusPageOf(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (parent && parent->inherits("orva::ui::PageNavigator"))
            return const_cast<QWidget*>(w);
    }
    return widget ? widget->window() : nullptr;
}

QWidget* firstFocusWithin(QWidget* scope) {
    if (!scope)
        return nullptr;
    QWidget* start = scope->window();
    QWidget* w = start;
    // The chain is a ring: the walk ends when it meets the window again.
    do {
        if (w != scope && scope->isAncestorOf(w) && takesTabFocus(w))
            return w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return nullptr;
}

bool moveFocusWithin(QWidget* scope, QWidget* from, bool forward) {
    if (!scope || !from)
        return false;
    // The scope's controls in focus-chain order, once round the window's chain.
    QList<QWidget*> inScope;
    QWidget* start = scope->window();
    QWidget* w = start;
    do {
        // `from` is kept even when it can't take focus now, since its neighbours are found from
        // its place in the list.
        if (w != scope && scope->isAncestorOf(w) && (w == from || takesTabFocus(w)))
            inScope << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    // Of three controls, going forward from index 2 gives 3, which is past the end. A `from`
    // outside the scope gives -1; `at` needs its own test, because forward from there would give a
    // valid 0.
    const qsizetype at = inScope.indexOf(from);
    const qsizetype to = at + (forward ? 1 : -1);
    if (at < 0 || to < 0 || to >= inScope.size())
        return false;
    // Qt marks a keyboard focus change only for Tab itself; an arrow is one too.
    from->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // The Tab reasons make the target react as if Tab itself had reached it.
    inScope[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QList<QWidget*> tabStopsIn(QWidget* scope) {
    QList<QWidget*> found;
    QWidget* start = scope->window();
    QWidget* w = start;
    do {
        if ((w == scope || scope->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            found << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return found;
}

void placeTabOrderAfter(QWidget* before, QWidget* after) {
    if (!before || !after)
        return;
    // Each scope's Tab widgets, hidden or disabled ones too: they keep their place for when
    // they come back.
    const QList<QWidget*> head = tabStopsIn(before);
    if (head.isEmpty())
        return;
    QWidget* previous = head.last();
    for (QWidget* w : tabStopsIn(after)) {
        // Chains each widget to the one just placed: A followed by X and Y gives A, X, Y. Placing
        // both behind A would give A, Y, X.
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void orderTabsByLayout(QWidget* scope, QWidget* anchor) {
    if (!scope)
        return;
    QHash<QWidget*, int> place;
    QWidget* start = scope->window();
    QWidget* w = start;
    do {
        // The size before the insert is the next free place, so the window gets 0.
        place.insert(w, static_cast<int>(place.size()));
        w = w->nextInFocusChain();
    } while (w && w != start);
    QList<QWidget*> order;
    // An anchor inside the scope is left out here, because readingOrder lists it already and it
    // would appear twice.
    if (anchor && isTabStop(anchor) && !scope->isAncestorOf(anchor))
        order << anchor;
    readingOrder(scope, place, order);
    // Each already the next Tab stop after the one before it: nothing to move.
    const auto nextStop = [](QWidget* from) {
        // Passes over widgets that are no Tab stop; comes back to `from` when there is no other
        // stop.
        QWidget* w = from->nextInFocusChain();
        while (w && w != from && !isTabStop(w))
            w = w->nextInFocusChain();
        return w;
    };
    bool inOrder = true;
    for (qsizetype i = 1; i < order.size() && inOrder; ++i)
        inOrder = nextStop(order[i - 1]) == order[i];
    if (inOrder)
        return;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void useFocusKeys(QAbstractButton* button, QWidget* scope) {
    // The filter is the button's child and goes with it, so its plain pointer to the button stays
    // valid for as long as it filters.
    button->installEventFilter(new FocusKeys(button, scope));
}

} // namespace orva::ui
