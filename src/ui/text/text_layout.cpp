#include "ui/text/text_layout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {

bool isWestern(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isArabicIndic(QChar c) {
    return c.unicode() >= 0x0660 && c.unicode() <= 0x0669;
}

// The space a narrow digit gains to fill its cell, kept on its format for painting.
constexpr int kCellExtra = QTextFormat::UserProperty + 1;

// Qt 6.4 has no "tnum": each digit gets absolute letter spacing that widens it to the cell.
QList<QTextLayout::FormatRange> tabularFormats(const QString& text, const QFont& font) {
    QList<QTextLayout::FormatRange> ranges;
    const QFontMetricsF fm(font);
    qreal western = -1, indic = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool w = isWestern(c), a = isArabicIndic(c);
        if (!w && !a)
            continue;
        qreal& cell = w ? western : indic;
        if (cell < 0)
            cell = tabularCellWidth(font, a);
        const qreal extra = cell - fm.horizontalAdvance(c);
        if (extra <= 0.001)
            continue;
        QTextLayout::FormatRange range;
        range.start = i;
        range.length = 1;
        range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        range.format.setFontLetterSpacing(font.letterSpacing() + extra);
        range.format.setProperty(kCellExtra, extra);
        ranges.append(range);
    }
    return ranges;
}

struct Built {
    std::shared_ptr<QTextLayout> layout;
    qreal height = 0;
    qreal naturalWidth = 0;
    bool overflow = false; // text left after the last allowed line
    bool tight = false;    // a fixed line height below the font's own
};

// The vertical extent of the glyphs' ink on one line, in layout coordinates.
std::pair<qreal, qreal> inkRows(const QTextLayout& layout, const QTextLine& line) {
    qreal top = line.y() + line.ascent(), bottom = top; // the baseline when nothing is drawn
    for (const QGlyphRun& run : layout.glyphRuns(line.textStart(), line.textLength())) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF ink = font.boundingRect(glyphs[i]);
            if (ink.isEmpty())
                continue;
            top = std::min(top, positions[i].y() + ink.top());
            bottom = std::max(bottom, positions[i].y() + ink.bottom());
        }
    }
    return {top, bottom};
}

// A line height below the font's own can put marks outside the box (the dots of a final yeh
// under a heavy Cairo title), where a widget's clip would cut them: the box grows to hold the
// ink of its first and last lines.
void holdInk(Built& b) {
    const int count = b.layout->lineCount();
    if (!b.tight || count == 0)
        return;
    const qreal above = -inkRows(*b.layout, b.layout->lineAt(0)).first;
    const qreal below = inkRows(*b.layout, b.layout->lineAt(count - 1)).second - b.height;
    if (above > 0) {
        for (int i = 0; i < count; ++i) {
            QTextLine line = b.layout->lineAt(i);
            line.setPosition(line.position() + QPointF(0, above));
        }
    }
    b.height += std::max(0.0, above) + std::max(0.0, below);
}

