/*
 * Builds the provider graph that the sign-in tests run on, with fakes in place of the services and
 * stores. SignInGraph owns the fakes, hands them to a ProviderContainer as overrides and wraps
 * that container in a ScreenContext for the pages. A test picks the configuration and platform
 * switch at construction, acts on a page, then calls `settle` so that pending work and due timers
 * run before it looks at the result.
 */
#pragma once
// A signed-out graph for the sign-in screens: a fake backend that keeps the last device
// profile sent, a fake Google gateway, in-memory stores, a manual clock, and the Google
// platform switch and app configuration a test asks for.

#include "core/async/post_frame.h"
#include "core/time/manual_clock.h"
#include "features/auth/auth_ui_state.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_test_support.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace orva::test::signin {

struct ProfileRecordingApi : auth::HeldBackPhysicsApi {
    std::optional<models::DeviceLoginRequest> lastDeviceRequest;
    Task<AuthResult> loginWithDevice(DeviceLoginRequest request) override {
        // Copied before the request is moved on; afterwards its contents could no longer be relied
        // on.
        lastDeviceRequest = request;
        return FakePhysicsApi::loginWithDevice(std::move(request));
    }
};

inline models::AppConfigData signInConfig(bool email, bool device, bool google = true) {
    models::AppConfigData config;
    config.features.emailLogin = email;
    config.features.deviceLogin = device;
    config.features.googleLogin = google;
    config.google.serverClientId = QStringLiteral("client");
    return config;
}

struct SignInGraph {
    // Member order matters: the overrides point into `base` and the context uses the container and
    // `frames`. Destruction runs in reverse, so the context goes first and `base` last.
    auth::AuthFixture base;
    std::shared_ptr<ProfileRecordingApi> api = std::make_shared<ProfileRecordingApi>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ui::ScreenContext> context;

    // `extra`: further overrides (a scripted notifier, a recording launcher).
    explicit SignInGraph(std::optional<models::AppConfigData> config = signInConfig(true, true),
                         bool googlePlatform = false, QList<state::Override> extra = {}) {
        QList<state::Override> overrides = {
            providers::localStoreProvider.overrideWithValue(base.store),
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(base.google)),
            providers::secureStoreProvider.overrideWithValue(base.secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::appConfigProvider.overrideWithValue(config),
            features::auth::googleSignInPlatformProvider.overrideWithValue(googlePlatform),
        };
        overrides.append(extra);
        container = std::make_unique<state::ProviderContainer>(overrides);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }

    // Lets pending coroutine steps and due timers run.
    void settle() {
        // An event may make a timer due and a timer may post an event, so the two take turns. Ten
        // rounds bound the work: a timer that keeps repeating cannot hang the test, but a longer
        // chain needs another call.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            base.clock.flush();
        }
    }
};

} // namespace orva::test::signin
