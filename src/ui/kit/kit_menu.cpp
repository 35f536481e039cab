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

// The theme's menu look: surface, rows a finger can hit. The border (as wide as the line, in
// the surface colour here) leaves room for the rounded line that the popup paints itself.
QString menuStyleSheet(const AppTheme& theme) {
    const MenuLook& look = theme.controls.menu;
    const QColor ink = look.item.color.value_or(theme.scheme.onSurface);
    return QStringLiteral("QMenu { background: %1; border: %2px solid %1; padding: %3px 0;"
                          " color: %4; }"
                          "QMenu::item { min-height: %5px; padding: 0 %6px;"
                          " background: transparent; color: %4; }"
                          "QMenu::item:selected { background: %7; }"
                          "QMenu::icon { padding-left: %8px; padding-right: %8px; }")
        .arg(cssColor(look.color))
        .arg(look.border.width)
        .arg(AppSpacing::snug)
        .arg(cssColor(ink))
        .arg(AppSpacing::tapTarget)
        .arg(AppSpacing::lg)
        .arg(cssColor(theme.tokens->softFill))
        .arg(AppSpacing::xs);
}

// The menu on its rounded card: the window is clipped to the card, so no corner shows what lies
// behind a square window (with or without a compositor), and the line is drawn round it.
class KitMenuPopup : public QMenu {
public:
    KitMenuPopup(const MenuLook& look, QWidget* parent)
        : QMenu(parent)
        , m_look(look) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            setMask(QRegion(card().toFillPolygon().toPolygon()));
        return QMenu::event(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QMenu::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_look.border.color, m_look.border.width));
        p.setBrush(Qt::NoBrush);
        const qreal half = m_look.border.width / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_look.radius - half,
                          m_look.radius - half);
    }

private:
    QPainterPath card() const {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_look.radius, m_look.radius);
        return path;
    }
    MenuLook m_look;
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
    auto* menu = new KitMenuPopup(theme.controls.menu, anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    menu->setLayoutDirection(anchor->layoutDirection());
    menu->setPalette(theme.toPalette());
    menu->setFont(theme.controls.menu.item.toFont());
    menu->setStyleSheet(menuStyleSheet(theme));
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
