/*
 * Lays out short texts once so they can be painted repeatedly, and keeps the results in a bounded
 * cache. Construction stores glyph runs with an offset for each line; the halo form starts from
 * such a painter and swaps its runs for one stroked path. Painting picks between the two forms and
 * does no layout. The cache is a vector ordered from least to most recently used, and both lookup
 * and eviction depend on that order.
 */
#include "lab3d/engine/label_cache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

namespace {

// Fonts are sized for a 96 dpi device so fractional pixel sizes survive (a pixel size is an int).
const QImage& layoutDevice() {
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return device;
}

QFont fontFor(const TextStyle& style) {
    QFont font;
    font.setFamilies({style.family, QStringLiteral("Tajawal"), QStringLiteral("Orva Symbols")});
    // Converts pixels to points: 12 pixels at 96 dpi become 9 points. The lower bound keeps the
    // size positive, as QFont requires.
    font.setPointSizeF(std::max(0.5, style.fontSize) * 72.0 / layoutDevice().logicalDpiY());
    font.setWeight(QFont::Weight(std::clamp(style.weight, 1, 1000)));
    return font;
}

} // namespace

TextPainter::TextPainter(const QString& text, const TextStyle& style)
    : m_color(style.color) {
    const QFont font = fontFor(style);
    QString normalised = text;
    // Must precede the split, which would otherwise leave a carriage return at the end of the
    // line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QChar(0x2028), QChar('\n'));
    // An empty text still yields one empty line, so the box keeps the height of one line.
    const QStringList lines = normalised.split(QChar('\n'));
    const double step = lineHeight * style.fontSize;
    m_lineCount = int(std::min<qsizetype>(lines.size(), maxLines));

    QTextOption option;
    option.setTextDirection(style.direction);
    option.setWrapMode(QTextOption::NoWrap);
    // AlignAbsolute stops Qt from mirroring left to right for right-to-left text.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    double widest = 0;
    std::vector<double> widths;
    for (int i = 0; i < m_lineCount; ++i) {
        QTextLayout layout(lines[i], font, &layoutDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        double width = 0;
        double ascent = 0;
        double descent = 0;
        // An invalid line keeps zero metrics but is still stored below, so m_lines and widths
        // share their indices.
        if (line.isValid()) {
            // A very large width first, so that the natural width can be read without a
            // constraint.
            line.setLineWidth(1e6);
            width = line.naturalTextWidth();
            ascent = line.ascent();
            descent = line.descent();
            // Laid out again at its natural width, so that no alignment moves the glyphs.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        Line out;
        out.runs = layout.glyphRuns();
        // Centres the glyph height in its row: with a step of 12 and ascent + descent of 10, the
        // second line starts at 12 + 1 = 13. The x offset has to wait until the widest line is
        // known.
        out.offset = QPointF(0, i * step + (step - (ascent + descent)) / 2);
        m_lines.push_back(std::move(out));
        widths.push_back(width);
        widest = std::max(widest, width);
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i].offset.rx() = (widest - widths[i]) / 2;
    }
    m_size = QSizeF(widest, m_lineCount * step);
}

std::unique_ptr<TextPainter> TextPainter::halo(const QString& text, const TextStyle& style,
                                               double strokeWidth) {
    // Sharing the constructor gives the halo the same offsets and size as the plain text, so both
    // line up when painted at the same topLeft. The size stays that of the text box and does not
    // grow with the stroke.
    auto painter = std::make_unique<TextPainter>(text, style);
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    for (const Line& line : painter->m_lines) {
        for (const QGlyphRun& run : line.runs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                // A glyph path is relative to its own origin; the run position places it in the
                // line and the line offset places it in the box.
                outline.addPath(
                    font.pathForGlyph(glyphs[g]).translated(positions[g] + line.offset));
            }
        }
    }
    QPainterPathStroker stroker;
    // The stroke is centred on the outline, so a width of 4 reaches 2 pixels outwards.
    stroker.setWidth(strokeWidth);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    painter->m_stroke = stroker.createStroke(outline);
    painter->m_halo = true;
    painter->m_lines.clear();
    return painter;
}

void TextPainter::paint(QPainter& painter, const QPointF& topLeft) const {
    if (m_halo) {
        painter.fillPath(m_stroke.translated(topLeft), m_color);
        return;
    }
    painter.setPen(m_color);
    for (const Line& line : m_lines) {
        for (const QGlyphRun& run : line.runs) {
            painter.drawGlyphRun(topLeft + line.offset, run);
        }
    }
}

const LabelPaint* LabelCache::find(const QString& key) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end()) {
        return nullptr;
    }
    // Moves the hit to the back and keeps the others in order: A, B, C with a hit on A becomes B,
    // C, A. The returned pointer holds only until the cache next changes or reorders.
    std::rotate(it, it + 1, m_entries.end());
    return &m_entries.back().paint;
}

const LabelPaint& LabelCache::insert(const QString& key, LabelPaint paint) {
    // Equal keys are not looked for, so call this only after find has missed.
    m_entries.push_back({key, std::move(paint)});
    if (int(m_entries.size()) > capacity) {
        // Drops from the front, where the least recently used entries are.
        m_entries.erase(m_entries.begin(), m_entries.end() - capacity);
    }
    return m_entries.back().paint;
}

QStringList LabelCache::keys() const {
    QStringList out;
    out.reserve(qsizetype(m_entries.size()));
    for (const Entry& e : m_entries) {
        out.append(e.key);
    }
    return out;
}

} // namespace orva::lab3d
