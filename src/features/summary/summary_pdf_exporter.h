#pragma once
// Makes a summary's PDF on this computer: the summary sheet drawn off screen in the light look,
// cut into A4-shaped slices, one full-page image a page. Each slice is drawn straight from the
// sheet, so one page image is held at a time however tall the sheet is.

#include "models/font_settings.h"
#include "models/summary.h"
#include "state/provider.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::summary {

struct SummarySlices {
    int width = 0;      // W, pixels
    int pageHeight = 0; // P = W x 1123 / 794, rounded
    int pages = 1;      // ceiling(H / P), at least 1
    // Rows of page i that hold the sheet (the rest is white).
    int rowsOf(int page, int imageHeight) const;
};
SummarySlices planSummarySlices(int imageWidth, int imageHeight);
// 2, or 1.5 for a sheet taller than 30000 units.
double summaryPixelRatio(qreal sheetHeight);

class SummaryPdfExporter {
public:
    static constexpr int sheetWidth = 794, pageWidth = 794, pageHeight = 1123, sheetPadding = 32;
    static constexpr qreal tallSheet = 30000;
    static constexpr std::chrono::seconds imageWait{5};

    // Every image text of the blocks, examples' nested blocks included, in order.
    static QStringList imageUrlsOf(const QList<models::ContentBlock>& blocks);
    // One empty A4 page titled `title`.
    static QByteArray placeholder(const QString& title);
    // Draws the sheet (built for the export, in the light look of `fonts`, right to left) and
    // writes the PDF: A4, no margins, title and the app name as author.
    static QByteArray exportPdf(ui::ScreenContext& context, const models::SummaryDetail& summary,
                                const models::FontSettings& fonts);
    // Writes the pages of any widget laid out `sheetWidth` wide (tests and benchmarks).
    static QByteArray writePages(QWidget& surface, const QString& title, const QString& author);
};

// The exporter as the action bar calls it; `caller` going away ends it with a state error.
using SummaryPdfExport = std::function<QCoro::Task<QByteArray>(
    ui::ScreenContext&, QPointer<QWidget> caller, models::SummaryDetail)>;
extern const state::Provider<SummaryPdfExport> summaryPdfExportProvider;

} // namespace orva::features::summary
