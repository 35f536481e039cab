#include "features/auth/auth_routes.h"

#include "features/auth/forgot_password_screen.h"
#include "features/auth/register_screen.h"
#include "features/auth/reset_password_screen.h"
#include "ui/navigation/route_screens.h"

namespace orva::features {

void installAuthRoutes() {
    using ui::RouteScreens;
    RouteScreens::registration = [](ui::ScreenContext& context) -> QWidget* {
        return new auth::RegisterScreen(context);
    };
    RouteScreens::forgotPassword = [](ui::ScreenContext& context,
                                      const std::optional<QString>& email) -> QWidget* {
        return new auth::ForgotPasswordScreen(context, email);
    };
    RouteScreens::resetPassword = [](ui::ScreenContext& context, const QString& email) -> QWidget* {
        return new auth::ResetPasswordScreen(context, email);
    };
}

} // namespace orva::features
