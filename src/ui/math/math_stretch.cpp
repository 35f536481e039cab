// Stretchy glyphs: the font's bigger variants first, then an assembly of parts.
#include "ui/math/math_layouter.h"

#include <algorithm>
#include <cmath>

namespace orva::math::detail {

namespace {
// An assembly repeats its extenders at most this often; a taller request gets a shorter glyph.
constexpr int kMaxExtenderRepeats = 200;
} // namespace

quint32 Layouter::delimiterGlyph(char32_t codePoint) const {
    quint32 glyph = glyphFor(codePoint);
    // Some fonts stretch the bars only through their relation forms.
    if (!m_table.vertical.contains(glyph)) {
        const char32_t alternate = codePoint == '|' ? 0x2223 : codePoint == 0x2016 ? 0x2225 : 0;
        if (alternate) {
            const quint32 other = glyphFor(alternate);
            if (other && m_table.vertical.contains(other))
                return other;
        }
    }
    return glyph;
}

Box Layouter::stretchVertical(quint32 glyph, qreal size, Style style) const {
    return stretch(glyph, size, style, true);
}

Box Layouter::stretchHorizontal(quint32 glyph, qreal size, Style style) const {
    return stretch(glyph, size, style, false);
}

// The first variant at least `size` long, else one assembled from parts, else the longest.
Box Layouter::stretch(quint32 glyph, qreal size, Style style, bool vertical) const {
    const QHash<quint32, GlyphConstruction>& table =
        vertical ? m_table.vertical : m_table.horizontal;
    const auto it = table.constFind(glyph);
    if (it == table.constEnd())
        return glyphBox(glyph, style);
    const qreal s = scale(style);
    for (const GlyphVariant& v : it->variants) {
        if (v.advance * s >= size)
            return glyphBox(v.glyph, style);
    }
    if (!it->parts.isEmpty())
        return assemble(it->parts, size, style, vertical);
    return glyphBox(it->variants.isEmpty() ? glyph : it->variants.back().glyph, style);
}

// Lays the parts end to end, repeating the extenders as few times as reach the size, with
// overlaps between the font's minimum and what the connectors allow.
Box Layouter::assemble(const QList<GlyphPart>& parts, qreal size, Style style,
                       bool vertical) const {
    const qreal s = scale(style);
    const qreal target = size / s;
    const qreal minOverlap = m_table.minConnectorOverlap;
    const bool hasExtender =
        std::any_of(parts.begin(), parts.end(), [](const GlyphPart& p) { return p.extender; });

    std::vector<GlyphPart> sequence;
    for (int repeats = hasExtender ? 1 : 0; repeats <= kMaxExtenderRepeats; ++repeats) {
        sequence.clear();
        for (const GlyphPart& p : parts) {
            for (int i = 0, n = p.extender ? repeats : 1; i < n; ++i)
                sequence.push_back(p);
        }
        qreal length = 0;
        for (const GlyphPart& p : sequence)
            length += p.fullAdvance;
        length -= minOverlap * qreal(std::max<qsizetype>(0, qsizetype(sequence.size()) - 1));
        if (length >= target || !hasExtender)
            break;
    }
    if (sequence.empty())
        return Box();

    // Spread the surplus over the joints, within what each joint's connectors allow.
    qreal total = 0;
    for (const GlyphPart& p : sequence)
        total += p.fullAdvance;
    const qsizetype joints = qsizetype(sequence.size()) - 1;
    const qreal wanted = joints > 0 ? std::max<qreal>(minOverlap, (total - target) / joints) : 0;

    Box box;
    qreal cursor = 0, breadth = 0;
    qreal inkLow = 0;
    bool firstInk = true;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const GlyphPart& p = sequence[i];
        if (i > 0) {
            const qreal allowed = std::min(sequence[i - 1].endConnector, p.startConnector);
            cursor -= std::max(minOverlap, std::min(wanted, allowed));
        }
        const GlyphMetrics m = m_font.metrics(p.glyph);
        if (vertical) {
            // The part's ink starts at the cursor; positions are y down.
            box.glyphs.push_back({p.glyph, 0, -(cursor - m.bottom) * s, pixelSize(style)});
            breadth = std::max(breadth, m.advance);
        } else {
            box.glyphs.push_back({p.glyph, (cursor - m.left) * s, 0, pixelSize(style)});
            box.height = std::max(box.height, m.top * s);
            box.depth = std::max(box.depth, -m.bottom * s);
            inkLow = firstInk ? m.bottom : std::min(inkLow, m.bottom);
            firstInk = false;
        }
        cursor += p.fullAdvance;
    }
    if (vertical) {
        box.width = breadth * s;
        box.height = cursor * s;
        box.depth = 0;
        box.inkBottom = 0;
    } else {
        box.width = cursor * s;
        box.inkBottom = inkLow * s;
    }
    return box;
}

} // namespace orva::math::detail
