#pragma once
// The tabbed shell (online, and offline with its banner), both onboarding steps, the empty
// onboarding list and the subject switcher, rendered live and laid out in cells of one page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage shellSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
