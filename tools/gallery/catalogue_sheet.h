#pragma once
// The screens of the app's screen catalogue, one picture per catalogue sheet.

#include <QImage>
#include <QStringList>

namespace orva::ui {
class ThemeHost;
}

// The sheet names in catalogue order.
QStringList catalogueSheetNames();
QImage catalogueSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction,
                      const QString& sheet);
