#pragma once
// Tool tips drawn inside their window: a child of the top-level window raised over its
// content, where Qt's own tool tip is a window of its own that shows as a black box on an X
// server without a compositor. It appears for a widget's tool tip text at the pointer, kept
// inside the window, and goes when the pointer leaves the widget, on a press, a wheel turn or a
// key, or when the window goes inactive.

#include <QString>

class QPoint;
class QWidget;

namespace orva::ui {

// Once at start: every widget's tool tip shows this way from then on.
void installWindowToolTips();

// Shows `text` for `widget` at the global point `at` (as a tool tip event would); an empty text
// hides it. The tip `window` shows now; null when none shows.
void showWindowToolTip(QWidget* widget, const QPoint& at, const QString& text);
QWidget* shownWindowToolTip(QWidget* window);

} // namespace orva::ui
