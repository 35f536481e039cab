#pragma once

class QLayout;
class QWidget;

namespace orva::ui {

// Takes `widget` out of `layout`, hides it at once and deletes it after the event, since it may
// be the sender of the signal being handled. Null: nothing.
void retireFromLayout(QLayout* layout, QWidget* widget);

} // namespace orva::ui
