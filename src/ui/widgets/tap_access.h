#pragma once
// A painted control a pupil taps (a tile, card, row or box) as screen readers see it: one node
// with a control role, named by the widget's accessible name (its parts joined into one label),
// its parts hidden, focusable, whose press action does what a tap does. A radio row or a check
// box also says whether it is chosen.

#include <functional>

class QWidget;

namespace orva::ui {

enum class TapRole { button, radio, checkBox };

struct TapAccess {
    std::function<void()> press; // as a tap; none: read as plain text
    TapRole role = TapRole::button;
    std::function<bool()> checked; // read at each question; for a radio row or check box
};

// Makes `widget` such a node; again to change what it does. Call before the widget is shown.
void makeTappable(QWidget* widget, TapAccess access);
// Tells a running screen reader that the chosen state of `widget` changed.
void notifyTapChecked(QWidget* widget);

} // namespace orva::ui
