#pragma once
// A small pop-up menu under a button: entries with an icon and a label, chosen by pointer or
// by the arrow keys and Enter; Escape closes it. Built when it opens, in the language and
// theme of that moment, and gone once closed. It has the theme's menu look and stays inside
// the window of its button.

#include "ui/kit/kit_text.h"
#include "ui/theme/app_icons.h"

#include <QList>
#include <QRect>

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

// Where a menu of `menu` size opens for a button at `anchor` in a window at `window` (all in
// the same coordinates): under the button from its reading-order start edge, moved along so
// that it keeps `margin` from the window's sides, and above the button when it would pass the
// window's bottom but fits there.
QPoint placeKitMenu(const QRect& anchor, const QSize& menu, const QRect& window,
                    Qt::LayoutDirection direction, int margin);

// Opens under `anchor` (its reading-order start edge); `onChosen` gets the chosen entry's id
// after the menu has closed. The menu is returned for tests; it deletes itself when closed.
QMenu* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                   std::function<void(const QString&)> onChosen);

} // namespace orva::ui
