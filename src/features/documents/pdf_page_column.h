#pragma once
// Our PDF page view: the pages in one scrolling column, rasterised with Qt PDF into a bounded
// image cache, panned, scrolled by wheel and keys, zoomed about a point. (Qt 6.4's own view
// has no interaction-end report, no view centre, no cache bound and no key steps.) Form
// fields show only as far as Qt PDF's page rendering draws them.

#include "features/documents/pdf_zoom.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <list>

class QPdfDocument;
class QVariantAnimation;

namespace orva::features::documents {

// Page images by (page, pixel width), the least recently used dropped beyond the budget.
class PageImageCache {
public:
    explicit PageImageCache(qint64 budgetBytes)
        : m_budget(budgetBytes) {}
    const QImage* find(int page, int width);
    void put(int page, int width, QImage image);
    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_order.size()); }
    void clear();

private:
    using Key = QPair<int, int>;
    qint64 m_budget;
    qint64 m_bytes = 0;
    std::list<Key> m_order; // most recent first
    QHash<Key, std::pair<QImage, std::list<Key>::iterator>> m_images;
};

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
    const QImage* pageImage(int page, int width);

    QPdfDocument* m_document;
    QBuffer m_buffer;
    QByteArray m_bytes;
    PageColumnLayout m_layout;
    PageImageCache m_cache{cacheBytes};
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
