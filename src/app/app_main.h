#pragma once
// The entry point, in its order: the toolkit binding (the QApplication, made only when the
// host has none) and the fonts; then, in the root view, the orientation lock and system bars
// (nothing to do on a desktop), the preference store, the secure store, the first-start
// session wipe, the device id resolution (not waited for), and the root application inside
// the provider graph with the three stores as fixed values.

#include "core/async/lifetime.h"
#include "state/provider_container.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QApplication;

namespace orva::core {
class AppLifecycle;
class DeviceIdService;
class LocalStore;
class PostFrameScheduler;
class SecureKeyValue;
class SecureStore;
} // namespace orva::core

namespace orva::app {

class OrvaApp;

struct AppStores {
    std::shared_ptr<core::LocalStore> preferences;
    std::shared_ptr<core::SecureKeyValue> secrets; // what the secure store writes to
    std::shared_ptr<core::SecureStore> secure;
    std::shared_ptr<core::DeviceIdService> deviceIds;
};

struct MainOptions {
    // The bundle root (the "data" folder), holding "assets/".
    QString assetRoot;
    // What the host passed after the program name; the application does not read them.
    QStringList arguments;
    // The platform's stores; unset: the preference file in the support folder and the
    // platform's secret service (memory when it does not answer).
    std::function<std::shared_ptr<core::LocalStore>()> openPreferences;
    std::function<QCoro::Task<std::unique_ptr<core::SecureKeyValue>>()> openSecureStorage;
    // Unset: Qt's lifecycle and frame clock.
    core::AppLifecycle* lifecycle = nullptr;
    core::PostFrameScheduler* frames = nullptr;
    // Further overrides of the graph (tests).
    QList<state::Override> overrides;
};

// The binding: the running QApplication, or a new one when there is none (then kept for the
// process). Sets the organisation name the support folders are named after.
QApplication& ensureApplication();
// Registers the font files of the bundle once.
void registerBundleFonts(const QString& assetRoot);

// Steps 2 to 7 (the id resolution is started, not waited for).
QCoro::Task<AppStores> openAppStores(MainOptions options);

// The root view: empty (the splash's colour) until the stores are open, then OrvaApp.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(MainOptions options, QWidget* parent = nullptr);
    ~AppRoot() override;
    OrvaApp* app() const { return m_app; }
    state::ProviderContainer* container() const { return m_container.get(); }

Q_SIGNALS:
    void started();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place(AppStores stores);

    MainOptions m_options;
    AppStores m_stores;
    std::unique_ptr<QObject> m_ownFrames, m_ownLifecycle;
    std::unique_ptr<state::ProviderContainer> m_container;
    OrvaApp* m_app = nullptr;
    core::Lifetime m_lifetime;
};

// The whole entry point: the binding, the fonts, the feature screens, then the root view.
AppRoot* runMain(MainOptions options);

} // namespace orva::app
