#pragma once
// The whole application as the engine starts it, on fakes: a fake backend (whose "me" and
// app configuration can be held back), in-memory preference and secret stores seeded by the
// test, a manual clock, a manual frame clock and a manual lifecycle, in an offscreen window.

#include "app/app_main.h"
#include "app/auth_gate.h"
#include "app/orva_app.h"
#include "app/startup_gate.h"
#include "core/async/app_lifecycle.h"
#include "core/async/post_frame.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/user.h"
#include "providers/auth_test_support.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"

#include <QApplication>

#include <memory>
#include <optional>

namespace orva::test::app {

using namespace orva::app;

// Records the language of each profile update.
struct AppFakeApi : auth::HeldBackPhysicsApi {
    QStringList localesSent;
    Task<AppUser> updateMe(UpdateMeRequest request) override {
        localesSent << request.locale.value_or(QStringLiteral("none"));
        return FakePhysicsApi::updateMe(std::move(request));
    }
};

// An onboarded pupil (year and stream chosen) who speaks `locale`.
inline models::AppUser onboardedPupil(QString locale = QStringLiteral("ar")) {
    models::AppUser user = auth::pupil(7);
    user.schoolYearId = 3;
    user.streamId = 4;
    user.locale = std::move(locale);
    return user;
}

// A signed-in pupil who has not chosen a year yet: the first run's onboarding.
inline models::AppUser pupilWithoutYear() {
    models::AppUser user = onboardedPupil();
    user.schoolYearId.reset();
    user.streamId.reset();
    return user;
}

// One year that asks for a stream next.
inline models::SchoolYear yearWithTwoStreams() {
    models::SchoolYear year;
    year.id = 1;
    year.slug = QStringLiteral("year-1");
    year.name = QStringLiteral("1AS");
    year.streams << models::StreamOption{11, QStringLiteral("Sciences")}
                 << models::StreamOption{12, QStringLiteral("Lettres")};
    return year;
}

inline models::AppConfigData configWith(QString minVersion, std::optional<QString> latest = {},
                                        std::optional<QString> storeUrl = {},
                                        std::optional<QString> email = {}) {
    models::AppConfigData config;
    config.minVersion = std::move(minVersion);
    config.latestVersion = std::move(latest);
    config.storeUrls.windows = std::move(storeUrl);
    config.links.supportEmail = std::move(email);
    return config;
}

class AppHarness {
public:
    auth::AuthFixture base;
    std::shared_ptr<AppFakeApi> api = std::make_shared<AppFakeApi>();
    core::MemorySecureKeyValue* secrets = nullptr; // owned by the app once it starts
    core::ManualPostFrameScheduler frames;
    core::ManualAppLifecycle lifecycle{core::AppLifecycleState::resumed};
    QList<state::Override> extraOverrides;
    std::unique_ptr<AppRoot> root;

    AppHarness() {
        m_secrets = std::make_unique<core::MemorySecureKeyValue>();
        secrets = m_secrets.get();
    }
    ~AppHarness() {
        root.reset();
        // Process-wide values the app sets.
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        core::AppMotion::setUserReduced(false);
        ui::AppMotion::setPlatformReduced(false);
        QCoreApplication::processEvents();
    }

    // A session left by an earlier run, and whether this installation started before.
    void seedSession(const models::AppUser& user, std::optional<bool> installed = true) {
        core::SecureStore secure(*secrets, nullptr);
        runTask(secure.writeToken(QStringLiteral("token-7")));
        runTask(secure.writeUserJson(user.toJson()));
        if (installed)
            runTask(base.store->setBool(QStringLiteral("app.installed"), *installed));
    }
    std::optional<QString> storedToken() {
        return runTask(secrets->read(core::SecureStore::tokenKey));
    }

    // Starts the app; the configuration answers at once unless held back.
    void start() {
        MainOptions options;
        options.openPreferences = [store = base.store] {
            return std::shared_ptr<core::LocalStore>(store);
        };
        options.openSecureStorage = [this] { return handOver(std::move(m_secrets)); };
        options.lifecycle = &lifecycle;
        options.frames = &frames;
        options.overrides = {
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(base.google)),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
        };
        options.overrides << extraOverrides;
        root = std::make_unique<AppRoot>(std::move(options));
        root->resize(400, 800);
        root->show();
        settle();
    }

    void settle() {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            // What the event loop does once control is back at it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            base.clock.flush();
        }
    }
    void advance(std::chrono::milliseconds by) {
        base.clock.advance(by);
        settle();
    }
    // Past the splash's 900 ms.
    void pastSplash() { advance(std::chrono::milliseconds(900)); }
    void drawFrame() {
        frames.drawFrame();
        settle();
    }
    // Ends the session and signs the pupil in again: a new session scope, after its frame.
    void signInAgain(const models::AppUser& user) {
        runTask(container().notifierHandle(providers::authProvider)->signOut());
        settle();
        drawFrame();
        api->answer(QStringLiteral("login"),
                    models::AuthResult{QStringLiteral("token-8"), user, false, false});
        runTask(container()
                    .notifierHandle(providers::authProvider)
                    ->login(QStringLiteral("a@b.co"), QStringLiteral("secret1")));
        settle();
        drawFrame();
    }
    void resume() {
        lifecycle.set(core::AppLifecycleState::hidden);
        lifecycle.set(core::AppLifecycleState::resumed);
        settle();
    }

    OrvaApp* app() const { return root ? root->app() : nullptr; }
    state::ProviderContainer& container() const { return *root->container(); }
    ui::PageNavigator* navigator() const { return app()->rootNavigator(); }
    StartupGate* startupGate() const { return app() ? app()->findChild<StartupGate*>() : nullptr; }
    QWidget* gateScreen() const { return startupGate() ? startupGate()->current() : nullptr; }
    AuthGate* authGate() const { return qobject_cast<AuthGate*>(gateScreen()); }
    QWidget* authScreen() const { return authGate() ? authGate()->current() : nullptr; }
    int calls(const QString& op) const {
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }

private:
    static QCoro::Task<std::unique_ptr<core::SecureKeyValue>>
    handOver(std::unique_ptr<core::MemorySecureKeyValue> secrets) {
        co_return std::move(secrets);
    }
    std::unique_ptr<core::MemorySecureKeyValue> m_secrets;
};

} // namespace orva::test::app
