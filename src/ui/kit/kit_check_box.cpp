/*
 * Splits the check box into a pure layout step, a paint step and a thin widget.
 * KitCheckBox::state() reads size, checked, enabled and focus at the moment of the call and passes
 * them to layoutCheckBox, and paintEvent hands the result to paintCheckBox, so no geometry or
 * colour is cached between paints. The accessible wrapper reads the same widget and toggles it
 * through click(), the way a pointer would.
 */
#include "ui/kit/kit_check_box.h"

#include "ui/kit/focus_ring.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace orva::ui {

namespace {

constexpr qreal kCheckBoxSide = 18, kCheckMarkWidth = 2, kCheckRingInset = 6,
                kCheckDisabledAlpha = 0.38;

class KitCheckBoxAccessible : public QAccessibleWidget {
public:
    explicit KitCheckBoxAccessible(KitCheckBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const KitCheckBox*>(object())->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        auto* box = static_cast<KitCheckBox*>(object());
        // Toggle and press share click(), so the checked state changes and the button's signals go
        // out as for a real click. A disabled box swallows both names here instead of passing them
        // to the base.
        if (name == toggleAction() || name == pressAction()) {
            if (box->isEnabled())
                box->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* kitCheckBoxFactory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<KitCheckBox*>(object))
        return new KitCheckBoxAccessible(box);
    return nullptr;
}

// Scales the colour's own alpha rather than replacing it, so a transparent fill stays transparent:
// 0 stays 0, while 0.5 becomes 0.19.
QColor checkFaded(QColor color, bool enabled) {
    if (!enabled)
        color.setAlphaF(color.alphaF() * kCheckDisabledAlpha);
    return color;
}

} // namespace

CheckBoxState layoutCheckBox(const QSizeF& size, bool checked, bool enabled, bool focusRing,
                             const AppTheme& theme) {
    const CheckboxLook& look = theme.controls.checkbox;
    CheckBoxState s;
    const QRectF bounds(QPointF(0, 0), size);
    s.box = QRectF(0, 0, kCheckBoxSide, kCheckBoxSide);
    // Centred in the whole target: at 48 by 48 the box runs from 15 to 33 on both axes.
    s.box.moveCenter(bounds.center());
    s.radius = look.radius;
    s.fill = checkFaded(checked ? look.fillSelected : look.fillUnselected, enabled);
    if (!checked)
        s.border = BorderSide{checkFaded(look.border.color, enabled), look.border.width};
    if (checked) {
        // The check of an 18-pixel box, placed in this one.
        const QPointF o = s.box.topLeft();
        // Offsets count from the box corner; with that corner at (15, 15) the stroke starts at
        // (19, 24.2).
        s.mark = QPolygonF{o + QPointF(4, 9.2), o + QPointF(7.4, 12.6), o + QPointF(14, 6)};
        s.markColor = checkFaded(look.check, enabled);
        s.markWidth = kCheckMarkWidth;
    }
    if (focusRing) {
        s.ring =
            s.box.adjusted(-kCheckRingInset, -kCheckRingInset, kCheckRingInset, kCheckRingInset);
        s.ringSide = theme.controls.focusRing;
    }
    return s;
}

void paintCheckBox(QPainter& painter, const CheckBoxState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    if (s.border) {
        // A pen straddles its path, so the path moves in by half the border to keep the stroke's
        // outer edge on the box. With a width of 2 the path is 16 wide and its radius 1 smaller.
        const qreal half = s.border->width / 2;
        box.addRoundedRect(s.box.adjusted(half, half, -half, -half), s.radius - half,
                           s.radius - half);
    } else {
        box.addRoundedRect(s.box, s.radius, s.radius);
    }
    if (s.fill.alpha() > 0)
        painter.fillPath(box, s.fill);
    if (s.border) {
        painter.setPen(QPen(s.border->color, s.border->width));
        painter.drawPath(box);
    }
    if (s.mark) {
        painter.setPen(QPen(s.markColor, s.markWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(*s.mark);
    }
    painter.restore();
    // Drawn after restore(), so the pen and brush of the mark don't reach the ring.
    if (s.ring)
        paintFocusRing(painter, *s.ring, s.radius + kCheckRingInset / 2, s.ringSide);
}

KitCheckBox::KitCheckBox(QWidget* parent)
    : QAbstractButton(parent) {
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first box and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(kitCheckBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    useFocusKeys(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KitCheckBox::setLabel(LiveText label) {
    m_label = std::move(label);
    const auto apply = [this] { setAccessibleName(m_label.resolve()); };
    // The callback reads m_label through `this`, so one subscription serves every later label. The
    // first call subscribes, which also applies the text; later calls only apply, or callbacks
    // would pile up.
    if (!std::exchange(m_followsLanguage, true))
        onLanguageChange(this, apply);
    else
        apply();
}

CheckBoxState KitCheckBox::state() const {
    return layoutCheckBox(QSizeF(size()), isChecked(), isEnabled(), hasKeyboardFocus(this),
                          themeOf(this));
}

void KitCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintCheckBox(p, state());
}

void KitCheckBox::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The ring is worked out from the focus at paint time, so a focus change has to ask for a
    // repaint.
    update();
}

void KitCheckBox::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

} // namespace orva::ui
