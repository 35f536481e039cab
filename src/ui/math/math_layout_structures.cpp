// Fractions, radicals, delimiters, accents and arrays.
#include "ui/math/math_layouter.h"

#include <algorithm>
#include <cmath>

namespace orva::math::detail {

namespace {

// TeX's \nulldelimiterspace (1.2pt at 10pt), around fractions and for an empty delimiter.
constexpr qreal kNullDelimiterEm = 0.12;
// TeX's \delimiterfactor and \delimitershortfall (5pt at 10pt).
constexpr qreal kDelimiterFactor = 0.901;
constexpr qreal kDelimiterShortfallEm = 0.5;

// Returns 0 for the two line kinds, which accent() draws as rules and returns before it looks up a
// glyph.
char32_t accentCodePoint(AccentKind kind) {
    switch (kind) {
    case AccentKind::vec:
        return 0x20D7;
    case AccentKind::hat:
    case AccentKind::wideHat:
        return 0x302;
    case AccentKind::bar:
        return 0x304;
    case AccentKind::dot:
        return 0x307;
    case AccentKind::ddot:
        return 0x308;
    case AccentKind::tilde:
    case AccentKind::wideTilde:
        return 0x303;
    case AccentKind::overRightArrow:
        return 0x2192;
    case AccentKind::overLeftArrow:
        return 0x2190;
    case AccentKind::overline:
    case AccentKind::underline:
        return 0;
    }
    return 0;
}

} // namespace

Box Layouter::fraction(const FractionNode& node, Style style) {
    // A style set on the node replaces the level but keeps the crampedness; the constants, gaps
    // and side padding below then follow that style, not the surrounding one.
    const Style own = node.style ? Style{*node.style, style.cramped} : style;
    const bool display = own.isDisplay();
    const Box num = list(node.numerator, own.numerator());
    const Box den = list(node.denominator, own.denominator());
    const auto c = [&](MathConstant k) { return constant(k, own); };

    const qreal axis = c(MathConstant::axisHeight);
    const qreal rule = c(MathConstant::fractionRuleThickness);
    qreal up = c(display ? MathConstant::fractionNumeratorDisplayStyleShiftUp
                         : MathConstant::fractionNumeratorShiftUp);
    qreal down = c(display ? MathConstant::fractionDenominatorDisplayStyleShiftDown
                           : MathConstant::fractionDenominatorShiftDown);
    const qreal numGap = c(display ? MathConstant::fractionNumDisplayStyleGapMin
                                   : MathConstant::fractionNumeratorGapMin);
    const qreal denGap = c(display ? MathConstant::fractionDenomDisplayStyleGapMin
                                   : MathConstant::fractionDenominatorGapMin);
    // The font's shifts are minimums: the parts move further out until each clears the bar by its
    // gap. With axis 5, bar 1, gaps 2, numerator depth 4 and denominator height 8, up is at least
    // 11.5 and down at least 5.5.
    up = std::max(up, axis + rule / 2 + numGap + num.depth);
    down = std::max(down, den.height + denGap + rule / 2 - axis);

    const qreal pad = kNullDelimiterEm * em(own);
    const qreal width = std::max(num.width, den.width);
    Box box;
    box.place(num, pad + (width - num.width) / 2, up);
    box.place(den, pad + (width - den.width) / 2, -down);
    box.rules.push_back(QRectF(pad, -(axis + rule / 2), width, rule));
    box.height = std::max(box.height, axis + rule / 2);
    box.depth = std::max(box.depth, rule / 2 - axis);
    box.width = width + 2 * pad;
    box.inkBottom = -box.depth;
    return box;
}

Box Layouter::radical(const RadicalNode& node, Style style) {
    const Box body = list(node.radicand, style.crampedStyle());
    const auto c = [&](MathConstant k) { return constant(k, style); };
    const qreal rule = c(MathConstant::radicalRuleThickness);
    qreal gap = c(style.isDisplay() ? MathConstant::radicalDisplayStyleVerticalGap
                                    : MathConstant::radicalVerticalGap);
    const qreal needed = body.height + body.depth + gap + rule;
    const Box surd = stretchVertical(glyphFor(0x221A), needed, style);
    // A taller sign than needed shares its surplus between the gap and the depth (TeX).
    const qreal surdSize = surd.height + surd.depth;
    // With 20 needed and a sign of 26, the gap grows by 3 and the sign reaches 3 below the body.
    if (surdSize > needed)
        gap += (surdSize - needed) / 2;
    const qreal top = body.height + gap + rule;
    const qreal surdShift = top - surd.height;

    Box box;
    qreal x = 0;
    if (node.index) {
        const Box index = list(*node.index, Style{StyleLevel::scriptScript, true});
        const qreal before = c(MathConstant::radicalKernBeforeDegree);
        const qreal after = c(MathConstant::radicalKernAfterDegree);
        // The raise is a percentage of the sign's size, not a length, so it is read from the table
        // without the scaling in c(). At 60 and a sign of 20 px, the index baseline lies 12 px
        // above the sign's bottom.
        const qreal raise =
            m_table.constant(MathConstant::radicalDegreeBottomRaisePercent) / 100.0 * surdSize;
        const qreal bottom = surdShift - surd.depth;
        box.place(index, before, bottom + raise);
        // A negative kern after the index tucks the sign under it; the clamp keeps the sign from
        // starting left of the box. Before 5, width 6 and after -10 give 1, but width 3 would give
        // -2 and becomes 0.
        x = std::max<qreal>(0, before + index.width + after);
    }
    box.place(surd, x, surdShift);
    x += surd.width;
    box.rules.push_back(QRectF(x, -top, body.width, rule));
    box.place(body, x, 0);
    box.width = x + body.width;
    box.height = std::max(box.height, top + c(MathConstant::radicalExtraAscender));
    box.inkBottom = -box.depth;
    return box;
}

Box Layouter::delimiter(char32_t codePoint, qreal size, Style style) const {
    Box box;
    if (codePoint == 0) {
        box.width = kNullDelimiterEm * em(style);
        return box;
    }
    const quint32 glyph = delimiterGlyph(codePoint);
    // A character without a glyph in the math font comes from the text font, and is neither
    // stretched to the requested size nor centred on the axis here.
    if (!glyph)
        return textBox(QString::fromUcs4(&codePoint, 1), false, style);
    const Box g = stretchVertical(glyph, size, style);
    // Centred on the axis, as TeX centres every delimiter it sizes.
    const qreal shift = constant(MathConstant::axisHeight, style) - (g.height - g.depth) / 2;
    box.place(g, 0, shift);
    box.width = g.width;
    box.inkBottom = -box.depth;
    return box;
}

Box Layouter::delimited(Box body, char32_t left, char32_t right, Style style) {
    const qreal axis = constant(MathConstant::axisHeight, style);
    // Half is the body's larger reach from the axis, because a delimiter centred there has to
    // cover both sides equally.
    const qreal half = std::max(body.height - axis, body.depth + axis);
    // The factor wins for small bodies and the shortfall for large ones. At an em of 16, a full
    // size of 30 gives 27.03 against 22, while 200 gives 180.2 against 192, so a tall body may
    // exceed the requested size by half an em in total.
    const qreal size =
        std::max(2 * half * kDelimiterFactor, 2 * half - kDelimiterShortfallEm * em(style));
    Box box = delimiter(left, size, style);
    body.clearGlyphInfo();
    box.append(body);
    box.append(delimiter(right, size, style));
    box.inkBottom = -box.depth;
    return box;
}

Box Layouter::accent(const AccentNode& node, Style style) {
    const auto c = [&](MathConstant k) { return constant(k, style); };
    Box base;
    const auto* symbol =
        node.base.size() == 1 ? std::get_if<SymbolNode>(&node.base.front()) : nullptr;
    if (symbol)
        base = symbolBox(*symbol, style.crampedStyle());
    else
        base = list(node.base, style.crampedStyle());

    if (node.kind == AccentKind::overline || node.kind == AccentKind::underline) {
        Box box = base;
        // The line spans the whole box, which no longer counts as a single glyph for scripts or
        // accents around it.
        box.clearGlyphInfo();
        if (node.kind == AccentKind::overline) {
            const qreal rule = c(MathConstant::overbarRuleThickness);
            const qreal top = base.height + c(MathConstant::overbarVerticalGap) + rule;
            box.rules.push_back(QRectF(0, -top, base.width, rule));
            box.height = top + c(MathConstant::overbarExtraAscender);
        } else {
            const qreal rule = c(MathConstant::underbarRuleThickness);
            const qreal bottom = base.depth + c(MathConstant::underbarVerticalGap) + rule;
            box.rules.push_back(QRectF(0, bottom - rule, base.width, rule));
            box.depth = bottom + c(MathConstant::underbarExtraDescender);
        }
        box.inkBottom = -box.depth;
        return box;
    }

    const char32_t codePoint = accentCodePoint(node.kind);
    const quint32 glyph = glyphFor(codePoint);
    const bool arrow =
        node.kind == AccentKind::overRightArrow || node.kind == AccentKind::overLeftArrow;
    const bool wide =
        arrow || node.kind == AccentKind::wideHat || node.kind == AccentKind::wideTilde;
    Box mark;
    if (!glyph)
        mark = textBox(QString::fromUcs4(&codePoint, 1), false, style);
    else if (wide)
        mark = stretchHorizontal(glyph, base.width, style);
    else
        mark = glyphBox(glyph, style);

    // Without an attachment point, the middle of a slanted letter leans right by half its slant.
    const qreal baseAttach = base.accentX >= 0 ? base.accentX : (base.width + base.italic) / 2;
    qreal markAttach = mark.width / 2;
    if (mark.accentX >= 0) {
        markAttach = mark.accentX;
    } else if (mark.glyph) {
        const GlyphMetrics m = m_font.metrics(mark.glyph);
        // Uses the middle of the ink, not of the advance, because combining marks often have no
        // advance and draw left of their origin. Ink from -400 to -100 units at 0.01 px per unit
        // attaches at -2.5 px.
        markAttach = (m.left + m.right) / 2 * scale(style);
    }

    // With an accent base height of 7, a base 10 tall raises a combining mark by 3, and one 5 tall
    // leaves it in place rather than pulling it down.
    qreal shift;
    if (arrow) {
        // An arrow sits on top of the base with a small gap, whatever its own baseline.
        shift = base.height + c(MathConstant::overbarVerticalGap) / 2 - mark.inkBottom;
    } else {
        // Combining accents are drawn to sit over a base of the accent base height.
        shift = std::max<qreal>(0, base.height - c(MathConstant::accentBaseHeight));
    }
    const qreal markX = arrow ? (base.width - mark.width) / 2 : baseAttach - markAttach;

    Box box;
    // A mark reaching past the left edge pushes the base right: at markX -2 the base is placed at
    // 2, the mark at 0, and the width grows by 2. A right overhang widens the box for arrows only.
    const qreal left = std::min<qreal>(0, markX);
    box.place(base, -left, 0);
    box.place(mark, markX - left, shift);
    box.width = base.width - left;
    if (arrow)
        box.width = std::max(box.width, markX - left + mark.width);
    box.inkBottom = -box.depth;
    return box;
}

// The body comes out centred on the axis, and delimited() sizes the fences to it. Plain matrices,
// aligned and gathered blocks stay bare; cases gets an empty right delimiter, which still adds a
// little width.
Box Layouter::array(const ArrayNode& node, Style style) {
    Box body = arrayBody(node, style);
    switch (node.kind) {
    case ArrayKind::pMatrix:
        return delimited(std::move(body), '(', ')', style);
    case ArrayKind::bMatrix:
        return delimited(std::move(body), '[', ']', style);
    case ArrayKind::braceMatrix:
        return delimited(std::move(body), '{', '}', style);
    case ArrayKind::vMatrix:
        return delimited(std::move(body), '|', '|', style);
    case ArrayKind::doubleVMatrix:
        return delimited(std::move(body), 0x2016, 0x2016, style);
    case ArrayKind::cases:
        return delimited(std::move(body), '{', 0, style);
    default:
        return body;
    }
}

// Works in passes: set every cell, measure columns and rows, then place, since a cell's position
// depends on the widest and tallest of its neighbours.
Box Layouter::arrayBody(const ArrayNode& node, Style style) {
    const bool aligned = node.kind == ArrayKind::aligned;
    const bool gathered = node.kind == ArrayKind::gathered;
    const bool cases = node.kind == ArrayKind::cases;
    Style cellStyle{StyleLevel::text, false};
    // Aligned and gathered cells are set in display style even inside scripts; other kinds follow
    // a script level but otherwise use text style, also within a display formula.
    if (aligned || gathered)
        cellStyle.level = StyleLevel::display;
    else if (style.isScript())
        cellStyle.level = style.level;

    const qreal unit = em(style);
    // A strut of 0.7 and 0.3 of the 1.2 em row distance (arraystretch 1.2 for cases).
    const qreal rowSkip = (cases ? 1.44 : 1.2) * unit;
    const qreal strutHeight = 0.7 * rowSkip, strutDepth = 0.3 * rowSkip;
    const qreal jot = aligned || gathered ? 0.3 * unit : 0;
    const qreal columnGap = unit;

    std::vector<std::vector<Box>> cells;
    size_t columns = 0;
    for (const auto& row : node.rows) {
        std::vector<Box> boxes;
        for (const MathList& cell : row)
            boxes.push_back(list(cell, cellStyle));
        // Rows may differ in length; the longest sets the column count and missing cells stay
        // blank.
        columns = std::max(columns, boxes.size());
        cells.push_back(std::move(boxes));
    }
    std::vector<qreal> widths(columns, 0);
    std::vector<qreal> heights, depths;
    for (size_t r = 0; r < cells.size(); ++r) {
        qreal h = strutHeight, d = strutDepth;
        for (size_t col = 0; col < cells[r].size(); ++col) {
            widths[col] = std::max(widths[col], cells[r][col].width);
            h = std::max(h, cells[r][col].height);
            d = std::max(d, cells[r][col].depth);
        }
        // The gap list may be shorter than the rows. The gap is counted in the row's depth, and
        // the last row gets none, so nothing trails below the array.
        const qreal extra = r < node.rowGapsEm.size() ? node.rowGapsEm[r] * unit : 0;
        heights.push_back(h);
        depths.push_back(d + (r + 1 < cells.size() ? jot + extra : 0));
    }

    // Columns of aligned pairs touch (right, then left aligned); other columns are separated.
    std::vector<qreal> xs(columns, 0);
    qreal x = 0;
    for (size_t col = 0; col < columns; ++col) {
        // With an em of 10 and aligned widths 30, 20, 30, 20, the columns start at 0, 30, 60 and
        // 90.
        if (col > 0)
            x += (aligned && col % 2 == 1) ? 0 : columnGap;
        xs[col] = x;
        x += widths[col];
    }
    const qreal totalWidth = x;

    qreal total = 0;
    for (size_t r = 0; r < cells.size(); ++r)
        total += heights[r] + depths[r];
    const qreal axis = constant(MathConstant::axisHeight, style);
    Box box;
    box.width = totalWidth;
    // Splits the total around the axis: 40 with the axis at 5 gives height 25 and depth 15.
    // Without rows the two cancel out, so the total stays 0.
    box.height = total / 2 + axis;
    box.depth = total / 2 - axis;
    qreal y = box.height; // y up of the top of the current row
    for (size_t r = 0; r < cells.size(); ++r) {
        const qreal baseline = y - heights[r];
        for (size_t col = 0; col < cells[r].size(); ++col) {
            const Box& cell = cells[r][col];
            qreal cx = xs[col];
            // The slack goes left of the cell in even aligned columns, is halved for matrices and
            // gathered lines, and stays on the right for cases and odd aligned columns.
            if (aligned)
                cx += col % 2 == 0 ? widths[col] - cell.width : 0;
            else if (!cases)
                cx += (widths[col] - cell.width) / 2;
            box.place(cell, cx, baseline);
        }
        y = baseline - depths[r];
    }
    box.inkBottom = -box.depth;
    return box;
}

} // namespace orva::math::detail
