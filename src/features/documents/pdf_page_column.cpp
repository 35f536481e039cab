/*
 * Shows a PDF as a scrolling, zoomable column of sheets drawn from cached tiles, with missing
 * tiles rendered on the global thread pool. Opening loads the bytes; once the document is ready
 * its pages are laid out, the zoom is fitted and the outcome is signalled. Wheel, key, drag and
 * pinch input changes the scroll or zoom and then goes through settle, which clamps the scroll,
 * reports the page and rebuilds the two request queues. renderNext starts one tile, and
 * tileRendered returns on the UI thread to cache it, repaint its place and start the next. The
 * pool task holds raw pointers to the document and the view, so endRender has to run before either
 * goes.
 */
#include "features/documents/pdf_page_column.h"

#include "l10n/tr.h"
#include "ui/blocks/document_pieces.h"
#include "ui/kit/focus_ring.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QThreadPool>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orva::features::documents {

namespace {
// The pages as screen readers meet them: a document named by the page in view, which the
// arrow keys scroll.
class PdfPagesAccessible : public QAccessibleWidget {
public:
    explicit PdfPagesAccessible(PdfPageColumn* column)
        : QAccessibleWidget(column, QAccessible::Document) {}
    QString text(QAccessible::Text t) const override {
        // The cast holds because the constructor accepts nothing but a PdfPageColumn.
        const auto* column = static_cast<const PdfPageColumn*>(object());
        if (t != QAccessible::Name || column->pageCount() == 0)
            return QAccessibleWidget::text(t);
        return l10n::Tr::tr(u"documents.viewer.page_semantics",
                            {{QStringLiteral("page"), QString::number(column->currentPage())},
                             {QStringLiteral("total"), QString::number(column->pageCount())}});
    }
};

// Qt asks the factories about an object's own class name and then about its base classes' names.
// Answering only for the first, and returning null otherwise, leaves other widgets to other
// factories.
QAccessibleInterface* pdfPagesFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* column = qobject_cast<PdfPageColumn*>(object);
    return column ? new PdfPagesAccessible(column) : nullptr;
}
} // namespace

// The document and the bytes it reads. Qt PDF serialises its own calls, so the pool renders
// while the UI thread reads page sizes; the view waits for the render before it lets go of them.
struct PdfPageColumn::Source {
    // Members are destroyed in reverse order: the document goes first, then the buffer it reads
    // from, then the bytes.
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
};

PdfPageColumn::PdfPageColumn(QWidget* parent)
    : QWidget(parent) {
    // A static initialiser runs once per process, so the factory is installed by the first view
    // and not again by later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(pdfPagesFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The ground is painted whole: a scroll step may move what is shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
}

PdfPageColumn::~PdfPageColumn() {
    // This must come first, while the members the task points at are still whole.
    endRender();
    // The document reports its close when it goes, after this class is gone.
    if (m_document)
        m_document->disconnect(this);
}

// Does nothing if no render was started since the last call. Otherwise it sets the flag before
// waiting: a task that has not yet looked at the flag skips its render, while one already past it
// runs to its end, so the UI thread can block here for as long as one tile takes.
void PdfPageColumn::endRender() {
    if (!m_render.valid())
        return;
    m_dropRender->store(true);
    m_render.wait();
    m_render = {};
    m_dropRender.reset();
}

// The order matters: the render is ended and the signals cut before the old source is replaced,
// because destroying that document reports a status change which onStatus would take for news of
// the new one.
void PdfPageColumn::open(const QByteArray& bytes, const QString& name) {
    endRender();
    if (m_document)
        m_document->disconnect(this);
    ++m_generation; // a result already sent for the last document is dropped when it arrives
    m_source = std::make_unique<Source>();
    m_source->bytes = bytes;
    m_source->buffer.setData(m_source->bytes);
    m_source->buffer.open(QIODevice::ReadOnly);
    m_document = &m_source->document;
    connect(m_document, &QPdfDocument::statusChanged, this, [this] { onStatus(); });
    setObjectName(name);
    m_cache.clear();
    m_wanted.clear();
    m_ahead.clear();
    // The dropped render will not reach tileRendered, the other place that clears this flag, so
    // without this line no tile of the new document would ever start.
    m_inFlight = false;
    m_ready = false;
    m_document->load(&m_source->buffer);
    // Covers a status already reached inside load. If the signal has reported it by then, m_ready
    // turns this second call into a no-op.
    onStatus();
}

