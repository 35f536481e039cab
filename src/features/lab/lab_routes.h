#pragma once
// What the lab lends the app at start: its thumbnail for the shared cover views, and the
// lab list, experiment and full-screen experiment routes.

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::lab {

void installLabRoutes(ui::ScreenContext& context);

} // namespace orva::features::lab
