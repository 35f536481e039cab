#pragma once
// Opens a target the service sent (a notification's, a search hit's, a saved item's): an
// outside address through the external URL opener, the library tab at its first page, or a
// page pushed in the home tab.

#include "models/app_link.h"

#include <QCoro/QCoroTask>

namespace orva::ui {

struct ScreenContext;

QCoro::Task<void> openAppLink(ScreenContext& context, models::AppLink link);

} // namespace orva::ui
