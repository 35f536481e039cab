/*
 * Draws a table of measurements in two steps: layoutLabTable works out all boxes, fonts, colours
 * and texts from the widget's size and theme, and paintLabTable only puts that state on the
 * painter. The view keeps a reference to the table, so the table must outlive it, and nothing is
 * cached: each paint reads the rows afresh. Whoever changes the table calls refresh(), since the
 * view does not watch it. A table without columns takes no room and paints nothing.
 */
#include "features/lab/views/lab_table_view.h"

#include "features/lab/widgets/lab_symbol_text.h"
#include "l10n/tr.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace orva::features::lab {

namespace {

ui::TextStyle tableFigures(ui::TextStyle s) {
    // Tabular digits share one width, so numbers of equal length line up from row to row.
    s.tabular = true;
    return s;
}

// The table's title, its header band and the last rows, every other one striped.
struct LabTableState {
    qreal width = 0;
    QColor ink, headerFill, stripe, line;
    QFont titleFont, headerFont, cellFont;
    QRectF title;
    Qt::Alignment titleAlign;
    QString titleText;
    QRectF header;
    QList<std::pair<QRectF, QString>> headings;
    struct Row {
        qreal y = 0;
        QRectF band; // the stripe, on odd rows
        bool striped = false;
        QList<std::pair<QRectF, QString>> cells;
    };
    QList<Row> rows;
};

LabTableState layoutLabTable(const QSizeF& size, const QStringList& columnKeys,
                             const QList<QStringList>& rows, const QString& slug,
                             Qt::LayoutDirection direction, const ui::AppTheme& t) {
    LabTableState s;
    const qreal width = size.width();
    s.width = width;
    s.ink = t.scheme.onSurface;
    s.headerFill = t.tokens->brandSoft;
    s.stripe = t.tokens->softFill;
    s.line = t.scheme.outlineVariant;
    s.titleFont = t.text.titleSmall.withWeight(700).toFont();
    s.headerFont = t.text.labelLarge.withSize(13).withWeight(700).toFont();
    s.cellFont = tableFigures(t.text.bodyMedium.withSize(13)).toFont();
    s.title = QRectF(0, 0, width, 24);
    s.titleAlign =
        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    s.titleText = l10n::Tr::tr(u"lab.common.table");
    const int columns = int(columnKeys.size());
    // Callers must rule out an empty column list first, as paintEvent does, because the width is
    // divided by the count. The 28 is the 24 of the title plus a gap of 4.
    const qreal cw = width / columns, rh = 32, top = 28;
    s.header = QRectF(0, top, width, rh);
    for (int c = 0; c < columns; ++c) {
        const QString key = columnKeys[c];
        // A key that starts with "lab." is used whole; a bare key is looked up under the
        // experiment's own slug.
        const QString heading =
            key.startsWith(QLatin1String("lab."))
                ? l10n::Tr::tr(key)
                : l10n::Tr::tr(QStringLiteral("lab.") + slug + QStringLiteral(".table.") + key);
        s.headings.append({QRectF(c * cw, top, cw, rh), labSymbolFlatText(heading)});
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        LabTableState::Row row;
        // The header takes the first slot, so row 0 starts at 28 + 32 = 60 and row 1 at 92.
        row.y = top + rh * (r + 1);
        // Counted within the rows passed in, so the stripes stay in place while older rows drop
        // off the top.
        row.striped = r % 2 == 1;
        row.band = QRectF(0, row.y, width, rh);
        for (int c = 0; c < columns; ++c)
            row.cells.append({QRectF(c * cw, row.y, cw, rh), rows[r].value(c)});
        s.rows.append(row);
    }
    return s;
}

void paintLabTable(QPainter& p, const LabTableState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(s.ink);
    p.setFont(s.titleFont);
    p.drawText(s.title, s.titleAlign, s.titleText);
    p.setPen(Qt::NoPen);
    p.setBrush(s.headerFill);
    p.drawRoundedRect(s.header, ui::AppRadius::sm, ui::AppRadius::sm);
    p.setFont(s.headerFont);
    p.setPen(s.ink);
    for (const auto& [box, text] : s.headings)
        p.drawText(box, Qt::AlignCenter, text);
    p.setFont(s.cellFont);
    for (const LabTableState::Row& row : s.rows) {
        // The stripe goes down before the line and the text, which it would otherwise cover.
        if (row.striped) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.stripe);
            p.drawRect(row.band);
        }
        p.setPen(QPen(s.line, 0.5));
        p.drawLine(QPointF(0, row.y), QPointF(s.width, row.y));
        p.setPen(s.ink);
        for (const auto& [box, text] : row.cells)
            p.drawText(box, Qt::AlignCenter, text);
    }
}

} // namespace

LabTableView::LabTableView(const experiments::LabTable& table, QString slug, QWidget* parent)
    : QWidget(parent)
    , m_table(table)
    , m_slug(std::move(slug)) {
    setObjectName(QStringLiteral("lab-table"));
    setLayoutDirection(Qt::LeftToRight);
}

QList<QStringList> LabTableView::shownRowsOf() const {
    // With 15 rows this starts at 3; with 5 the difference is -7 and the maximum keeps it at 0.
    const qsizetype from = std::max<qsizetype>(0, m_table.rows.size() - shownRows);
    return m_table.rows.mid(from);
}

void LabTableView::refresh() {
    // The height hint grows with each new row until the limit is reached, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

QSize LabTableView::sizeHint() const {
    if (m_table.columns.isEmpty())
        return {0, 0};
    // Must agree with the layout's 28 and 32: five rows give 28 + 32 * 6 = 220, and no rows still
    // leave 60 for title and header.
    return {320, 28 + 32 * int(shownRowsOf().size() + 1)};
}

void LabTableView::paintEvent(QPaintEvent*) {
    if (m_table.columns.isEmpty())
        return;
    QPainter p(this);
    paintLabTable(p, layoutLabTable(QSizeF(size()), m_table.columns, shownRowsOf(), m_slug,
                                    layoutDirection(), ui::themeOf(this)));
}

} // namespace orva::features::lab
