#pragma once
// What the lab views know of an experiment without running it: its category, whether its
// stage is dark, and the hue of a category.

#include "models/lab_category.h"
#include "ui/theme/app_hues.h"

#include <QString>

#include <optional>

namespace orva::features::lab {

// None for an unregistered slug. Read once per slug from a fresh experiment, then cached.
std::optional<models::LabCategory> labCategoryOf(const QString& slug);
// False for an unregistered slug.
bool labDarkStageOf(const QString& slug);
ui::AppHue labCategoryHue(models::LabCategory category);

} // namespace orva::features::lab
