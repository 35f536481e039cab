#pragma once
// A small pop-up menu under a button: entries with an icon and a label, chosen by pointer or
// by the arrow keys and Enter; Escape closes it. Drawn inside the button's window on the
// theme's menu card, and gone once closed.

#include "ui/kit/popup_list.h"

#include <QList>

#include <functional>

class QWidget;

namespace orva::ui {

struct KitMenuEntry {
    QString id;
    MaterialIcon icon;
    std::function<QColor(const AppTheme&)> color;
    LiveText label;
};

// Opens under `anchor` (its reading-order start edge); `onChosen` gets the chosen entry's id
// after the menu has closed. The menu is returned for tests; it deletes itself when closed.
PopupList* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                       std::function<void(const QString&)> onChosen);

} // namespace orva::ui
