#pragma once
// A small Material icon of the settings pages (the notes' information mark), hidden from
// screen readers.

#include "ui/theme/app_icons.h"

#include <QColor>
#include <QWidget>

namespace orva::features::settings {

class SettingsIcon : public QWidget {
public:
    SettingsIcon(ui::MaterialIcon icon, int size, QColor color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::MaterialIcon m_icon;
    QColor m_color;
};

} // namespace orva::features::settings
