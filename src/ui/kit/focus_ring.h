#pragma once
// The ring a kit control draws while it has keyboard focus, in the theme's focus-ring look.

#include "ui/theme/decoration.h"

class QPainter;
class QRectF;
class QWidget;

namespace orva::ui {

// Focused, and the focus came from the keyboard (not from a click).
bool hasKeyboardFocus(const QWidget* widget);
// The ring drawn just inside `box`, its corners rounded by `radius`.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const BorderSide& ring);

} // namespace orva::ui
