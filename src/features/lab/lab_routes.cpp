/*
 * Registers three screens under their route types and gives the bridge a factory for lab
 * thumbnails, so that other code reaches both through the context. The factory makes a new
 * LabThumbnail under the caller's parent on each call.
 */
#include "features/lab/lab_routes.h"

#include "features/lab/experiment_fullscreen_screen.h"
#include "features/lab/experiment_screen.h"
#include "features/lab/virtual_lab_screen.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "ui/navigation/route_screens.h"
#include "ui/screen/screen_context.h"

namespace orva::features::lab {

void installLabRoutes(ui::ScreenContext& context) {
    context.bridge.setLabThumbnail(
        [](ui::ScreenContext& screen, const QString& slug, QWidget* parent) -> QWidget* {
            return new LabThumbnail(screen, slug, parent);
        });
    context.routes.install<ui::route::VirtualLab, VirtualLabScreen>();
    context.routes.install<ui::route::Experiment, ExperimentScreen>();
    context.routes.install<ui::route::ExperimentFullscreen, ExperimentFullscreenScreen>();
}

} // namespace orva::features::lab