// Runs on each status change until an outcome is reported. m_ready is set on failure and for a
// document without pages too, so it means that the outcome has been told, not that there is
// something to show.
void PdfPageColumn::onStatus() {
    if (m_ready)
        return;
    const auto status = m_document->status();
    if (status == QPdfDocument::Status::Error) {
        m_ready = true; // reported once
        Q_EMIT failed();
        return;
    }
    if (status != QPdfDocument::Status::Ready)
        return;
    QList<QSizeF> sizes;
    for (int i = 0; i < m_document->pageCount(); ++i)
        sizes.append(m_document->pagePointSize(i));
    // Laid out in points at zoom 1; zoom and scroll are applied later, so neither needs a new
    // layout.
    m_layout = layoutPageColumn(sizes, spacing);
    m_ready = true;
    if (sizes.isEmpty()) {
        Q_EMIT failed();
        return;
    }
    m_zoom = PdfZoomController::fitZoom(viewSize(), documentSize());
    // A view that has no width yet cannot give a useful fit, so the flag stays false and
    // resizeEvent fits again at the first real width.
    m_fitted = width() > 0;
    m_scroll = {};
    settle();
    update();
    Q_EMIT ready();
}

// Each axis is decided by itself. Content 600 wide in a view 1000 wide is centred at x = 200;
// content 1500 wide scrolled by 300 starts at x = -300.
QPointF PdfPageColumn::contentOrigin() const {
    const QSizeF content = m_layout.size * m_zoom;
    const qreal x = content.width() < width() ? (width() - content.width()) / 2 : -m_scroll.x();
    const qreal y = content.height() < height() ? (height() - content.height()) / 2 : -m_scroll.y();
    return {x, y};
}

// At a pixel ratio of 1.5, an origin of -10.4 is -15.6 device pixels, rounds to -16 and comes back
// as about -10.67.
QPointF PdfPageColumn::paintOrigin() const {
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = contentOrigin();
    return {std::round(origin.x() * ratio) / ratio, std::round(origin.y() * ratio) / ratio};
}

// Callers read paintOrigin before they change the scroll and call this after settle, so the step
// measured here is what is left after clamping. At the end of the content it can be zero, and then
// nothing is painted.
void PdfPageColumn::repaintFrom(QPointF origin, double zoom) {
    const QPointF step = paintOrigin() - origin;
    const qreal ratio = devicePixelRatioF();
    // The focus ring lies along the edges and must not move with the pages.
    const bool movable = zoom == m_zoom && step.x() == 0 && ratio == std::round(ratio) &&
                         std::abs(step.y()) < height() && !ui::hasKeyboardFocus(this);
    if (!movable)
        update();
    else if (step.y() != 0)
        scroll(0, static_cast<int>(step.y()));
}

// The inverse of contentOrigin, giving a point in the unscaled layout. In an 800 by 600 view at
// zoom 2, with larger content scrolled to (100, 400), the middle is (400 + 100, 300 + 400) / 2 =
// (250, 350).
QPointF PdfPageColumn::visibleCentre() const {
    const QPointF origin = contentOrigin();
    return (QPointF(width() / 2.0, height() / 2.0) - origin) / m_zoom;
}

// Returns 0 without pages. The gap between two pages is shared half and half: if page 1 ends at
// 804 and the spacing is 12, a middle at 809 still counts as page 1 and one at 811 as page 2.
// Anything below the last page counts as the last.
int PdfPageColumn::currentPage() const {
    if (m_layout.pages.isEmpty())
        return 0;
    const qreal middle = visibleCentre().y();
    for (int i = 0; i < m_layout.pages.size(); ++i) {
        if (middle < m_layout.pages[i].bottom() + spacing / 2)
            return i + 1;
    }
    return int(m_layout.pages.size());
}

