/*
 * Sets the onboarding route's entry to a builder that returns a new year screen in edit mode,
 * without a parent.
 */
#include "features/shell/shell_routes.h"

#include "features/onboarding/onboarding_year_screen.h"
#include "ui/navigation/route_screens.h"

namespace orva::features {

void installShellRoutes() {
    ui::RouteScreens::onboarding = [](ui::ScreenContext& context) -> QWidget* {
        return new onboarding::OnboardingYearScreen(context, onboarding::OnboardingMode::edit);
    };
}

} // namespace orva::features
