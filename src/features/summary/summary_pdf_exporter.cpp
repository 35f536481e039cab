/*
 * Turns a summary into the bytes of a PDF by painting a sheet widget that is never shown. The
 * provider picks the job: one blank page when media is faked, otherwise runExport, which loads
 * missing pictures into the shared byte cache and then calls exportPdf. That lays out a hidden
 * sheet at a fixed width, and writePages paints it page by page by the plan from
 * planSummarySlices. Pictures must come first, because the sheet is drawn in the same call that
 * builds it, with no wait for late arrivals.
 */
#include "features/summary/summary_pdf_exporter.h"

#include "core/async/shared_future.h"
#include "core/media/bounded_byte_cache.h"
#include "core/network/api_paths.h"
#include "core/network/media_fetcher.h"
#include "core/storage/secure_store.h"
#include "core/time/delay.h"
#include "features/summary/summary_sheet.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/settings_providers.h"
#include "state/provider_container.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/image_source_ref.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QBuffer>
#include <QDebug>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace orva::features::summary {

namespace {

// A4 in points; the page image fills it.
const QPageLayout kA4Layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

// Appends to one shared list while it recurses, so the pictures inside an example land at the
// place where the example stands among its neighbours. Duplicates stay in; prefetchApiImages drops
// them.
void collectImages(const QList<models::ContentBlock>& blocks, QStringList& out) {
    for (const models::ContentBlock& block : blocks) {
        if (const auto* image = std::get_if<models::ImageBlock>(&block))
            out << image->url;
        else if (const auto* example = std::get_if<models::ExampleBlock>(&block))
            collectImages(example->blocks, out);
    }
}

// The app name as the document's author: Qt 6.4's writer has no author field, so it goes
// into the XMP packet as dc:creator (beside the title).
QByteArray xmpOf(const QString& title, const QString& author) {
    // Both texts go inside XML elements, where a bare ampersand or angle bracket in a title would
    // break the packet.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    return QByteArray(
               R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"
               R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">)"
               R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
               R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">)"
               R"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">)") +
           esc(title) + R"(</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>)" +
           esc(author) +
           R"(</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>)"
           R"(<?xpacket end="w"?>)";
}

// Runs before a QPainter begins on the writer, so that the first page already has the A4 layout.
// The title is given twice because Qt does not merge setTitle into a packet set by hand.
void setUpWriter(QPdfWriter& writer, const QString& title, const QString& author) {
    writer.setPageLayout(kA4Layout);
    writer.setTitle(title);
    writer.setCreator(author);
    writer.setDocumentXmpMetadata(xmpOf(title, author));
}

// Started without being awaited, so each parameter is taken by value and lives in the coroutine's
// own frame after prefetchApiImages has moved on or returned.
QCoro::Task<void> fetchOne(std::shared_ptr<core::MediaFetcher> fetcher, QUrl url, QString path,
                           std::optional<QString> token, std::shared_ptr<int> left,
                           core::SharedPromise<void> all) {
    try {
        const QByteArray bytes = co_await fetcher->fetch(url, token);
        ui::AppNetworkImage::cache().put(path, bytes);
    } catch (const std::exception& e) {
        qDebug() << "[summary] picture for the PDF not fetched:" << path << e.what();
    } catch (...) {
        qDebug() << "[summary] picture for the PDF not fetched:" << path;
    }
    // Reached after success and failure alike, since both handlers swallow the exception. With
    // three paths the count goes 3, 2, 1, 0 and the last one to finish fulfils the promise; a
    // failure that skipped this step would leave the wait to run its full time.
    if (--*left == 0)
        all.setValue();
}

// Wraps the shared future in a task of its own, which withTimeout can then race against the clock.
QCoro::Task<void> awaitAll(core::SharedFuture<void> all) {
    co_await all;
}

