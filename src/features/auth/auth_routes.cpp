#include "features/auth/auth_routes.h"

#include "features/auth/forgot_password_screen.h"
#include "features/auth/register_screen.h"
#include "features/auth/reset_password_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installAuthRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Registration>(
        [](ui::ScreenContext& context) -> QWidget* { return new auth::RegisterScreen(context); });
    routes.install<ui::route::ForgotPassword>(
        [](ui::ScreenContext& context, const std::optional<QString>& email) -> QWidget* {
            return new auth::ForgotPasswordScreen(context, email);
        });
    routes.install<ui::route::ResetPassword>(
        [](ui::ScreenContext& context, const QString& email) -> QWidget* {
            return new auth::ResetPasswordScreen(context, email);
        });
}

} // namespace orva::features
