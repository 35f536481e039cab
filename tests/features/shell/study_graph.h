#pragma once
// A signed-in graph for the shell, onboarding and subject tests: an auth notifier that starts
// signed in as the given pupil, a backend that records profile changes (and can hold them
// back), a scheduler whose taps the test emits, in-memory stores, virtual time, a manual frame
// clock, and haptics that count their clicks.

#include "core/async/post_frame.h"
#include "core/async/shared_future.h"
#include "core/device/device_platform.h"
#include "core/network/api_exception.h"
#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_test_support.h"
#include "providers/notification_scheduler.h"
#include "providers/test_notification_scheduler.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace orva::test::study {

// Starts signed in as `user`, without reading the stores or asking the backend.
class SignedInAuthNotifier : public providers::AuthNotifier {
public:
    explicit SignedInAuthNotifier(models::AppUser user)
        : m_user(std::move(user)) {}

protected:
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedIn{m_user};
    }

private:
    models::AppUser m_user;
};

// Keeps the last profile change, answers it with the changed pupil, and holds the answer
// while a gate is set.
struct ProfileApi : auth::HeldBackPhysicsApi {
    models::AppUser user;
    std::optional<models::UpdateMeRequest> lastUpdate;
    std::optional<core::SharedPromise<void>> updateGate;

    Task<AppUser> updateMe(UpdateMeRequest request) override {
        lastUpdate = request;
        const auto gate = updateGate;
        auto answer = FakePhysicsApi::updateMe(request); // records the call, throws failures
        if (gate)
            co_await gate->future();
        co_await std::move(answer);
        if (request.schoolYearId)
            user.schoolYearId = request.schoolYearId;
        if (request.streamId || request.clearStream)
            user.streamId = request.streamId;
        co_return user;
    }
};

class RecordingHaptics : public core::DevicePlatform {
public:
    RecordingHaptics() { core::setDevicePlatform(this); }
    ~RecordingHaptics() override { core::setDevicePlatform(nullptr); }
    void selectionClick() override { ++clicks; }
    int clicks = 0;
};

inline models::AppUser studyPupil(std::optional<qint64> year = std::nullopt,
                                  std::optional<qint64> stream = std::nullopt) {
    models::AppUser user = auth::pupil(7);
    user.schoolYearId = year;
    user.streamId = stream;
    return user;
}

inline models::SchoolYear schoolYear(qint64 id, const char* name, QList<qint64> streams = {}) {
    models::SchoolYear year;
    year.id = id;
    year.slug = QStringLiteral("year-%1").arg(id);
    year.name = QString::fromUtf8(name);
    for (qint64 s : streams)
        year.streams << models::StreamOption{s, QStringLiteral("Stream %1").arg(s)};
    return year;
}

struct StudyGraph {
    auth::AuthFixture base;
    std::shared_ptr<ProfileApi> api = std::make_shared<ProfileApi>();
    std::shared_ptr<TestNotificationScheduler> scheduler =
        std::make_shared<TestNotificationScheduler>();
    core::ManualPostFrameScheduler frames;
    RecordingHaptics haptics;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;

    // `extra`: further overrides, none of the ones below.
    explicit StudyGraph(models::AppUser user = studyPupil(1),
                        std::optional<models::AppConfigData> config = models::AppConfigData{},
                        QList<state::Override> extra = {}) {
        api->user = user;
        QList<state::Override> overrides{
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
            providers::authProvider.overrideWith(
                [user] { return std::make_unique<SignedInAuthNotifier>(user); }),
            providers::notificationSchedulerProvider.overrideWithValue(
                std::shared_ptr<providers::NotificationScheduler>(scheduler)),
        };
        container = std::make_unique<state::ProviderContainer>(overrides + extra);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }

    // Lets pending coroutine steps and due timers run.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            base.clock.flush();
        }
    }
    int calls(const QString& op) const {
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }
};

} // namespace orva::test::study
