#include "ui/widgets/focus_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QList>
#include <QPointer>

namespace orva::ui {

namespace {

bool takesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
           !w->focusProxy();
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
            if (!key->isAutoRepeat() && m_button->isEnabled())
                m_button->click();
            return true;
        }
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        bool forward = false;
        switch (key->key()) {
        case Qt::Key_Down:
            forward = true;
            break;
        case Qt::Key_Up:
            break;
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
        if (w != scope && scope->isAncestorOf(w) && (w == from || takesTabFocus(w)))
            inScope << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    const qsizetype at = inScope.indexOf(from);
    const qsizetype to = at + (forward ? 1 : -1);
    if (at < 0 || to < 0 || to >= inScope.size())
        return false;
    // Qt marks a keyboard focus change only for Tab itself; an arrow is one too.
    from->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    inScope[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void placeTabOrderAfter(QWidget* before, QWidget* after) {
    if (!before || !after)
        return;
    // Each scope's Tab widgets in chain order, hidden or disabled ones too: they keep their
    // place for when they come back.
    const auto inChain = [](QWidget* scope) {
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
    };
    const QList<QWidget*> head = inChain(before);
    if (head.isEmpty())
        return;
    QWidget* previous = head.last();
    for (QWidget* w : inChain(after)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void useFocusKeys(QAbstractButton* button, QWidget* scope) {
    button->installEventFilter(new FocusKeys(button, scope));
}

} // namespace orva::ui
