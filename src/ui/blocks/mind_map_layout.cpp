/*
 * Lays out a tree of labels in passes over one flat list. Measuring fills the list with sizes and
 * indexes, placing sets the tops, and column widths give the x positions, mirrored for
 * right-to-left. Connectors come last because they read the final rectangles. The remaining
 * functions supply the label measure and decide where the view rests and when it may be moved
 * there.
 */
#include "ui/blocks/mind_map_layout.h"

#include "models/content_block.h"
#include "ui/theme/app_theme.h"

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {

void mindMapMeasureInto(const models::MindNode& node, int depth, int parent,
                        const MindMapMeasure& measure, QList<MindMapNodeBox>& out) {
    MindMapNodeBox box;
    box.label = node.label;
    box.depth = depth;
    box.parent = parent;
    box.text = measure(node.label, depth);
    // Rounded up, then 24 by 16 of padding and 2 of border: a text of 100.4 by 19.5 becomes a box
    // of 127 by 38.
    box.rect.setSize(QSizeF(std::ceil(box.text.size.width()) + 24 + 2,
                            std::ceil(box.text.size.height()) + 16 + 2));
    const int index = static_cast<int>(out.size());
    out.append(box);
    // Reached by index, since appending may move the list's storage and break a reference.
    if (parent >= 0)
        out[parent].children.append(index);
    for (const auto& child : node.children)
        mindMapMeasureInto(child, depth + 1, index, measure, out);
}

// Leaves stack downwards from the cursor; a parent is centred between its first and last child.
// Two leaves 38 high get tops 0 and 50, centres 19 and 69, so a parent of the same height gets top
// 25.
void mindMapPlace(QList<MindMapNodeBox>& nodes, int i, qreal& cursor) {
    auto& n = nodes[i];
    const qreal h = n.rect.height();
    if (n.children.isEmpty()) {
        n.rect.moveTop(cursor);
        cursor = cursor + h + mindMapLeafGap;
        return;
    }
    for (int c : n.children)
        mindMapPlace(nodes, c, cursor);
    const qreal first = nodes[n.children.first()].rect.center().y();
    const qreal last = nodes[n.children.last()].rect.center().y();
    // A parent taller than its children could rise above the tree: 60 high over one leaf of 38
    // gives 19 - 30 = -11, held at 0. The cursor then moves from 50 to 72, which keeps the next
    // subtree clear of it.
    nodes[i].rect.moveTop(std::max<qreal>(0, (first + last) / 2 - h / 2));
    cursor = std::max(cursor, nodes[i].rect.top() + h + mindMapLeafGap);
}

} // namespace

MindMapLayout layoutMindMap(const models::MindNode& root, bool rtl, const MindMapMeasure& measure) {
    MindMapLayout m;
    mindMapMeasureInto(root, 0, -1, measure, m.nodes);
    int depthCount = 0;
    for (const auto& n : m.nodes)
        depthCount = std::max(depthCount, n.depth + 1);
    QList<qreal> colWidth(depthCount, 0), colX(depthCount, 0);
    for (const auto& n : m.nodes)
        colWidth[n.depth] = std::max(colWidth[n.depth], n.rect.width());
    for (int d = 1; d < depthCount; ++d)
        colX[d] = colX[d - 1] + colWidth[d - 1] + mindMapColumnGap;
    for (qreal w : colWidth)
        m.width += w;
    m.width += mindMapColumnGap * (depthCount - 1);

    qreal cursor = 0;
    mindMapPlace(m.nodes, 0, cursor);
    m.rootY = m.nodes[0].rect.center().y();
    m.height = std::max(cursor - mindMapLeafGap, m.nodes[0].rect.height());
    for (auto& n : m.nodes) {
        const qreal x = colX[n.depth];
        n.rect.moveLeft(rtl ? m.width - x - n.rect.width() : x);
    }
    for (const auto& n : m.nodes) {
        if (n.parent < 0)
            continue;
        const QRectF& p = m.nodes[n.parent].rect;
        const QPointF start =
            rtl ? QPointF(p.left(), p.center().y()) : QPointF(p.right(), p.center().y());
        const QPointF end = rtl ? QPointF(n.rect.right(), n.rect.center().y())
                                : QPointF(n.rect.left(), n.rect.center().y());
        const qreal mid = (start.x() + end.x()) / 2;
        QPainterPath path(start);
        path.cubicTo(QPointF(mid, start.y()), QPointF(mid, end.y()), end);
        m.connectors.append(path);
    }
    return m;
}

MindMapMeasure mindMapMeasureFor(const AppTheme& theme, Qt::LayoutDirection direction) {
    TextStyle base = theme.text.labelLarge.withColor(theme.scheme.onSurface);
    base.lineHeight = 1.3;
    const TextStyle root = base.withWeight(800).withSize(15);
    return [base, root, direction](const QString& label, int depth) {
        return layoutText({label, depth == 0 ? root : base, mindMapLabelWidth, direction,
                           Qt::AlignHCenter, mindMapMaxLines});
    };
}

QTransform mindMapHomeFor(const QSizeF& content, bool rtl, const QSizeF& viewport, qreal rootY) {
    const qreal tx = rtl ? std::min<qreal>(0, viewport.width() - content.width()) : 0;
    const qreal lo = std::min<qreal>(0, viewport.height() - content.height());
    // Centres the root, but not past the content's edges: with content 500 high in a viewport of
    // 300, a root at 400 asks for -250 and gets -200.
    const qreal ty = std::clamp<qreal>(viewport.height() / 2 - rootY, lo, 0);
    return QTransform::fromTranslate(tx, ty);
}

std::optional<QTransform> MindMapHome::go(const QTransform& current, const QTransform& home) {
    // Before the first call the untouched identity counts as home. The new home is stored even
    // when the user has moved away, so the next call compares with the latest one.
    const bool atHome = m_last ? current == *m_last : current.isIdentity();
    m_last = home;
    if (atHome && current != home)
        return home;
    return std::nullopt;
}

} // namespace orva::ui
