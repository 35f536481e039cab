#pragma once
// Our PDF page view: the pages in one scrolling column, rasterised with Qt PDF into a bounded
// image cache, panned, scrolled by wheel and keys, zoomed about a point. (Qt 6.4's own view
// has no interaction-end report, no view centre, no cache bound and no key steps.) Form
// fields show only as far as Qt PDF's page rendering draws them.

#include "features/documents/pdf_zoom.h"
#include "ui/theme/decoration.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <atomic>
#include <future>
#include <list>
#include <memory>
#include <optional>

class QPdfDocument;
class QVariantAnimation;

namespace orva::features::documents {

// Page images by (page, pixel width, tile), the least recently used dropped beyond the budget.
// The budget bounds every image too: one larger than the whole budget is not held.
class PageImageCache {
public:
    explicit PageImageCache(qint64 budgetBytes)
        : m_budget(budgetBytes) {}
    const QImage* find(int page, int width, int tile = 0);
    // False when the image alone is over the budget (it is then not held).
    bool put(int page, int width, QImage image, int tile = 0);
    // A width at which some tile of the page is held, other than `except`: the most recent.
    std::optional<int> otherWidth(int page, int except) const;
    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_order.size()); }
    // The largest image held, in pixels.
    qint64 largestPixels() const;
    void clear();

private:
    struct Key {
        int page, width, tile;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.page, key.width, key.tile);
    }
    qint64 m_budget;
    qint64 m_bytes = 0;
    std::list<Key> m_order; // most recent first
    QHash<Key, std::pair<QImage, std::list<Key>::iterator>> m_images;
};

// A page rasterised `width` pixels wide, cut into square tiles of at most `side` pixels a side,
// so that no image of a page is ever over side x side pixels, however large the page or the
// zoom. Tiles are numbered row by row.
struct PageTiles {
    static constexpr int side = 1024;
    QSize full; // the whole page in pixels; empty when it cannot be drawn
    int columns = 0, rows = 0;
    QRect tile(int index) const;
    // The tiles that meet `area` (page pixels), row by row.
    QList<int> within(const QRect& area) const;
};
PageTiles pageTiles(QSizeF points, int width);

// Where each page sits at zoom 1 (PDF points), with the 12-unit margins around and between.
struct PageColumnLayout {
    QList<QRectF> pages;
    QSizeF size;
};
PageColumnLayout layoutPageColumn(const QList<QSizeF>& pageSizes, qreal spacing);

class PdfPageColumn : public QWidget, public PdfZoomable {
    Q_OBJECT
public:
    static constexpr qint64 cacheBytes = 104'857'600;
    static_assert(qint64(PageTiles::side) * PageTiles::side * 4 <= cacheBytes);
    static constexpr qreal spacing = 12, maxZoom = 8, keyStep = 25, wheelFactor = 0.2;

    explicit PdfPageColumn(QWidget* parent = nullptr);
    ~PdfPageColumn() override;

    // Loads the bytes; `ready` or `failed` follows.
    void open(const QByteArray& bytes, const QString& name);
    bool isReady() const { return m_ready; }
    int pageCount() const { return int(m_layout.pages.size()); }
    // 1-based: the page under the middle of the view.
    int currentPage() const;
    const PageImageCache& cache() const { return m_cache; }
    // True while a tile is being rendered or waits to be.
    bool isRendering() const { return m_inFlight || !m_wanted.isEmpty() || !m_ahead.isEmpty(); }
    // The document shown; it goes with the view or with the next `open`.
    const QPdfDocument* document() const { return m_document; }

    // 0..1 down the scrollable height, for the scroll thumb.
    double scrollFraction() const;
    void scrollToFraction(double fraction);
    void scrollBy(QPointF delta);

    QSizeF documentSize() const override { return m_layout.size; }
    QSizeF viewSize() const override { return size(); }
    QPointF visibleCentre() const override;
    double currentZoom() const override { return m_zoom; }
    void setZoom(QPointF position, double zoom, std::chrono::milliseconds duration) override;

Q_SIGNALS:
    void ready();
    void failed();
    void pageChanged(int page);
    void viewResized();
    void interactionEnded();
    void scrolled();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void onStatus();
    // Keeps the scroll inside the content; tells a page change.
    void settle();
    void applyZoom(QPointF position, double zoom);
    QPointF contentOrigin() const; // where content (0, 0) is drawn in the view
    // On whole device pixels, so that the pixels already shown can be moved.
    QPointF paintOrigin() const;
    // After the view moved from `origin` at `zoom`: a vertical step moves the pixels shown and
    // paints only the uncovered strip; anything else paints the whole view.
    void repaintFrom(QPointF origin, double zoom);
    // Tiles are rendered off the UI thread, one at a time, the tiles in view first in the order
    // the paint met them, then those just outside the view (the way the pages move first), so
    // that a scroll finds them ready. A paint draws what is held (or the page at another zoom,
    // scaled) and asks for the rest.
    struct TileRequest {
        int page, width, tile;
        bool operator==(const TileRequest&) const = default;
    };
    void want(TileRequest request);
    // Asks for the tiles in view that are not held, ahead of the paint, and those near it.
    void requestVisible();
    void renderNext();
    void tileRendered(TileRequest request, QImage image);
    // Drops the render in flight and waits until the pool no longer reads the document: before
    // the document or the view goes. Its result, if already sent, is dropped on arrival.
    void endRender();
    // Where a tile of the page as shown now lies in the view's coordinates; empty when the page
    // is shown at another width.
    QRectF tilePlace(const TileRequest& request) const;
    // The view with the rows rendered ahead above and below.
    QRectF aheadArea() const;
    void paintPage(QPainter& p, int page, const QRectF& shown, const QRect& strip);

    struct Source;
    std::unique_ptr<Source> m_source;
    QPdfDocument* m_document = nullptr;
    quint64 m_generation = 0;
    // The render on the pool: done when it no longer reads the document; `m_dropRender` tells
    // it to skip a render it has not begun.
    std::future<void> m_render;
    std::shared_ptr<std::atomic<bool>> m_dropRender;
    PageColumnLayout m_layout;
    PageImageCache m_cache{cacheBytes};
    QList<TileRequest> m_wanted, m_ahead;
    bool m_inFlight = false;
    qreal m_lastStep = 0; // the last vertical scroll step, for the side rendered first
    // One row of ground, shadow and paper across the view, for the rows of a sheet away from
    // its ends, and what it was drawn for.
    struct RowKey {
        qreal left, width;
        int viewWidth;
        QRgb ground;
        std::optional<QList<ui::BoxShadow>> shadows;
        bool operator==(const RowKey&) const = default;
    };
    QImage m_row;
    RowKey m_rowKey{};
    QVariantAnimation* m_animation = nullptr;
    QPointF m_scroll;
    double m_zoom = 1;
    bool m_ready = false;
    bool m_fitted = false;
    int m_lastPage = 0;
    std::optional<QPoint> m_dragFrom;
    bool m_panned = false;
};

} // namespace orva::features::documents
