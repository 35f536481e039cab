/*
 * Draws the lab's thumbnails, backdrops and symbol text as captioned cells of one sheet. labSheet
 * gives gallerySheet a callback that runs labCells, and the thumbnail cells come from
 * labThumbGrid. Cover art is made through a cache whose work waits for a frame, and LabSheetGraph
 * lets the code decide when that frame is drawn. The order matters: art is requested, the frame is
 * drawn, and only then are the thumbnails built and grabbed.
 */
#include "lab_sheet.h"
#include "sheet_grid.h"

#include "core/async/post_frame.h"
#include "core/storage/asset_bundle.h"
#include "features/lab/widgets/lab_category_ui.h"
#include "features/lab/widgets/lab_cover_art.h"
#include "features/lab/widgets/lab_stage_backdrop.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/backend_providers.h"
#include "providers/settings_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace orva;
using namespace orva::ui;
using namespace orva::features::lab;

namespace {

// Wide enough for four thumbnails: 4 * 124 + 3 gaps of 8 + 2 margins of 16 = 552.
constexpr int labCellWidth = 560;
// Shared by the cover art requests and the widgets, so art is rendered at the size it is shown.
constexpr QSize labThumbSize(124, 70);

// A graph of its own whose frames the sheet draws by hand.
struct LabSheetGraph {
    // Declared first so that it is destroyed last: the container holds a raw pointer to it and the
    // context is built from it.
    core::ManualPostFrameScheduler frames;
    // The asset bundle is rooted at the source tree, and the scheduler is passed as its base type.
    state::ProviderContainer container{
        providers::assetBundleProvider.overrideWithValue(
            std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR))),
        providers::postFrameSchedulerProvider.overrideWithValue(
            static_cast<core::PostFrameScheduler*>(&frames))};
    ScreenContext context{container, frames};
};

QImage labThumbGrid(ScreenContext& context, Qt::LayoutDirection dir) {
    const auto entries = experiments::ExperimentRegistry::entries();
    // Rounds up to whole rows of four: 8 entries give 11 / 4 = 2 and 9 give 12 / 4 = 3. The height
    // below then fits exactly: 16 + 3 * 78 + 8 = 258, which is three 70 px rows, two gaps and both
    // margins.
    const int rows = int(entries.size() + 3) / 4;
    return grabGalleryWindow(QSize(labCellWidth, 16 + rows * (labThumbSize.height() + 8) + 8), dir,
                             [&](QWidget& w) {
                                 auto* grid = new QGridLayout(&w);
                                 grid->setContentsMargins(16, 16, 16, 16);
                                 grid->setSpacing(8);
                                 int i = 0;
                                 for (const auto& entry : entries) {
                                     auto* thumb = new LabThumbnail(context, entry.slug.toString());
                                     thumb->setFixedSize(labThumbSize);
                                     // Fills row by row, so index 5 lands in row 1, column 1.
                                     grid->addWidget(thumb, i / 4, i % 4);
                                     ++i;
                                 }
                                 // This row holds no widget and takes up leftover height, so the
                                 // thumbnails stay together at the top.
                                 grid->setRowStretch(rows, 1);
                             });
}

// dark selects the brightness of the requested art and of the backdrops. It is not read from the
// theme, so the caller has to keep the two in step.
QList<SheetCell> labCells(Qt::LayoutDirection dir, bool dark) {
    QList<SheetCell> cells;
    {
        LabSheetGraph graph; // nothing drawn: every thumbnail keeps its glyph
        cells << SheetCell{QStringLiteral("LabThumbnail · glyph on the backdrop, before rendering"),
                           labThumbGrid(graph.context, dir)};
    }
    {
        LabSheetGraph graph;
        // The cache is read from the same container that the thumbnails reach through the context.
        // One from another graph would leave them without this art.
        const auto cache = graph.container.read(labCoverArtCacheProvider);
        for (const auto& entry : experiments::ExperimentRegistry::entries())
            cache->request(entry.slug.toString(),
                           dark ? lab3d::Brightness::dark : lab3d::Brightness::light,
                           QSizeF(labThumbSize), 2);
        // Runs the work queued by the requests. Without it this cell would look like the one
        // before.
        graph.frames.drawFrame();
        cells << SheetCell{QStringLiteral("LabThumbnail · rendered cover art"),
                           labThumbGrid(graph.context, dir)};
    }
    cells << SheetCell{
        QStringLiteral("LabStageBackdrop · thumbnail (top) and stage, no hue then each category"),
        grabGalleryWindow(QSize(labCellWidth, 200), dir, [&](QWidget& w) {
            auto* grid = new QGridLayout(&w);
            grid->setContentsMargins(16, 16, 16, 16);
            grid->setSpacing(6);
            // The empty hue comes first, so column 0 is the neutral backdrop and the six
            // categories follow. Seven columns need 7 * 70 + 6 * 6 + 32 = 558 of the 560 px.
            QList<std::optional<AppHue>> hues{std::nullopt};
            for (auto c : {models::LabCategory::electricity, models::LabCategory::mechanics,
                           models::LabCategory::optics, models::LabCategory::heat,
                           models::LabCategory::chemistry, models::LabCategory::nuclear})
                hues << labCategoryHue(c);
            for (int i = 0; i < hues.size(); ++i)
                for (int stage = 0; stage < 2; ++stage) {
                    // The stage flag doubles as the row number: 0 is the thumbnail look, 1 the
                    // stage look below it.
                    auto* b = new LabStageBackdrop(hues[i], dark, stage == 1);
                    b->setFixedSize(70, 76);
                    grid->addWidget(b, stage, i);
                }
            grid->setRowStretch(2, 1);
        })};
    cells << SheetCell{
        QStringLiteral("LabSymbolText · scripts, isolates in Arabic, text left as typed"),
        grabGalleryWindow(QSize(labCellWidth, 300), dir, [&](QWidget& w) {
            auto* column = new QVBoxLayout(&w);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(6);
            const char* texts[] = {
                "\u0627\u0644\u062A\u0648\u062A\u0631 u_C \u0628\u064A\u0646 "
                "\u0637\u0631\u0641\u064A "
                "\u0627\u0644\u0645\u0643\u062B\u0641\u0629",
                "\u0627\u0644\u0633\u0631\u0639\u0629 \u0627\u0644\u062D\u062F\u064A\u0629 v_lim = "
                "0.82 m/s",
                "V_b = 12.5 mL, pH = 8.72",
                "C = 10^{-3} mol/L, (u_C) and E_p^{max}",
                "\u03B8_e, dpH/dV, mL\u207B\u00B9, t/t\u00BD stay as typed",
            };
            // The samples are wrapped as literal text, not translation keys, so they read the same
            // in any language. fromUtf8 expects the compiler to store these strings as UTF-8.
            for (const char* t : texts) {
                auto* text =
                    new LabSymbolText(LiveText::literal(QString::fromUtf8(t)),
                                      [](const AppTheme& th) { return th.text.bodyLarge; });
                column->addWidget(text);
            }
            column->addStretch(1);
        })};
    return cells;
}

} // namespace

QImage labSheet(ThemeHost& host, Qt::LayoutDirection direction, bool dark) {
    return gallerySheet(
        host, direction, [&] { return labCells(direction, dark); }, SheetGrid{1, labCellWidth});
}
