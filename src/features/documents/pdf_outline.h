#pragma once
// A PDF's outline read by our own small parser, bounded: Qt PDF walks the outline without a
// bound and recurses (or loops) forever on a cyclic one, which a hostile file of a few hundred
// bytes can hold. Cycles are found by object number; depth and count are capped; anything it
// cannot read (broken files it cannot repair, encrypted files, filters other than Flate) gives
// no outline. Page destinations are resolved through the page tree and named destinations.

#include "ui/web/lesson_web.h"

#include <QByteArray>
#include <QList>

namespace orva::features::documents {

struct PdfOutlineLimits {
    int maxDepth = 32;     // items below this depth are not read
    int maxItems = 4096;   // the walk ends after this many items
    int maxPages = 200000; // page-tree nodes looked at to number the pages
};

// The outline depth first, as table-of-contents entries: items with a destination page and a
// title that is not blank after trimming, at min(depth, 2). A cycle or an unreadable item ends
// the walk; the entries found before it stay.
QList<ui::BookTocEntry> readPdfOutline(const QByteArray& pdf, PdfOutlineLimits limits = {});

} // namespace orva::features::documents
