#include "features/settings/settings_routes.h"

#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSettingsRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Settings>(
        [](ui::ScreenContext& c) -> QWidget* { return new settings::SettingsScreen(c); });
    routes.install<ui::route::FontSettings>(
        [](ui::ScreenContext& c) -> QWidget* { return new settings::FontSettingsScreen(c); });
    routes.install<ui::route::BrandSettings>(
        [](ui::ScreenContext& c) -> QWidget* { return new settings::BrandSettingsScreen(c); });
}

} // namespace orva::features
