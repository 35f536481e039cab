#include "settings_sheet.h"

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

constexpr int kSettingsCell = 440, kSettingsMargin = 24, kSettingsCaption = 22;

struct GalleryDemoControls : data::DemoControls {
    QCoro::Task<> resetDemoData() override { co_return; }
};

// The demo backend on, a chosen heading font and an active subject, so that every optional
// part of the pages shows.
struct SettingsGalleryGraph {
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    QTemporaryDir root;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ScreenContext> context;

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
        context = std::make_unique<ScreenContext>(ScreenContext{*container, frames});
    }
};

QImage grabSettingsWindow(int height, Qt::LayoutDirection dir,
                          const std::function<QWidget*()>& build) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setLayoutDirection(dir);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, themeOf(&window).colors.page);
    window.setPalette(pal);
    window.resize(kSettingsCell, height);
    auto* l = new QVBoxLayout(&window);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(build());
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

QImage settingsSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    setApplicationThemeHost(&host);
    QApplication::setPalette(host.theme().toPalette());
    QApplication::setLayoutDirection(direction);
    const bool reducedBefore = core::AppMotion::userReduced();
    core::AppMotion::setUserReduced(true);
    struct Cell {
        QString caption;
        QImage picture;
    };
    QList<Cell> cells;
    {
        SettingsGalleryGraph graph;
        cells << Cell{QStringLiteral("SettingsScreen · demo section"),
                      grabSettingsWindow(1320, direction, [&] {
                          return new features::settings::SettingsScreen(*graph.context);
                      })};
        cells << Cell{QStringLiteral("BrandSettingsScreen · following the subject"),
                      grabSettingsWindow(1320, direction, [&] {
                          return new features::settings::BrandSettingsScreen(*graph.context);
                      })};
        cells << Cell{QStringLiteral("FontSettingsScreen · Cairo with Almarai headings"),
                      grabSettingsWindow(2500, direction, [&] {
                          return new features::settings::FontSettingsScreen(*graph.context);
                      })};
    }
    core::AppMotion::setUserReduced(reducedBefore);

    const int rowHeight = std::max(cells[0].picture.height(), cells[1].picture.height());
    const int height = kSettingsMargin + (kSettingsCaption + rowHeight + kSettingsMargin) +
                       (kSettingsCaption + cells[2].picture.height() + kSettingsMargin);
    const int width = 2 * kSettingsCell + 3 * kSettingsMargin;
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    page.fill(host.theme().colors.page);
    QPainter p(&page);
    for (int i = 0; i < cells.size(); ++i) {
        const int column = i == 2 ? 0 : (direction == Qt::RightToLeft ? 1 - i : i);
        const int x = kSettingsMargin + column * (kSettingsCell + kSettingsMargin);
        const int top = i < 2 ? kSettingsMargin
                              : kSettingsMargin + kSettingsCaption + rowHeight + kSettingsMargin;
        TextRequest r;
        r.text = cells[i].caption;
        r.style = host.theme().text.labelMedium;
        r.maxWidth = kSettingsCell;
        paintText(p, layoutText(r), QPointF(x, top));
        p.setPen(QPen(host.theme().colors.line, 1));
        p.drawRect(QRect(QPoint(x, top + kSettingsCaption), cells[i].picture.size())
                       .adjusted(-1, -1, 0, 0));
        p.drawImage(QPoint(x, top + kSettingsCaption), cells[i].picture);
    }
    p.end();
    setApplicationThemeHost(nullptr);
    return page;
}
