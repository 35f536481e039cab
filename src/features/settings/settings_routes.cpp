#include "features/settings/settings_routes.h"

#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "ui/navigation/route_screens.h"

namespace orva::features {

void installSettingsRoutes() {
    using ui::RouteScreens;
    RouteScreens::settings = [](ui::ScreenContext& c) -> QWidget* {
        return new settings::SettingsScreen(c);
    };
    RouteScreens::fontSettings = [](ui::ScreenContext& c) -> QWidget* {
        return new settings::FontSettingsScreen(c);
    };
    RouteScreens::brandSettings = [](ui::ScreenContext& c) -> QWidget* {
        return new settings::BrandSettingsScreen(c);
    };
}

} // namespace orva::features
