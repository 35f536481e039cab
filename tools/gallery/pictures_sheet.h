#pragma once
// The pictures page of the gallery: covers and their motifs, image placeholders and
// fallbacks, glyphs and the three tiles.

#include <QImage>
#include <Qt>

namespace orva::ui {
struct AppTheme;
}

QImage picturesSheet(const orva::ui::AppTheme& theme, Qt::LayoutDirection dir);
