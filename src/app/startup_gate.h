#pragma once
// The root navigator's first page: the splash until the app configuration and the minimum
// splash time are in, then maintenance, a forced update, or the auth gate with the shell. It
// keeps following the configuration and the maintenance notice for the whole run, and fetches
// the configuration again on a return to the foreground after 10 minutes.

#include "core/async/lifetime.h"
#include "models/app_config_data.h"
#include "providers/backend_providers.h"
#include "state/async_value.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
}

namespace orva::app {

class GateFrame;

class StartupGate : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 recheckAfterSeconds = 600;

    explicit StartupGate(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~StartupGate() override;
    // The screen shown now: a SplashScreen, MaintenanceScreen, UpdateRequiredScreen or AuthGate.
    QWidget* current() const;

private:
    using Config = state::AsyncValue<std::optional<models::AppConfigData>>;
    void onConfig(const Config* previous, const Config& next);
    void onResume();
    void rebuild();

    ui::ScreenContext& m_context;
    GateFrame* m_frame;
    Config m_config;
    bool m_splashDone = false;
    std::optional<providers::MaintenanceNotice> m_notice;
    QDateTime m_checkedAt;
    core::Lifetime m_lifetime;
};

// Whether the running version is older than the configuration's minimum.
bool updateRequired(const std::optional<models::AppConfigData>& config, const QString& running);

} // namespace orva::app
