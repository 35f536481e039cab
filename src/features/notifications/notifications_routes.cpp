/*
 * Binds the notifications sheet's route to showNotificationsSheet, so that callers can open it by
 * route without including the sheet's own header.
 */
#include "features/notifications/notifications_routes.h"

#include "features/notifications/notifications_sheet.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installNotificationsRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::NotificationsSheet>([](ui::ScreenContext& context, QWidget* from) {
        return notifications::showNotificationsSheet(context, from);
    });
}

} // namespace orva::features
