// The running app follows a change of language or theme made in settings: the probes a pupil
// would notice first, on the More tab and the bottom bar of a signed-in session.

#include "app_fixture.h"

#include "features/shell/physics_nav_bar.h"
#include "providers/settings_providers.h"
#include "ui/kit/kit_text.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/nav_state.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Signed in, on the More tab.
struct MoreTab {
    AppHarness h;
    MoreTab() {
        h.seedSession(onboardedPupil());
        // As the service answers the language sync: the same pupil in the new language.
        h.api->answer(QStringLiteral("updateMe"), onboardedPupil(QStringLiteral("fr")));
        h.start();
        h.pastSplash();
        h.drawFrame();
        h.container().notifierHandle(ui::tabIndexProvider)->set(2);
        h.settle();
    }
    QWidget* more() const {
        if (!h.app())
            return nullptr;
        for (QWidget* w : h.app()->findChildren<QWidget*>())
            if (QString::fromLatin1(w->metaObject()->className()).endsWith(u"MoreScreen"))
                return w;
        return nullptr;
    }
    // The topmost header: the app bar's title, above the section titles.
    QString title() const {
        QWidget* screen = more();
        if (!screen)
            return {};
        ui::KitText* top = nullptr;
        for (auto* text : screen->findChildren<ui::KitText*>())
            if (text->role() == ui::TextRole::header &&
                (!top || text->mapTo(screen, QPoint()).y() < top->mapTo(screen, QPoint()).y()))
                top = text;
        return top ? top->text() : QString();
    }
};

TEST(LiveSettings, MoreTabAndBottomBarFollowALanguageChange) {
    MoreTab t;
    QWidget* before = t.more();
    ASSERT_NE(before, nullptr);
    runTask(t.h.container()
                .notifierHandle(providers::localeProvider)
                ->set(QLocale(QStringLiteral("fr"))));
    t.h.settle();
    // The same screen, changed in place: the pupil's place in the app is kept.
    ASSERT_EQ(t.more(), before);
    const l10n::ScopedLanguage french(u"fr");
    EXPECT_EQ(t.title(), l10n::Tr::tr(u"more.title"));
    const auto* settings = t.more()->findChild<ui::MenuTile*>(QStringLiteral("more.settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->input().title, l10n::Tr::tr(u"more.item.settings"));
    auto* bar = t.h.app()->findChild<features::shell::PhysicsNavBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->item(ui::AppTab::more)->accessibleName(), l10n::Tr::tr(u"shell.tab.more"));
    EXPECT_EQ(settings->layoutDirection(), Qt::LeftToRight);
}

TEST(LiveSettings, MoreTabTilesAndTitleFollowAThemeChange) {
    ui::ManualAnimationDriver clock;
    MoreTab t;
    ASSERT_NE(t.more(), nullptr);
    runTask(t.h.container()
                .notifierHandle(providers::themeModeProvider)
                ->set(providers::ThemeMode::dark));
    for (int i = 0; i < 3; ++i) {
        clock.advanceBy(400);
        t.h.settle();
    }
    auto* tile = t.more()->findChild<ui::MenuTile*>(QStringLiteral("more.settings"));
    ASSERT_NE(tile, nullptr);
    const ui::AppTheme& theme = ui::themeOf(tile);
    ASSERT_TRUE(theme.isDark());
    // Inside the row, clear of its icon and texts: the tile's own surface, as a dark page has.
    const QImage picture = tile->grab().toImage();
    const QRectF row = tile->state().row;
    const QColor surface = picture.pixelColor(QPoint(int(row.center().x()), int(row.top()) + 4));
    EXPECT_EQ(surface.rgb(), tile->state().surface.rgb());
    EXPECT_LT(surface.lightness(), 100);
    for (auto* text : t.more()->findChildren<ui::KitText*>())
        if (text->role() == ui::TextRole::header) {
            ASSERT_TRUE(text->style().color.has_value());
            EXPECT_GT(text->style().color->lightness(), 150) << "dark text on a dark page";
        }
}

} // namespace
} // namespace orva::test::app
