#pragma once
// What every screen sheet of the gallery shares: a live window grabbed after layout, and a page
// of captioned pictures in columns (mirrored right to left).

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace orva::ui {
class ThemeHost;
}

struct SheetCell {
    QString caption;
    QImage picture;
};

// A window of `size` in the page colour, built by `fill`, grabbed once the event loop has
// settled the layout.
QImage grabGalleryWindow(QSize size, Qt::LayoutDirection direction,
                         const std::function<void(QWidget& window)>& fill);

struct SheetGrid {
    int columns = 2;
    int cellWidth = 440;
};

// Runs `makeCells` with `host` as the application's theme, its palette and `direction` set and
// motion reduced (final states, not first frames), then lays the cells out row by row.
QImage gallerySheet(orva::ui::ThemeHost& host, Qt::LayoutDirection direction,
                    const std::function<QList<SheetCell>()>& makeCells, SheetGrid grid = {});
