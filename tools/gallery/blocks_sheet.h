#pragma once
// The content-blocks page of the gallery: every block kind in lesson and summary lists, the
// chart, tables, a mind map and the document controls.

#include <QImage>
#include <Qt>

namespace orva::ui {
struct AppTheme;
}

QImage blocksSheet(const orva::ui::AppTheme& theme, Qt::LayoutDirection dir);
