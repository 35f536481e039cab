/*
 * Builds the provider container that home, search and notification tests run on, and puts a screen
 * on a navigator over it. The graph first lets its base set itself up, then replaces the container
 * and context with ones whose backend is a HomeApi, reusing the base's store, clock and other
 * fakes. Tests prepare answers, failures or gates on that backend, then create the navigator
 * wrapper, which builds the screen and settles the first load. The graph must outlive the wrapper,
 * which keeps a reference to it.
 */
#pragma once
// A signed-in graph for the home tab, search and the notifications sheet: the shell's study
// graph with a backend that also records the type of each search and can hold answers back,
// and a page navigator to push on.

#include "../shell/study_graph.h"

#include "ui/navigation/page_navigator.h"

#include <QTest>

#include <functional>
#include <memory>

namespace orva::test::home {

struct HomeApi : study::ProfileApi {
    // One entry per search in call order; a search without a type is recorded as an empty
    // optional.
    QList<std::optional<models::SearchType>> searchTypes;
    // While set, these answers wait for it.
    std::optional<core::SharedPromise<void>> homeGate, notificationsGate;

    Task<QList<SearchHit>> search(QString query, std::optional<SearchType> type) override {
        searchTypes << type;
        return FakePhysicsApi::search(std::move(query), type);
    }
    Task<HomeData> home() override {
        // Keeps its own copy of the gate, so a test that replaces or clears homeGate does not
        // affect a call already waiting.
        const auto gate = homeGate;
        // Asked for before the wait, so the call is already counted while the gate still holds
        // back its answer.
        auto answer = FakePhysicsApi::home();
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
    Task<Paginated<AppNotification>> notifications(qint64 page) override {
        const auto gate = notificationsGate;
        auto answer = FakePhysicsApi::notifications(page);
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
};

// The study graph over a HomeApi.
struct HomeGraph : study::StudyGraph {
    std::shared_ptr<HomeApi> homeApi;

    explicit HomeGraph(models::AppUser user = study::studyPupil(1),
                       std::optional<models::AppConfigData> config = models::AppConfigData{},
                       QList<state::Override> extra = {}, std::shared_ptr<HomeApi> api = {})
        : StudyGraph(user, config) {
        // A caller may pass its own backend, for instance a subclass; its user is set here either
        // way, to match the signed-in one.
        homeApi = api ? std::move(api) : std::make_shared<HomeApi>();
        homeApi->user = user;
        QList<state::Override> overrides{
            providers::localStoreProvider.overrideWithValue(base.store),
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(
                std::shared_ptr<data::PhysicsApi>(homeApi)),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(base.google)),
            providers::secureStoreProvider.overrideWithValue(base.secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::appConfigProvider.overrideWithValue(config),
            providers::authProvider.overrideWith(
                [user] { return std::make_unique<study::SignedInAuthNotifier>(user); }),
            providers::notificationSchedulerProvider.overrideWithValue(
                std::shared_ptr<providers::NotificationScheduler>(scheduler)),
        };
        overrides << extra;
        // The old context was built on the old container, so it goes first; the new one can only
        // be made once the new container exists.
        context.reset();
        container = std::make_unique<state::ProviderContainer>(overrides);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }
    // The opening bracket ends the operation's name, so "home" does not count a longer name that
    // merely starts with it.
    int calls(const QString& op) const {
        return static_cast<int>(homeApi->calls.filter(op + QLatin1Char('(')).size());
    }
};

// A screen as the first page of a navigator of its own, in a window.
template <class Screen> struct OnNavigator {
    HomeGraph& graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    Screen* screen = nullptr;

    // The page builder captures this and fills in screen when the navigator builds the page, so
    // the object must stay where it was created.
    OnNavigator(HomeGraph& g, std::function<Screen*(ui::ScreenContext&)> make,
                QSize size = QSize(420, 900))
        : graph(g) {
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("root"), [this, make](ui::ScreenContext& c) {
                            screen = make(c);
                            return static_cast<QWidget*>(screen);
                        }});
        navigator->resize(size);
        navigator->show();
        graph.settle();
    }
    QString top() const { return navigator->routeNames().constLast(); }
    // As the pointer does: to the widget on top at that point.
    void tap(QWidget* w, QPoint at) {
        // childAt gives null where no child lies, and then the widget itself is clicked; otherwise
        // the point is converted to the child's coordinates.
        QWidget* target = w->childAt(at);
        const QPoint local = target ? target->mapFrom(w, at) : at;
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {}, local);
        graph.settle();
    }
    void tap(QWidget* w) { tap(w, w->rect().center()); }
};

} // namespace orva::test::home