// The service's images that the byte cache lacks, fetched side by side for at most 5 s.
QCoro::Task<void> prefetchApiImages(state::ContainerHandle graph, QStringList urls) {
    QStringList paths;
    for (const QString& url : urls) {
        const auto ref = ui::ImageSourceRef::parse(url);
        const auto* api = ref ? std::get_if<ui::ApiImageRef>(&ref->kind) : nullptr;
        if (api && !ui::AppNetworkImage::cache().get(api->path) && !paths.contains(api->path))
            paths << api->path;
    }
    // The handle may yield null once the container is gone; then there is nothing to read from and
    // the export goes on without fetching. The pointer is not used after the first co_await below.
    state::ProviderContainer* container = graph.get();
    if (paths.isEmpty() || !container)
        co_return;
    const auto secure = container->read(providers::secureStoreProvider);
    const auto fetcher = container->read(providers::mediaFetcherProvider);
    const QString base = container->read(providers::serviceBaseUrlProvider);
    core::TimerSource* timers = container->read(providers::clockProvider);
    const std::optional<QString> token = co_await secure->readToken();
    // Set to the full number before the first fetch starts. Counting up inside the loop could
    // reach zero early if a fetch finished at once.
    auto left = std::make_shared<int>(int(paths.size()));
    core::SharedPromise<void> all;
    for (const QString& path : paths) {
        const QUrl url = core::ApiPaths::absolute(
            path, base.isEmpty() ? std::nullopt : std::optional<QString>(base));
        fetchOne(fetcher, url, path, token, left, all);
    }
    // An exception that ends the wait is logged and goes no further, so missing pictures do not
    // stop the PDF. Fetches still running are not cancelled here and can fill the cache later.
    try {
        co_await core::withTimeout(*timers, SummaryPdfExporter::imageWait, awaitAll(all.future()));
    } catch (const std::exception& e) {
        qDebug() << "[summary] the PDF goes without the pictures still missing:" << e.what();
    } catch (...) {
        qDebug() << "[summary] the PDF goes without the pictures still missing";
    }
}

QCoro::Task<QByteArray> runExport(state::ContainerHandle graph, models::FontSettings fonts,
                                  ui::ScreenContext* context, QPointer<QWidget> caller,
                                  models::SummaryDetail summary) {
    co_await prefetchApiImages(graph, SummaryPdfExporter::imageUrlsOf(summary.blocks));
    // The screen may have been closed during the wait, which clears the QPointer. The context is a
    // plain pointer and is not touched until this check has passed; no suspension follows it, so
    // the check holds for the whole drawing.
    if (!caller)
        throw std::logic_error("The summary screen was closed");
    co_return SummaryPdfExporter::exportPdf(*context, summary, fonts);
}

QCoro::Task<QByteArray> runPlaceholder(models::SummaryDetail summary) {
    co_return SummaryPdfExporter::placeholder(summary.title);
}

// The surface of the export: the light sheet ground around the sheet.
class ExportSurface : public QWidget {
protected:
    // Colours the padding around the sheet like the sheet itself, so the border stands on an even
    // ground.
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ui::themeOf(this).tokens->sheetFill);
    }
};

} // namespace

// With pages of 2246 rows and an image of 5000, pages 0 and 1 hold 2246 rows each and page 2 holds
// 508. A page past the end gives 0 instead of a negative number.
int SummarySlices::rowsOf(int page, int imageHeight) const {
    return std::clamp(imageHeight - pageHeight * page, 0, pageHeight);
}

// A width of 1588 gives pages of 1588 x 1123 / 794 = 2246 rows, and a height of 5000 then needs
// (5000 + 2245) / 2246 = 3 pages. The sum is made in 64 bits so that it cannot overflow, and a
// zero page height yields one page instead of a division by zero.
SummarySlices planSummarySlices(int imageWidth, int imageHeight) {
    SummarySlices plan;
    plan.width = imageWidth;
    plan.pageHeight = int(std::lround(double(imageWidth) * SummaryPdfExporter::pageHeight /
                                      SummaryPdfExporter::pageWidth));
    plan.pages =
        plan.pageHeight > 0
            ? std::max(1, int((qint64(imageHeight) + plan.pageHeight - 1) / plan.pageHeight))
            : 1;
    return plan;
}

// The height is in widget units, before scaling, and exactly 30000 still gets 2. Page images are
// 1588 x 2246 pixels at 2 and 1191 x 1685 at 1.5, so the lower ratio makes each one smaller.
double summaryPixelRatio(qreal sheetHeight) {
    return sheetHeight > SummaryPdfExporter::tallSheet ? 1.5 : 2.0;
}

QStringList SummaryPdfExporter::imageUrlsOf(const QList<models::ContentBlock>& blocks) {
    QStringList out;
    collectImages(blocks, out);
    return out;
}

QByteArray SummaryPdfExporter::placeholder(const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpWriter(writer, title, l10n::Tr::tr(u"common.app_name"));
    QPainter painter(&writer); // one blank page
    // Ending the painter makes the writer finish the document; before that the buffer holds an
    // incomplete PDF.
    painter.end();
    return bytes;
}

