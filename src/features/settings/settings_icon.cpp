/*
 * Paints one Material icon across a fixed square, looking the colour up in the theme at each
 * paint.
 */
#include "features/settings/settings_icon.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::settings {

SettingsIcon::SettingsIcon(ui::MaterialIcon icon, int size, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon)) {
    setFixedSize(size, size);
    // Clicks go to the widget beneath, so the icon does not block a tap there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::paintMaterialIcon(painter, rect(), m_icon, ui::themeOf(this).tokens->textTertiary, width());
}

} // namespace orva::features::settings
