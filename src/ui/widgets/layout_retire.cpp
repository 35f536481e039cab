/*
 * Removes a widget from layout and screen now, but leaves its deletion for later.
 */
#include "ui/widgets/layout_retire.h"

#include <QLayout>
#include <QWidget>

namespace orva::ui {

void retireFromLayout(QLayout* layout, QWidget* widget) {
    if (!widget)
        return;
    if (layout)
        layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace orva::ui
