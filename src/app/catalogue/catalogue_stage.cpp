/*
 * Puts one catalogue screen on a window that never reaches the display and keeps it under manual
 * control. CatalogueGraph builds a provider container over a local store, clock, directories and
 * frame scheduler, then adds whatever the setup asks for. CatalogueStage sets the look through the
 * container's notifiers, creates the window, builds the screen and pumps events, timers and frames
 * by hand. Later looks pass through the same notifiers, and an image is taken only after another
 * round of settling.
 */
#include "app/catalogue/catalogue_stage.h"

#include "app/appearance_scope.h"
#include "core/storage/app_dirs.h"
#include "core/storage/prefs_local_store.h"
#include "data/demo/demo_controls.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace orva::app {

namespace {

// Accepts a reset and finishes at once without touching anything. It is handed out only when the
// setup asks for a demo backend; otherwise the provider holds a null pointer.
struct QuietDemoControls : data::DemoControls {
    QCoro::Task<> resetDemoData() override { co_return; }
};

// A top-level window in the page colour of the theme of the moment.
class StageWindow : public QWidget {
public:
    StageWindow() {
        setAttribute(Qt::WA_DontShowOnScreen);
        // Qt does not clear the background of an opaque widget, so paintEvent has to cover the
        // whole rectangle or old pixels would remain.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
    }
};

} // namespace

CatalogueGraph::CatalogueGraph(const CatalogueSetup& setup)
    : m_store(std::make_shared<core::PrefsLocalStore>()) {
    // The clock and the frame scheduler go in as raw pointers to members. They are declared before
    // m_container and so outlive it; keep that order when adding members.
    QList<state::Override> overrides{
        providers::localStoreProvider.overrideWithValue(std::shared_ptr<core::LocalStore>(m_store)),
        providers::clockProvider.overrideWithValue(&m_clock),
        providers::appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
            m_root.filePath(QStringLiteral("support")), m_root.filePath(QStringLiteral("cache")))),
        providers::serviceBaseUrlProvider.overrideWithValue(QString()),
        providers::demoControlsProvider.overrideWithValue(
            setup.demoBackend
                ? std::shared_ptr<data::DemoControls>(std::make_shared<QuietDemoControls>())
                : std::shared_ptr<data::DemoControls>()),
        providers::appVersionProvider.overrideWithValue(QStringLiteral("2.4.1 (118)")),
        providers::postFrameSchedulerProvider.overrideWithValue(
            static_cast<core::PostFrameScheduler*>(&m_frames)),
        providers::appConfigProvider.overrideWithValue(
            std::optional<models::AppConfigData>(setup.config)),
    };
    if (setup.user)
        overrides << providers::currentUserProvider.overrideWithValue(setup.user);
    // An empty year list still overrides the provider, while an unset one does not. Subjects
    // differ: an empty list adds no override, because first() below needs an element.
    if (setup.years)
        overrides << providers::yearsProvider.overrideWithValue(*setup.years);
    if (!setup.subjects.isEmpty())
        overrides << providers::visibleSubjectsProvider.overrideWithValue(setup.subjects)
                  << providers::activeSubjectProvider.overrideWithValue(
                         std::optional(setup.subjects.first()));
    // Called once per graph, so state created inside the callback is not shared between two stages
    // of the same entry.
    if (setup.extra)
        overrides << setup.extra();
    m_container = std::make_unique<state::ProviderContainer>(overrides);
    m_context = std::make_unique<ui::ScreenContext>(*m_container, m_frames);
}

CatalogueGraph::~CatalogueGraph() {
    // Ended in the body, while the container and context still exist; the members are destroyed
    // only afterwards.
    m_lifetime.end();
}

CatalogueStage::CatalogueStage(const CatalogueScreen& screen, const CatalogueLook& look)
    : m_graph(std::make_unique<CatalogueGraph>(screen.setup)) {
    if (screen.setup.prepare)
        screen.setup.prepare(*m_graph);
    // The first look is in place before anything is built, as when the app starts.
    apply(look, true);
    m_window = std::make_unique<StageWindow>();
    m_appearance = std::make_unique<AppearanceScope>(m_graph->container(), m_window.get());
    m_window->resize(screen.size);
    m_window->show();
    settle();
    screen.build(*m_graph, *m_window);
    settle();
}

CatalogueStage::~CatalogueStage() {
    // The order is explicit because plain member destruction would drop the appearance scope
    // before the window. Widgets go first, then objects waiting for deferred deletion, all while
    // the graph they were built on is alive.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_appearance.reset();
    m_graph.reset();
}

// With everything set, the comparison with m_look is skipped: at the start m_look holds only
// defaults, which the container has not been given. Later calls touch just what differs, so going
// from light to dark alone calls only the theme mode notifier. Each waitFor blocks until that
// change is done before the next begins.
void CatalogueStage::apply(const CatalogueLook& look, bool everything) {
    auto& c = m_graph->container();
    // In the order of the settings screens: appearance, brand, fonts, language, motion.
    if (everything || look.mode != m_look.mode)
        QCoro::waitFor(c.notifierHandle(providers::themeModeProvider)->set(look.mode));
    if (everything || look.brand != m_look.brand)
        QCoro::waitFor(c.notifierHandle(providers::brandChoiceProvider)->set(look.brand));
    if (everything || look.fonts != m_look.fonts)
        QCoro::waitFor(c.notifierHandle(providers::fontSettingsProvider)->save(look.fonts));
    if (everything || look.language != m_look.language)
        QCoro::waitFor(c.notifierHandle(providers::localeProvider)->set(QLocale(look.language)));
    if (everything || look.reduceMotion != m_look.reduceMotion)
        QCoro::waitFor(c.notifierHandle(providers::reduceMotionProvider)->set(look.reduceMotion));
    m_look = look;
}

void CatalogueStage::switchTo(const CatalogueLook& look) {
    apply(look, false);
    settle();
}

void CatalogueStage::settle() {
    // A fixed number of rounds, not a test for idleness. One round can feed the next: a pool
    // result arrives as an event, which may start a timer or ask for a frame. A chain longer than
    // eight rounds stays unfinished until the next settle.
    for (int i = 0; i < 8; ++i) {
        // Work handed to the pool (document pages) comes back on the next turn.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // processEvents can leave deleteLater objects in place at this loop level, so their
        // deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_graph->clock().flush();
        m_graph->frames().drawFrame();
    }
}

QImage CatalogueStage::grab() {
    settle();
    return m_window->grab().toImage();
}

} // namespace orva::app
