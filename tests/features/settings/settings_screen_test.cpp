// The settings screen: clearing caches in order, the delete-downloads question, settings that
// write only on a real change, the font subtitle, and the demo section.

#include "settings_fixture.h"

#include "core/media/bounded_byte_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "data/download_manager.h"
#include "features/settings/brand_row.h"
#include "features/settings/brand_settings_screen.h"
#include "features/settings/demo_controls_section.h"
#include "features/settings/font_row.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/language_selector.h"
#include "features/settings/settings_routes.h"
#include "features/settings/settings_screen.h"
#include "features/settings/theme_mode_selector.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_switch.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/menu_tile.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"

#include <QDir>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::settings {
namespace {

using l10n::Tr;
using test::settings::SettingsGraph;
using test::settings::SettingsGraphOptions;

// Clicks the centre unless given a point. QPoint(0, 0) counts as null, so the top left corner
// cannot be asked for. On a null widget the assertion leaves this helper, not the calling test,
// which goes on.
void tap(QWidget* w, QPoint at = {}) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// Answers the open confirm dialog of the window: confirm or cancel.
void answerDialog(QWidget& window, bool confirm) {
    const auto routes = ui::ModalRoute::routesOf(&window);
    // Exactly one route must be open, or it would not be clear which dialog the click answers.
    ASSERT_EQ(routes.size(), 1);
    auto* card = qobject_cast<ui::ModalCard*>(routes[0]->content());
    ASSERT_NE(card, nullptr);
    // The card lists cancel first and confirm second.
    QTest::mouseClick(card->buttons()[confirm ? 1 : 0], Qt::LeftButton);
}

QString makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT returns without a value, so it cannot be used in a function that returns a string.
    // The file is flushed and closed when f goes out of scope.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

TEST(SettingsScreen, ClearCacheRunsItsStepsInOrderAndAFailingStepStops) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "cache fails" : "all steps run");
        SettingsGraph graph;
        const QString pages =
            QDir(graph.supportDir()).filePath(core::OfflineHousekeeping::lessonPagesFolder);
        makeFile(pages + QStringLiteral("/p1.html"));
        // This cache and QPixmapCache are shared by the whole process, not owned by the graph, so
        // both are emptied again at the end of each round.
        auto& bytes = ui::AppNetworkImage::cache();
        bytes.put(QStringLiteral("https://x.org/a.png"), QByteArray("png"));
        QPixmapCache::Key decoded = QPixmapCache::insert(QPixmap(8, 8));
        bool laterStepsWaited = false;
        // Runs as the clear of the response cache begins. The page folder, the image bytes and the
        // decoded pixmap must all still be there, which shows that the response cache comes first.
        // The flag starts false, so a clear that never happens fails the check as well.
        graph.cache->onClear = [&] {
            QPixmap still;
            laterStepsWaited = QDir(pages).exists() &&
                               bytes.contains(QStringLiteral("https://x.org/a.png")) &&
                               QPixmapCache::find(decoded, &still);
        };
        if (fails)
            graph.cache->failure = core::ApiException(core::ApiErrorCode::unknown,
                                                      {.message = QStringLiteral("disk gone")});
        auto* screen = graph.open<SettingsScreen>();
        tap(screen->clearCacheTile());
        graph.settle();

        EXPECT_EQ(graph.cache->clears, 1);
        EXPECT_TRUE(laterStepsWaited);
        QPixmap still;
        // The later steps are expected to have run only if the first one succeeded: with fails
        // false the folder, bytes and pixmap are gone; with fails true all three remain and the
        // snack bar shows the exception's own message, "disk gone", in place of the done text.
        EXPECT_EQ(QDir(pages).exists(), fails);
        EXPECT_EQ(bytes.contains(QStringLiteral("https://x.org/a.png")), fails);
        EXPECT_EQ(QPixmapCache::find(decoded, &still), fails);
        EXPECT_EQ(graph.snackText(),
                  fails ? QStringLiteral("disk gone") : Tr::tr(u"settings.clear_cache.done"));
        bytes.clear();
        QPixmapCache::clear();
    }
}

