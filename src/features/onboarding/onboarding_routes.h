#pragma once
// Fills the onboarding route (edit mode) with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installOnboardingRoutes(ui::RouteScreens& routes);

} // namespace orva::features
