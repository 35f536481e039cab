// The kit's pop-up menu: where it opens beside its button in both reading directions, that it
// stays inside the window, and its look (the theme's menu card with rounded corners).

#include "brand_guard.h"

#include "l10n/tr.h"
#include "ui/kit/kit_menu.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include "support/color_near.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

TEST(KitMenuPlace, OpensFromTheStartEdgeAndStaysInsideTheWindow) {
    const QRect window(100, 50, 400, 600);
    const QSize menu(180, 110);
    constexpr int margin = 8;
    struct Case {
        const char* name;
        Qt::LayoutDirection direction;
        QRect anchor;
        QPoint at;
    };
    const Case cases[] = {
        // Room on both sides: the menu's start edge meets the button's.
        {"ltr middle", Qt::LeftToRight, QRect(250, 60, 48, 48), QPoint(250, 108)},
        {"rtl middle", Qt::RightToLeft, QRect(350, 60, 48, 48), QPoint(350 + 48 - 180, 108)},
        // A button at the window's far edge: moved back inside, a margin from the side.
        {"rtl at the left edge", Qt::RightToLeft, QRect(104, 60, 48, 48),
         QPoint(100 + margin, 108)},
        {"ltr at the right edge", Qt::LeftToRight, QRect(448, 60, 48, 48),
         QPoint(500 - margin - 180, 108)},
        // No room under the button: above it.
        {"ltr at the bottom", Qt::LeftToRight, QRect(250, 580, 48, 48), QPoint(250, 580 - 110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = placeKitMenu(c.anchor, menu, window, c.direction, margin);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(window.contains(QRect(at, menu)));
    }
}

using KitMenu = BrandGuard;

// A right-to-left header puts its menu button at the window's left edge: the menu opens
// inside the window, on the theme's menu card.
TEST_F(KitMenu, OpensInsideTheWindowInTheMenuLook) {
    l10n::ScopedLanguage ar(u"ar");
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemeHost host(models::FontSettings{}, brightness);
        QWidget window;
        setWindowThemeHost(&window, &host);
        window.setLayoutDirection(Qt::RightToLeft);
        window.setGeometry(200, 60, 360, 480);
        auto* button = new QPushButton(&window);
        button->setGeometry(4, 4, 48, 48);
        window.show();
        QCoreApplication::processEvents();

        const QList<KitMenuEntry> entries{{QStringLiteral("a"),
                                           MaterialIcon{QStringLiteral("share")},
                                           [](const AppTheme& t) { return t.tokens->textMuted; },
                                           LiveText::literal(QStringLiteral("Partager la leçon"))}};
        QMenu* menu = showKitMenu(button, entries, [](const QString&) {});
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());
        const QRect inWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
        EXPECT_TRUE(inWindow.contains(menu->geometry()))
            << menu->geometry().x() << " " << inWindow.x();
        EXPECT_GE(menu->geometry().left(), inWindow.left() + AppSpacing::sm);

        const MenuLook& look = themeOf(&window).controls.menu;
        const QImage image = menu->grab().toImage();
        const QPoint middle(image.width() / 2, AppSpacing::snug / 2 + 1);
        EXPECT_TRUE(orva::test::nearRgb(image.pixelColor(middle), look.color, 8))
            << image.pixelColor(middle).name().toStdString();
        // The line round the card.
        EXPECT_TRUE(
            orva::test::nearRgb(image.pixelColor(0, image.height() / 2), look.border.color, 24))
            << image.pixelColor(0, image.height() / 2).name().toStdString();
        // The corners are cut away, the sides kept.
        EXPECT_FALSE(menu->mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(menu->mask().contains(QPoint(0, menu->height() / 2)));
        menu->close();
        QCoreApplication::processEvents();
        setWindowThemeHost(&window, nullptr);
    }
}

} // namespace
} // namespace orva::ui
