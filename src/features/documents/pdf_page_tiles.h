#pragma once
// The pure parts of the PDF page view: where the pages sit, how a page is cut into tiles, the
// image cache that holds them, and which bands a paint draws.

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>

#include <list>
#include <optional>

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

// True when no pixel lets the ground through.
bool isOpaque(const QImage& image);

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

// Where a page at zoom 1 (`page`) is shown in the view, content (0, 0) being drawn at `origin`.
QRectF shownPage(const QRectF& page, QPointF origin, qreal zoom);

// A page shown at `shown` as drawn in device pixels: its top left on a whole device pixel and
// its width in device pixels. The paint, the tiles asked for and the place a rendered tile
// lands all take it from here, so that they agree to the pixel.
struct PagePixels {
    QPointF at;
    int width = 0;
};
PagePixels pagePixels(const QRectF& shown, qreal ratio);

// A paint's dirty rows cut into bands of at most `height` rows, top to bottom. A copied band
// lies between the ends of `sheet` (more than twice `reach`, the shadows' reach, from them),
// where every row of ground, shadow and paper edge is the same row of pixels; any other band
// is filled with the ground and draws the sheets [sheet, sheetEnd), those whose shadows may
// reach it. `pages` are at zoom 1, shown at `origin` scaled by `zoom`.
struct PageBand {
    QRect rect;
    int sheet = 0, sheetEnd = 0;
    bool copied = false;
};
QList<PageBand> layoutPageBands(const QRect& dirty, const QList<QRectF>& pages, QPointF origin,
                                qreal zoom, qreal reach, bool copyRows, int height);

} // namespace orva::features::documents
