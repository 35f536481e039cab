#include "app/startup_gate.h"

#include "app/auth_gate.h"
#include "app/gate_host.h"
#include "app/gate_screens.h"
#include "app/splash_screen.h"
#include "core/async/post_frame.h"
#include "core/config/version.h"
#include "core/time/clock.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"

#include <QVBoxLayout>

namespace orva::app {

bool updateRequired(const std::optional<models::AppConfigData>& config, const QString& running) {
    return config && core::compareVersions(running, config->minVersion) < 0;
}

StartupGate::StartupGate(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_frame(new GateFrame(this)) {
    setObjectName(QStringLiteral("StartupGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    auto& container = context.container;
    m_checkedAt = container.read(providers::clockProvider)->now();

    state::follow(m_lifetime, container, providers::appConfigProvider,
                  [this](const Config* previous, const Config& next) { onConfig(previous, next); });
    state::follow(m_lifetime, container, providers::splashDelayProvider,
                  [this](const state::AsyncValue<state::Done>& v) {
                      m_splashDone = !v.isLoading();
                      rebuild();
                  });
    state::follow(m_lifetime, container, providers::maintenanceNoticeProvider,
                  [this](const std::optional<providers::MaintenanceNotice>& notice) {
                      m_notice = notice;
                      rebuild();
                  });
    onForegroundReturn(m_lifetime, container.read(providers::appLifecycleProvider),
                       [this] { onResume(); });
}

StartupGate::~StartupGate() = default;

QWidget* StartupGate::current() const {
    return m_frame->current();
}

void StartupGate::onConfig(const Config* previous, const Config& next) {
    m_config = next;
    if (!next.isLoading() && next.hasValue()) {
        const auto& config = *next.valueOrNull();
        // A fresh configuration without maintenance lifts a notice raised earlier.
        if ((!config || !config->maintenance.active) && m_notice)
            m_context.container.notifierHandle(providers::maintenanceNoticeProvider)
                ->set(std::nullopt);
        const QString running = m_context.container.read(providers::appVersionProvider);
        const bool wasRequired = previous && previous->valueOrNull() &&
                                 updateRequired(*previous->valueOrNull(), running);
        if (updateRequired(config, running) && !wasRequired) {
            // After the frame that shows the update screen, nothing pushed may cover it.
            m_context.frames.addPostFrameCallback(m_lifetime.bind([] {
                if (auto* root = ui::rootNavigatorKey().navigator())
                    root->popToFirst();
            }));
        }
    }
    rebuild();
}

void StartupGate::onResume() {
    const QDateTime now = m_context.container.read(providers::clockProvider)->now();
    if (m_checkedAt.secsTo(now) < recheckAfterSeconds)
        return;
    m_checkedAt = now;
    if (!m_config.isLoading())
        m_context.container.invalidate(providers::appConfigProvider);
}

void StartupGate::rebuild() {
    // A screen follows language and theme changes itself: it is kept while it shows the same.
    auto splash = [&] { m_frame->show(QStringLiteral("splash"), [] { return new SplashScreen; }); };
    if (!m_config.hasValue() && m_config.isLoading())
        return splash();
    if (!m_splashDone)
        return splash();
    const std::optional<models::AppConfigData> none;
    const auto& config = m_config.valueOrNull() ? *m_config.valueOrNull() : none;
    std::optional<std::optional<QString>> maintenance;
    if (config && config->maintenance.active)
        maintenance = config->maintenance.message;
    else if (m_notice)
        maintenance = m_notice->message;
    if (maintenance) {
        const QString key = QStringLiteral("maintenance:") + maintenance->value_or(QString());
        m_frame->show(key, [this, message = *maintenance] {
            return new MaintenanceScreen(m_context, message);
        });
        return;
    }
    const QString running = m_context.container.read(providers::appVersionProvider);
    if (!updateRequired(config, running)) {
        // The same gate across rebuilds, so that the signed-in tree below it is kept.
        m_frame->show(QStringLiteral("auth"), [this] { return new AuthGate(m_context); });
        return;
    }
    UpdateRequiredInput input{running, config->minVersion,
                              config->storeUrlFor(models::TargetPlatform::windows),
                              config->links.supportEmail};
    const QString key =
        QStringList{QStringLiteral("update"), input.currentVersion, input.requiredVersion,
                    input.storeUrl.value_or(QString()), input.supportEmail.value_or(QString())}
            .join(QChar(0x1f));
    m_frame->show(key, [this, input] { return new UpdateRequiredScreen(m_context, input); });
}

} // namespace orva::app
