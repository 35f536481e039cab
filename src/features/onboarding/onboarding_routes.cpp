/*
 * Registers the factory for the onboarding route; each call builds a fresh year screen in edit
 * mode, without a parent widget.
 */
#include "features/onboarding/onboarding_routes.h"

#include "features/onboarding/onboarding_year_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installOnboardingRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Onboarding>([](ui::ScreenContext& context) -> QWidget* {
        return new onboarding::OnboardingYearScreen(context, onboarding::OnboardingMode::edit);
    });
}

} // namespace orva::features
