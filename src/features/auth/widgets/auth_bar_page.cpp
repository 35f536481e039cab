/*
 * Turns the title into the options its base scroll page is built from, then moves the caller's
 * body under that page's own body and into its column.
 */
#include "features/auth/widgets/auth_bar_page.h"

#include "ui/theme/app_spacing.h"

#include <QVBoxLayout>

namespace orva::features::auth {

namespace {
constexpr int kAuthBarColumnMaxWidth = 480;

ui::ScrollPageOptions authBarPageOptions(ui::LiveText title) {
    auto options = ui::ScrollPageOptions::titled(std::move(title));
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::xl, ui::AppSpacing::lg,
                       ui::AppSpacing::section};
    options.maxWidth = kAuthBarColumnMaxWidth;
    return options;
}
} // namespace

AuthBarPage::AuthBarPage(ui::LiveText title, QWidget* body, QWidget* parent)
    : ui::ScrollPage(authBarPageOptions(std::move(title)), parent) {
    body->setParent(this->body());
    column()->addWidget(body);
    // The trailing stretch takes the spare height, so a short body stays at the top.
    column()->addStretch(1);
}

} // namespace orva::features::auth
