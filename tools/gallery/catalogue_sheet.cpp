/*
 * Turns each group of catalogue screens into one page. catalogueSheetNames gives the groups, and
 * catalogueSheet stages and grabs each screen of one group in the host's brightness and the
 * current language. The brand and the reduced motion flag are global, so they are set around the
 * rendering and put back after it.
 */
#include "catalogue_sheet.h"
#include "sheet_grid.h"

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "core/theme/app_palette.h"
#include "l10n/tr.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"

#include <algorithm>

using namespace orva;

QStringList catalogueSheetNames() {
    QStringList names;
    for (const auto& screen : app::screenCatalogue())
        if (!names.contains(screen.sheet))
            names << screen.sheet;
    return names;
}

QImage catalogueSheet(ui::ThemeHost& host, Qt::LayoutDirection direction, const QString& sheet) {
    const core::AppBrand brandBefore = core::AppPalette::currentBrand();
    // Final states, not first frames, with the pupil's own motion setting left off.
    ui::AppMotion::setPlatformReduced(true);
    // The widest screen sets the cell width: 360 and 390 give 390 and three columns, while one of
    // 800 gives two.
    int cellWidth = 0;
    for (const auto& screen : app::screenCatalogue())
        if (screen.sheet == sheet)
            cellWidth = std::max(cellWidth, screen.size.width());
    const QImage page = gallerySheet(
        host, direction,
        [&] {
            app::CatalogueLook look;
            look.language = l10n::Tr::language();
            look.mode =
                host.theme().isDark() ? providers::ThemeMode::dark : providers::ThemeMode::light;
            QList<SheetCell> cells;
            for (const auto& screen : app::screenCatalogue()) {
                if (screen.sheet != sheet)
                    continue;
                // A new stage per screen, gone before the next one starts.
                app::CatalogueStage stage(screen, look);
                cells << SheetCell{screen.name, stage.grab()};
            }
            return cells;
        },
        SheetGrid{cellWidth <= 400 ? 3 : 2, cellWidth});
    core::AppPalette::setCurrentBrand(brandBefore);
    ui::AppMotion::setPlatformReduced(false);
    return page;
}
