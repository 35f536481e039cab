#pragma once
// What a widget that turns a press into a drag (a swipe row, a tab pager) does with the press:
// find where it landed, and let go of it there once the drag starts.

class QMouseEvent;
class QObject;
class QWidget;

namespace orva::ui {

// The widget a press landed on: `owner`'s deepest child under the pointer, else the watched
// object the filter saw it at. A press nobody takes travels on to the parents, and a filter
// sees it again at each; deciding by the pointer keeps it the same at every step.
QWidget* pressedWidget(const QWidget& owner, const QMouseEvent& press, QObject* watched);

// Lets go of the press away from `target`, so that it neither taps nor stays pressed.
// `cancelling` is raised while the release travels, so the caller's own filter lets it pass.
void cancelPress(QWidget* target, bool& cancelling);

} // namespace orva::ui
