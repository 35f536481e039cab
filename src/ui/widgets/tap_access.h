#pragma once
// A painted control a pupil taps (a tile, card, row or box) as screen readers see it: one node
// with a control role, named by the widget's accessible name (its parts joined into one label),
// its parts hidden, focusable, whose press action does what a tap does. A radio row or a check
// box also says whether it is chosen.

#include <functional>

#include <QStringList>

class QAbstractButton;
class QWidget;

namespace orva::ui {

enum class TapRole { button, radio, checkBox };

struct TapAccess {
    std::function<void()> press; // as a tap; none: read as plain text
    TapRole role = TapRole::button;
    std::function<bool()> checked; // read at each question; for a radio row or check box
};

// Gives `widget` the focus as a tap on it does (when it takes click focus), so that a press
// through a screen reader leaves the focus where a tap leaves it.
void takeFocusAsATap(QWidget* widget);
// Makes `widget` such a node; again to change what it does. Call before the widget is shown.
void makeTappable(QWidget* widget, TapAccess access);
// A checkable button whose chosen state the screen decides (one chip of several, a bookmark that
// follows the saved list): its action clicks it as a tap does, so that what the click applies
// is applied, instead of flipping the state alone. `role` radio: one of several siblings.
void makeClickToChoose(QAbstractButton* button, TapRole role = TapRole::radio);
// A painted push button as one such node: its press clicks it at once, and a tool tip that
// only shows its name is not read a second time.
void makeButtonNode(QAbstractButton* button);
// Named actions a tappable widget's node offers after its press (a swipe row's edit and delete):
// `names` read at each question, `run` given the name chosen.
void setTapMoreActions(QWidget* widget, std::function<QStringList()> names,
                       std::function<void(const QString&)> run);
// The first widget from `root` down (`root` itself first) that is a node a pupil presses and
// that takes the focus; null when there is none.
QWidget* focusableTappableIn(QWidget* root);
// Tells a running screen reader that the chosen state of `widget` changed.
void notifyTapChecked(QWidget* widget);

} // namespace orva::ui