// Has to follow every change of scroll, zoom or view size, and m_lastStep must be set before it,
// since requestVisible reads that to order its queue.
void PdfPageColumn::settle() {
    const QSizeF content = m_layout.size * m_zoom;
    // Content smaller than the view gives an upper bound of 0, which resets the scroll and leaves
    // the centring to contentOrigin. Content 2000 high in a view 600 high may scroll from 0 to
    // 1400.
    m_scroll.setX(std::clamp(m_scroll.x(), 0.0, std::max(0.0, content.width() - width())));
    m_scroll.setY(std::clamp(m_scroll.y(), 0.0, std::max(0.0, content.height() - height())));
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        Q_EMIT pageChanged(page);
    }
    Q_EMIT scrolled();
    requestVisible();
}

QRectF PdfPageColumn::aheadArea() const {
    // Up to one and a half views each way, within half the image budget.
    const qreal rows = 1.5 * height();
    return QRectF(rect()).adjusted(0, -rows, 0, rows);
}

// Rebuilds both queues from nothing, so requests from an earlier position vanish. Looking up the
// held tiles also moves them to the recent end of the cache, which keeps tiles in or near the view
// from being the first evicted.
void PdfPageColumn::requestVisible() {
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = paintOrigin();
    const QRectF view(rect());
    const QRectF ahead = aheadArea();
    m_wanted.clear();
    struct Near {
        qreal distance;
        TileRequest request;
        qint64 bytes;
    };
    QList<Near> near;
    for (int i = 0; i < m_layout.pages.size(); ++i) {
        const QRectF& page = m_layout.pages[i];
        const QRectF shown = shownPage(page, origin, m_zoom);
        const QRectF met = shown & ahead;
        if (met.isEmpty())
            continue;
        // The same snapping as in paintPage and tilePlace. All three must agree on the pixel
        // width, because it is part of the cache key.
        const auto [at, width] = pagePixels(shown, ratio);
        const PageTiles tiles = pageTiles(page.size(), width);
        // From view coordinates to the page's own device pixels, rounded outwards so that a partly
        // covered pixel still brings in its tile.
        const QRect area = QRectF((met.topLeft() - at) * ratio, met.size() * ratio).toAlignedRect();
        for (int tile : tiles.within(area)) {
            if (m_cache.find(i, width, tile))
                continue;
            const TileRequest request{i, width, tile};
            const QRectF place(at + QPointF(tiles.tile(tile).topLeft()) / ratio,
                               QSizeF(tiles.tile(tile).size()) / ratio);
            if (place.intersects(view)) {
                m_wanted.append(request);
                continue;
            }
            // The side the pages are moving from comes first.
            const bool below = place.top() >= view.bottom();
            // The distance from the view's edge. Tiles on the side the pages are leaving count
            // double plus one: after a step down, a tile 300 below scores 300 and one 150 above
            // scores 301, so the lower one goes first. A last step of 0 counts as down.
            const qreal gap = below ? place.top() - view.bottom() : view.top() - place.bottom();
            const bool onTheWay = (below && m_lastStep >= 0) || (!below && m_lastStep < 0);
            near.append({onTheWay ? gap : 2 * gap + 1, request,
                         qint64(tiles.tile(tile).width()) * tiles.tile(tile).height() * 4});
        }
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Near& a, const Near& b) { return a.distance < b.distance; });
    m_ahead.clear();
    // Only tiles outside the view are charged, at four bytes a pixel, so that rendering ahead
    // cannot fill the cache by itself. The nearest are taken first, and the first one that does
    // not fit ends the list.
    qint64 budget = cacheBytes / 2;
    for (const Near& n : std::as_const(near)) {
        budget -= n.bytes;
        if (budget < 0)
            break;
        m_ahead.append(n.request);
    }
    renderNext();
}