Built build(const QString& text, const TextRequest& r, const QFont& font, qreal lineWidth) {
    Built b;
    b.layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(r.direction);
    option.setAlignment(visualAlignment(r.direction, r.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    b.layout->setTextOption(option);
    b.layout->setCacheEnabled(true);
    if (r.style.tabular)
        b.layout->setFormats(tabularFormats(text, font));
    const qreal fixedHeight = r.style.lineHeight ? *r.style.lineHeight * r.style.size : -1;
    b.layout->beginLayout();
    int count = 0;
    for (;;) {
        if (r.maxLines > 0 && count == r.maxLines) {
            const QTextLine last = b.layout->lineAt(count - 1);
            b.overflow = last.textStart() + last.textLength() < text.size();
            break;
        }
        QTextLine line = b.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        const qreal h = fixedHeight > 0 ? fixedHeight : line.height();
        b.tight = b.tight || h < line.height();
        // Extra leading of a fixed line height goes half above, half below.
        line.setPosition(QPointF(0, b.height + (h - line.height()) / 2));
        b.height += h;
        b.naturalWidth = std::max(b.naturalWidth, line.naturalTextWidth());
        ++count;
    }
    b.layout->endLayout();
    return b;
}

} // namespace

// Leading and trailing (Qt::AlignLeft and AlignRight without AlignAbsolute) made physical.
Qt::Alignment visualAlignment(Qt::LayoutDirection dir, Qt::Alignment a) {
    a &= Qt::AlignHorizontal_Mask;
    if (dir == Qt::RightToLeft && !(a & Qt::AlignAbsolute)) {
        if (a & Qt::AlignLeft)
            a = (a & ~Qt::AlignLeft) | Qt::AlignRight;
        else if (a & Qt::AlignRight)
            a = (a & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    return a | Qt::AlignAbsolute;
}

Qt::LayoutDirection paragraphDirection(QStringView text, Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft || text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

qreal tabularCellWidth(const QFont& font, bool arabicIndic) {
    const QFontMetricsF fm(font);
    qreal widest = 0;
    const char16_t first = arabicIndic ? 0x0660 : u'0';
    for (char16_t d = first; d < first + 10; ++d)
        widest = std::max(widest, fm.horizontalAdvance(QChar(d)));
    return widest;
}

TextBox layoutText(const TextRequest& r) {
    QString text = r.text;
    text.replace(u'\n', QChar::LineSeparator);
    const QFont font = r.style.toFont();
    const bool bounded = std::isfinite(r.maxWidth) && r.maxWidth > 0;
    const qreal probeWidth = bounded ? r.maxWidth : 1e6;

    Built b = build(text, r, font, probeWidth);
    bool elided = false;
    if (b.overflow) {
        // The last shown line becomes the rest of the text cut with an ellipsis.
        const int lastStart = b.layout->lineAt(r.maxLines - 1).textStart();
        const QFontMetricsF fm(font);
        const QString rest = text.mid(lastStart).replace(QChar::LineSeparator, u' ');
        const QString cut = fm.elidedText(rest, Qt::ElideRight, probeWidth - 0.5);
        b = build(text.left(lastStart) + cut, r, font, probeWidth);
        elided = true;
    }
    const qreal width = bounded ? r.maxWidth : std::ceil(b.naturalWidth);
    if (!bounded) // align the lines within the widest one
        b = build(b.layout->text(), r, font, width);
    holdInk(b);
    TextBox box;
    box.layout = std::move(b.layout);
    box.size = QSizeF(width, b.height);
    box.lines = box.layout->lineCount();
    box.elided = elided;
    box.color = r.style.color.value_or(QColor(Qt::black));
    return box;
}

TextBox TextLayoutCache::layout(const TextRequest& request) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == request) {
            std::rotate(it, it + 1, m_entries.end());
            return m_entries.back().second;
        }
    }
    if (m_entries.size() >= m_capacity)
        m_entries.erase(m_entries.begin());
    m_entries.emplace_back(request, layoutText(request));
    return m_entries.back().second;
}

namespace {

// Letter spacing puts a narrow digit's extra space after it, so "1" would sit at the start of
// its cell; its glyph moves by half the extra to stand in the middle. Digits are always laid
// left to right, even inside right-to-left text, so the move is always to the right.
void drawCentredDigits(QPainter& painter, const QTextLayout& layout, const QPointF& topLeft) {
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        const qreal shift = range.format.doubleProperty(kCellExtra) / 2;
        for (const QGlyphRun& digit : layout.glyphRuns(range.start, range.length)) {
            if (digit.glyphIndexes().isEmpty())
                continue;
            const quint32 glyph = digit.glyphIndexes().first();
            const QPointF at = digit.positions().first();
            for (QGlyphRun& run : runs) {
                if (run.rawFont() != digit.rawFont())
                    continue;
                const QList<quint32> glyphs = run.glyphIndexes();
                QList<QPointF> positions = run.positions();
                const qsizetype i = [&] {
                    for (qsizetype k = 0; k < glyphs.size(); ++k)
                        if (glyphs[k] == glyph && positions[k] == at)
                            return k;
                    return qsizetype(-1);
                }();
                if (i < 0)
                    continue;
                positions[i].rx() += shift;
                run.setPositions(positions);
                break;
            }
        }
    }
    for (const QGlyphRun& run : std::as_const(runs))
        painter.drawGlyphRun(topLeft, run);
}

} // namespace

void paintText(QPainter& painter, const TextBox& box, const QPointF& topLeft) {
    if (!box.layout)
        return;
    painter.save();
    painter.setPen(box.color);
    if (box.layout->formats().isEmpty())
        box.layout->draw(&painter, topLeft);
    else
        drawCentredDigits(painter, *box.layout, topLeft);
    painter.restore();
}

} // namespace orva::ui
