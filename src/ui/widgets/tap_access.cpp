/*
 * Gives painted widgets an accessibility node of their own. What a widget does is stored in small
 * holder objects that are its children; a factory registered with Qt sees the holder and builds a
 * node, which looks the holder up again at each question. Replacing the stored callbacks therefore
 * changes an existing node's answers without rebuilding it. An action from a screen reader comes
 * in through doAction(), which moves the focus, runs a named extra action or runs the press.
 */
#include "ui/widgets/tap_access.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

namespace orva::ui {

namespace {

// What a widget does for screen readers, kept on the widget itself.
class TapAccessHolder : public QObject {
public:
    // Parented to the widget, so it is deleted along with it.
    TapAccessHolder(QWidget* owner, TapAccess access)
        : QObject(owner)
        , access(std::move(access)) {
        setObjectName(QStringLiteral("orva.tapAccess"));
    }
    TapAccess access;
};

// The holder has no Q_OBJECT, so its object name does the work of a qobject_cast. The cast is
// unchecked: no other kind of child may carry this name. Only direct children are searched, so a
// tappable part does not make its container look tappable.
TapAccessHolder* holderOf(const QObject* object) {
    for (QObject* child : object->children())
        if (child->objectName() == QLatin1String("orva.tapAccess"))
            return static_cast<TapAccessHolder*>(child);
    return nullptr;
}

// Kept apart from TapAccessHolder, so calling makeTappable() again leaves the extra actions in
// place.
class TapMoreHolder : public QObject {
public:
    TapMoreHolder(QWidget* owner, std::function<QStringList()> names,
                  std::function<void(const QString&)> run)
        : QObject(owner)
        , names(std::move(names))
        , run(std::move(run)) {
        setObjectName(QStringLiteral("orva.tapMore"));
    }
    std::function<QStringList()> names;
    std::function<void(const QString&)> run;
};

TapMoreHolder* moreOf(const QObject* object) {
    for (QObject* child : object->children())
        if (child->objectName() == QLatin1String("orva.tapMore"))
            return static_cast<TapMoreHolder*>(child);
    return nullptr;
}

QAccessible::Role roleOf(TapRole role) {
    switch (role) {
    case TapRole::radio:
        return QAccessible::RadioButton;
    case TapRole::checkBox:
        return QAccessible::CheckBox;
    case TapRole::button:
        break;
    }
    return QAccessible::Button;
}

class TapAccessible : public QAccessibleWidget {
public:
    explicit TapAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Button) {}

