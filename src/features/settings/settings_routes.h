#pragma once
// Fills the settings, brand and font routes with their screens.

namespace orva::features {

void installSettingsRoutes();

} // namespace orva::features
