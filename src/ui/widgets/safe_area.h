#pragma once
// The system's insets of a window (status bar, gesture bar), as the host reports them.
// Desktop windows have none unless the host sets them.

#include <QEvent>
#include <QMargins>

class QWidget;

namespace orva::ui {

QMargins safeAreaInsets(const QWidget* widget);
// Sets the insets of `window` and sends every widget of it a safeAreaChanged() event.
void setSafeAreaInsets(QWidget* window, const QMargins& insets);
// The event type that tells widgets the insets changed.
QEvent::Type safeAreaChanged();

} // namespace orva::ui
