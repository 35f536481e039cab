/*
 * Builds pages of captioned screenshots. gallerySheet puts the theme host, palette, direction and
 * reduced motion into application-wide state, calls makeCells, then paints the returned pictures
 * into one image. A maker can take each picture with grabGalleryWindow, which fills a live window,
 * lets the event loop settle it and captures it. Captures depend on that shared state, so they
 * belong inside makeCells, before the host is cleared again.
 */
#include "sheet_grid.h"

#include "core/theme/app_motion.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using namespace orva;
using namespace orva::ui;

namespace {
constexpr int kSheetMargin = 24, kSheetGap = 32, kSheetCaption = 22;
} // namespace

QImage grabGalleryWindow(QSize size, Qt::LayoutDirection direction,
                         const std::function<void(QWidget& window)>& fill) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setLayoutDirection(direction);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, themeOf(&window).colors.page);
    window.setPalette(pal);
    window.resize(size);
    window.show();
    // The window is already visible here, so a layout shows the widgets added by fill from a
    // queued event; without the turns below they could be missing from the grab.
    fill(window);
    // Sheets and deferred layouts take a few turns to reach their final size.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
    return window.grab().toImage();
}

QImage gallerySheet(ThemeHost& host, Qt::LayoutDirection direction,
                    const std::function<QList<SheetCell>()>& makeCells, SheetGrid grid) {
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    setApplicationThemeHost(&host);
    QApplication::setPalette(host.theme().toPalette());
    QApplication::setLayoutDirection(direction);
    const bool reducedBefore = core::AppMotion::userReduced();
    core::AppMotion::setUserReduced(true);
    const QList<SheetCell> cells = makeCells();
    // The cells are finished pictures by now, so the earlier motion setting can return before they
    // are painted.
    core::AppMotion::setUserReduced(reducedBefore);

    // Zero columns would stall the loop below and divide by zero later.
    const int columns = std::max(1, grid.columns);
    int height = kSheetMargin;
    QList<int> tops;
    for (qsizetype i = 0; i < cells.size(); i += columns) {
        tops << height;
        int row = 0;
        for (qsizetype j = i; j < std::min(cells.size(), i + columns); ++j)
            row = std::max(row, cells[j].picture.height());
        height += kSheetCaption + row + kSheetMargin;
    }
    // Two columns of 440 give 48 + 880 + 32 = 960 pixels.
    const int width = 2 * kSheetMargin + columns * grid.cellWidth + (columns - 1) * kSheetGap;
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    page.fill(host.theme().colors.page);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const int slot = int(i % columns);
        // Right to left with two columns, slot 0 goes to column 1, at x = 24 + 472 = 496.
        const int column = direction == Qt::RightToLeft ? columns - 1 - slot : slot;
        const int x = kSheetMargin + column * (grid.cellWidth + kSheetGap);
        const int top = tops[i / columns];
        TextRequest r;
        r.text = cells[i].caption;
        r.style = host.theme().text.labelMedium;
        r.maxWidth = grid.cellWidth;
        r.direction = Qt::LeftToRight; // captions name the pieces in English
        paintText(p, layoutText(r), QPointF(x, top));
        p.setPen(QPen(host.theme().colors.line, 1));
        const QPoint at(x, top + kSheetCaption);
        // Growing the rectangle by one at the left and top runs the line around the picture, which
        // is painted last and covers any part reaching inside.
        p.drawRect(QRect(at, cells[i].picture.size()).adjusted(-1, -1, 0, 0));
        p.drawImage(at, cells[i].picture);
    }
    p.end();
    setApplicationThemeHost(nullptr);
    return page;
}
