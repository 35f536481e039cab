/*
 * Keeps tile images in a cache bounded by bytes, and does the arithmetic that places pages, tiles
 * and paint bands. Pages are laid out at zoom 1, moved into view coordinates by shownPage and
 * snapped to device pixels by pagePixels. The resulting pixel width defines the tile grid and is
 * part of the cache key, so tiles of different widths are held side by side. The functions outside
 * the cache keep no state.
 */
#include "features/documents/pdf_page_tiles.h"

#include <algorithm>
#include <cmath>

namespace orva::features::documents {

// A hit counts as a use: splice moves the key to the front without invalidating the iterator
// stored beside the image. The pointer leads into the hash, so use it before the next put or
// clear.
const QImage* PageImageCache::find(int page, int width, int tile) {
    const auto it = m_images.find(Key{page, width, tile});
    if (it == m_images.end())
        return nullptr;
    m_order.splice(m_order.begin(), m_order, it->second);
    return &it->first;
}

// An entry under the same key is removed first, even if the new image is then refused as larger
// than the whole budget. A null image takes 0 bytes and can be held.
bool PageImageCache::put(int page, int width, QImage image, int tile) {
    const Key key{page, width, tile};
    if (const auto it = m_images.find(key); it != m_images.end()) {
        m_bytes -= it->first.sizeInBytes();
        m_order.erase(it->second);
        m_images.erase(it);
    }
    if (image.sizeInBytes() > m_budget)
        return false;
    m_bytes += image.sizeInBytes();
    m_order.push_front(key);
    m_images.insert(key, {std::move(image), m_order.begin()});
    // Evicts from the least recently used end. The new image is at the front and fits the budget
    // alone, so it is never evicted here.
    while (m_bytes > m_budget) {
        const Key oldest = m_order.back();
        m_order.pop_back();
        m_bytes -= m_images.value(oldest).first.sizeInBytes();
        m_images.remove(oldest);
    }
    return true;
}

// The keys are in order of use, so this finds the width used most recently. It does not count as a
// use.
std::optional<int> PageImageCache::otherWidth(int page, int except) const {
    for (const Key& key : m_order) {
        if (key.page == page && key.width != except)
            return key.width;
    }
    return std::nullopt;
}

qint64 PageImageCache::largestPixels() const {
    qint64 out = 0;
    for (const auto& [image, at] : m_images)
        out = std::max(out, qint64(image.width()) * image.height());
    return out;
}

void PageImageCache::clear() {
    m_images.clear();
    m_order.clear();
    m_bytes = 0;
}

// Reads four bytes a pixel, so the image must be in a 32-bit format. An image without pixels
// counts as opaque.
bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

// Tiles are numbered row by row: with 3 columns, index 4 is the second tile of the second row.
// Those at the right and bottom edges are cut to the page.
QRect PageTiles::tile(int index) const {
    if (columns <= 0 || index < 0 || index >= columns * rows)
        return {};
    const int x = (index % columns) * side, y = (index / columns) * side;
    return QRect(x, y, std::min(side, full.width() - x), std::min(side, full.height() - y));
}

QList<int> PageTiles::within(const QRect& area) const {
    const QRect meet = area & QRect(QPoint(0, 0), full);
    QList<int> out;
    if (meet.isEmpty())
        return out;
    // QRect's bottom and right are the last pixels inside, hence the inclusive comparison; an area
    // ending on a tile's edge does not bring in the next tile.
    for (int row = meet.top() / side; row <= meet.bottom() / side; ++row) {
        for (int column = meet.left() / side; column <= meet.right() / side; ++column)
            out.append(row * columns + column);
    }
    return out;
}

PageTiles pageTiles(QSizeF points, int width) {
    // Past this the tile numbers and Qt PDF's pixel coordinates would overflow.
    constexpr double largest = 1 << 30;
    PageTiles out;
    // Written as a negated comparison so that a NaN size is rejected too. A refused size gives an
    // empty grid without tiles.
    if (width <= 0 || !(points.width() > 0) || !(points.height() > 0))
        return out;
    const double height = std::round(points.height() * width / points.width());
    if (height < 1 || height > largest || width > largest)
        return out;
    out.full = QSize(width, int(height));
    out.columns = (out.full.width() + PageTiles::side - 1) / PageTiles::side;
    out.rows = (out.full.height() + PageTiles::side - 1) / PageTiles::side;
    if (qint64(out.columns) * out.rows > INT_MAX)
        return PageTiles{};
    return out;
}

// Narrower pages are centred on the widest. With spacing 12, pages of 600 by 800 and 400 by 500
// start at (12, 12) and (112, 824), in a column of 624 by 1336.
PageColumnLayout layoutPageColumn(const QList<QSizeF>& pageSizes, qreal spacing) {
    PageColumnLayout out;
    qreal widest = 0;
    for (const QSizeF& s : pageSizes)
        widest = std::max(widest, s.width());
    qreal y = spacing;
    for (const QSizeF& s : pageSizes) {
        out.pages.append(QRectF(spacing + (widest - s.width()) / 2, y, s.width(), s.height()));
        y += s.height() + spacing;
    }
    out.size = pageSizes.isEmpty() ? QSizeF() : QSizeF(widest + 2 * spacing, y);
    return out;
}

QRectF shownPage(const QRectF& page, QPointF origin, qreal zoom) {
    return QRectF(origin + page.topLeft() * zoom, page.size() * zoom);
}

// The width is rounded by itself and not from the rounded edges, so scrolling cannot change it and
// make the cached tiles miss.
PagePixels pagePixels(const QRectF& shown, qreal ratio) {
    return {QPointF(std::round(shown.x() * ratio) / ratio, std::round(shown.y() * ratio) / ratio),
            int(std::lround(shown.width() * ratio))};
}

QList<PageBand> layoutPageBands(const QRect& dirty, const QList<QRectF>& pages, QPointF origin,
                                qreal zoom, qreal reach, bool copyRows, int height) {
    const auto sheetAt = [&](int i) { return shownPage(pages[i], origin, zoom); };
    copyRows = copyRows && !pages.isEmpty();
    QList<PageBand> out;
    int page = 0; // the first sheet that may reach the rows being laid out
    for (int top = dirty.top(); top <= dirty.bottom();) {
        // Rows go downwards, so a sheet left behind is never needed again. The band height serves
        // as slack for its shadow.
        while (page + 1 < pages.size() && sheetAt(page).bottom() + height < top)
            ++page;
        int rows = std::min(height, dirty.bottom() + 1 - top);
        if (copyRows) {
            const QRectF shown = sheetAt(page);
            // Only rows at least twice the reach inside the sheet are uniform. A sheet from 100 to
            // 900 with a reach of 17 can be copied from 134 up to, but not including, 866.
            const int first = int(std::ceil(shown.top() + 2 * reach));
            const int end = int(std::floor(shown.bottom() - 2 * reach));
            if (top >= first && top < end) {
                rows = std::min(rows, end - top);
                out.append({QRect(dirty.left(), top, dirty.width(), rows), page, page + 1, true});
                top += rows;
                continue;
            }
            // Ends this band where the uniform rows begin, so that the next one can be copied.
            if (top < first)
                rows = std::min(rows, first - top);
        }
        PageBand band{QRect(dirty.left(), top, dirty.width(), rows), page, page, false};
        for (int i = page; i < pages.size(); ++i) {
            // The shadows reach a little past the sheet.
            const QRectF shown = sheetAt(i);
            if (shown.top() - height > band.rect.bottom())
                break;
            if (shown.bottom() + height < band.rect.top())
                band.sheet = i + 1;
            else
                band.sheetEnd = i + 1;
        }
        // If no sheet comes near the band, the start may have passed the end; this makes the range
        // empty and only ground is painted.
        band.sheetEnd = std::max(band.sheet, band.sheetEnd);
        out.append(band);
        top += rows;
    }
    return out;
}

} // namespace orva::features::documents
