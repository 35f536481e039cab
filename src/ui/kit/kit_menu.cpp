/*
 * Opens a pop-up list from menu entries and turns the chosen row's index back into the entry's id.
 */
#include "ui/kit/kit_menu.h"

#include <QPointer>

namespace orva::ui {

PopupList* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                       std::function<void(const QString&)> onChosen) {
    QList<PopupListEntry> rows;
    // Filled in step with rows, so a row's index also finds its id.
    QStringList ids;
    for (const KitMenuEntry& entry : entries) {
        rows << PopupListEntry{entry.label, entry.icon, entry.color};
        ids << entry.id;
    }
    PopupList* menu = PopupList::open(anchor, std::move(rows));
    QObject::connect(menu, &PopupList::chosen, anchor,
                     [anchor, ids, onChosen = std::move(onChosen)](int index) {
                         // The anchor is the context of the queued call, so the call is dropped if
                         // the anchor dies first.
                         const QString id = ids.value(index);
                         // After the menu has gone: the choice may close the page under it.
                         QMetaObject::invokeMethod(
                             anchor, [onChosen, id] { onChosen(id); }, Qt::QueuedConnection);
                     });
    return menu;
}

} // namespace orva::ui
