#pragma once
// A small pop-up menu under a button: entries with an icon and a label, chosen by pointer or
// by the arrow keys and Enter; Escape closes it. Built when it opens, in the language and
// theme of that moment, and gone once closed.

#include "ui/kit/kit_text.h"
#include "ui/theme/app_icons.h"

#include <QList>

#include <functional>

class QMenu;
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
QMenu* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                   std::function<void(const QString&)> onChosen);

} // namespace orva::ui
