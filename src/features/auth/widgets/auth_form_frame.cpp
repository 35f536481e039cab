#include "features/auth/widgets/auth_form_frame.h"

#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"

#include <QVBoxLayout>

namespace orva::features::auth {

AuthHeading addAuthHeading(QVBoxLayout& column, const char* titleKey, const char* subtitleKey,
                           state::ProviderContainer& container, std::function<void()> onCooldownEnd,
                           QWidget* parent) {
    AuthHeading heading;
    auto* title = new ui::KitText(
        ui::LiveText(titleKey),
        [](const ui::AppTheme& t) { return t.text.headlineMedium.withWeight(800); }, parent);
    title->setRole(ui::TextRole::header);
    column.addWidget(title);
    column.addWidget(ui::verticalGap(ui::AppSpacing::xs, parent));
    heading.subtitle = new ui::KitText(
        ui::LiveText(subtitleKey),
        [](const ui::AppTheme& t) { return t.text.bodyLarge.withColor(t.scheme.onSurfaceVariant); },
        parent);
    column.addWidget(heading.subtitle);
    heading.bannerGap = ui::verticalGap(ui::AppSpacing::lg, parent);
    column.addWidget(heading.bannerGap);
    heading.banner = new ui::AuthErrorBanner(*container.read(providers::clockProvider), parent);
    heading.banner->setOnCooldownEnd(std::move(onCooldownEnd));
    column.addWidget(heading.banner);
    column.addWidget(ui::verticalGap(ui::AppSpacing::xl, parent));
    return heading;
}

ui::KitText* makeAuthUnavailable(QWidget* parent) {
    auto* text = new ui::KitText(
        ui::LiveText("auth.login.unavailable"),
        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, parent);
    text->setAlignment(Qt::AlignHCenter);
    return text;
}

void followGoogleStatus(core::Lifetime& lifetime, state::ProviderContainer& container,
                        std::function<void(std::optional<GoogleSignInStatus>)> onStatus) {
    state::follow(lifetime, container, googleSignInStatusProvider,
                  [onStatus = std::move(onStatus)](const state::AsyncValue<GoogleSignInStatus>& v) {
                      const auto* status = v.valueOrNull();
                      onStatus(status && !v.isLoading() && !v.hasError() ? std::optional(*status)
                                                                         : std::nullopt);
                  });
}

} // namespace orva::features::auth
