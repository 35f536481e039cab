// The settings screens with the keyboard alone: Tab runs down the page, every choice shows the
// focus ring and Space or Enter makes it.

#include "../focus_ring_probe.h"
#include "settings_fixture.h"

#include "features/settings/brand_row.h"
#include "features/settings/brand_settings_screen.h"
#include "features/settings/language_selector.h"
#include "features/settings/settings_screen.h"
#include "features/settings/theme_mode_selector.h"
#include "l10n/tr.h"
#include "ui/kit/kit_switch.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::settings {
namespace {

using test::settings::SettingsGraph;

// The language is process-wide, so a test that changes it declares this guard. Standing before the
// graph, it is destroyed after it, and it runs even when an ASSERT leaves the test early.
struct ArabicAfter {
    ~ArabicAfter() { l10n::Tr::setLanguage(u"ar"); }
};

QWidget* languageRow(SettingsScreen* screen, const char* code) {
    return screen->languageSelector()->findChild<QWidget*>(QStringLiteral("language-") +
                                                           QLatin1String(code));
}

// The widgets Tab visits from the window, once round.
QList<QWidget*> tabWalk(QWidget& window) {
    QList<QWidget*> seen;
    // Without this the walk would start after whatever holds the focus, not at the window's first
    // stop.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    // The walk ends when the focus vanishes or comes back to a widget already seen; 60 is the
    // limit if neither happens.
    for (int i = 0; i < 60; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (!now || seen.contains(now))
            break;
        seen << now;
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return seen;
}

TEST(SettingsKeys, TabRunsDownTheScreenThroughEveryChoice) {
    ArabicAfter arabicAfter;
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    // focusWidget() reports a widget of the active window, so without this the walk could come
    // back empty.
    QApplication::setActiveWindow(&graph.window);
    const QList<QWidget*> walk = tabWalk(graph.window);
    const QList<QWidget*> expected{
        screen->themeSelector(),    screen->brandTile(),       screen->fontTile(),
        languageRow(screen, "ar"),  languageRow(screen, "fr"), languageRow(screen, "en"),
        screen->reduceMotionTile(), screen->clearCacheTile(),  screen->deleteDownloadsTile(),
    };
    // indexOf gives -1 for a widget Tab missed, which is not greater than the starting -1, so
    // missing and misplaced widgets fail alike. With positions 0, 4, 3 the third fails, as 3 is
    // not above 4, and last stays 4. Other stops may lie between the expected ones.
    qsizetype last = -1;
    for (QWidget* w : expected) {
        ASSERT_NE(w, nullptr);
        const qsizetype at = walk.indexOf(w);
        EXPECT_GT(at, last) << w->objectName().toStdString() << " not reached in order";
        last = std::max(last, at);
    }
    // Top to bottom on screen, and the switch is no stop of its own: its row is.
    for (qsizetype i = 1; i < walk.size(); ++i)
        EXPECT_GE(walk[i]->mapToGlobal(QPoint()).y(), walk[i - 1]->mapToGlobal(QPoint()).y())
            << walk[i]->objectName().toStdString();
    EXPECT_FALSE(walk.contains(screen->reduceMotionSwitch()));
    EXPECT_FALSE(walk.contains(screen->versionTile()));
}

TEST(SettingsKeys, SpaceAndEnterChooseLanguageThemeAndMotion) {
    ArabicAfter arabicAfter;
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    QApplication::setActiveWindow(&graph.window);

    QWidget* french = languageRow(screen, "fr");
    french->setFocus(Qt::TabFocusReason);
    QTest::keyClick(french, Qt::Key_Return);
    graph.settle();
    EXPECT_EQ(screen->languageSelector()->selectedCode(), QStringLiteral("fr"));
    // A second row, so that a Space that did nothing would leave French selected and be noticed.
    QWidget* english = languageRow(screen, "en");
    english->setFocus(Qt::TabFocusReason);
    QTest::keyClick(english, Qt::Key_Space);
    graph.settle();
    EXPECT_EQ(screen->languageSelector()->selectedCode(), QStringLiteral("en"));

    // The arrows move the ring, the way they point; only a press chooses.
    ThemeModeSelector* modes = screen->themeSelector();
    modes->setFocus(Qt::TabFocusReason);
    const Qt::Key next = modes->layoutDirection() == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
    // The choices run system, light, dark and the ring starts on system. Two presses bring it to
    // dark and the third must stay there: if it wrapped round to system, Enter below would choose
    // system and the last check on the mode would fail.
    QTest::keyClick(modes, next);
    QTest::keyClick(modes, next);
    QTest::keyClick(modes, next); // already the last
    graph.settle();
    EXPECT_EQ(modes->mode(), providers::ThemeMode::system);
    QTest::keyClick(modes, Qt::Key_Enter);
    graph.settle();
    EXPECT_EQ(modes->mode(), providers::ThemeMode::dark);

    screen->reduceMotionTile()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->reduceMotionTile(), Qt::Key_Space);
    graph.settle();
    EXPECT_TRUE(graph.container->read(providers::reduceMotionProvider));
    EXPECT_TRUE(screen->reduceMotionSwitch()->isChecked());
}

TEST(SettingsKeys, EachChoiceShowsTheRingOnlyUnderKeyboardFocus) {
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    auto* brands = new BrandSettingsScreen(*graph.context);
    graph.window.layout()->addWidget(brands);
    // A separate switch is used, because the one in the reduce motion row is no Tab stop.
    auto* lone = new ui::KitSwitch;
    graph.window.layout()->addWidget(lone);
    graph.settle();
    QApplication::setActiveWindow(&graph.window);
    struct Case {
        const char* name;
        QWidget* control;
        int column = -1; // where the ring crosses, when not the middle
    };
    // Row 0 is blue, the default brand, so row 1 should be unselected. value() gives null for a
    // missing row, which the assertion catches.
    BrandRow* brand = brands->brandRows().value(1);
    ASSERT_NE(brand, nullptr);
    ASSERT_FALSE(brand->isSelected());
    // The theme selector holds three choices in one widget, so its ring is probed down the middle
    // of choice 0; for the others -1 means the middle of the widget.
    const QList<Case> cases{
        {"language row", languageRow(screen, "fr")},
        {"theme mode", screen->themeSelector(),
         screen->themeSelector()->choiceRect(0).center().x()},
        {"brand row", brand},
        {"switch", lone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->setFocus(Qt::MouseFocusReason);
        // The attribute stays on the window from one case to the next, so it is cleared first;
        // otherwise the second case would start with what the first one's keyboard half left set.
        graph.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        EXPECT_FALSE(test::showsFocusRing(c.control, c.column));
        c.control->setFocus(Qt::TabFocusReason);
        graph.window.setAttribute(Qt::WA_KeyboardFocusChange); // as Tab leaves it
        EXPECT_TRUE(test::showsFocusRing(c.control, c.column));
    }
}

} // namespace
} // namespace orva::features::settings