    // Without an action it is read as the text it shows.
    QAccessible::Role role() const override {
        const TapAccessHolder* holder = holderOf(widget());
        return holder && holder->access.press ? roleOf(holder->access.role)
                                              : QAccessible::StaticText;
    }
    // Named by the widget; else by the texts it shows, joined into one label.
    QString text(QAccessible::Text t) const override {
        // The base class falls back to the tool tip for the description. Comparing it with
        // text(Name), not with the accessible name alone, also catches a tool tip that repeats the
        // joined label.
        QString own = QAccessibleWidget::text(t);
        // A tool tip that shows the name says nothing more.
        if (t == QAccessible::Description && own == text(QAccessible::Name))
            return {};
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        QStringList parts;
        // Goes through all descendants in child order, which decides the order of the spoken
        // label, not their place on screen.
        for (QWidget* part : widget()->findChildren<QWidget*>()) {
            // Visibility is judged relative to this widget, so the name can be built before the
            // widget itself is shown.
            if (!part->isVisibleTo(widget()))
                continue;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(part);
            if (!node || node->state().invisible ||
                (node->role() != QAccessible::StaticText && node->role() != QAccessible::Heading))
                continue;
            const QString said = node->text(QAccessible::Name).trimmed();
            if (!said.isEmpty())
                parts << said;
        }
        return parts.join(QStringLiteral("، "));
    }
    // One node: the parts are read in its name.
    int childCount() const override { return 0; }
    // These answers must agree with childCount(): a client that walks the tree or asks what is
    // under a point then stays on this node.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const TapAccessHolder* holder = holderOf(widget());
        // Being checkable depends on the callback, not on the role.
        if (holder && holder->access.checked) {
            s.checkable = true;
            s.checked = holder->access.checked();
        }
        // Overrides the base answer: a widget without a press is read as text and is not offered
        // as focusable, whatever its focus policy.
        s.focusable = holder && holder->access.press && widget()->focusPolicy() != Qt::NoFocus;
        return s;
    }
    QStringList actionNames() const override {
        const TapAccessHolder* holder = holderOf(widget());
        if (!holder || !holder->access.press || !widget()->isEnabled())
            return {};
        // The press comes first. A focusable check box with one extra action lists press, toggle,
        // the extra, then set focus.
        QStringList names{pressAction()};
        if (holder->access.role == TapRole::checkBox)
            names << toggleAction();
        if (const TapMoreHolder* more = moreOf(widget()))
            names << more->names();
        if (widget()->focusPolicy() != Qt::NoFocus)
            names << setFocusAction();
        return names;
    }
    void doAction(const QString& name) override {
        const TapAccessHolder* holder = holderOf(widget());
        if (name == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (const TapMoreHolder* more = moreOf(widget());
            more && widget()->isEnabled() && more->names().contains(name)) {
            // Running the action may delete the widget and the holder with it, so the function is
            // called from a copy and nothing of the node is used afterwards.
            const std::function<void(const QString&)> run = more->run;
            run(name);
            return;
        }
        if (holder && holder->access.press && widget()->isEnabled() &&
            (name == pressAction() || name == toggleAction())) {
            // As a tap does: the page or dialog it opens gives the focus back here.
            takeFocusAsATap(widget());
            // The press may take the widget away; keep the call alive on a copy.
            const std::function<void()> press = holder->access.press;
            press();
        }
    }
};

QAccessibleInterface* tapFactory(const QString& className, QObject* object) {
    // Asked once an object, at its own class.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    // Null for an unmarked object leaves it to other factories and Qt's own nodes.
    const TapAccessHolder* holder = w ? holderOf(w) : nullptr;
    return holder ? new TapAccessible(w) : nullptr;
}

} // namespace

void takeFocusAsATap(QWidget* widget) {
    // StrongFocus and WheelFocus contain the ClickFocus bit; TabFocus does not, so such a widget
    // is left alone.
    if ((widget->focusPolicy() & Qt::ClickFocus) && !widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
}

void makeTappable(QWidget* widget, TapAccess access) {
    // The static runs the registration once per process, however many widgets are made tappable.
    static const bool installed = [] {
        QAccessible::installFactory(tapFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (TapAccessHolder* holder = holderOf(widget)) {
        holder->access = std::move(access);
        return;
    }
    // The holder must exist before the query below, which may itself create the node: the factory
    // decides by the holder. A node that is already a TapAccessible is kept.
    new TapAccessHolder(widget, std::move(access));
    // A node made before (a name set in a constructor caches one) gives way to this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<TapAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void makeClickToChoose(QAbstractButton* button, TapRole role) {
    // doAction() runs a copy of the press, which can outlive the button; the weak pointer then
    // makes the click do nothing and the checked state false.
    const QPointer<QAbstractButton> held(button);
    makeTappable(button, {[held] {
                              if (held)
                                  held->click();
                          },
                          role, [held] { return held && held->isChecked(); }});
}

void makeButtonNode(QAbstractButton* button) {
    const QPointer<QAbstractButton> held(button);
    // With no checked callback the node is not checkable, and the role stays button.
    makeTappable(button, {[held] {
                     if (held)
                         held->click();
                 }});
}

void setTapMoreActions(QWidget* widget, std::function<QStringList()> names,
                       std::function<void(const QString&)> run) {
    // Deleting null does nothing, so the first call and a replacement take the same path. The node
    // needs no rebuild, as it finds the holder by name each time.
    delete moreOf(widget);
    new TapMoreHolder(widget, std::move(names), std::move(run));
}

QWidget* focusableTappableIn(QWidget* root) {
    // Goes by the press and the focus policy alone; whether the widget is visible or enabled is
    // not considered.
    const auto fits = [](QWidget* w) {
        const TapAccessHolder* holder = holderOf(w);
        return holder && holder->access.press && w->focusPolicy() != Qt::NoFocus;
    };
    if (fits(root))
        return root;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (fits(w))
            return w;
    return nullptr;
}

void notifyTapChecked(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // In a state change event a set flag means that this flag changed, not that it is now true;
    // the new value comes from the node's state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace orva::ui
