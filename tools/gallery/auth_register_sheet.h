#pragma once
// Registration (with a banner and field errors), the forgotten-password page and the code
// reset page entering, verified and rejected, rendered live in cells of one tall page.

#include <QImage>

namespace orva::ui {
class ThemeHost;
}

QImage authRegisterSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction);
