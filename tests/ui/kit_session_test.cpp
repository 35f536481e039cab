// The offline banner, the session side effects of pull-to-refresh and the favourite button,
// over the fake backend on virtual time.

#include "brand_guard.h"
#include "manual_animation_driver.h"
#include "providers/library_test_fixture.h"

#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/network_status_notifier.h"
#include "ui/kit/session_widgets.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using namespace std::chrono_literals;

// Counts the fetches begun, not those finished. It outlives a single test, so SetUp puts it back
// to 0.
int g_configBuilds = 0;

// An app configuration that takes a second of virtual time to arrive.
state::Override slowConfig() {
    return providers::appConfigProvider.overrideWith(
        [](state::Ref& ref) -> QCoro::Task<std::optional<models::AppConfigData>> {
            // Counted before the wait, so a fetch still under way is already in the number.
            ++g_configBuilds;
            core::TimeSource* clock = ref.read(providers::clockProvider);
            // The wait runs on the container's clock and ends when a test advances it, so no real
            // time passes.
            co_await core::delay(*clock, core::Millis(1000));
            co_return std::nullopt;
        });
}

class KitSession : public BrandGuard {
protected:
    // The container is a member and already built when this runs, so the user can be set in it
    // before the test body starts.
    void SetUp() override {
        BrandGuard::SetUp();
        g_configBuilds = 0;
        container.notifierHandle(orva::test::testUserProvider)->set(orva::test::pupil());
    }

    // The order of the members matters: the api and the container both use the clock, so it is
    // built first and destroyed last.
    core::ManualClock clock;
    std::shared_ptr<orva::test::SlowFakeApi> api = std::make_shared<orva::test::SlowFakeApi>(clock);
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    state::ProviderContainer container{orva::test::fakeBackend(api, store, clock, {slowConfig()}),
                                       &clock};
};

// An accessibility update handler is a plain function and can capture nothing, so it finds the
// list to fill here. Null means that nothing is recorded.
QStringList* g_sessionAlerts = nullptr;
void recordSessionAlerts(QAccessibleEvent* e) {
    // Only alerts from a LiveRegion count. The text is copied when the event comes, so a later
    // change of the region doesn't alter the record.
    if (g_sessionAlerts && e->type() == QAccessible::Alert)
        if (auto* r = qobject_cast<LiveRegion*>(e->object()))
            g_sessionAlerts->append(r->text());
}

TEST_F(KitSession, OfflineBannerOpensAndClosesWithTheNetworkAndAnnouncesOnlyChanges) {
    // Stands in for the animation clock, so the banner grows just as far as the test advances it.
    ManualAnimationDriver animations;
    QStringList alerts;
    g_sessionAlerts = &alerts;
    QAccessible::installUpdateHandler(recordSessionAlerts);
    QWidget window;
    auto* banner = new OfflineBanner(container, &window);
    EXPECT_FALSE(banner->isOffline());
    // The banner starts closed while the network is up, and the list checked below shows that it
    // doesn't announce that first state.
    EXPECT_EQ(banner->reveal()->factor(), 0);
    auto network = container.notifierHandle(providers::networkStatusProvider);
    network->report(false);
    EXPECT_TRUE(banner->reveal()->isOpen());
    EXPECT_LT(banner->reveal()->factor(), 1); // it grows open
    animations.advanceBy(200);
    EXPECT_EQ(banner->reveal()->factor(), 1);
    network->report(true);
    animations.advanceBy(200);
    EXPECT_EQ(banner->reveal()->factor(), 0);
    // The handler goes before the list it writes to is let go, so a late event can't reach a list
    // that no longer exists.
    QAccessible::installUpdateHandler(nullptr);
    g_sessionAlerts = nullptr;
    EXPECT_EQ(alerts, (QStringList{l10n::Tr::tr(u"widgets.offline.semantics_shown"),
                                   l10n::Tr::tr(u"widgets.offline.semantics_hidden")}));

    // A banner built while offline shows at once and says nothing.
    QStringList none;
    g_sessionAlerts = &none;
    QAccessible::installUpdateHandler(recordSessionAlerts);
    // The first banner is still alive and hears this change, which makes the one alert counted
    // below.
    network->report(false);
    OfflineBanner late(container);
    EXPECT_EQ(late.reveal()->factor(), 1);
    QAccessible::installUpdateHandler(nullptr);
    g_sessionAlerts = nullptr;
    EXPECT_EQ(none.size(), 1); // the first banner's, not the new one's
}

