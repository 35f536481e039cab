/*
 * Builds three settings screens on a prepared set of providers and grabs each as an image for one
 * gallery sheet. settingsSheet() hands gallerySheet() a lambda that creates one
 * SettingsGalleryGraph and has grabSettingsWindow() host each screen in a window of fixed size.
 * The screens are given the graph's ScreenContext, so the graph must live until the last grab is
 * done.
 */
#include "settings_sheet.h"
#include "sheet_grid.h"

#include "core/async/post_frame.h"
#include "core/storage/app_dirs.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_controls.h"
#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "models/font_settings.h"
#include "models/subject.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/settings_providers.h"
#include "providers/subject_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;

namespace {

constexpr int kSettingsCell = 440;

// resetDemoData() finishes at once without touching any data; the object exists so that the
// provider has demo controls to hand out.
struct GalleryDemoControls : data::DemoControls {
    QCoro::Task<> resetDemoData() override { co_return; }
};

// The demo backend on, a chosen heading font and an active subject, so that every optional
// part of the pages shows.
struct SettingsGalleryGraph {
    // Member order matters: the container and the context come last and so are destroyed first,
    // while the clock, store, folder and scheduler they were given still exist.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    QTemporaryDir root;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ScreenContext> context;

    // The fonts are stored before the container exists, so whatever reads them through it finds
    // them already set. The overrides take the addresses of clock and frames, so this object must
    // stay where it was built.
    SettingsGalleryGraph() {
        (void)store->setString(
            providers::settingsKeys::fonts,
            models::FontSettings{models::AppFont::cairo, models::AppFont::almarai}.encode());
        models::Subject physics;
        physics.shortName = QStringLiteral("فيزياء");
        physics.palette = QStringLiteral("physics");
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
                root.filePath(QStringLiteral("support")), root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::demoControlsProvider.overrideWithValue(
                std::shared_ptr<data::DemoControls>(std::make_shared<GalleryDemoControls>())),
            providers::activeSubjectProvider.overrideWithValue(std::optional(physics)),
            providers::appVersionProvider.overrideWithValue(QStringLiteral("2.4.1 (118)")),
            providers::postFrameSchedulerProvider.overrideWithValue(
                static_cast<core::PostFrameScheduler*>(&frames)),
        });
        // The context gets the same scheduler as the provider override, so both work with one
        // instance.
        context = std::make_unique<ScreenContext>(*container, frames);
    }
};

QImage grabSettingsWindow(int height, Qt::LayoutDirection dir,
                          const std::function<QWidget*()>& build) {
    return grabGalleryWindow(QSize(kSettingsCell, height), dir, [&](QWidget& window) {
        // The layout belongs to the window and addWidget() reparents the screen to it, so the
        // window owns both and the callers' plain new needs no delete.
        auto* l = new QVBoxLayout(&window);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(build());
    });
}

} // namespace

QImage settingsSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    return gallerySheet(host, direction, [&] {
        QList<SheetCell> cells;
        // Made inside the lambda, so each run starts from a fresh store and temporary folder,
        // which the three screens share. The cells are given only a caption and an image, so they
        // can be returned after the graph is gone.
        SettingsGalleryGraph graph;
        cells << SheetCell{QStringLiteral("SettingsScreen · demo section"),
                           grabSettingsWindow(1320, direction, [&] {
                               return new features::settings::SettingsScreen(*graph.context);
                           })};
        cells << SheetCell{QStringLiteral("BrandSettingsScreen · following the subject"),
                           grabSettingsWindow(1320, direction, [&] {
                               return new features::settings::BrandSettingsScreen(*graph.context);
                           })};
        cells << SheetCell{QStringLiteral("FontSettingsScreen · Cairo with Almarai headings"),
                           grabSettingsWindow(2500, direction, [&] {
                               return new features::settings::FontSettingsScreen(*graph.context);
                           })};
        return cells;
    });
}
