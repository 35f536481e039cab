/*
 * Registers three pairs of route type and screen class in the given table, so code that opens a
 * route needs to know nothing of its screen class.
 */
#include "features/auth/auth_routes.h"

#include "features/auth/forgot_password_screen.h"
#include "features/auth/register_screen.h"
#include "features/auth/reset_password_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installAuthRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Registration, auth::RegisterScreen>();
    routes.install<ui::route::ForgotPassword, auth::ForgotPasswordScreen>();
    routes.install<ui::route::ResetPassword, auth::ResetPasswordScreen>();
}

} // namespace orva::features
