#pragma once
// The sign-in screen (with remembered accounts, and with an error banner), the device-profile
// sheet and the code boxes, rendered live and laid out in cells of one tall page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage authSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
