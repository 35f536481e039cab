/*
 * Builds a provider container whose storage, clock, API, directories and reminder scheduler are
 * replaced by test doubles, then a screen context on top of it. Tests add tasks through the same
 * notifier the container serves to the screens, so a page opened on the context sees them. Nothing
 * runs by itself: after an action a test calls settle(), which pumps Qt's events and the virtual
 * clock until the work has had its turns.
 */
#pragma once
// A signed-in pupil for the planner's screens: a backend whose library answer the test sets or
// holds back, a reminder scheduler of the test's own, a store that records its writes, and
// virtual time set to a planner day the test chooses.

#include "../shell/study_graph.h"
#include "core/async/shared_future.h"
#include "core/run_task.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "providers/recording_local_store.h"
#include "providers/session_providers.h"
#include "ui/widgets/modal_route.h"

#include <QApplication>

namespace orva::test::planner {

using providers::PlannerTask;
using providers::PlannerTaskKind;
using providers::PlannerTime;
using providers::ReminderLead;

struct PlannerApi : FakePhysicsApi {
    // Empty lets the library answer at once; a promise holds the answer back until the test calls
    // setValue() on it.
    std::optional<core::SharedPromise<void>> libraryGate;
    Task<LibraryData> library() override {
        // The coroutine keeps its own copy, so a test may reset libraryGate while this call is
        // still waiting. A failure of the base call also reaches the caller after the gate opens,
        // as its answer is awaited last.
        const auto gate = libraryGate;
        auto answer = FakePhysicsApi::library();
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
};

// The year comes last so that it can be left out: wall(3, 5, 16) is 5 March 2024 at 16:00.
inline QDateTime wall(int month, int day, int hour, int minute = 0, int year = 2024) {
    return PlannerTime::at(PlannerTime::dayFromDate(QDate(year, month, day)), hour, minute);
}

inline QDateTime plannerDay(int month, int day, int year = 2024) {
    return PlannerTime::dayFromDate(QDate(year, month, day));
}

// Member order matters: the context refers to the container and frames, and the container holds a
// plain pointer to the clock in base. Destruction runs in reverse, so each goes before what it
// refers to.
struct PlannerGraph {
    auth::AuthFixture base;
    std::shared_ptr<RecordingLocalStore> store = std::make_shared<RecordingLocalStore>();
    std::shared_ptr<PlannerApi> api = std::make_shared<PlannerApi>();
    std::shared_ptr<TestNotificationScheduler> scheduler =
        std::make_shared<TestNotificationScheduler>();
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;

    explicit PlannerGraph(std::optional<models::AppUser> user = study::studyPupil(1)) {
        // Set before the container exists, so no provider can read another day first.
        base.clock.setNow(wall(3, 6, 9, 30)); // Wednesday 6 March 2024, 09:30
        QList<state::Override> overrides{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::secureStoreProvider.overrideWithValue(base.secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::notificationSchedulerProvider.overrideWithValue(
                std::shared_ptr<providers::NotificationScheduler>(scheduler)),
        };
        // The user is captured by value because the factory may run after the constructor's
        // argument is gone.
        if (user)
            overrides << providers::authProvider.overrideWith(
                [user] { return std::make_unique<study::SignedInAuthNotifier>(*user); });
        else
            overrides << providers::currentUserProvider.overrideWithValue(
                std::optional<models::AppUser>{});
        container = std::make_unique<state::ProviderContainer>(overrides);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
        settle();
    }

    // Work done in one pass can post more for the next, hence the repeated rounds. Deferred
    // deletions are sent explicitly because processEvents() leaves them queued.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            base.clock.flush();
        }
    }
    state::NotifierHandle<providers::PlannerTasksNotifier> tasks() {
        return container->notifierHandle(providers::plannerTasksProvider);
    }
    // Runs the add to completion and returns the stored task, whose id setDone() needs.
    PlannerTask add(const char* title, QDateTime due, ReminderLead reminder = ReminderLead::none,
                    PlannerTaskKind kind = PlannerTaskKind::task) {
        return runTask(tasks()->add({.title = QString::fromUtf8(title),
                                     .kind = kind,
                                     .dueAt = due,
                                     .note = QString(),
                                     .reminder = reminder}));
    }
    QList<PlannerTask> list() { return container->read(providers::plannerTasksProvider); }
    // Counts recorded writes by key prefix, leaving out what other parts of the app store.
    int taskWrites() const {
        int n = 0;
        for (const auto& [key, value] : store->writes)
            n += key.startsWith(QStringLiteral("planner.tasks.")) ? 1 : 0;
        return n;
    }
};

// The top modal route's content of `window`, or null.
inline QWidget* topRouteContent(QWidget* window) {
    const auto routes = ui::ModalRoute::routesOf(window);
    return routes.isEmpty() ? nullptr : routes.back()->content();
}

} // namespace orva::test::planner
