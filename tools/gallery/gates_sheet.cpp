/*
 * Draws full-window screens in hidden windows and grabs their pixels for one sheet. gatesSheet
 * hands gallerySheet a callback that runs gateCells, which pairs a caption with an image from
 * grabGate. Screens that take a ScreenContext get it from a GateGalleryGraph, a private provider
 * container with the store, clock and configuration overridden. Such a graph has to outlive the
 * grabGate call that uses it, since the screen is built from its context.
 */
#include "gates_sheet.h"
#include "sheet_grid.h"

#include "app/auth_gate.h"
#include "app/gate_screens.h"
#include "app/splash_screen.h"
#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;

namespace {

constexpr int kGateCellW = 400, kGateCellH = 800;

// The screen is made inside this call, after the window has its direction, palette and size. The
// window lives on the stack and owns the screen through its layout, so both are gone on return and
// only the image survives.
QImage grabGate(Qt::LayoutDirection dir, const std::function<QWidget*()>& make) {
    QWidget window;
    // show() still runs polish and layout with this attribute set, but no window appears on the
    // desktop.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setLayoutDirection(dir);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    // autoFillBackground paints with the Window role, so the page colour has to go there or the
    // platform's grey would show behind the screen.
    pal.setColor(QPalette::Window, themeOf(&window).colors.page);
    window.setPalette(pal);
    window.resize(kGateCellW, kGateCellH);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make());
    window.show();
    // Handling one event can post others, such as layout requests after a show, so a single pass
    // might grab a half-settled screen.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return window.grab().toImage();
}

// The configuration is in (not loading), so the buttons show at rest.
struct GateGalleryGraph {
    // Members are destroyed in reverse order: the context goes before the frames and container it
    // refers to, and the container before the clock whose raw pointer it was given.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;

    GateGalleryGraph() {
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(models::AppConfigData{})),
        });
        context = std::make_unique<ScreenContext>(*container, frames);
    }
};

QList<SheetCell> gateCells(Qt::LayoutDirection dir) {
    QList<SheetCell> cells;
    cells << SheetCell{QStringLiteral("SplashScreen"),
                       grabGate(dir, [] { return new app::SplashScreen; })};
    {
        // The block keeps the graph alive until grabGate has destroyed the screen, and gives the
        // next cell a fresh one.
        GateGalleryGraph graph;
        cells << SheetCell{QStringLiteral("MaintenanceScreen · no message"), grabGate(dir, [&] {
                               return new app::MaintenanceScreen(*graph.context, std::nullopt);
                           })};
    }
    {
        GateGalleryGraph graph;
        cells << SheetCell{QStringLiteral("UpdateRequiredScreen · store"), grabGate(dir, [&] {
                               return new app::UpdateRequiredScreen(
                                   *graph.context,
                                   {QStringLiteral("1.0.3"), QStringLiteral("1.1.0"),
                                    QStringLiteral("https://apps.microsoft.com/detail/orva"),
                                    QStringLiteral("support@orva.dz")});
                           })};
    }
    {
        GateGalleryGraph graph;
        cells << SheetCell{QStringLiteral("UpdateRequiredScreen · no store"), grabGate(dir, [&] {
                               return new app::UpdateRequiredScreen(
                                   *graph.context,
                                   {QStringLiteral("1.0.3"), QStringLiteral("1.1.0"), std::nullopt,
                                    QStringLiteral("support@orva.dz")});
                           })};
    }
    // This screen takes only an error and a retry callback, so it needs no graph.
    // make_exception_ptr wraps the error without throwing it.
    cells << SheetCell{
        QStringLiteral("SessionErrorScreen · offline"), grabGate(dir, [] {
            return new app::SessionErrorScreen(
                std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)), [] {});
        })};
    return cells;
}

} // namespace

QImage gatesSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    return gallerySheet(
        host, direction, [&] { return gateCells(direction); }, SheetGrid{3, kGateCellW});
}
