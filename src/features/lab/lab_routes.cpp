#include "features/lab/lab_routes.h"

#include "features/lab/widgets/lab_thumbnail.h"
#include "ui/screen/screen_context.h"

namespace orva::features::lab {

void installLabRoutes(ui::ScreenContext& context) {
    context.bridge.setLabThumbnail(
        [](ui::ScreenContext& screen, const QString& slug, QWidget* parent) -> QWidget* {
            return new LabThumbnail(screen, slug, parent);
        });
}

} // namespace orva::features::lab
