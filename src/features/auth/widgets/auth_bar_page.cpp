#include "features/auth/widgets/auth_bar_page.h"

#include <QVBoxLayout>

namespace orva::features::auth {

namespace {
constexpr int kAuthBarColumnMaxWidth = 480;

ui::ScrollPageOptions authBarPageOptions(ui::LiveText title) {
    auto options = ui::ScrollPageOptions::titled(std::move(title));
    options.margins = {16, 20, 16, 32};
    options.maxWidth = kAuthBarColumnMaxWidth;
    return options;
}
} // namespace

AuthBarPage::AuthBarPage(ui::LiveText title, QWidget* body, QWidget* parent)
    : ui::ScrollPage(authBarPageOptions(std::move(title)), parent) {
    body->setParent(this->body());
    column()->addWidget(body);
    column()->addStretch(1);
}

} // namespace orva::features::auth
