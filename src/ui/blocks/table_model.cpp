/*
 * Turns a table of uneven rows into a rectangle and finds the width each column needs.
 */
#include "ui/blocks/table_model.h"

#include "models/content_block.h"

#include <algorithm>

namespace orva::ui {

TableGrid normalizeTable(const models::TableBlock& block) {
    TableGrid g;
    // Headers fix the count even when rows are longer: under 3 headers a row of 5 is cut to 3 and
    // a row of 1 gets two empty cells.
    if (!block.headers.isEmpty()) {
        g.columns = static_cast<int>(block.headers.size());
    } else {
        for (const auto& row : block.rows)
            g.columns = std::max(g.columns, static_cast<int>(row.size()));
    }
    // With no headers and no cells the rows are dropped too, however many there were.
    if (g.columns == 0)
        return g;
    g.headers = block.headers;
    for (const auto& row : block.rows) {
        QStringList cells = row.mid(0, g.columns);
        while (cells.size() < g.columns)
            cells.append(QString());
        g.rows.append(cells);
    }
    return g;
}

QList<qreal> tableColumnWidths(const QList<QList<qreal>>& cellWidths, int columns) {
    QList<qreal> widths(columns, 0);
    for (const auto& row : cellWidths) {
        for (int c = 0; c < columns && c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c]);
    }
    return widths;
}

} // namespace orva::ui
