/*
 * Builds a provider container over fakes and drives it by switching the signed-in user. The
 * container is created on the first call to graph(), which signing in and out also use, so extra
 * overrides have to be in place before any of these. The current user is read from a test
 * provider, so setting that provider is all a sign-in takes. The fake backend logs its calls for
 * the tests to take, and its subject list can be made to wait on a promise.
 */
#pragma once
// A provider graph for data-provider tests: a memory preference store, virtual time, a fake
// backend whose subject list can be held back, and a pupil who signs in and out.

#include "core/async/shared_future.h"
#include "core/network/current_subject.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "recording_local_store.h"
#include "state/notifier_provider.h"
#include "state/provider_container.h"
#include "test_user_provider.h"

#include <gtest/gtest.h>

namespace orva::test {

class GatedPhysicsApi : public FakePhysicsApi {
public:
    // While set, the subject list waits for it.
    std::optional<core::SharedPromise<void>> subjectsGate;

    // The base call is made before the wait, so a held list is already requested and only its
    // result is late. With no gate set the result passes straight through.
    Task<QList<models::Subject>> mySubjects() override {
        auto call = FakePhysicsApi::mySubjects();
        if (subjectsGate) {
            // The future is kept in a local so that the wait does not depend on subjectsGate,
            // which a test may reset while this coroutine is suspended.
            const auto gate = subjectsGate->future();
            co_await gate;
        }
        co_return co_await std::move(call);
    }
};

inline models::Subject subject(qint64 id, const char* slug, bool hidden = false,
                               const char* palette = "blue") {
    models::Subject s;
    s.id = id;
    s.slug = QString::fromUtf8(slug);
    s.isHidden = hidden;
    s.palette = QString::fromUtf8(palette);
    return s;
}

// The clock and the store are declared before the container, which is handed the clock's address;
// members are destroyed in reverse order, so the container goes first.
struct PupilGraph : ::testing::Test {
    core::ManualClock clock;
    std::shared_ptr<RecordingLocalStore> store = std::make_shared<RecordingLocalStore>();
    std::shared_ptr<GatedPhysicsApi> api = std::make_shared<GatedPhysicsApi>();
    std::unique_ptr<state::ProviderContainer> container;
    QList<state::Override> extraOverrides; // set before the first graph()

    // The current subject id is set through a free function, outside the container, so a value
    // left by an earlier test has to be cleared here.
    void SetUp() override { core::setCurrentSubjectId(std::nullopt); }
    void TearDown() override {
        // The container goes first, so whatever its providers do while being disposed happens
        // before the subject id is cleared for the last time.
        container.reset();
        core::setCurrentSubjectId(std::nullopt);
    }

    // Later calls return the same container and no longer look at extraOverrides.
    state::ProviderContainer& graph() {
        if (!container) {
            QList<state::Override> overrides{
                providers::localStoreProvider.overrideWithValue(store),
                providers::clockProvider.overrideWithValue(&clock),
                providers::physicsApiProvider.overrideWithValue(api),
                providers::currentUserProvider.overrideWith(
                    [](state::Ref& ref) { return ref.watch(testUserProvider); }),
            };
            overrides += extraOverrides;
            container = std::make_unique<state::ProviderContainer>(overrides, &clock);
        }
        return *container;
    }

    // Can be called again with another id to switch pupils without signing out. Passing nullopt
    // gives a pupil without a school year or stream.
    void signIn(qint64 id, std::optional<qint64> year = 1, std::optional<qint64> stream = 2,
                const QString& name = QStringLiteral("Sara Amrani")) {
        models::AppUser user;
        user.id = id;
        user.name = name;
        user.schoolYearId = year;
        user.streamId = stream;
        graph().notifierHandle(testUserProvider)->set(user);
    }
    void signOut() { graph().notifierHandle(testUserProvider)->set(std::nullopt); }
    // Returns the calls since the last take and empties the log, so each check covers one step.
    QStringList takeCalls() {
        QStringList calls = api->calls;
        api->calls.clear();
        return calls;
    }
};

} // namespace orva::test
