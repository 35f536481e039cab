// The kit's pop-up menu: where it opens beside its button in both reading directions, that it
// is drawn inside its window (a child of it, never a window of its own) in the theme's menu
// look, and how pointer and keys open, move through, choose and close it.

#include "brand_guard.h"

#include "l10n/tr.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/window_tool_tip.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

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
        QSize size;
        QPoint at;
    };
    const Case cases[] = {
        // Room on both sides: the menu's start edge meets the button's.
        {"ltr middle", Qt::LeftToRight, QRect(250, 60, 48, 48), menu, QPoint(250, 108)},
        {"rtl middle", Qt::RightToLeft, QRect(350, 60, 48, 48), menu, QPoint(350 + 48 - 180, 108)},
        // A button at the window's far edge: moved back inside, a margin from the side.
        {"rtl at the left edge", Qt::RightToLeft, QRect(104, 60, 48, 48), menu,
         QPoint(100 + margin, 108)},
        {"ltr at the right edge", Qt::LeftToRight, QRect(448, 60, 48, 48), menu,
         QPoint(500 - margin - 180, 108)},
        // No room under the button: above it.
        {"ltr at the bottom", Qt::LeftToRight, QRect(250, 580, 48, 48), menu,
         QPoint(250, 580 - 110)},
        // Room neither under nor above: moved up until its bottom is a margin inside.
        {"tall", Qt::LeftToRight, QRect(250, 300, 48, 48), QSize(180, 400),
         QPoint(250, 650 - margin - 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = placePopup(c.anchor, c.size, window, c.direction, margin);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(window.contains(QRect(at, c.size)));
    }
}

const QList<KitMenuEntry> kEntries{{QStringLiteral("save"),
                                    MaterialIcon{QStringLiteral("library_add")},
                                    [](const AppTheme& t) { return t.tokens->textMuted; },
                                    LiveText::literal(QStringLiteral("Enregistrer"))},
                                   {QStringLiteral("share"), MaterialIcon{QStringLiteral("share")},
                                    [](const AppTheme& t) { return t.tokens->textMuted; },
                                    LiveText::literal(QStringLiteral("Partager la leçon"))}};

class KitMenu : public BrandGuard {
protected:
    void SetUp() override {
        BrandGuard::SetUp();
        setWindowThemeHost(&window, &host);
        window.setGeometry(200, 60, 360, 480);
        button = new QPushButton(&window);
        button->setGeometry(300, 4, 48, 48);
        other = new QPushButton(&window);
        other->setGeometry(20, 400, 48, 48);
        window.show();
        window.activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        setWindowThemeHost(&window, nullptr);
        BrandGuard::TearDown();
    }
    PopupList* open() {
        PopupList* menu =
            showKitMenu(button, kEntries, [this](const QString& id) { chosen << id; });
        QCoreApplication::processEvents();
        return menu;
    }
    // The open menu (a closed one is gone once the loop runs again).
    PopupList* shown() const {
        for (PopupList* list : window.findChildren<PopupList*>())
            if (list->isVisible())
                return list;
        return nullptr;
    }

    ThemeHost host{models::FontSettings{}, Brightness::light};
    QWidget window;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    QStringList chosen;
};

// A right-to-left header puts its menu button at the window's left edge: the menu opens
// inside the window, drawn in it on the theme's menu card.
TEST_F(KitMenu, OpensInsideTheWindowInTheMenuLook) {
    l10n::ScopedLanguage ar(u"ar");
    window.setLayoutDirection(Qt::RightToLeft);
    button->move(4, 4);
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        host.setBrightness(brightness);
        QCoreApplication::processEvents();
        PopupList* menu = open();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_FALSE(menu->isWindow());
        EXPECT_EQ(menu->parentWidget(), &window);
        EXPECT_TRUE(window.rect().contains(menu->geometry()));
        EXPECT_GE(menu->geometry().left(), AppSpacing::sm);
        EXPECT_EQ(menu->geometry().top(), button->geometry().bottom() + 1);

        const MenuLook& look = themeOf(&window).controls.menu;
        const QImage image = window.grab().toImage();
        const QRect g = menu->geometry();
        const QPoint middle(g.center().x(), g.top() + AppSpacing::snug / 2 + 1);
        EXPECT_TRUE(orva::test::nearRgb(image.pixelColor(middle), look.color, 8))
            << image.pixelColor(middle).name().toStdString();
        // The line round the card.
        const QColor side = image.pixelColor(g.left(), g.center().y());
        EXPECT_TRUE(orva::test::nearRgb(side, look.border.color, 24)) << side.name().toStdString();
        // The rounded corner shows the window under it, not the card.
        const QColor corner = image.pixelColor(g.topLeft());
        EXPECT_FALSE(orva::test::nearRgb(corner, look.color, 8)) << corner.name().toStdString();
        menu->dismiss();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(), nullptr);
    }
}

