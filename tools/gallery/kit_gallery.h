#pragma once
// The feedback kit rendered live: each component and primitive as a widget, grabbed to a
// picture, laid out in cells of one tall page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage kitSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
