/*
 * Supplies the parts a sign-in test needs and hands them to a provider container as overrides. A
 * test scripts the fakes through their public fields, builds a container from overrides() and
 * reads counters or stores back from the same fixture. Some fake calls can be held at a gate,
 * which lets a test look at the state while a call is still under way. The fixture must outlive a
 * container built from it, since the clock is passed as a plain pointer.
 */
#pragma once
// A signed-out container with a fake backend, a fake Google gateway, in-memory preference and
// secure stores and folders of its own, for the sign-in state machine and what follows it.

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/storage/app_dirs.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"
#include "data/google/google_auth_gateway.h"
#include "providers/auth_notifier.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"

#include <QList>
#include <QTemporaryDir>

namespace orva::test::auth {

// Distinct names per file: test programs link every fixture of the layer together.

// Answers "me" only once the test opens the gate (when one is set).
struct HeldBackPhysicsApi : FakePhysicsApi {
    std::optional<core::SharedPromise<void>> meGate;
    Task<AppUser> me() override {
        // Copied first, so resetting or replacing meGate during the wait does not change what this
        // call waits for.
        const auto gate = meGate;
        // The base call is made before the wait: the gate delays the answer, not the call.
        auto answer = FakePhysicsApi::me();
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
    std::optional<core::SharedPromise<void>> appConfigGate;
    Task<AppConfigData> appConfig() override {
        const auto gate = appConfigGate;
        auto answer = FakePhysicsApi::appConfig();
        if (gate)
            co_await gate->future();
        co_return co_await std::move(answer);
    }
};

struct FakeGoogleGateway : data::GoogleAuthGateway {
    std::optional<data::GoogleCredential> credential;
    std::optional<core::ApiException> signInFailure;
    std::optional<core::SharedPromise<void>> signOutGate;
    int signIns = 0, signOuts = 0, disconnects = 0;

    QCoro::Task<std::optional<data::GoogleCredential>> signIn() override {
        ++signIns;
        // The attempt is already counted here, so failures show in signIns too. The exception is
        // kept in the task and reaches the caller at its co_await.
        if (signInFailure)
            throw *signInFailure;
        co_return credential;
    }
    QCoro::Task<bool> isAvailable() override { co_return true; }
    QCoro::Task<void> signOut() override {
        ++signOuts;
        // signOuts is already raised, so a test can see that sign-out began while the gate holds
        // it.
        if (const auto gate = signOutGate)
            co_await gate->future();
    }
    QCoro::Task<void> disconnect() override {
        ++disconnects;
        co_return;
    }
};

inline models::AppUser pupil(qint64 id, QString name = QStringLiteral("Sara Amrani")) {
    models::AppUser user;
    user.id = id;
    user.name = std::move(name);
    user.email = QStringLiteral("pupil%1@example.com").arg(id);
    return user;
}

inline models::AuthResult authResult(qint64 id, bool isNewUser = false) {
    return {QStringLiteral("token-%1").arg(id), pupil(id), isNewUser, false};
}

struct AuthFixture {
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    core::MemorySecureKeyValue secrets;
    std::shared_ptr<core::SecureStore> secure =
        std::make_shared<core::SecureStore>(secrets, nullptr);
    QTemporaryDir root;
    std::shared_ptr<HeldBackPhysicsApi> api = std::make_shared<HeldBackPhysicsApi>();
    std::shared_ptr<FakeGoogleGateway> google = std::make_shared<FakeGoogleGateway>();

    // A second call hands out the same store, secure store and fakes, so a later container sees
    // what an earlier one saved. The AppDirs object is new, over the same folders.
    QList<state::Override> overrides() {
        return {
            providers::localStoreProvider.overrideWithValue(store),
            providers::clockProvider.overrideWithValue(&clock),
            providers::physicsApiProvider.overrideWithValue(api),
            providers::googleAuthGatewayProvider.overrideWithValue(google),
            providers::secureStoreProvider.overrideWithValue(secure),
            providers::appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
                root.filePath(QStringLiteral("support")), root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
        };
    }
};

} // namespace orva::test::auth
