#include "ui/kit/kit_menu.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace orva::ui {

namespace {

QIcon entryIcon(const KitMenuEntry& entry, const AppTheme& theme, qreal dpr) {
    constexpr int side = 20;
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintMaterialIcon(p, QRectF(0, 0, side, side), entry.icon, entry.color(theme), side);
    return QIcon(pixmap);
}

} // namespace

QMenu* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                   std::function<void(const QString&)> onChosen) {
    const AppTheme& theme = themeOf(anchor);
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(anchor->layoutDirection());
    menu->setPalette(theme.toPalette());
    menu->setFont(theme.text.bodyLarge.toFont());
    // Rows a finger can hit.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
    for (const KitMenuEntry& entry : entries) {
        QAction* action = menu->addAction(entryIcon(entry, theme, anchor->devicePixelRatioF()),
                                          entry.label.resolve());
        action->setData(entry.id);
    }
    QObject::connect(
        menu, &QMenu::triggered, menu, [menu, onChosen = std::move(onChosen)](QAction* action) {
            const QString id = action->data().toString();
            // After the menu has gone: the choice may close the page under it.
            QMetaObject::invokeMethod(
                menu->parent(), [onChosen, id] { onChosen(id); }, Qt::QueuedConnection);
        });
    const bool rtl = anchor->layoutDirection() == Qt::RightToLeft;
    const QPoint corner = rtl ? anchor->rect().bottomRight() : anchor->rect().bottomLeft();
    QPoint at = anchor->mapToGlobal(corner);
    if (rtl)
        at.rx() -= menu->sizeHint().width();
    menu->popup(at);
    return menu;
}

} // namespace orva::ui
