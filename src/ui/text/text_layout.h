#pragma once
// The one text helper of the components: lays a text out in a style, a direction and an
// alignment within a width, up to a number of lines with an ellipsis, and paints it.

#include "ui/text/text_style.h"

#include <QSizeF>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
class QPointF;

namespace orva::ui {

struct TextRequest {
    QString text;
    TextStyle style;
    // Infinity: one line per paragraph, as wide as it needs.
    qreal maxWidth = std::numeric_limits<qreal>::infinity();
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Leading, trailing (follow the direction), left, right or centre.
    Qt::Alignment alignment = Qt::AlignLeading;
    int maxLines = 0; // 0: no limit

    bool operator==(const TextRequest&) const = default;
};

// A laid-out text: an immutable value, cheap to copy.
struct TextBox {
    std::shared_ptr<const QTextLayout> layout;
    QSizeF size;
    int lines = 0;
    bool elided = false;
    QColor color;
};

TextBox layoutText(const TextRequest& request);

// The last few layouts of one widget's texts, keyed by the whole request: the height queries of
// a layout pass and the paint that follows take the box laid out once for that width. Any change
// to what is asked (text, style, width, direction, alignment, lines) misses and lays out afresh,
// so the owner has nothing to invalidate.
class TextLayoutCache {
public:
    // A layout pass asks at the width it tries and the width it settles on, a hint asks
    // unbounded; an owner may lay out two texts (a label and its figure). An owner of many
    // texts keeps more.
    explicit TextLayoutCache(std::size_t entries = 6)
        : m_capacity(std::max<std::size_t>(1, entries)) {}
    TextBox layout(const TextRequest& request);
    void clear() { m_entries.clear(); }

private:
    std::size_t m_capacity;
    std::vector<std::pair<TextRequest, TextBox>> m_entries; // the most recent last
};
void paintText(QPainter& painter, const TextBox& box, const QPointF& topLeft);

// The horizontal part of an alignment made physical for a direction: leading and trailing
// (AlignLeft / AlignRight without AlignAbsolute) swap right to left; AlignAbsolute is added.
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment);

// The direction to lay a paragraph out in on a screen of `direction`: the screen's, except that
// a text whose first strong letter is right to left (an Arabic sentence on a French screen) is
// laid out right to left, so that it reads in order and its stop stands at its end.
Qt::LayoutDirection paragraphDirection(QStringView text, Qt::LayoutDirection direction);

// The width of every digit cell of a tabular style: the widest of 0-9 (and of the
// Arabic-Indic digits when the text has them).
qreal tabularCellWidth(const QFont& font, bool arabicIndic);

} // namespace orva::ui
