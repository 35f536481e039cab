#pragma once
// The gate screens at window size: the splash, maintenance, the forced update with and
// without a store address, and the session error screen.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage gatesSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
