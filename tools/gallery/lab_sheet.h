#pragma once
// The lab page of the gallery: the sixteen thumbnails as their glyph and as their rendered
// scene, the stage backdrops of every category, and texts with physics symbols.

#include <QImage>
#include <Qt>

namespace orva::ui {
class ThemeHost;
}

QImage labSheet(orva::ui::ThemeHost& host, Qt::LayoutDirection dir, bool dark);