TEST(SettingsScreen, DeleteDownloadsActsOnlyOnConfirmation) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        SettingsGraph graph;
        // The file goes straight to disk and the store is told nothing of it, so its removal
        // cannot depend on a recorded download.
        const QString saved = makeFile(
            QDir(graph.supportDir())
                .filePath(data::DownloadManager::folderName + QStringLiteral("/exam-1-5.vez")));
        auto* screen = graph.open<SettingsScreen>();
        tap(screen->deleteDownloadsTile());
        graph.settle();
        answerDialog(graph.window, confirm);
        graph.settle();

        EXPECT_EQ(QFile::exists(saved), !confirm);
        EXPECT_EQ(graph.snackText(),
                  confirm ? Tr::tr(u"settings.delete_downloads.done") : QString());
        EXPECT_TRUE(ui::ModalRoute::routesOf(&graph.window).isEmpty());
    }
}

TEST(SettingsScreen, AnOpenConfirmDialogReadsItsTextsAgainInANewLanguage) {
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    tap(screen->deleteDownloadsTile());
    graph.settle();
    const auto routes = ui::ModalRoute::routesOf(&graph.window);
    ASSERT_EQ(routes.size(), 1);
    auto* card = qobject_cast<ui::ModalCard*>(routes[0]->content());
    ASSERT_NE(card, nullptr);
    const QString before = card->options().title;
    {
        const l10n::ScopedLanguage french(u"fr");
        // The broadcast is what tells built widgets to read their texts again, so a second one
        // follows once the scope has put the old language back.
        ui::broadcastLanguageChange();
        EXPECT_EQ(card->options().title, Tr::tr(u"settings.delete_downloads.title"));
        EXPECT_EQ(card->options().message, Tr::tr(u"settings.delete_downloads.message"));
        EXPECT_NE(card->options().title, before);
    }
    ui::broadcastLanguageChange();
    EXPECT_EQ(card->options().title, before);
    answerDialog(graph.window, false);
    graph.settle();
}

