#pragma once
// The base of the page's painted buttons: a full-width press target that takes Tab, Enter and
// Space, repaints its focus ring as the keyboard focus comes and goes, and reads for screen
// readers as one node of its role, pressed by their action while it is enabled.

#include "ui/theme/decoration.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QRectF>

#include <optional>

class QPainter;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::exercises {

// A painted button's body: its whole box, or under keyboard focus the box stepped in from the
// ring drawn on its edge.
struct ButtonBody {
    QRectF box;
    qreal radius = 0;
    std::optional<QRectF> ring;
    qreal ringRadius = 0;
    ui::BorderSide ringSide;
};

ButtonBody buttonBody(const QSizeF& size, qreal radius, bool focusRing, const ui::AppTheme& theme);
void paintButtonRing(QPainter& painter, const ButtonBody& body);

class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(QAccessible::Role role, QWidget* parent = nullptr);
    QAccessible::Role accessRole() const { return m_role; }
    // The states it shows besides the widget's own (expanded, checked).
    virtual void addAccessState(QAccessible::State& state) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tells a running screen reader that a state it shows changed.
    void notifyAccessState(const QAccessible::State& changed);

private:
    QAccessible::Role m_role;
};

} // namespace orva::features::exercises
