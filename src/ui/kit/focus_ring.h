#pragma once
// The ring a kit control draws while it has keyboard focus, in the theme's focus-ring look.

#include "ui/theme/decoration.h"

#include <QRectF>
#include <QtGlobal>

class QPainter;
class QWidget;

namespace orva::ui {

// Focused, and the focus came from the keyboard (not from a click).
bool hasKeyboardFocus(const QWidget* widget);
// How far a control's body steps in from its edge while the ring is drawn there: the ring's
// width and a gap, so that a body filled with the ring's own colour still shows it.
qreal focusRingRoom(const BorderSide& ring);
// A control's body with the ring around it: the ring on the body's old edge, the body stepped
// in by the ring's room.
struct RingedBox {
    QRectF ring, box;
    qreal ringRadius = 0, radius = 0;
};
RingedBox ringAround(const QRectF& box, qreal radius, const BorderSide& ring);
// The ring drawn just inside `box`, its corners rounded by `radius`.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const BorderSide& ring);
// For a control whose child widgets cover its edge (a row of texts and icons): the ring drawn
// over them along the control's edge, its corners rounded by `radius`, while it has keyboard
// focus.
void ringOverChildren(QWidget* control, qreal radius);

} // namespace orva::ui
