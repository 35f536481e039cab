// The home tab as the pupil uses it: what the configuration and the data show, the taps that
// lead on, the pull that reloads everything, failures that keep what was shown, the bell's
// sheet, and the credits page.

#include "home_graph.h"

#include "core/network/api_exception.h"
#include "features/home/credits_screen.h"
#include "features/home/home_cards.h"
#include "features/home/home_header.h"
#include "features/home/home_hero.h"
#include "features/home/home_screen.h"
#include "features/home/home_years.h"
#include "features/notifications/notifications_routes.h"
#include "features/notifications/notifications_sheet.h"
#include "l10n/tr.h"
#include "providers/subject_providers.h"
#include "ui/cards/news_ticker.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/session_widgets.h"
#include "ui/manual_animation_driver.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QScrollArea>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orva::features::home {
namespace {

using l10n::Tr;
using test::home::HomeGraph;
using test::home::OnNavigator;
using test::study::schoolYear;
using test::study::studyPupil;

using Home = OnNavigator<HomeScreen>;

HomeScreen* makeHome(ui::ScreenContext& c) {
    return new HomeScreen(c);
}

// The switch and the items are set separately, because the ticker needs both and the rules are
// tested for each one missing.
models::AppConfigData newsConfig(bool flag, bool items) {
    models::AppConfigData config;
    config.features.newsTicker = flag;
    if (items)
        config.news = {{QStringLiteral("News"), QStringLiteral("https://orva.example/n")}};
    return config;
}

// The week holds one missed day followed by one done day; with this data the today line is
// expected to read as done.
models::HomeData homeWith(models::DailyStatus status, qint64 questions = 3) {
    models::HomeData home;
    home.dailyChallenge.status = status;
    home.dailyChallenge.questionsCount = questions;
    home.streak.week = {{false}, {true}};
    return home;
}

// Scrolls up one wheel step of 120 at a time, as a pupil does at the top of the page, and stops
// once the refresh starts. The limit of eight steps lets a test fail instead of hanging when no
// refresh begins. On return the graph has settled, but the refresh may still be running if an
// answer is held back.
void pull(Home& h) {
    QWidget* viewport = h.screen->scrollArea()->viewport();
    for (int i = 0; i < 8 && !h.screen->refresher()->isRefreshing(); ++i) {
        QWheelEvent wheel({100, 100}, viewport->mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    h.graph.settle();
}

// Starts from a view with no configuration, where search is on and news is empty, then goes
// through switch without items, items without switch, and both. Only the last gives news.
TEST(HomeViewRules, SearchAndNewsFollowTheConfiguration) {
    HomeView v;
    EXPECT_TRUE(v.searchEnabled());
    EXPECT_TRUE(v.news().isEmpty());
    v.config = newsConfig(false, true);
    EXPECT_TRUE(v.news().isEmpty());
    v.config = newsConfig(true, false);
    EXPECT_TRUE(v.news().isEmpty());
    v.config = newsConfig(true, true);
    EXPECT_EQ(v.news().size(), 1);
    v.config->features.search = false;
    EXPECT_FALSE(v.searchEnabled());
    v.subject = models::Subject{};
    EXPECT_FALSE(v.labOffered());
}

TEST(HomeScreenView, WithoutConfigurationSearchStaysAndNoTickerShows) {
    // An explicit empty optional, since leaving the argument out would give a default
    // configuration instead of none.
    HomeGraph graph(studyPupil(1), std::nullopt);
    Home h(graph, makeHome);
    EXPECT_TRUE(h.screen->header()->searchButton()->isVisible());
    EXPECT_EQ(h.screen->ticker(), nullptr);

    HomeGraph news(studyPupil(1), newsConfig(true, true));
    Home withNews(news, makeHome);
    EXPECT_NE(withNews.screen->ticker(), nullptr);
    withNews.tap(withNews.screen->header()->searchButton());
    EXPECT_EQ(withNews.top(), u"search");
}

// Two separate reasons lead to the same tile: the profile has no year although the backend says
// the challenge is available, or the profile has a year but the backend answers noYear. Either
// must show the same subtitle and open the year choice.
TEST(HomeScreenTaps, TheDailyTileWithoutAYearOpensTheYearChoice) {
    for (const bool hasYear : {false, true}) {
        HomeGraph graph(studyPupil(hasYear ? std::optional<qint64>(1) : std::nullopt));
        graph.homeApi->answer(
            QStringLiteral("home"),
            homeWith(hasYear ? models::DailyStatus::noYear : models::DailyStatus::available));
        Home h(graph, makeHome);
        auto* tile = h.screen->dailyTile();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->input().subtitle, Tr::tr(u"home.daily.no_year"));
        h.tap(tile);
        EXPECT_EQ(h.top(), u"onboarding");
    }
}

TEST(HomeScreenTaps, ASubjectWithoutLabLeavesThreeTilesAndAnEmptyCell) {
    models::Subject chemistry;
    chemistry.id = 2;
    chemistry.name = QStringLiteral("Chemistry");
    chemistry.hasLab = false;
    // The subject is fixed through an extra override, so the test does not depend on how the
    // active subject is worked out.
    HomeGraph graph(studyPupil(1), models::AppConfigData{},
                    {providers::activeSubjectProvider.overrideWithValue(chemistry)});
    Home h(graph, makeHome);
    EXPECT_EQ(h.screen->grid()->tiles().size(), 3);
    ASSERT_NE(h.screen->grid()->emptyCell(), nullptr);
    // The empty cell must be as wide as the third tile, so that tile keeps its half of the row
    // instead of stretching over it.
    EXPECT_EQ(h.screen->grid()->emptyCell()->width(), h.screen->grid()->tiles()[2]->width());
    EXPECT_TRUE(h.screen->header()->subjectSwitch()->isVisible());
    // No continue-learning lesson: the grid comes right after the school-year section.
    EXPECT_EQ(h.screen->continueCard(), nullptr);
}

TEST(HomeScreenTaps, TheYearCardsPartOverTheHeroTakesTaps) {
    HomeGraph graph(studyPupil(1));
    models::SchoolYear year = schoolYear(1, "Bac");
    year.unitsCount = 3;
    graph.homeApi->answer(QStringLiteral("years"), QList<models::SchoolYear>{year});
    Home h(graph, makeHome);
    QWidget* card = h.screen->yearsSection()->current()->findChild<detail::HomeYearCard*>();
    ASSERT_NE(card, nullptr);
    // Ten pixels below the card's top edge, in the part that overlaps the hero.
    const QPoint overHero(card->width() / 2, 10);
    const QPoint inTop = card->mapTo(h.screen->top(), overHero);
    // Proves that the chosen point really lies over the hero; without the overlap the tap below
    // would say nothing about which widget is on top.
    ASSERT_LT(inTop.y(), h.screen->hero()->geometry().bottom());
    // The click goes to whatever widget the page has on top at that point, not straight to the
    // card. If the hero covered the card, it would take the tap and the units page would not open.
    QWidget* target = h.screen->top()->childAt(inTop);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(h.screen->top(), inTop));
    graph.settle();
    EXPECT_EQ(h.top(), u"units");
}

TEST(HomeScreenRefresh, APullReloadsEverythingAndEndsWhenAllHaveSettled) {
    HomeGraph graph(studyPupil(1));
    Home h(graph, makeHome);
    const QStringList ops{QStringLiteral("home"), QStringLiteral("unreadNotificationsCount"),
                          QStringLiteral("years"), QStringLiteral("library"),
                          QStringLiteral("mySubjects")};
    // Opening the screen has already loaded these, so the test compares with the counts before the
    // pull instead of with fixed numbers.
    QList<int> before;
    for (const QString& op : ops)
        before << graph.calls(op);
    core::SharedPromise<void> gate;
    // Copies of the promise share one state, so setting the local one later releases the call that
    // waits inside the backend.
    graph.homeApi->homeGate = gate;
    // One reload fails on purpose: the refresh must count a failure as settled and still end.
    graph.homeApi->failures.insert(QStringLiteral("years"),
                                   core::ApiException(core::ApiErrorCode::serverError));
    pull(h);
    for (qsizetype i = 0; i < ops.size(); ++i)
        EXPECT_EQ(graph.calls(ops[i]), before[i] + 1) << ops[i].toStdString();
    // Only the home answer is still held back here, so the indicator has to wait for the slowest
    // reload and not just the first.
    EXPECT_TRUE(h.screen->refresher()->isRefreshing());
    gate.setValue();
    graph.settle();
    EXPECT_FALSE(h.screen->refresher()->isRefreshing());
    // The pull says nothing itself; the years show their own failure.
    EXPECT_EQ(h.screen->inlineError(), nullptr);
}

TEST(HomeScreenRefresh, AFailedFirstLoadShowsTheErrorAndAFailedReloadKeepsTheData) {
    HomeGraph graph(studyPupil(1));
    // Must be in place before the screen is created, because the first load runs while the wrapper
    // is being built.
    graph.homeApi->failures.insert(QStringLiteral("home"),
                                   core::ApiException(core::ApiErrorCode::network));
    Home h(graph, makeHome);
    ASSERT_NE(h.screen->inlineError(), nullptr);
    EXPECT_TRUE(h.screen->inlineError()->offline());
    EXPECT_EQ(h.screen->todayLine(), nullptr);
    // With no home data the daily tile falls back to its general subtitle rather than staying
    // blank.
    EXPECT_EQ(h.screen->dailyTile()->input().subtitle, Tr::tr(u"home.daily.subtitle"));

    graph.homeApi->failures.remove(QStringLiteral("home"));
    graph.homeApi->answer(QStringLiteral("home"), homeWith(models::DailyStatus::available));
    h.tap(h.screen->inlineError()->retryButton());
    EXPECT_EQ(h.screen->inlineError(), nullptr);
    ASSERT_NE(h.screen->todayLine(), nullptr);
    EXPECT_TRUE(h.screen->todayLine()->done());

    // The second failure meets a screen that already has data, so the today line must stay and no
    // inline error may appear.
    graph.homeApi->failures.insert(QStringLiteral("home"),
                                   core::ApiException(core::ApiErrorCode::timeout));
    pull(h);
    EXPECT_EQ(h.screen->inlineError(), nullptr);
    EXPECT_NE(h.screen->todayLine(), nullptr);
}

TEST(HomeScreenSheet, ClosingTheNotificationsSheetReadsTheUnreadCountAgain) {
    // Declared first so that it is in place before anything animates and is destroyed after the
    // graph and the screen.
    ui::ManualAnimationDriver animations;
    HomeGraph graph(studyPupil(1));
    // The bell opens its sheet through a route, so the routes must be installed before the tap.
    features::installNotificationsRoutes(graph.context->routes);
    graph.homeApi->answer(QStringLiteral("unreadNotificationsCount"), qint64(2));
    // Taken after the first load, so the rise of exactly one at the end comes from closing the
    // sheet.
    Home h(graph, makeHome);
    EXPECT_TRUE(h.screen->header()->bell()->hasDot());
    const int before = graph.calls(QStringLiteral("unreadNotificationsCount"));
    h.tap(h.screen->header()->bell());
    // Animations move only as the driver is advanced, so the sheet's opening, and later its
    // closing, has to be run through by hand.
    animations.advanceBy(400);
    const auto routes = ui::ModalRoute::routesOf(h.navigator->window());
    ASSERT_EQ(routes.size(), 1);
    EXPECT_NE(routes.first()->findChild<notifications::NotificationsSheet*>(), nullptr);
    QTest::keyClick(routes.first(), Qt::Key_Escape);
    animations.advanceBy(400);
    graph.settle();
    EXPECT_TRUE(ui::ModalRoute::routesOf(h.navigator->window()).isEmpty());
    EXPECT_EQ(graph.calls(QStringLiteral("unreadNotificationsCount")), before + 1);
}

TEST(HomeScreenSheet, TheScreenClosedWhileTheSheetIsOpenLeavesNoWaitBehind) {
    ui::ManualAnimationDriver animations;
    HomeGraph graph(studyPupil(1));
    features::installNotificationsRoutes(graph.context->routes);
    // Held by a pointer so that the screen can be destroyed in the middle of the test, while the
    // graph lives on and can show late calls.
    auto h = std::make_unique<Home>(graph, makeHome);
    QWidget* window = h->navigator->window();
    h->tap(h->screen->header()->bell());
    animations.advanceBy(400);
    const int before = graph.calls(QStringLiteral("unreadNotificationsCount"));
    ASSERT_EQ(ui::ModalRoute::routesOf(window).size(), 1);
    // A QPointer turns null when its object is destroyed, so the route can be checked after the
    // reset without touching a dead object.
    auto route = QPointer<ui::ModalRoute>(ui::ModalRoute::routesOf(window).first());
    h.reset(); // the screen, its navigator and window go; the sheet's route goes with them
    graph.settle();
    EXPECT_TRUE(route.isNull());
    // Destroying the sheet this way must not act like closing it: no new read of the unread count
    // may follow for a screen that is gone.
    EXPECT_EQ(graph.calls(QStringLiteral("unreadNotificationsCount")), before);
}

// --- Credits --------------------------------------------------------------------------------

models::AppConfigData linksConfig(std::optional<QString> instagram,
                                  std::optional<QString> telegram) {
    models::AppConfigData config;
    config.links.instagram = std::move(instagram);
    config.links.telegram = std::move(telegram);
    return config;
}

// A link with another scheme and one of blanks count the same as a missing link. With no link
// left, the whole section goes, so the trust card follows the person card directly.
TEST(CreditsScreenView, TheFollowSectionHoldsOnlyWebLinks) {
    const struct {
        std::optional<QString> instagram, telegram;
        int tiles;
    } rows[] = {
        {std::nullopt, std::nullopt, 0},
        {QStringLiteral("ftp://x.example"), QStringLiteral("  "), 0},
        {std::nullopt, QStringLiteral("https://t.me/orva"), 1},
        {QStringLiteral("https://instagram.com/orva"), QStringLiteral("https://t.me/orva"), 2},
    };
    for (const auto& r : rows) {
        HomeGraph graph(studyPupil(1), linksConfig(r.instagram, r.telegram));
        OnNavigator<CreditsScreen> h(graph,
                                     [](ui::ScreenContext& c) { return new CreditsScreen(c); });
        EXPECT_EQ(h.screen->followTiles().size(), r.tiles);
        const QList<QWidget*> items = h.screen->items();
        const qsizetype person = items.indexOf(h.screen->personCards().constFirst());
        if (r.tiles == 0) {
            // value() gives null past the end of the list, so a missing trust card fails the
            // comparison instead of reading out of range.
            EXPECT_EQ(items.value(person + 1), h.screen->trustCard());
        }
    }
}

TEST(CreditsScreenView, ThePersonIsOneNodeAndTheDarkPanelIsFlat) {
    HomeGraph graph;
    OnNavigator<CreditsScreen> h(graph, [](ui::ScreenContext& c) { return new CreditsScreen(c); });
    EXPECT_EQ(h.screen->personCards().constFirst()->accessibleName(),
              QStringLiteral("الأستاذة أورفا، إعداد المحتوى"));
    // The two ends of the panel's middle row: the gradient in light, one colour in dark.
    const auto ends = [&] {
        // Samples mirrored points, each six pixels in from its edge: in a picture 100 wide,
        // columns 6 and 93. Each call draws the panel afresh, so it shows the theme in force at
        // that moment.
        QWidget* panel = h.screen->thanksPanel();
        const QImage image = panel->grab().toImage();
        const int y = image.height() / 2;
        return std::pair(image.pixelColor(6, y), image.pixelColor(image.width() - 7, y));
    };
    const auto light = ends();
    EXPECT_NE(light.first, light.second);
    ui::ThemeHost dark({}, ui::Brightness::dark);
    ui::setWindowThemeHost(h.navigator->window(), &dark);
    const auto flat = ends();
    // Taken off before the comparison because the dark host is a local declared after the wrapper
    // and so is destroyed before the window that would still point to it.
    ui::setWindowThemeHost(h.navigator->window(), nullptr);
    EXPECT_EQ(flat.first, flat.second);
}

} // namespace
} // namespace orva::features::home
