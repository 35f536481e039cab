#pragma once
// A small Material icon of the settings pages (the notes' information mark) in the theme's
// tertiary text colour, hidden from screen readers.

#include "ui/theme/app_icons.h"

#include <QWidget>

namespace orva::features::settings {

class SettingsIcon : public QWidget {
public:
    SettingsIcon(ui::MaterialIcon icon, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::MaterialIcon m_icon;
};

} // namespace orva::features::settings
