#pragma once
// What the sign-in and registration forms share: the heading with the error banner under it,
// the line shown when no way in is on, and the Google sign-in status they follow.

#include "features/auth/auth_ui_state.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::core {
class Lifetime;
}

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {
class AuthErrorBanner;
class KitText;
} // namespace orva::ui

namespace orva::features::auth {

struct AuthHeading {
    ui::KitText* subtitle = nullptr;
    // Shown with the banner only.
    QWidget* bannerGap = nullptr;
    ui::AuthErrorBanner* banner = nullptr;
};

// The title (a header for screen readers), the line under it, then the banner; added to
// `column`. `onCooldownEnd` runs when a refused sign-in may be tried again.
AuthHeading addAuthHeading(QVBoxLayout& column, const char* titleKey, const char* subtitleKey,
                           state::ProviderContainer& container, std::function<void()> onCooldownEnd,
                           QWidget* parent);

// "Signing in is not available": when the configuration turns every way in off.
ui::KitText* makeAuthUnavailable(QWidget* parent);

// The status once it is known; none while it loads or after it failed.
void followGoogleStatus(core::Lifetime& lifetime, state::ProviderContainer& container,
                        std::function<void(std::optional<GoogleSignInStatus>)> onStatus);

} // namespace orva::features::auth