TEST_F(KitMenu, OpensAboveAButtonWithNoRoomBelow) {
    button->move(300, 440);
    PopupList* menu = open();
    EXPECT_EQ(menu->geometry().bottom() + 1, button->geometry().top());
    EXPECT_TRUE(window.rect().contains(menu->geometry()));
    // A window made smaller keeps the open menu inside it.
    window.resize(360, 300);
    button->move(300, 260);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.rect().contains(menu->geometry()));
}

TEST_F(KitMenu, KeysMoveChooseAndClose) {
    PopupList* menu = open();
    EXPECT_TRUE(menu->hasFocus());
    EXPECT_EQ(menu->current(), -1);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->current(), 1);
    QTest::keyClick(menu, Qt::Key_Down); // round to the first
    EXPECT_EQ(menu->current(), 0);
    QTest::keyClick(menu, Qt::Key_End);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty()); // reported once the menu has gone
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("share")});
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(button->hasFocus());

    // Escape closes it with nothing chosen, the focus back on the button.
    menu = open();
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(KitMenu, PointerChoosesAndAPressOutsideOnlyCloses) {
    int pressed = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++pressed; });
    PopupList* menu = open();
    QTest::mouseMove(menu, menu->rowRect(0).center());
    EXPECT_EQ(menu->current(), 0);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rowRect(0).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("save")});
    EXPECT_EQ(shown(), nullptr);

    // A press on another control closes the menu and does not press the control.
    open();
    QTest::mouseClick(other, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(chosen.size(), 1);
    // Nor does a press on its own button open it again at once.
    open();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), nullptr);
}

// Screen readers see a pop-up menu of menu items named by their labels, whose press action
// chooses.
TEST_F(KitMenu, ScreenReadersSeeAMenuOfItems) {
    PopupList* menu = open();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::PopupMenu);
    ASSERT_EQ(node->childCount(), 2);
    QAccessibleInterface* item = node->child(1);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Partager la leçon"));
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("share")});
}

// A tool tip is drawn inside the window too, at the pointer and kept inside the window; it goes
// when the pointer leaves its widget or on a press.
TEST_F(KitMenu, ToolTipsAreDrawnInsideTheWindow) {
    installWindowToolTips();
    button->setToolTip(QStringLiteral("Semaine suivante"));
    button->move(0, 4);        // at the window's edge: a tip centred on the pointer would pass it
    other->move(20, 480 - 48); // at the bottom: no room under the pointer
    auto* inner = new QWidget(other); // no tip of its own: its parent's shows
    inner->setGeometry(0, 0, 48, 48);
    other->setToolTip(QStringLiteral("Semaine précédente"));
    inner->show();
    const auto hover = [](QWidget* w) {
        const QPoint at(w->width() / 2, w->height() / 2);
        QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
    };
    struct Case {
        const char* name;
        QWidget* hovered;
        QPushButton* owner;
        bool above;
    };
    for (const Case& c : {Case{"under the pointer", button, button, false},
                          Case{"above the pointer near the bottom", inner, other, true}}) {
        SCOPED_TRACE(c.name);
        hover(c.hovered);
        QWidget* tip = shownWindowToolTip(&window);
        ASSERT_NE(tip, nullptr);
        EXPECT_FALSE(tip->isWindow());
        EXPECT_EQ(tip->parentWidget(), &window);
        EXPECT_FALSE(QToolTip::isVisible());
        EXPECT_EQ(tip->accessibleName(), c.owner->toolTip());
        EXPECT_TRUE(window.rect()
                        .adjusted(AppSpacing::sm, AppSpacing::sm, -AppSpacing::sm, -AppSpacing::sm)
                        .contains(tip->geometry()));
        EXPECT_LT(tip->width(), window.width() / 2); // as wide as its text
        const int pointerY = c.hovered->mapTo(&window, c.hovered->rect().center()).y();
        EXPECT_EQ(tip->geometry().top() > pointerY, !c.above);
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(other, &leave);
    EXPECT_EQ(shownWindowToolTip(&window), nullptr);
    hover(button);
    ASSERT_NE(shownWindowToolTip(&window), nullptr);
    QTest::mousePress(other, Qt::LeftButton);
    QTest::mouseRelease(other, Qt::LeftButton);
    EXPECT_EQ(shownWindowToolTip(&window), nullptr);
}

} // namespace
} // namespace orva::ui
