/*
 * Gives provider tests a signed-in session whose backend answers, failures and time are under the
 * test's control. The fixture builds a provider container with the API, the user, the clock and
 * the store overridden, and signs a pupil in before each test. A test then switches the user
 * through one provider and moves the shared clock by hand, so a delayed answer arrives when the
 * test advances time. The container is given the same API and store objects that the fixture
 * holds, so what a test sets on them counts for later calls.
 */
#pragma once
// A pupil signed in over the fake backend, on virtual time. Operations listed in `slow` answer
// after `latency` of virtual time; ids in `failing` make favourite and notification writes
// fail with `serverError` when they answer.

#include "data/fake_physics_api.h"

#include "core/storage/prefs_local_store.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "state/notifier_provider.h"
#include "test_user_provider.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace orva::test {

class SlowFakeApi : public FakePhysicsApi {
public:
    // The clock is kept by reference and must outlive this object.
    explicit SlowFakeApi(core::ManualClock& clock)
        : m_clock(clock) {}

    QSet<QString> slow;
    QSet<qint64> failing;
    core::Millis latency{1000};

    // The base call is made before the wait and awaited after it, so its answer is passed on once
    // the latency is over. If `later` throws, that answer is dropped. The other overrides follow
    // the same pattern.
    Task<QList<FavoriteItem>> favorites(std::optional<FavoriteType> type) override {
        auto call = FakePhysicsApi::favorites(type);
        co_await later("favorites", 0);
        co_return co_await std::move(call);
    }
    Task<void> addFavorite(FavoriteType type, qint64 id) override {
        auto call = FakePhysicsApi::addFavorite(type, id);
        co_await later("addFavorite", id);
        co_await std::move(call);
    }
    Task<void> removeFavorite(FavoriteType type, qint64 id) override {
        auto call = FakePhysicsApi::removeFavorite(type, id);
        co_await later("removeFavorite", id);
        co_await std::move(call);
    }
    Task<Paginated<AppNotification>> notifications(qint64 page) override {
        auto call = FakePhysicsApi::notifications(page);
        co_await later("notifications", page);
        // Looked up after the wait, so a page put in while the call is under way is still the one
        // returned. A number without an entry gets the base answer.
        if (auto it = pages.constFind(page); it != pages.constEnd())
            co_return *it;
        co_return co_await std::move(call);
    }
    Task<void> markNotificationRead(qint64 id) override {
        auto call = FakePhysicsApi::markNotificationRead(id);
        co_await later("markNotificationRead", id);
        co_await std::move(call);
    }
    QHash<qint64, Paginated<AppNotification>> pages; // answers of notifications(page)

private:
    // Whether the call fails is settled when it is sent.
    Task<void> later(const char* name, qint64 id) {
        // Read before the delay, so emptying `failing` during the wait does not rescue a call
        // already sent. One set serves every operation: 2 fails page 2 as well as notification 2,
        // and the favourites list goes by 0.
        const bool fails = failing.contains(id);
        if (slow.contains(QString::fromLatin1(name)))
            co_await core::delay(m_clock, latency);
        if (fails)
            throw core::ApiException(core::ApiErrorCode::serverError);
    }
    core::ManualClock& m_clock;
};

inline models::AppUser pupil(qint64 id = 7, std::optional<qint64> yearId = 3) {
    models::AppUser user;
    user.id = id;
    user.name = QStringLiteral("Salma Idrissi");
    user.schoolYearId = yearId;
    user.streamId = 1;
    return user;
}

// The fake backend, the test's user, a virtual clock and an in-memory store, plus `more`.
inline QList<state::Override> fakeBackend(std::shared_ptr<SlowFakeApi> api,
                                          std::shared_ptr<core::PrefsLocalStore> store,
                                          core::ManualClock& clock,
                                          QList<state::Override> more = {}) {
    // The current user is watched, not fixed, so setting `testUserProvider` is enough to switch
    // pupil or sign out in the middle of a test.
    QList<state::Override> overrides = {
        providers::physicsApiProvider.overrideWithValue(std::move(api)),
        providers::currentUserProvider.overrideWith(
            [](state::Ref& ref) { return ref.watch(testUserProvider); }),
        providers::clockProvider.overrideWithValue(&clock),
        providers::localStoreProvider.overrideWithValue(std::move(store))};
    return overrides + more;
}

class SignedInTest : public ::testing::Test {
protected:
    // A subclass with its own `SetUp` has to call this one before it listens to anything that
    // needs a user.
    void SetUp() override { setUser(pupil()); }

    void setUser(std::optional<models::AppUser> user) {
        container.notifierHandle(testUserProvider)->set(std::move(user));
    }

    // Declared first because the API and the container both refer to it. Members are destroyed in
    // reverse order, so the container goes first and the clock last.
    core::ManualClock clock;
    std::shared_ptr<SlowFakeApi> api = std::make_shared<SlowFakeApi>(clock);
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    state::ProviderContainer container{fakeBackend(api, store, clock), &clock};
};

// The code of the ApiException an async value failed with; none otherwise.
template <class T> std::optional<core::ApiErrorCode> apiErrorOf(const state::AsyncValue<T>& value) {
    const auto error = value.template errorAs<core::ApiException>();
    return error ? std::optional(error->code()) : std::nullopt;
}

} // namespace orva::test