// Gives 0 when everything fits, which also avoids dividing by zero. With 1400 of room, a scroll of
// 350 is 0.25.
double PdfPageColumn::scrollFraction() const {
    const qreal room = m_layout.size.height() * m_zoom - height();
    return room > 0 ? m_scroll.y() / room : 0;
}

void PdfPageColumn::scrollToFraction(double fraction) {
    const QPointF origin = paintOrigin();
    const qreal room = m_layout.size.height() * m_zoom - height();
    const qreal y = std::clamp(fraction, 0.0, 1.0) * std::max(0.0, room);
    // Stored before settle, so that the tiles ahead are ordered for this move and not the one
    // before.
    m_lastStep = y - m_scroll.y();
    m_scroll.setY(y);
    settle();
    repaintFrom(origin, m_zoom);
}

// A purely horizontal move leaves m_lastStep alone, so the vertical direction last used still
// decides which side is rendered first.
void PdfPageColumn::scrollBy(QPointF delta) {
    const QPointF origin = paintOrigin();
    m_scroll += delta;
    if (delta.y() != 0)
        m_lastStep = delta.y();
    settle();
    repaintFrom(origin, m_zoom);
}

// Solves visibleCentre for the scroll: position (300, 1000) at zoom 2 in an 800 by 600 view gives
// (600 - 400, 2000 - 300) = (200, 1700). Near the edges settle clamps this, and the position then
// lies off the middle. Tile widths follow the zoom, so the whole view is painted again.
void PdfPageColumn::applyZoom(QPointF position, double zoom) {
    m_zoom = std::clamp(zoom, 0.01, double(maxZoom));
    // `position` stays at the middle of the view.
    m_scroll = position * m_zoom - QPointF(width() / 2.0, height() / 2.0);
    settle();
    update();
}

void PdfPageColumn::setZoom(QPointF position, double zoom, std::chrono::milliseconds duration) {
    // Stopped even when the new zoom is applied at once; otherwise the old animation would go on
    // overwriting it.
    if (m_animation)
        m_animation->stop();
    const auto length = ui::AppMotion::durationOf(duration);
    if (length.count() <= 0) {
        applyZoom(position, zoom);
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(ui::AppMotion::changeCurve());
    }
    // The animation object is reused, and its previous connection captured the previous position.
    // Left in place, both handlers would run on each value and pull the view to two places.
    m_animation->disconnect(this);
    m_animation->setStartValue(m_zoom);
    m_animation->setEndValue(zoom);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this, position](const QVariant& v) { applyZoom(position, v.toDouble()); });
    ui::AppMotion::start(*m_animation, duration);
}

// Called while painting, so the render is queued to start once the paint is over. During a render
// nothing is posted, as tileRendered goes on with the queue itself. The tile in flight can be
// queued again here; renderNext skips it once the cache holds it.
void PdfPageColumn::want(TileRequest request) {
    m_ahead.removeOne(request);
    if (!m_wanted.contains(request))
        m_wanted.append(request);
    if (!m_inFlight)
        QMetaObject::invokeMethod(this, &PdfPageColumn::renderNext, Qt::QueuedConnection);
}

// Also empty for a page number outside the layout. The place is worked out with the same steps as
// in paintPage, so a repaint covers the pixels where the tile will be drawn.
QRectF PdfPageColumn::tilePlace(const TileRequest& request) const {
    if (request.page < 0 || request.page >= m_layout.pages.size())
        return {};
    const qreal ratio = devicePixelRatioF();
    const QRectF& page = m_layout.pages[request.page];
    const QPointF origin = paintOrigin();
    const PagePixels pixels = pagePixels(shownPage(page, origin, m_zoom), ratio);
    if (pixels.width != request.width)
        return {};
    const QRect tile = pageTiles(page.size(), request.width).tile(request.tile);
    return QRectF(pixels.at + QPointF(tile.topLeft()) / ratio, QSizeF(tile.size()) / ratio);
}