TEST_F(KitSession, RefreshSessionLeavesARunningConfigFetchAlone) {
    // Listening starts the fetch at once, as the count of 1 shows, and the subscription is held in
    // keep for the rest of the test.
    auto keep = container.listen(providers::appConfigProvider, [](const auto&) {});
    ASSERT_EQ(g_configBuilds, 1);
    core::Lifetime lifetime;
    // The clock hasn't moved, so the first fetch is still waiting; a refresh now must not start a
    // second one beside it.
    refreshSession(container, lifetime);
    EXPECT_EQ(g_configBuilds, 1);
    // A second completes the fetch, and from then on a refresh does begin a new one.
    clock.advance(1s);
    refreshSession(container, lifetime);
    EXPECT_EQ(g_configBuilds, 2);
}

TEST_F(KitSession, FavoriteButtonFillsAtOnceAndTellsTheOutcomeInOneSnackBar) {
    core::AppMotion::setUserReduced(true); // bars swap at once
    api->answer("favorites", QList<models::FavoriteItem>{});
    // These two calls take a second of virtual time, which leaves room to look at the button
    // between the click and the answer.
    api->slow = {"addFavorite", "removeFavorite"};
    QWidget window;
    window.resize(360, 640);
    window.show();
    SnackBarHost* host = SnackBarHost::of(&window);
    auto* button = new FavoriteButton(container, models::FavoriteType::summary, 5,
                                      QStringLiteral("Waves"), &window);
    button->resize(48, 48);
    button->show();
    // Runs what is due now without moving the time, so the empty list of favourites has arrived
    // before the first check.
    clock.advance(0ms);
    ASSERT_FALSE(button->saved());
    EXPECT_EQ(button->toolTip(), l10n::Tr::tr(u"session.favorite.add"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->saved()); // before the service answers
    EXPECT_TRUE(host->currentText().isEmpty());
    clock.advance(1s);
    EXPECT_EQ(host->currentText(), l10n::Tr::tr(u"session.favorite.saved"));
    EXPECT_EQ(button->toolTip(), l10n::Tr::tr(u"session.favorite.remove"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->saved());
    clock.advance(1s);
    EXPECT_EQ(host->currentText(), l10n::Tr::tr(u"session.favorite.removed"));
    EXPECT_EQ(host->queued(), 0); // the earlier bar was hidden, not queued behind

    // The 5 is the number the button was made with, so its next toggle fails.
    api->failing = {5};
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->saved());
    clock.advance(1s);
    // The button filled at the click and goes back once the failure arrives; the bar then shows
    // the error's text, not the saved message.
    EXPECT_FALSE(button->saved()); // restored
    EXPECT_EQ(host->currentText(), l10n::errorText(std::make_exception_ptr(
                                       core::ApiException(core::ApiErrorCode::serverError))));
}

// A button that goes while its toggle waits for the service (its page closed, the window torn
// down) ends that wait: nothing it started stays suspended, holding the backend.
TEST_F(KitSession, AFavoriteButtonThatGoesEndsTheToggleItStarted) {
    api->answer("favorites", QList<models::FavoriteItem>{});
    api->slow = {"addFavorite"};
    QWidget window;
    auto* button = new FavoriteButton(container, models::FavoriteType::summary, 5,
                                      QStringLiteral("Waves"), &window);
    // The first load is settled before the two counts are taken, so what changes afterwards
    // belongs to the toggle.
    clock.advance(0ms);
    const int timersBefore = clock.pendingTimers();
    // A coroutine left suspended with its own share of the api would keep this count up, which the
    // timers alone wouldn't show.
    const long backendHolders = api.use_count();
    button->click();
    ASSERT_EQ(clock.pendingTimers(), timersBefore + 1); // the service's answer is awaited
    // Deleting the button also takes it out of its parent, so the window doesn't delete it again.
    delete button;
    clock.advance(0ms); // what the teardown leaves due now (an unwatched value going)
    EXPECT_EQ(clock.pendingTimers(), timersBefore);
    EXPECT_EQ(api.use_count(), backendHolders);
}

// The pointers are copied into the coroutine and stay usable after the lambda that calls it has
// returned. The count rises before the wait, so a reload is seen as soon as it starts.
QCoro::Task<void> reloadForASecond(core::ManualClock* clock, int* reloads) {
    ++*reloads;
    co_await core::delay(*clock, core::Millis(1000));
}

// The event goes straight to the widget, with no window system between. The buttons argument is
// what is held after the event, so a release passes none.
void sendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

TEST_F(KitSession, APullPastTheTopRefreshesTheSessionAndKeepsTheSpinnerUntilTheReload) {
    auto keep = container.listen(providers::appConfigProvider, [](const auto&) {});
    clock.advance(1s); // the first configuration has arrived
    int reloads = 0;
    auto* list = new QListWidget;
    // Fifty rows are more than the view can show, so the list can scroll and a pull has to begin
    // at its top.
    for (int i = 0; i < 50; ++i)
        list->addItem(QString::number(i));
    // The reload writes to reloads, which is declared earlier and so outlives the indicator.
    SessionRefreshIndicator pull(
        container, list, [this, &reloads] { return reloadForASecond(&clock, &reloads); }, 24);
    pull.resize(300, 400);
    pull.show();
    QWidget* viewport = list->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
    // Twice the threshold and 4 more is enough to pass it even if the pull follows the pointer at
    // half its pace.
    sendMouse(viewport, QEvent::MouseMove, {100, 10 + 2 * pull.threshold() + 4}, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, {100, 10 + 2 * pull.threshold() + 4},
              Qt::NoButton);
    EXPECT_TRUE(pull.isRefreshing());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(g_configBuilds, 2); // the configuration is fetched again
    // The reload and the configuration both take a second: the spinner must still be there halfway
    // and be gone after the other half.
    clock.advance(500ms);
    EXPECT_TRUE(pull.isRefreshing());
    clock.advance(500ms);
    EXPECT_FALSE(pull.isRefreshing());

    // A short drag does nothing; the wheel turned up at the top does.
    sendMouse(viewport, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, {100, 30}, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, {100, 30}, Qt::NoButton);
    EXPECT_FALSE(pull.isRefreshing());
    // Up to four notches are sent, stopping at the one that starts the refresh, so no further turn
    // reaches a list that is already refreshing.
    for (int i = 0; i < 4 && !pull.isRefreshing(); ++i) {
        QWheelEvent wheel({100, 100}, viewport->mapToGlobal(QPointF(100, 100)), {}, {0, 120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_TRUE(pull.isRefreshing());
    EXPECT_EQ(reloads, 2);

    // The layout is asked directly for the refreshing state with no pull left: the disc rests 40
    // below the inset of 24, so its middle is at 64.
    const PullIndicatorState s =
        layoutPullIndicator({300, 400}, 0, pull.threshold(), true, 24, themeOf(&pull));
    EXPECT_EQ(s.stroke, 2.5);
    EXPECT_EQ(s.disc.center().y(), 24 + 40);
}

// A positive delta turns the wheel up, towards the top of the list; a full notch is 120, so the 60
// used below is half of one.
void turnWheel(QWidget* viewport, int delta) {
    QWheelEvent wheel({100, 100}, viewport->mapToGlobal(QPointF(100, 100)), {}, {0, delta},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

// A wheel has no release: once it rests, a short pull hides as a short drag does, and one
// that went far enough has already refreshed.
TEST_F(KitSession, AWheelPullEndsOnceTheWheelRestsAsAReleasedDrag) {
    // The rest of the wheel is timed by the animation driver and not by the container's clock, so
    // the steps below advance the driver.
    ManualAnimationDriver animations;
    int reloads = 0;
    auto* list = new QListWidget;
    for (int i = 0; i < 50; ++i)
        list->addItem(QString::number(i));
    SessionRefreshIndicator pull(
        container, list, [this, &reloads] { return reloadForASecond(&clock, &reloads); }, 24);
    pull.resize(300, 400);
    pull.show();
    QWidget* viewport = list->viewport();
    const qint64 rest = PullToRefresh::wheelRest.count();

    turnWheel(viewport, 60);
    EXPECT_GT(pull.pullDistance(), 0);
    animations.advanceBy(rest - 40);
    // The second turn starts the rest anew. After the next step 2 × rest - 80 has passed since the
    // first turn, yet the pull holds, because it is rest - 40 since the last one.
    turnWheel(viewport, 60); // the next notch of the same turn keeps it
    const qreal pulled = pull.pullDistance();
    EXPECT_LT(pulled, pull.threshold());
    animations.advanceBy(rest - 40);
    EXPECT_EQ(pull.pullDistance(), pulled);
    // This brings the pause to rest + 40, past the limit. The pull was short of the threshold, so
    // it goes back to 0 without a reload.
    animations.advanceBy(80);
    EXPECT_EQ(pull.pullDistance(), 0);
    EXPECT_FALSE(pull.isRefreshing());
    EXPECT_EQ(reloads, 0);
}

} // namespace
} // namespace orva::ui
