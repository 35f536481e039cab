#pragma once
// The settings screen (with the demo section), the brand page and the font page, rendered
// live side by side on one tall page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage settingsSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