// Takes requests until one is worth rendering, starts it and returns. Stale ones are discarded
// here and not when the view moves, so queued requests need no upkeep.
void PdfPageColumn::renderNext() {
    if (m_inFlight || !m_source)
        return;
    const QRectF ahead = aheadArea();
    while (!m_wanted.isEmpty() || !m_ahead.isEmpty()) {
        const TileRequest request =
            !m_wanted.isEmpty() ? m_wanted.takeFirst() : m_ahead.takeFirst();
        const QRectF where = tilePlace(request);
        if (where.isEmpty() || !where.intersects(ahead) ||
            m_cache.find(request.page, request.width, request.tile))
            continue; // scrolled or zoomed away, or already there
        const PageTiles tiles = pageTiles(m_layout.pages[request.page].size(), request.width);
        const QRect tile = tiles.tile(request.tile);
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        // A tile that covers the whole page is rendered directly at its size. Otherwise the page
        // is scaled to its full pixel size and clipped to the tile, so that neighbouring tiles
        // meet exactly.
        if (tile.size() != tiles.full) {
            options.setScaledSize(tiles.full);
            options.setScaledClipRect(tile);
        }
        m_inFlight = true;
        // Held by shared pointer because a std::promise cannot be copied, and the pool takes the
        // task as a std::function.
        auto done = std::make_shared<std::promise<void>>();
        // Replacing the earlier future does not wait. Its task has already posted its image, and
        // after that it touches only the promise it shares.
        m_render = done->get_future();
        m_dropRender = std::make_shared<std::atomic<bool>>(false);
        // The view waits for `done` before the document or the view itself goes, so both
        // outlive this task; a result posted to a view closed since is discarded with it.
        QThreadPool::globalInstance()->start([document = m_document, request, size = tile.size(),
                                              options, column = this, generation = m_generation,
                                              drop = m_dropRender, done] {
            // Looked at once, before the render. A dropped task posts nothing but still fulfils
            // the promise, or endRender would wait forever.
            if (!drop->load()) {
                QImage image = document->render(request.page, size, options);
                // A page without transparent pixels is copied, not blended, when drawn; one
                // with them is blended as premultiplied, without a conversion on every draw.
                if (image.format() == QImage::Format_ARGB32 && isOpaque(image))
                    image.reinterpretAsFormat(QImage::Format_RGB32);
                else if (image.format() == QImage::Format_ARGB32)
                    image.convertTo(QImage::Format_ARGB32_Premultiplied);
                QMetaObject::invokeMethod(
                    column,
                    [column, request, generation, image = std::move(image)]() mutable {
                        // Compared on the UI thread, where open changes the number, so no lock is
                        // needed.
                        if (column->m_generation == generation)
                            column->tileRendered(request, std::move(image));
                    },
                    Qt::QueuedConnection);
            }
            // Must stay the last step: from here on endRender may return and the document may be
            // destroyed.
            done->set_value();
        });
        return;
    }
}

void PdfPageColumn::tileRendered(TileRequest request, QImage image) {
    m_inFlight = false;
    // Drawn at its own size: a copy of its pixels, where a scaled draw would filter them. A
    // tile that gives no image is held empty, so that it is not asked for again.
    image.setDevicePixelRatio(devicePixelRatioF());
    m_cache.put(request.page, request.width, std::move(image), request.tile);
    // Empty if the zoom has changed since or the tile lies outside the view. The image stays
    // cached for later, and no paint is spent on it.
    const QRectF where = tilePlace(request) & QRectF(rect());
    if (!where.isEmpty())
        update(where.toAlignedRect());
    renderNext();
}