QByteArray SummaryPdfExporter::writePages(QWidget& surface, const QString& title,
                                          const QString& author) {
    const double ratio = summaryPixelRatio(surface.height());
    const int imageWidth = int(std::lround(surface.width() * ratio));
    const int imageHeight = int(std::lround(surface.height() * ratio));
    const SummarySlices plan = planSummarySlices(imageWidth, imageHeight);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpWriter(writer, title, author);
    QPainter pdf(&writer);
    const QRect pageRect = writer.pageLayout().fullRectPixels(writer.resolution());
    for (int i = 0; i < plan.pages; ++i) {
        if (i > 0)
            writer.newPage();
        // The image keeps the full page height even for a short last slice, so every page is
        // scaled alike when it is placed on the paper.
        QImage page(plan.width, plan.pageHeight, QImage::Format_RGB32);
        page.fill(ui::paperWhite());
        const int rows = plan.rowsOf(i, imageHeight);
        if (rows > 0) {
            QPainter painter(&page);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                   QPainter::TextAntialiasing);
            painter.setClipRect(0, 0, plan.width, rows);
            painter.translate(0, -plan.pageHeight * i);
            painter.scale(ratio, ratio);
            // Slice edges can fall between widget units: at ratio 1.5 page 1 starts at 1685 / 1.5
            // = 1123.33. The source strip is widened outwards to whole units, from 1123, and the
            // clip and the image edge cut off the surplus.
            const int top = int(std::floor(plan.pageHeight * i / ratio));
            const int bottom = int(std::ceil((plan.pageHeight * i + rows) / ratio));
            // The offset repeats the strip's own top because render places the region's corner
            // there; the translation above then moves it to the top of the page image.
            surface.render(&painter, QPoint(0, top), QRegion(0, top, surface.width(), bottom - top),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        // Contained and centred in the page.
        const QSizeF fitted = QSizeF(page.size()).scaled(pageRect.size(), Qt::KeepAspectRatio);
        const QRectF target(pageRect.x() + (pageRect.width() - fitted.width()) / 2,
                            pageRect.y() + (pageRect.height() - fitted.height()) / 2,
                            fitted.width(), fitted.height());
        pdf.drawImage(target, page);
    }
    pdf.end();
    return bytes;
}

QByteArray SummaryPdfExporter::exportPdf(ui::ScreenContext& context,
                                         const models::SummaryDetail& summary,
                                         const models::FontSettings& fonts) {
    // Declared before the surface, so it is destroyed after the widgets that look up their theme
    // through it. It is attached before the sheet is built, because the sheet reads its theme in
    // its constructor.
    ui::ThemeHost light(fonts, ui::Brightness::light);
    ExportSurface surface;
    ui::setWindowThemeHost(&surface, &light);
    surface.setAttribute(Qt::WA_DontShowOnScreen);
    surface.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(&surface);
    layout->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    // Without this the layout would force its minimum size on the window, and the one-unit height
    // set below would not hold.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* sheet = new SummarySheet(context, summary, true, &surface);
    layout->addWidget(sheet);
    // The width is fixed first, since the height of wrapped text depends on it. The real height is
    // then asked for at that width, and the second activate places the children before they are
    // painted.
    surface.resize(sheetWidth, 1);
    surface.show();
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->heightForWidth(sheetWidth)
                                                   : layout->sizeHint().height();
    surface.resize(sheetWidth, std::max(1, height));
    layout->activate();
    QByteArray pdf = writePages(surface, summary.title, l10n::Tr::tr(u"common.app_name"));
    surface.hide();
    ui::setWindowThemeHost(&surface, nullptr);
    return pdf;
}

const state::Provider<SummaryPdfExport>
    summaryPdfExportProvider([](state::Ref& ref) -> SummaryPdfExport {
        if (ref.watch(providers::fakeMediaProvider)) {
            return [](ui::ScreenContext&, QPointer<QWidget>, models::SummaryDetail summary) {
                return runPlaceholder(std::move(summary));
            };
        }
        const models::FontSettings fonts = ref.watch(providers::fontSettingsProvider);
        // This lambda is not a coroutine itself: it passes copies of the handle and fonts into
        // runExport's frame, so the task does not depend on the lambda staying alive. A change of
        // the watched font settings leads to a new function with the new fonts.
        return [graph = ref.container().handle(), fonts](ui::ScreenContext& context,
                                                         QPointer<QWidget> caller,
                                                         models::SummaryDetail summary) {
            return runExport(graph, fonts, &context, std::move(caller), std::move(summary));
        };
    });

} // namespace orva::features::summary
