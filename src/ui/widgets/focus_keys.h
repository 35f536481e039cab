#pragma once
// Keyboard use of the painted controls: which keys press a control, Return and Enter on a
// button as Space, and arrow keys that move the focus inside a page (or a chip row) without
// ever leaving it.

#include <QList>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace orva::ui {

// Space, Return or the keypad's Enter, not held down: the keys that press a focused control.
bool isPressKey(const QKeyEvent* event);
// Return or the keypad's Enter.
bool isEnterKey(const QKeyEvent* event);

// The page `widget` is on: the page of the nearest page navigator that holds it, else its
// window.
QWidget* focusPageOf(const QWidget* widget);
// The first control inside `scope` that takes focus by Tab, in Tab order; none without one.
QWidget* firstFocusWithin(QWidget* scope);
// Moves the focus from `from` to the next (or previous) control inside `scope` that takes it
// by Tab; false, and the focus stays, at the scope's edge.
bool moveFocusWithin(QWidget* scope, QWidget* from, bool forward);

// The Tab stops inside `scope` (`scope` itself first when it is one), hidden and disabled ones
// too, in the window's chain order.
QList<QWidget*> tabStopsIn(QWidget* scope);

// Puts the controls of `after` (itself and those inside it), in their order, right behind the
// last control of `before` in Tab order: for parts built after the ones they come after on
// screen.
void placeTabOrderAfter(QWidget* before, QWidget* after);

// Puts the Tab stops inside `scope` (hidden or disabled ones too: they keep their place) in the
// order their layouts show them: Qt keeps them in the order they joined the window, so a part
// built after the ones below it (a header swapped in when the content came) would come last.
// Children outside a layout (a bar over the page) keep the place they had among the others.
// With `anchor` (a Tab stop outside the scope) they follow it; else the first keeps its place.
void orderTabsByLayout(QWidget* scope, QWidget* anchor = nullptr);

// Return and Enter press `button` as Space does; the arrow keys move the focus the way they
// point on screen (mirrored right to left) to the neighbour inside `scope`, or inside the
// button's page when `scope` is null, and stop at its edges.
void useFocusKeys(QAbstractButton* button, QWidget* scope = nullptr);

} // namespace orva::ui
