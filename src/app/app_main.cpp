/*
 * Starts the application in two stages. runMain() works synchronously: it secures a QApplication,
 * registers the fonts and returns an AppRoot whose constructor has started openAppStores(). When
 * that task delivers the stores, place() builds the provider container over them and puts OrvaApp
 * into the layout; until then paintEvent() fills the widget with the splash colour. The store task
 * and the id resolution are both tracked by m_lifetime, which the destructor ends first.
 */
#include "app/app_main.h"

#include "app/orva_app.h"
#include "app/splash_screen.h"
#include "core/async/post_frame.h"
#include "core/device/app_orientation.h"
#include "core/device/device_id.h"
#include "core/storage/app_dirs.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/platform_secure_key_value.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/clock.h"
#include "platform/lifecycle/qt_app_lifecycle.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/settings_providers.h"
#include "providers/usage_providers.h"
#include "ui/kit/window_tool_tip.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/brand_marks.h"
#include "ui/theme/system_bars.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::app {

QApplication& ensureApplication() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        // A host without Qt of its own: the arguments must outlive the application, which
        // lives until the process ends.
        static int argc = 1;
        // QApplication takes argc by reference and writable char pointers, hence a mutable array
        // instead of a string literal; the null entry closes the list as in any argv.
        static char name[] = "orva_study";
        static char* argv[] = {name, nullptr};
        // The web view's shared GL context is made when the first web page needs it.
        app = new QApplication(argc, argv);
    }
    // A name already set by the host wins. runMain() calls this before AppRoot opens the stores,
    // so the name is in place when the support folders are looked up.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("zq.orvastudy"));
    return *app;
}

// Only the first call has an effect: a later one returns at once, even with another assetRoot. A
// root of "/opt/app/data" is searched for fonts in "/opt/app/data/assets/fonts".
void registerBundleFonts(const QString& assetRoot) {
    static bool done = false;
    if (done)
        return;
    done = true;
    ui::registerAppFonts(QDir(assetRoot).filePath(QStringLiteral("assets/fonts")));
}

// Takes the options by value, because the coroutine may suspend and must not depend on the
// caller's object still being there afterwards.
QCoro::Task<AppStores> openAppStores(MainOptions options) {
    core::AppOrientation::shared().lockPortrait();
    ui::SystemBars::setUp();
    ui::installWindowToolTips();
    AppStores stores;
    // The explicit shared_ptr gives both branches of the conditional the same type.
    stores.preferences =
        options.openPreferences
            ? options.openPreferences()
            : std::shared_ptr<core::LocalStore>(core::PrefsLocalStore::open(core::AppDirs()));
    if (options.openSecureStorage) {
        stores.secrets = co_await options.openSecureStorage();
    } else {
        stores.secrets = co_await core::PlatformSecureKeyValue::open(
            providers::secureStorageService, core::SecureStore::keys(),
            core::SystemClock::instance());
    }
    // Neither argument hands over ownership. AppStores holds the owners beside the store and
    // declares them before it, so they are released after it.
    stores.secure = std::make_shared<core::SecureStore>(*stores.secrets, stores.preferences.get());
    // Awaited, so the wipe is finished before place() gives the stores to any provider.
    co_await core::clearSessionOnFirstStart(*stores.secure, *stores.preferences);
    stores.deviceIds = std::make_shared<core::DeviceIdService>(*stores.secure);
    co_return stores;
}

AppRoot::AppRoot(MainOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("AppRoot"));
    setWindowTitle(OrvaApp::title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // m_options is passed as a copy and not moved, since place() still reads its frames,
    // lifecycle, assetRoot and overrides.
    m_lifetime.track(openAppStores(m_options),
                     [this](AppStores stores) { place(std::move(stores)); });
}

AppRoot::~AppRoot() {
    // Ended first, because the callback of a pending openAppStores() captures this and would build
    // an app inside a widget being torn down. m_app is then deleted by hand: as a child widget it
    // would otherwise go only in the QWidget destructor, after the container.
    m_lifetime.end();
    // The screens go before the graph they watch.
    delete m_app;
    // Goes while the owned scheduler and lifecycle still exist, since the overrides hold them as
    // raw pointers.
    m_container.reset();
}

void AppRoot::place(AppStores stores) {
    m_stores = std::move(stores);
    // The id is resolved while the app goes on; callers that need it share this resolution.
    m_lifetime.track(m_stores.deviceIds->resolve(), [](const QString&) {});

    core::PostFrameScheduler* frames = m_options.frames;
    // The new object keeps its concrete type for a moment because it is needed twice: as a QObject
    // for ownership and as the interface for use. A scheduler passed in by the host stays the
    // host's. The lifecycle below follows the same pattern.
    if (!frames) {
        auto* own = new core::QtPostFrameScheduler;
        m_ownFrames.reset(own);
        frames = own;
    }
    core::AppLifecycle* lifecycle = m_options.lifecycle;
    if (!lifecycle) {
        auto* own = new platform::QtAppLifecycle;
        m_ownLifecycle.reset(own);
        lifecycle = own;
    }
    QList<state::Override> overrides = {
        providers::localStoreProvider.overrideWithValue(m_stores.preferences),
        providers::secureStoreProvider.overrideWithValue(m_stores.secure),
        providers::deviceIdServiceProvider.overrideWithValue(m_stores.deviceIds),
        providers::appLifecycleProvider.overrideWithValue(lifecycle),
        providers::postFrameSchedulerProvider.overrideWithValue(frames),
    };
    // With an empty root no override is added and the provider's own default stands.
    if (!m_options.assetRoot.isEmpty())
        overrides << providers::assetBundleProvider.overrideWithValue(
            std::make_shared<const core::AssetBundle>(m_options.assetRoot));
    overrides << m_options.overrides;
    m_container = std::make_unique<state::ProviderContainer>(overrides);
    m_app = new OrvaApp(*m_container, *frames, this);
    layout()->addWidget(m_app);
    // The root may already be on screen, and Qt does not show a child made that late at once; the
    // call makes it visible before started() is emitted.
    m_app->show();
    Q_EMIT started();
}

// Once the app exists it fills the layout, which has no margins, so there is nothing left to
// paint.
void AppRoot::paintEvent(QPaintEvent*) {
    if (m_app)
        return;
    QPainter p(this);
    p.fillRect(rect(), ui::splashBackground());
}

// The application must exist before fonts are registered or a widget is made, so the order is
// fixed. The view is returned without a parent and not yet shown; both are left to the caller.
AppRoot* runMain(MainOptions options) {
    ensureApplication();
    // Reads options.assetRoot before the options are moved into the view below.
    registerBundleFonts(options.assetRoot.isEmpty() ? core::AssetBundle::applicationRoot()
                                                    : options.assetRoot);
    return new AppRoot(std::move(options));
}

} // namespace orva::app
