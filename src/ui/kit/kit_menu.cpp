#include "ui/kit/kit_menu.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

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

QString cssColor(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF(), 0, 'f', 3);
}

// The theme's menu look: surface, rounded line border, rows a finger can hit.
QString menuStyleSheet(const AppTheme& theme) {
    const MenuLook& look = theme.controls.menu;
    const QColor ink = look.item.color.value_or(theme.scheme.onSurface);
    return QStringLiteral("QMenu { background: %1; border: %2px solid %3; border-radius: %4px;"
                          " padding: %5px 0; color: %6; }"
                          "QMenu::item { min-height: %7px; padding: 0 %8px;"
                          " background: transparent; color: %6; }"
                          "QMenu::item:selected { background: %9; }"
                          "QMenu::icon { padding-left: %10px; padding-right: %10px; }")
        .arg(cssColor(look.color))
        .arg(look.border.width)
        .arg(cssColor(look.border.color))
        .arg(look.radius)
        .arg(AppSpacing::snug)
        .arg(cssColor(ink))
        .arg(AppSpacing::tapTarget)
        .arg(AppSpacing::lg)
        .arg(cssColor(theme.tokens->softFill))
        .arg(AppSpacing::xs);
}

// Clips the window to its rounded card: no corner shows what lies behind a square window,
// with or without a compositor.
class RoundedMask : public QObject {
public:
    RoundedMask(QMenu* menu, qreal radius)
        : QObject(menu)
        , m_radius(radius) {
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto* menu = static_cast<QWidget*>(watched);
            QPainterPath path;
            path.addRoundedRect(QRectF(menu->rect()), m_radius, m_radius);
            menu->setMask(QRegion(path.toFillPolygon().toPolygon()));
        }
        return false;
    }

private:
    qreal m_radius;
};

} // namespace

QPoint placeKitMenu(const QRect& anchor, const QSize& menu, const QRect& window,
                    Qt::LayoutDirection direction, int margin) {
    int x = direction == Qt::RightToLeft ? anchor.right() + 1 - menu.width() : anchor.left();
    const int lowest = window.left() + margin;
    const int highest = window.right() + 1 - margin - menu.width();
    x = highest < lowest ? lowest : std::clamp(x, lowest, highest);
    int y = anchor.bottom() + 1;
    const bool passesBottom = y + menu.height() > window.bottom() + 1 - margin;
    if (passesBottom && anchor.top() - menu.height() >= window.top() + margin)
        y = anchor.top() - menu.height();
    return {x, y};
}

QMenu* showKitMenu(QWidget* anchor, const QList<KitMenuEntry>& entries,
                   std::function<void(const QString&)> onChosen) {
    const AppTheme& theme = themeOf(anchor);
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    menu->setLayoutDirection(anchor->layoutDirection());
    menu->setPalette(theme.toPalette());
    menu->setFont(theme.controls.menu.item.toFont());
    menu->setStyleSheet(menuStyleSheet(theme));
    new RoundedMask(menu, theme.controls.menu.radius);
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
    const QWidget* window = anchor->window();
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    menu->popup(placeKitMenu(anchorRect, menu->sizeHint(), windowRect, anchor->layoutDirection(),
                             AppSpacing::sm));
    return menu;
}

} // namespace orva::ui
