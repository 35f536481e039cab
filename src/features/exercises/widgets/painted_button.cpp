/*
 * Gives custom-painted buttons their shared geometry, focus ring and screen reader node.
 * Constructing the first button installs an accessibility factory; when Qt asks it for an object's
 * interface, it builds a node for a PaintedButton and returns null for other objects. The node
 * takes its role and extra states from the button, so a subclass adds states through
 * addAccessState and reports their changes through notifyAccessState. For painting, buttonBody
 * comes first and its result goes to paintButtonRing.
 */
#include "features/exercises/widgets/painted_button.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/tap_access.h"

#include <QAccessibleWidget>

namespace orva::features::exercises {

namespace {

class PaintedButtonAccessible : public QAccessibleWidget {
public:
    explicit PaintedButtonAccessible(PaintedButton* button)
        : QAccessibleWidget(button, button->accessRole()) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        button()->addAccessState(s);
        return s;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && widget()->isEnabled()) {
            // Focus moves before the click, so the press action already finds the button focused.
            // The click then takes the same clicked signal as a mouse press.
            ui::takeFocusAsATap(button());
            button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
    // Its label and icons are painted: one node.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

private:
    PaintedButton* button() const { return static_cast<PaintedButton*>(widget()); }
};

QAccessibleInterface* paintedButtonFactory(const QString& className, QObject* object) {
    // Asked once an object, at its own class.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // The cast also accepts subclasses, so a StatusChip gets this node without being listed by
    // name.
    auto* button = qobject_cast<PaintedButton*>(object);
    return button ? new PaintedButtonAccessible(button) : nullptr;
}

} // namespace

ButtonBody buttonBody(const QSizeF& size, qreal radius, bool focusRing, const ui::AppTheme& theme) {
    ButtonBody b;
    b.box = QRectF(QPointF(0, 0), size);
    b.radius = radius;
    // The ring shrinks the box and its radius, so callers must place content from the returned box
    // and not from size.
    if (focusRing) {
        const ui::RingedBox ringed = ui::ringAround(b.box, radius, theme.controls.focusRing);
        b.ring = ringed.ring;
        b.ringRadius = ringed.ringRadius;
        b.ringSide = theme.controls.focusRing;
        b.box = ringed.box;
        b.radius = ringed.radius;
    }
    return b;
}

void paintButtonRing(QPainter& painter, const ButtonBody& body) {
    if (body.ring)
        ui::paintFocusRing(painter, *body.ring, body.ringRadius, body.ringSide);
}

PaintedButton::PaintedButton(QAccessible::Role role, QWidget* parent)
    : QAbstractButton(parent)
    , m_role(role) {
    // A function-local static runs its initialiser once, so later buttons don't install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(paintedButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A widget without a layout answers hasHeightForWidth from this flag; without it, layouts
    // would not ask for the height of a wrapped label.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PaintedButton::addAccessState(QAccessible::State&) const {}

void PaintedButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void PaintedButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void PaintedButton::notifyAccessState(const QAccessible::State& changed) {
    if (!QAccessible::isActive())
        return;
    // The set flags say which states changed, not their new values; a reader gets those from the
    // node's state().
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace orva::features::exercises
