/*
 * Flows items into rows with a single routine, arrange(), which both measures and places them.
 * Because heightForWidth() and setGeometry() share it, the height reported for a width matches the
 * rows later laid out. Boxes are computed left to right and mirrored only when they are applied.
 */
#include "ui/widgets/wrap_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace orva::ui {

WrapLayout::WrapLayout(QWidget* parent, int spacing)
    : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

WrapLayout::~WrapLayout() {
    // takeAt() returns null once the list is empty, which ends the loop. The layout owns its
    // items; deleting a widget's item does not delete the widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int WrapLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    // An index out of range gives null, which is how Qt's walks over a layout know where to stop.
    return m_items.value(index);
}

QLayoutItem* WrapLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrapLayout::expandingDirections() const {
    return {};
}

bool WrapLayout::hasHeightForWidth() const {
    return true;
}

int WrapLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const {
    // The widest and the tallest single item, since each can have a row to itself; the height
    // several rows need comes from heightForWidth().
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const {
    // One row when there is room for it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Three items 40 wide with spacing 4 add up to 40 + 44 + 44 = 128.
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    QMargins m = contentsMargins();
    if (direction == Qt::RightToLeft) // the start inset is on the right
        m = QMargins(m.right(), m.top(), m.left(), m.bottom());
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> row; // placed once the row's height is known
    const auto placeRow = [&] {
        // QRect::right() is the last pixel inside, hence the + 1. In an area 200 wide, a row that
        // ends at 140 moves 30 across when centred.
        const int used = row.isEmpty() ? 0 : row.last().second.right() + 1 - area.x();
        const int across = m_centredAcross ? std::max(0, area.width() - used) / 2 : 0;
        for (const auto& [item, box] : row) {
            const int drop = m_centredRows ? (rowHeight - box.height()) / 2 : 0;
            item->setGeometry(QStyle::visualRect(direction, area, box.translated(across, drop)));
        }
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint().boundedTo(QSize(std::max(area.width(), 1), QWIDGETSIZE_MAX));
        if (item->hasHeightForWidth()) // a text that wraps when it does not fit the row
            hint.setHeight(item->heightForWidth(hint.width()));
        // The first item of a row stays whatever its width, so no row is left empty. In a width of
        // 100 with spacing 4, two items of 48 end at exactly 100 and share a row; a second one of
        // 49 wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            if (apply)
                placeRow();
            x = area.x();
            y += rowHeight + lineSpacing();
            // Reset only after placeRow(), which reads this height to centre the finished row, and
            // after y has moved past it.
            rowHeight = 0;
        }
        if (apply)
            row.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    // Rows are otherwise placed only when the next one starts, so the last is still waiting here.
    if (apply)
        placeRow();
    // With no items this is just the top and bottom margins.
    return y + rowHeight - area.y() + m.top() + m.bottom();
}

} // namespace orva::ui
