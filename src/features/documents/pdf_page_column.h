#pragma once
// Our PDF page view: the pages in one scrolling column, rasterised with Qt PDF into a bounded
// image cache, panned, scrolled by wheel and keys, zoomed about a point. (Qt 6.4's own view
// has no interaction-end report, no view centre, no cache bound and no key steps.) Form
// fields show only as far as Qt PDF's page rendering draws them.

#include "features/documents/pdf_page_tiles.h"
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

class PdfPageColumn : public QWidget, public PdfZoomable {
    Q_OBJECT
public:
    static constexpr qint64 cacheBytes = 104'857'600;
    static_assert(qint64(PageTiles::side) * PageTiles::side * 4 <= cacheBytes);
    static constexpr qreal spacing = 12, maxZoom = 8, keyStep = 25, wheelFactor = 0.2;
    // A paint goes in bands of this many rows: Qt's raster engine hands every fill of more than
    // about 96 spans (the sheets' shadows and edges) to its thread pool, which costs more to
    // wake than the drawing. Away from a sheet's ends, every row of the ground, the shadow and
    // the paper's edge is the same: it is drawn once and copied down the band, which costs a
    // fraction of filling the shadows again.
    static constexpr int band = 64;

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
    // The band of copied rows for a sheet shown at this place and width, drawn when it changes.
    const QImage& sheetRow(const QRectF& shown, QColor ground, const ui::ShadowList& shadows,
                           qreal reach);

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
