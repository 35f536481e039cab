#pragma once
// The system's insets of a window (status bar, gesture bar), as the host reports them.
// Desktop windows have none unless the host sets them.

#include <QMargins>

class QWidget;

namespace orva::ui {

QMargins safeAreaInsets(const QWidget* widget);
// Sets the insets of `window` and lays its widgets out again.
void setSafeAreaInsets(QWidget* window, const QMargins& insets);

} // namespace orva::ui
