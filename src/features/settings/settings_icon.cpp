#include "features/settings/settings_icon.h"

#include "ui/text/icon_paint.h"

#include <QPainter>

namespace orva::features::settings {

SettingsIcon::SettingsIcon(ui::MaterialIcon icon, int size, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_color(color) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ui::paintMaterialIcon(painter, rect(), m_icon, m_color, width());
}

} // namespace orva::features::settings
