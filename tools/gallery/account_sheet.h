#pragma once
// The More tab, the profile page (e-mail and device accounts), the name and password sheets,
// the deletion dialog and the about page, rendered live and laid out in cells of one page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage accountSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