TEST(SettingsScreen, ChoosingTheCurrentValueWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(SettingsScreen&)> act;
        bool writes;
    };
    // Returns an action instead of clicking at once, since each case builds its screen later; mode
    // is captured by value because the action outlives this call.
    const auto onMode = [](providers::ThemeMode mode) {
        return [mode](SettingsScreen& s) {
            tap(s.themeSelector(), s.themeSelector()->segmentRect(mode).center().toPoint());
        };
    };
    const auto onLanguage = [](const char* code) {
        return [code](SettingsScreen& s) {
            tap(s.languageSelector()->findChild<QWidget*>(QStringLiteral("language-") +
                                                          QLatin1String(code)));
        };
    };
    const QList<Case> cases{
        {"active theme", onMode(providers::ThemeMode::system), false},
        {"other theme", onMode(providers::ThemeMode::dark), true},
        {"active language", onLanguage("ar"), false},
        {"other language", onLanguage("fr"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsGraph graph;
        auto* screen = graph.open<SettingsScreen>();
        c.act(*screen);
        graph.settle();
        // Writes are counted from the building of the graph, so a write caused by just opening the
        // screen would fail the case as well.
        EXPECT_EQ(graph.store->writes.size(), c.writes ? 1 : 0);
        // The last case switches the process-wide language to French; the next graph has to start
        // in Arabic, where "ar" is the active language.
        Tr::setLanguage(u"ar");
    }
    // The language write also lands in the selection.
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    // Index 3 is the "other language" case; keep it in step when cases are added.
    cases[3].act(*screen);
    graph.settle();
    EXPECT_EQ(screen->languageSelector()->selectedCode(), QStringLiteral("fr"));
    EXPECT_EQ(screen->themeSelector()->mode(), providers::ThemeMode::system);
    Tr::setLanguage(u"ar");
}

TEST(SettingsScreen, FontRowShowsThePairOnlyForADifferentHeadingFont) {
    using models::AppFont;
    struct Case {
        models::FontSettings fonts;
        bool pair;
    };
    // A heading font that is absent or equal to the body font gives the plain label: cairo with
    // none and cairo with cairo both show the cairo label alone. Cairo with almarai shows the
    // pair.
    const QList<Case> cases{
        {{AppFont::cairo, std::nullopt}, false},
        {{AppFont::cairo, AppFont::cairo}, false},
        {{AppFont::cairo, AppFont::almarai}, true},
    };
    for (const Case& c : cases) {
        const QString cairo = Tr::tr(u"widgets.font.cairo.label");
        const QString expected =
            c.pair ? Tr::tr(u"settings.font.pair",
                            {{QStringLiteral("body"), cairo},
                             {QStringLiteral("heading"), Tr::tr(u"widgets.font.almarai.label")}})
                   : cairo;
        EXPECT_EQ(fontSubtitle(c.fonts), expected);
        SettingsGraph graph;
        // Seeded before the screen opens, so that its first read finds the fonts. The same
        // subtitle is thus checked twice: from the function and, through the stored form, at the
        // end of the row's name.
        graph.store->seed(providers::settingsKeys::fonts, c.fonts.encode());
        auto* screen = graph.open<SettingsScreen>();
        EXPECT_TRUE(screen->fontTile()->accessibleName().endsWith(expected))
            << screen->fontTile()->accessibleName().toStdString();
    }
}

TEST(SettingsScreen, RowsFollowTheirSettings) {
    SettingsGraph graph;
    auto* screen = graph.open<SettingsScreen>();
    // Default brand: blue; choosing "by subject" elsewhere shows its label.
    EXPECT_TRUE(
        screen->brandTile()->accessibleName().endsWith(Tr::tr(u"settings.brand.blue.label")));
    // An empty choice means the brand follows the subject. Both settings are changed through their
    // notifiers, not the screen, so the rows have to be watching them.
    graph.container->notifierHandle(providers::brandChoiceProvider)->set(std::nullopt);
    graph.container->notifierHandle(providers::reduceMotionProvider)->set(true);
    graph.settle();
    EXPECT_TRUE(
        screen->brandTile()->accessibleName().endsWith(Tr::tr(u"settings.brand.subject.label")));
    EXPECT_TRUE(screen->reduceMotionSwitch()->isChecked());
    // The row flips the flag; the switch sets what it reports.
    tap(screen->reduceMotionTile(), QPoint(30, screen->reduceMotionTile()->height() / 2));
    graph.settle();
    // The flag was true, so one flip leaves false; a press that flipped it twice would end at true
    // again.
    EXPECT_FALSE(graph.container->read(providers::reduceMotionProvider));
}

// What no picture shows: the names screen readers hear, the rows kept and the scroll kept.
TEST(SettingsScreen, ALanguageChangeRenamesTheSameRowsWhereTheyStand) {
    // A guard object and not a last line, as the assertion on the scroll range can end the test
    // early.
    struct ArabicAfter {
        ~ArabicAfter() { Tr::setLanguage(u"ar"); }
    } arabicAfter;
    SettingsGraph graph;
    graph.window.resize(420, 480);
    auto* screen = graph.open<SettingsScreen>();
    auto* brands = new BrandSettingsScreen(*graph.context);
    auto* fonts = new FontSettingsScreen(*graph.context);
    graph.window.layout()->addWidget(brands);
    graph.window.layout()->addWidget(fonts);
    graph.settle();
    QScrollBar* bar = screen->findChild<QScrollArea*>()->verticalScrollBar();
    // With no range the value would stay 0 and the later check on it would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    // Kept to compare addresses later: the row must be the same widget, renamed and not rebuilt.
    ui::MenuTile* brandTile = screen->brandTile();

    Tr::setLanguage(u"fr");
    ui::broadcastLanguageChange();
    // Comes after the language change, so the row's name has to join a French title with the newly
    // chosen brand.
    graph.container->notifierHandle(providers::brandChoiceProvider)->set(core::AppBrand::teal);
    graph.settle();

    // The Arabic comma joins the parts of a name in French too.
    const QString comma = QStringLiteral("، ");
    EXPECT_EQ(screen->brandTile(), brandTile);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(brandTile->accessibleName(),
              Tr::tr(u"settings.brand") + comma + Tr::tr(u"settings.brand.teal.label"));
    EXPECT_EQ(screen->reduceMotionTile()->accessibleName(),
              Tr::tr(u"settings.reduce_motion") + comma + Tr::tr(u"settings.reduce_motion.hint"));
    EXPECT_EQ(screen->languageSelector()
                  ->findChild<QWidget*>(QStringLiteral("language-ar"))
                  ->accessibleName(),
              Tr::tr(u"settings.language.ar"));
    EXPECT_EQ(brands->brandRows()[0]->accessibleName(),
              Tr::tr(u"settings.brand.blue.label") + comma +
                  Tr::tr(u"settings.brand.blue.description"));
    EXPECT_EQ(fonts->sameRow()->accessibleName(),
              Tr::tr(u"settings.fonts.same") + comma + Tr::tr(u"settings.fonts.same.description"));
}

TEST(SettingsScreen, DemoSectionTakesNoSpaceWithoutTheDemoBackend) {
    for (bool demo : {false, true}) {
        SettingsGraph graph(SettingsGraphOptions{.demo = demo});
        auto* screen = graph.open<SettingsScreen>();
        EXPECT_EQ(screen->demoSection()->isVisibleTo(screen), demo);
        // The version row sits right under the data rows when the section is hidden.
        const int gap =
            screen->versionTile()->y() - screen->deleteDownloadsTile()->geometry().bottom();
        // bottom() is the last pixel row inside a tile, so rows that touch have a gap of 1. A
        // shown section 100 high makes the gap at least 101, above its size hint, while a hidden
        // one has to leave it at 100 or below.
        EXPECT_EQ(gap > screen->demoSection()->sizeHint().height(), demo);
    }
}

TEST(SettingsScreen, DemoResetIgnoresTapsWhileRunningAndEndsBusyEitherWay) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "reset fails" : "reset succeeds");
        SettingsGraph graph;
        // Holds the reset in mid-run, so that the busy state can be looked at; a failure set for
        // this round is thrown once the gate opens.
        graph.demo->gate.emplace();
        if (fails)
            graph.demo->failure = core::ApiException(core::ApiErrorCode::network);
        auto* screen = graph.open<SettingsScreen>();
        DemoControlsSection* section = screen->demoSection();
        tap(section->resetRow());
        graph.settle();
        answerDialog(graph.window, true);
        graph.settle();
        ASSERT_TRUE(section->isBusy());
        EXPECT_FALSE(section->resetRow()->isEnabled());

        tap(section->resetRow());
        // A direct call gets past the disabled row, so the busy check must be in reset() itself.
        // Neither attempt may open a second dialog or reach the demo controls again.
        section->reset(); // also when called directly
        graph.settle();
        EXPECT_TRUE(ui::ModalRoute::routesOf(&graph.window).isEmpty());
        EXPECT_EQ(graph.demo->resets, 1);

        // Lets the held reset go on, either to its end or to the failure; busy must end both ways.
        graph.demo->gate->setValue();
        graph.settle();
        EXPECT_FALSE(section->isBusy());
        EXPECT_TRUE(section->resetRow()->isEnabled());
        EXPECT_EQ(graph.snackText(),
                  fails ? l10n::errorText(core::ApiException(core::ApiErrorCode::network))
                        : Tr::tr(u"settings.demo.reset.done"));
    }
}

TEST(SettingsScreen, RoutesBuildTheSettingsScreens) {
    SettingsGraph graph;
    installSettingsRoutes(graph.context->routes);
    // The unique_ptr owns the widget the builder makes. Declared after the graph, the three
    // screens are deleted before the graph they were built on.
    std::unique_ptr<QWidget> settings(ui::Routes::settings().builder(*graph.context));
    std::unique_ptr<QWidget> brand(ui::Routes::brandSettings().builder(*graph.context));
    std::unique_ptr<QWidget> fonts(ui::Routes::fontSettings().builder(*graph.context));
    EXPECT_NE(dynamic_cast<SettingsScreen*>(settings.get()), nullptr);
    EXPECT_NE(dynamic_cast<BrandSettingsScreen*>(brand.get()), nullptr);
    EXPECT_NE(dynamic_cast<FontSettingsScreen*>(fonts.get()), nullptr);
}

} // namespace
} // namespace orva::features::settings
