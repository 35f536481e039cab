#pragma once
// A served table made rectangular: the column count, the header row when there is one, and
// every body row padded or cut to that count.

#include <QList>
#include <QStringList>

namespace orva::models {
struct TableBlock;
}

namespace orva::ui {

struct TableGrid {
    int columns = 0;
    QStringList headers; // empty: no header row
    QList<QStringList> rows;
    bool empty() const { return columns == 0; }
};

TableGrid normalizeTable(const models::TableBlock& block);

// Each column as wide as its widest cell; `cellWidths[row][col]` with the header row first
// when there is one.
QList<qreal> tableColumnWidths(const QList<QList<qreal>>& cellWidths, int columns);

} // namespace orva::ui