void PdfPageColumn::paintPage(QPainter& p, int page, const QRectF& shown, const QRect& strip) {
    const qreal ratio = devicePixelRatioF();
    const QSizeF points = m_layout.pages[page].size();
    const auto [at, width] = pagePixels(shown, ratio);
    const PageTiles tiles = pageTiles(points, width);
    // The strip in the page's pixels.
    const QRect area = QRectF((QRectF(strip).topLeft() - at) * ratio, QSizeF(strip.size()) * ratio)
                           .toAlignedRect();
    const QList<int> needed = tiles.within(area);
    QList<int> missing;
    for (int tile : needed) {
        if (!m_cache.find(page, width, tile))
            missing.append(tile);
    }
    if (!missing.isEmpty()) {
        // Meanwhile the page as it was last drawn at another zoom, scaled.
        if (const auto other = m_cache.otherWidth(page, width)) {
            const PageTiles before = pageTiles(points, *other);
            // Pixels now for each pixel then. From a held width of 600 to 1200 the scale is 2, so
            // rows 400 to 600 of the strip are looked up as rows 200 to 300 of the old tiles.
            const qreal scale = qreal(width) / *other;
            const QRect seen = QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale)
                                   .toAlignedRect();
            for (int tile : before.within(seen)) {
                const QImage* image = m_cache.find(page, *other, tile);
                if (!image || image->isNull())
                    continue;
                const QRectF from = before.tile(tile);
                p.drawImage(
                    QRectF(at + from.topLeft() * scale / ratio, from.size() * scale / ratio),
                    *image);
            }
        }
        for (int tile : missing)
            want(TileRequest{page, width, tile});
    }
    for (int tile : needed) {
        const QImage* image = m_cache.find(page, width, tile);
        if (image && !image->isNull())
            p.drawImage(at + QPointF(tiles.tile(tile).topLeft()) / ratio, *image);
    }
}

namespace {
// How far a sheet's shadows reach past its edges, with room for the edge's antialiasing.
qreal shadowReach(const ui::ShadowList& shadows) {
    // Adding both offsets gives one bound for all four sides. A shadow offset by (0, 4) with
    // spread 1 and blur 10 reaches 4 + 1 + 10 + 2 = 17.
    qreal reach = 2;
    for (const ui::BoxShadow& s : shadows.value_or(QList<ui::BoxShadow>{}))
        reach = std::max(reach, std::abs(s.offset.x()) + std::abs(s.offset.y()) + s.spreadRadius +
                                    s.blurRadius + 2);
    return reach;
}

void paintSheet(QPainter& p, const QRectF& shown, const ui::ShadowList& shadows) {
    ui::BoxDecoration sheet;
    sheet.color = ui::paperWhite();
    sheet.shadows = shadows;
    ui::paintBoxDecoration(p, shown, sheet);
}
} // namespace

const QImage& PdfPageColumn::sheetRow(const QRectF& shown, QColor ground,
                                      const ui::ShadowList& shadows, qreal reach) {
    // Everything the row's pixels depend on. The reach is left out because it is derived from the
    // shadows, which are compared.
    const RowKey key{shown.left(), shown.width(), width(), ground.rgba(), shadows};
    if (m_row.isNull() || m_rowKey != key) {
        // One row under a sheet reaching far above and below it, copied into a band's height,
        // so that a band is one copy of pixels.
        QImage row(width(), 1, QImage::Format_RGB32);
        QPainter rp(&row);
        rp.setClipRect(row.rect());
        rp.fillRect(row.rect(), ground);
        // With a reach of 17 the sheet runs from -132 to 132, so row 0 lies at its middle and
        // shows none of the shadow of its ends.
        paintSheet(rp, QRectF(shown.left(), -4 * reach - 64, shown.width(), 8 * reach + 128),
                   shadows);
        rp.end();
        m_row = QImage(width(), band, QImage::Format_RGB32);
        // Both images have the same width and format, so their lines are equally long and can be
        // copied whole.
        for (int y = 0; y < band; ++y)
            std::memcpy(m_row.scanLine(y), row.constScanLine(0), size_t(row.bytesPerLine()));
        m_rowKey = key;
    }
    return m_row;
}

