// The summary PDF export of tall sheets (time and the process's peak memory), the page view
// flung through a 200-page document (time of one frame), with a refit after a resize, and the
// book's rendering of every page to PNG (pages per second, peak memory).
// BM_PageViewFlingWindow: one pass of the fling through the window's backing store (only what Qt
// marks dirty is painted and flushed), beside the floor: a window of the same size scrolling a
// picture of the first pages, taken beforehand, by the same steps (down and up again). Per frame:
// `cpu_ms` (this thread), `wall_ms`, their ratios to the floor's, the longest frame. Argument 0:
// frames as fast as they go (the pages rendered off the UI thread often not there yet); 1: the
// renders asked for are waited for between frames, untimed, as a display's frame interval
// leaves time for (every frame then shows rendered pages).
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_page_column.h"
#include "features/summary/summary_pdf_exporter.h"

#include "frame_floor.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>

#include <QCoro/QCoroTask>

#include <sys/resource.h>

#include <cmath>

#include <benchmark/benchmark.h>

using namespace orva::features;

namespace {

// A sheet of the export's width with a line of text every 40 units.
class TallSheet : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(248, 250, 252));
        const int first = event->rect().top() / 40, last = event->rect().bottom() / 40;
        for (int row = first; row <= last; ++row)
            p.drawText(32, row * 40 + 28, QStringLiteral("Ligne %1 — U = R × I").arg(row));
    }
};

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_SummaryExport(benchmark::State& state) {
    TallSheet sheet;
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.resize(summary::SummaryPdfExporter::sheetWidth, int(state.range(0)));
    sheet.show();
    const long before = peakRssKb();
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = summary::SummaryPdfExporter::writePages(sheet, "Bench", "Orva").size();
    state.counters["pdf_MB"] = double(bytes) / 1e6;
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024;
    state.counters["peak_rise_MB"] = double(peakRssKb() - before) / 1024;
}
BENCHMARK(BM_SummaryExport)
    ->Arg(5000)
    ->Arg(30000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

QByteArray pdfOf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(200, 300 + line * 220,
                             QStringLiteral("Page %1, ligne %2").arg(i + 1).arg(line));
    }
    painter.end();
    return bytes;
}

// One frame of a fling: a scroll step, the paint of what is visible and the page tiles it
// asked for, which render on the following turns of the event loop.
void BM_PageViewFling(benchmark::State& state) {
    documents::PdfPageColumn column;
    column.setAttribute(Qt::WA_DontShowOnScreen);
    column.resize(800, 1000);
    column.show();
    column.open(pdfOf(200), "bench.pdf");
    QImage frame(column.size(), QImage::Format_ARGB32_Premultiplied);
    double fraction = 0;
    for (auto _ : state) {
        fraction += 0.002;
        if (fraction > 1)
            fraction = 0;
        column.scrollToFraction(fraction);
        column.render(&frame);
        QCoreApplication::processEvents();
    }
    state.counters["cache_MB"] = double(column.cache().bytes()) / 1e6;
}
BENCHMARK(BM_PageViewFling)->Unit(benchmark::kMillisecond);

void BM_PageViewFlingWindow(benchmark::State& state) {
    documents::PdfPageColumn column;
    column.resize(800, 1000);
    column.show();
    column.open(pdfOf(200), "bench.pdf");
    orva::bench::syncWindow(&column);
    const double room = column.documentSize().height() * column.currentZoom() - column.height();
    const int step = int(std::lround(room * 0.002));

    // The first pages, as the column shows them, for the floor to scroll.
    constexpr int floorSteps = 8;
    QImage picture(column.width(), column.height() + floorSteps * step,
                   QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < picture.height(); top += column.height()) {
        column.scrollToFraction(top / room);
        column.render(&picture, QPoint(0, top)); // asks for the tiles
        for (int turn = 0; turn < 8; ++turn)
            QCoreApplication::processEvents();
        QPainter p(&picture);
        column.render(&p, QPoint(0, top));
    }
    column.scrollToFraction(0);
    orva::bench::PictureScroller floor(picture);
    floor.resize(column.size());
    floor.show();
    orva::bench::syncWindow(&floor);
    orva::bench::syncWindow(&column);

    orva::bench::FrameTimes floorTimes, screenTimes;
    orva::bench::PaintTally tally(&column);
    for (auto _ : state) {
        for (int i = 1; i <= 500; ++i) {
            const int phase = i % (2 * floorSteps);
            const int y = (phase <= floorSteps ? phase : 2 * floorSteps - phase) * step;
            floorTimes.frame(&floor, [&] { floor.scrollTo(y); });
        }
        for (int i = 1; i <= 500; ++i) {
            if (state.range(0) == 1) {
                // Between frames, as a 60 Hz display leaves time for: the pages asked for
                // ahead are rendered and handed over (untimed).
                for (int turn = 0; turn < 400 && column.isRendering(); ++turn)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            screenTimes.frame(&column, [&] { column.scrollToFraction(i * 0.002); });
        }
    }
    state.counters["step_px"] = step;
    reportAgainstFloor(state, screenTimes, floorTimes);
    state.counters["paint_kpx"] = double(tally.pixels) / 1e3 / double(screenTimes.frames);
}
BENCHMARK(BM_PageViewFlingWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// A resize and the refit that keeps the relative zoom.
void BM_PageViewRefit(benchmark::State& state) {
    documents::PdfPageColumn column;
    column.setAttribute(Qt::WA_DontShowOnScreen);
    column.resize(800, 1000);
    column.show();
    column.open(pdfOf(200), "bench.pdf");
    QImage frame(QSize(1000, 1000), QImage::Format_ARGB32_Premultiplied);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        column.resize(wide ? 1000 : 800, 1000);
        column.setZoom(
            column.visibleCentre(),
            documents::PdfZoomController::fitZoom(column.viewSize(), column.documentSize()),
            std::chrono::milliseconds(0));
        column.render(&frame);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PageViewRefit)->Unit(benchmark::kMillisecond);

// Every page to a PNG at the book's width and the whole book page: what opening book mode
// costs before anything shows.
void BM_PdfBookRender(benchmark::State& state) {
    const int pages = int(state.range(0));
    const QByteArray bytes = pdfOf(pages);
    const long before = peakRssKb();
    qint64 html = 0;
    for (auto _ : state) {
        const documents::PdfBookPages book =
            QCoro::waitFor(documents::renderPdfBook(bytes, QStringLiteral("bench.pdf")));
        html = book.html.size();
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["html_MB"] = double(html) * 2 / 1e6; // UTF-16
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024;
    state.counters["peak_rise_MB"] = double(peakRssKb() - before) / 1024;
}
BENCHMARK(BM_PdfBookRender)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
