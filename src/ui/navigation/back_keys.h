#pragma once
// The back requests of the keyboard and the mouse in one window. Alt+Left (the platform's back
// keys) and the mouse's back button are the system back action; Escape steps back on the page
// in front only. Both close the window's open sheet or dialog first.

class QWidget;

namespace orva::ui {

// The system back action in the window of `widget`: the top sheet or dialog is dismissed;
// else the outermost navigator is asked to pop (its top page, or a guard on it such as the
// tab shell or a step inside a page, may handle the request); when nothing handles it the
// window is asked to close.
void systemBack(QWidget* widget);

// Escape in the window of `widget`: the top sheet or dialog is dismissed; else the navigator
// in front pops its top page (or a guard on it handles the request); a first page stays.
void escapeBack(QWidget* widget);

// Sends the back keys and the mouse's back button of the window of `owner` to the two above,
// while `owner` lives. Escape counts only when no control on the way took it.
void installBackKeys(QWidget* owner);

} // namespace orva::ui
