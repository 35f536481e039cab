#pragma once
// The math text page of the gallery: inline and display formulas, gap markers, rejected TeX
// and the framed formula, drawn through the views' own layout and paint functions.

#include <QImage>
#include <Qt>

namespace orva::ui {
struct AppTheme;
}

QImage mathTextSheet(const orva::ui::AppTheme& theme, Qt::LayoutDirection dir);
