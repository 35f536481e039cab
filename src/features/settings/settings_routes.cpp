/*
 * Ties the settings, font and brand route types to their screen classes, with one install call for
 * each on the RouteScreens object that the caller passes in.
 */
#include "features/settings/settings_routes.h"

#include "features/settings/brand_settings_screen.h"
#include "features/settings/font_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSettingsRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Settings, settings::SettingsScreen>();
    routes.install<ui::route::FontSettings, settings::FontSettingsScreen>();
    routes.install<ui::route::BrandSettings, settings::BrandSettingsScreen>();
}

} // namespace orva::features