void PdfPageColumn::paintEvent(QPaintEvent* event) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    const QColor ground = ui::DocumentLook::ground(theme);
    const QPointF origin = paintOrigin();
    const ui::ShadowList shadows = ui::DocumentLook::sheetShadow(theme);
    const qreal reach = shadowReach(shadows);
    const auto sheetAt = [&](int i) { return shownPage(m_layout.pages[i], origin, m_zoom); };
    // The copied row is drawn in device pixels, so rows are copied only at one to one.
    for (const PageBand& b : layoutPageBands(event->rect(), m_layout.pages, origin, m_zoom, reach,
                                             devicePixelRatioF() == 1, band)) {
        p.setClipRect(b.rect);
        if (b.copied) {
            // The source starts at the band's own x because the row spans the whole view. Its y
            // can be 0 for any band, since the rows are all alike.
            p.drawImage(b.rect.topLeft(), sheetRow(sheetAt(b.sheet), ground, shadows, reach),
                        QRect(b.rect.left(), 0, b.rect.width(), b.rect.height()));
        } else {
            p.fillRect(b.rect, ground);
        }
        // A sheet is painted even if only its shadow may reach the band, but its tiles are drawn
        // and asked for only where the sheet itself meets it.
        for (int i = b.sheet; i < b.sheetEnd; ++i) {
            const QRectF shown = sheetAt(i);
            if (!b.copied)
                paintSheet(p, shown, shadows);
            if (shown.intersects(b.rect))
                paintPage(p, i, shown, b.rect);
        }
    }
    p.setClipping(false);
    // The keys scroll and zoom the pages while this ring shows.
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, QRectF(rect()), 0, theme.controls.focusRing);
}

// The zoom is fitted once, at the first real width; later resizes keep the user's zoom and only
// clamp the scroll to the new view.
void PdfPageColumn::resizeEvent(QResizeEvent*) {
    if (m_ready && !m_layout.pages.isEmpty() && !m_fitted && width() > 0) {
        m_fitted = true;
        m_zoom = PdfZoomController::fitZoom(viewSize(), documentSize());
    }
    settle();
    Q_EMIT viewResized();
}

void PdfPageColumn::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // The desktop's pinch: a zoom about the view's middle, told as a gesture end.
        const double factor = std::pow(1.0015, event->angleDelta().y());
        applyZoom(visibleCentre(), m_zoom * factor);
        Q_EMIT interactionEnded();
    } else {
        // A notch of 120 away from the user scrolls up by 120 * 0.2 = 24.
        scrollBy(QPointF(0, -event->angleDelta().y() * wheelFactor));
    }
    event->accept();
}

void PdfPageColumn::keyPressEvent(QKeyEvent* event) {
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Up:
        step = {0, -keyStep};
        break;
    case Qt::Key_Down:
        step = {0, keyStep};
        break;
    case Qt::Key_Left:
        step = {-keyStep, 0};
        break;
    case Qt::Key_Right:
        step = {keyStep, 0};
        break;
    default:
        // Keys not used here go to the base class, which ignores them so that a parent can act on
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    scrollBy(step);
}

void PdfPageColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The stored point doubles as the sign that a drag is under way.
        m_dragFrom = event->position().toPoint();
        m_panned = false;
    }
}

void PdfPageColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom)
        return;
    const QPoint now = event->position().toPoint();
    // Old minus new, so the pages follow the pointer: moving it up by 20 scrolls down by 20. The
    // start point then moves along, making each step relative to the last event.
    scrollBy(QPointF(*m_dragFrom - now));
    m_dragFrom = now;
    m_panned = true;
}

void PdfPageColumn::mouseReleaseEvent(QMouseEvent*) {
    // A press and release without movement is a click and reports no interaction.
    if (m_dragFrom && m_panned)
        Q_EMIT interactionEnded();
    m_dragFrom.reset();
}

bool PdfPageColumn::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a change relative to the current zoom: 0.1 makes it 1.1 times as large.
            // The end of the interaction is told only when the gesture ends, not for each step.
            applyZoom(visibleCentre(), m_zoom * (1 + gesture->value()));
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            Q_EMIT interactionEnded();
            return true;
        }
    }
    return QWidget::event(event);
}

void PdfPageColumn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace orva::features::documents
