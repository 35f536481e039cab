/*
 * Sets a parsed formula by turning its nodes into nested boxes of glyphs, rules and text, then
 * flattening the outermost box into the data a MathBox paints. Layout starts in list, which makes
 * an atom of each node; atom dispatches on the node's type and comes back to list for nested
 * content. Font constants and glyph metrics are in design units and are scaled to the pixel size
 * of the current style. Item positions have y pointing down, whereas heights and the shifts given
 * to place count upwards from the baseline.
 */
#include "ui/math/math_layout.h"

#include "ui/math/math_box_data.h"
#include "ui/math/math_layouter.h"
#include "ui/math/math_symbols.h"

#include <QFontMetricsF>
#include <QMap>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orva::math {

namespace detail {

namespace {

// TeX raises superscripts more in display style (sup1 against sup2 of its symbol font); the
// MATH table has only the text-style value, so the display one keeps TeX's proportion.
constexpr qreal kDisplaySuperscriptRatio = 0.413 / 0.363;

// Matches a bare symbol only; a prime inside a group is ordinary superscript content to scripts.
bool isPrime(const Node& node) {
    const auto* symbol = std::get_if<SymbolNode>(&node);
    return symbol && symbol->codePoint == 0x2032;
}

// A text run shaped as the painter would shape it on one left-to-right line, its glyphs placed
// from `baseline`.
QList<QGlyphRun> shapedTextRun(const QString& text, const QFont& font, const QPointF& baseline) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    // In effect an unlimited width; the division keeps it within the range of Qt's fixed-point
    // layout numbers.
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // Layout positions count from the top of the line, so the ascent is taken off: for a baseline
    // at 0 and an ascent of 12 the origin is -12, and glyphs the layout put at 12 land on 0.
    const QPointF origin = baseline - QPointF(0, line.ascent());
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += origin;
        run.setPositions(positions);
    }
    return runs;
}

// Inter-atom spacing (TeXbook chapter 18): 1 thin, 2 medium, 3 thick; negative ones are left
// out in script styles.
// clang-format off
constexpr int kSpacing[8][8] = {
    //        Ord Op  Bin Rel Open Close Punct Inner
    /*Ord*/   {0,  1, -2, -3,  0,  0,  0, -1},
    /*Op*/    {1,  1,  0, -3,  0,  0,  0, -1},
    /*Bin*/   {-2, -2, 0,  0, -2,  0,  0, -2},
    /*Rel*/   {-3, -3, 0,  0, -3,  0,  0, -3},
    /*Open*/  {0,  0,  0,  0,  0,  0,  0,  0},
    /*Close*/ {0,  1, -2, -3,  0,  0,  0, -1},
    /*Punct*/ {-1, -1, 0, -1, -1, -1, -1, -1},
    /*Inner*/ {-1, 1, -2, -3, -1,  0, -1, -1},
};
// clang-format on

} // namespace

// Copies the child's items in, moved right by x and up by shiftUp, and grows height and depth to
// cover them. Width is left to the caller. A child of height 5 and depth 2 raised by 4 reaches 9
// above the baseline and asks for a depth of -2, which leaves the depth as it was.
void Box::place(const Box& child, qreal x, qreal shiftUp) {
    for (const GlyphItem& g : child.glyphs)
        glyphs.push_back({g.glyph, g.x + x, g.y - shiftUp, g.pixelSize});
    for (const QRectF& r : child.rules)
        rules.push_back(r.translated(x, -shiftUp));
    for (const TextItem& t : child.texts)
        texts.push_back({t.text, t.font, t.x + x, t.y - shiftUp});
    height = std::max(height, child.height + shiftUp);
    depth = std::max(depth, child.depth - shiftUp);
}

// The child goes at the old width, so the width may grow only after the placing.
void Box::append(const Box& child) {
    place(child, width, 0);
    width += child.width;
}

// Moves the items alone; the caller must set the width to match.
void Box::translateX(qreal dx) {
    for (GlyphItem& g : glyphs)
        g.x += dx;
    for (QRectF& r : rules)
        r.translate(dx, 0);
    for (TextItem& t : texts)
        t.x += dx;
}

// Display and text both step down to script, and anything smaller stays at scriptScript, so deeper
// nesting shrinks no further. Crampedness is inherited.
Style Style::superscript() const {
    return {level <= StyleLevel::text ? StyleLevel::script : StyleLevel::scriptScript, cramped};
}
// Same level as a superscript, but cramped whatever the surrounding style is.
Style Style::subscript() const {
    return {superscript().level, true};
}
// Differs from a superscript in display style, where it steps down to text only. Since pixelSize
// gives display and text the same size, the parts of a display fraction keep the full font size.
Style Style::numerator() const {
    switch (level) {
    case StyleLevel::display:
        return {StyleLevel::text, cramped};
    case StyleLevel::text:
        return {StyleLevel::script, cramped};
    default:
        return {StyleLevel::scriptScript, cramped};
    }
}
Style Style::denominator() const {
    return {numerator().level, true};
}

Layouter::Layouter(const MathFont& font, const MathLayoutOptions& options)
    : m_font(font)
    , m_table(font.table())
    , m_options(options) {
    // The negated comparison also catches NaN, which would slip through a plain test for zero or
    // less and through the clamp below.
    if (!(m_options.fontSize > 0) || !std::isfinite(m_options.fontSize))
        m_options.fontSize = 16;
    m_options.fontSize = std::clamp<qreal>(m_options.fontSize, 1, 1000);
}

qreal Layouter::pixelSize(Style style) const {
    qreal percent = 100;
    if (style.level == StyleLevel::script)
        percent = m_table.constant(MathConstant::scriptPercentScaleDown);
    else if (style.level == StyleLevel::scriptScript)
        percent = m_table.constant(MathConstant::scriptScriptPercentScaleDown);
    // A percentage of zero or less, or above 100, is unusable, so 70 and 50 stand in. At a font
    // size of 16 and 70 percent, script glyphs are 11.2 pixels.
    if (percent <= 0 || percent > 100)
        percent = style.level == StyleLevel::script
                      ? 70
                      : (style.level == StyleLevel::scriptScript ? 50 : 100);
    return m_options.fontSize * percent / 100;
}

// Pixels per design unit: at 16 pixels and 1000 units to the em it is 0.016, so an advance of 500
// units is 8 pixels wide.
qreal Layouter::scale(Style style) const {
    return pixelSize(style) / m_font.unitsPerEm();
}

qreal Layouter::constant(MathConstant c, Style style) const {
    return m_table.constant(c) * scale(style);
}

// Height and depth are held at zero or more, while inkBottom keeps the signed ink edge: a glyph
// floating 220 units above the baseline has depth 0 but an inkBottom of 220 times the scale. An
// accentX of -1 means the font gives no attachment point.
Box Layouter::glyphBox(quint32 glyph, Style style) const {
    const qreal s = scale(style);
    const GlyphMetrics m = m_font.metrics(glyph);
    Box box;
    box.width = m.advance * s;
    box.height = std::max<qreal>(0, m.top * s);
    box.depth = std::max<qreal>(0, -m.bottom * s);
    box.inkBottom = m.bottom * s;
    box.glyph = glyph;
    box.italic = m_font.italicCorrection(glyph) * s;
    const int accent = m_font.topAccent(glyph);
    box.accentX = accent >= 0 ? accent * s : -1;
    box.glyphs.push_back({glyph, 0, 0, pixelSize(style)});
    return box;
}

Box Layouter::textBox(const QString& text, bool bold, Style style) const {
    QFont font = m_options.textFont;
    // QFont takes whole pixels, so 11.2 becomes 11, and the floor of 1 keeps the size valid. Text
    // may thus differ slightly in size from the glyphs beside it.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize(style)))));
    if (bold)
        font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    Box box;
    box.width = metrics.horizontalAdvance(text);
    box.height = std::max<qreal>(0, -ink.top());
    box.depth = std::max<qreal>(0, ink.bottom());
    box.inkBottom = -box.depth;
    box.texts.push_back({text, font, 0, 0});
    return box;
}

Box Layouter::symbolBox(const SymbolNode& symbol, Style style) {
    const char32_t styled = styledCodePoint(symbol.codePoint, symbol.variant);
    // Falls back in steps: the styled letter, then the plain one from the same font, then the text
    // font. The last step also uses the plain code point.
    quint32 glyph = glyphFor(styled);
    if (!glyph && styled != symbol.codePoint)
        glyph = glyphFor(symbol.codePoint);
    if (!glyph) // a character the math font lacks, such as Arabic, comes from the text font
        return textBox(QString::fromUcs4(&symbol.codePoint, 1), symbol.variant == FontVariant::bold,
                       style);
    return glyphBox(glyph, style);
}

Box Layouter::operatorBox(const OperatorNode& op, Style style) {
    // Code point 0 marks an operator spelled out by name, which is laid out as a list. Its glyph
    // details are cleared so that a one-letter name is not taken for a single glyph when scripts
    // are attached.
    if (op.codePoint == 0) {
        Box box = list(op.name, style);
        box.clearGlyphInfo();
        return box;
    }
    quint32 glyph = glyphFor(op.codePoint);
    if (!glyph)
        return textBox(QString::fromUcs4(&op.codePoint, 1), false, style);
    if (style.isDisplay()) {
        const auto it = m_table.vertical.constFind(glyph);
        if (it != m_table.vertical.constEnd() && !it->variants.isEmpty()) {
            const int minHeight = m_table.constant(MathConstant::displayOperatorMinHeight);
            // Starting from the last variant keeps it when none is tall enough; otherwise the
            // first that reaches the minimum wins. With variants of 1000, 1400 and 2200 and a
            // minimum of 1300, the second is taken.
            glyph = it->variants.back().glyph;
            for (const GlyphVariant& v : it->variants) {
                if (v.advance >= minHeight) {
                    glyph = v.glyph;
                    break;
                }
            }
        }
    }
    const Box g = glyphBox(glyph, style);
    // Centred on the math axis.
    const qreal shift = constant(MathConstant::axisHeight, style) - (g.height - g.depth) / 2;
    Box box;
    // With height 10, depth 2 and the axis at 3, the glyph's middle is at 4, so the shift is -1
    // and the placed glyph reaches 9 above and 3 below, 6 either side of the axis.
    box.place(g, 0, shift);
    box.width = g.width;
    // Placing a child copies no glyph details, so those that scripts and limits need are set by
    // hand.
    box.glyph = glyph;
    box.italic = g.italic;
    box.largeOperator = true;
    return box;
}

qreal Layouter::spacing(AtomClass left, AtomClass right, Style style) const {
    const int kind = kSpacing[int(left)][int(right)];
    // Negative entries vanish in script styles and otherwise count by magnitude. A relation after
    // an ordinary atom has -3, which picks 5 mu: with an em of 18 pixels, 5 pixels in text style
    // and none in script style.
    if (kind == 0 || (kind < 0 && style.isScript()))
        return 0;
    static constexpr qreal kMu[] = {0, 3, 4, 5};
    return kMu[std::abs(kind)] * em(style) / 18;
}

// Lays out one node and finds the class that spacing will use. Branches that assign no class leave
// the atom's default, and scripts reports its class through the reference passed to it.
Layouter::Atom Layouter::atom(const Node& node, Style style) {
    Atom a;
    std::visit(
        [&](const auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, SymbolNode>) {
                a.atomClass = n.atomClass;
                a.box = symbolBox(n, style);
                // TeX adds an italic letter's correction unless a subscript takes its place.
                if (a.box.glyph && isItalicInVariant(n.codePoint, n.variant))
                    a.box.width += a.box.italic;
            } else if constexpr (std::is_same_v<T, TextNode>) {
                a.box = textBox(n.text, n.bold, style);
            } else if constexpr (std::is_same_v<T, SpaceNode>) {
                a.space = true;
                a.box.width = n.mu * em(style) / 18;
            } else if constexpr (std::is_same_v<T, GroupNode>) {
                // A style given by the group itself starts uncramped; without one the surrounding
                // style carries on, crampedness included. Clearing the glyph details makes the
                // group a plain box even when it holds a single letter.
                a.box = list(n.body, n.style ? Style{*n.style, false} : style);
                a.box.clearGlyphInfo();
            } else if constexpr (std::is_same_v<T, ScriptsNode>) {
                a.box = scripts(n, style, a.atomClass);
            } else if constexpr (std::is_same_v<T, FractionNode>) {
                // LaTeX's \frac wraps the fraction in a group, which makes it ordinary.
                a.box = fraction(n, style);
            } else if constexpr (std::is_same_v<T, RadicalNode>) {
                a.box = radical(n, style);
            } else if constexpr (std::is_same_v<T, DelimitedNode>) {
                a.atomClass = AtomClass::inner;
                a.box = delimited(list(n.body, style), n.left, n.right, style);
            } else if constexpr (std::is_same_v<T, BigDelimiterNode>) {
                static constexpr qreal kSizes[] = {1.08, 1.62, 2.16, 2.7}; // \big .. \Bigg in em
                a.atomClass = n.atomClass;
                // The size is clamped before it indexes the table: 2 gives 1.62 em, 0 is treated
                // as 1 and 7 as 4.
                a.box =
                    delimiter(n.codePoint, kSizes[std::clamp(n.size, 1, 4) - 1] * em(style), style);
            } else if constexpr (std::is_same_v<T, AccentNode>) {
                a.box = accent(n, style);
            } else if constexpr (std::is_same_v<T, OperatorNode>) {
                a.atomClass = AtomClass::op;
                a.box = operatorBox(n, style);
                // The correction is added here and not in operatorBox, because scripts and limits
                // need the operator's width without it.
                if (n.codePoint != 0)
                    a.box.width += a.box.italic;
            } else if constexpr (std::is_same_v<T, ArrayNode>) {
                a.atomClass = n.kind == ArrayKind::aligned || n.kind == ArrayKind::gathered
                                  ? AtomClass::ord
                                  : AtomClass::inner;
                a.box = array(n, style);
            }
        },
        static_cast<const Node::variant&>(node));
    return a;
}

// Works in three passes: lay out each node, settle which binary operators are really ordinary,
// then set the row. Classes must be final before any spacing is taken, since an operator's class
// depends on the neighbours on both sides.
Box Layouter::list(const MathList& nodes, Style style) {
    std::vector<Atom> atoms;
    atoms.reserve(nodes.size());
    for (const Node& node : nodes)
        atoms.push_back(atom(node, style));

    // A binary operator with no operand on one side is set as ordinary: one after the start, an
    // operator, a relation, an opening or punctuation, or one before a relation, a closing,
    // punctuation or the end.
    AtomClass* previous = nullptr;
    // Spaces are skipped, so they do not count as operands. In "a=-b" the minus follows a relation
    // and becomes ordinary. The pointer to the previous class stays valid because the vector no
    // longer grows.
    for (Atom& a : atoms) {
        if (a.space)
            continue;
        if (a.atomClass == AtomClass::bin &&
            (!previous || *previous == AtomClass::bin || *previous == AtomClass::op ||
             *previous == AtomClass::rel || *previous == AtomClass::open ||
             *previous == AtomClass::punct))
            a.atomClass = AtomClass::ord;
        // Only the right-hand neighbour can show that the previous operator lacks an operand: in
        // "(a+)" the plus is changed on reaching the closing parenthesis.
        if (previous && *previous == AtomClass::bin &&
            (a.atomClass == AtomClass::rel || a.atomClass == AtomClass::close ||
             a.atomClass == AtomClass::punct))
            *previous = AtomClass::ord;
        previous = &a.atomClass;
    }
    if (previous && *previous == AtomClass::bin)
        *previous = AtomClass::ord;

    Box row;
    const Atom* last = nullptr;
    for (const Atom& a : atoms) {
        if (a.space) {
            // An explicit space adds to the automatic spacing and does not replace it: the last
            // atom is left as it is, so the gap between its class and the next one's still
            // follows.
            row.width += a.box.width;
            continue;
        }
        if (last)
            row.width += spacing(last->atomClass, a.atomClass, style);
        row.append(a.box);
        last = &a;
    }
    // A lone atom sits at x 0 in the row, so its glyph details, accent position included, hold for
    // the row as well. Handing them up lets a caller treat the row as that single glyph.
    if (atoms.size() == 1 && !atoms.front().space) {
        const Box& only = atoms.front().box;
        row.glyph = only.glyph;
        row.italic = only.italic;
        row.accentX = only.accentX;
        row.largeOperator = only.largeOperator;
        row.inkBottom = only.inkBottom;
    } else {
        row.inkBottom = -row.depth;
    }
    return row;
}

// Takes the largest group first: five primes become a triple and a double. When the font lacks the
// combined glyph, a single prime is set and the count drops by one, so each round makes progress
// and the next can try a smaller group.
Box Layouter::primeBox(int count, Style style) {
    // One glyph for two or three primes where the font has it.
    static constexpr char32_t kPrimes[] = {0x2032, 0x2033, 0x2034};
    Box box;
    while (count > 0) {
        const int n = std::min(count, 3);
        quint32 glyph = glyphFor(kPrimes[n - 1]);
        const int used = glyph ? n : 1;
        if (!glyph)
            glyph = glyphFor(0x2032);
        if (glyph)
            box.append(glyphBox(glyph, style));
        else
            box.append(textBox(QStringLiteral("\u2032"), false, style));
        count -= used;
    }
    return box;
}

// Sets the base, then attaches its scripts beside it or, for operators that ask for it, above and
// below. Symbols and operators go straight to their box functions, since atom would add the italic
// correction to the width and it would be counted again below. The base's class is passed on; an
// empty base is ordinary.
Box Layouter::scripts(const ScriptsNode& node, Style style, AtomClass& atomClass) {
    Box base;
    atomClass = AtomClass::ord;
    bool useLimits = false;
    if (!node.base.empty()) {
        const Node& b = node.base.front();
        if (const auto* op = std::get_if<OperatorNode>(&b)) {
            atomClass = AtomClass::op;
            base = operatorBox(*op, style);
            useLimits = op->limits == LimitsMode::always ||
                        (op->limits == LimitsMode::displayOnly && style.isDisplay());
        } else if (const auto* symbol = std::get_if<SymbolNode>(&b)) {
            atomClass = symbol->atomClass;
            base = symbolBox(*symbol, style);
        } else {
            Atom a = atom(b, style);
            atomClass = a.atomClass;
            base = std::move(a.box);
        }
    }
    if (useLimits)
        return limits(std::move(base), node, style);

    // The font's prime is drawn raised already: primes are set at full size after the base,
    // and the rest of the superscript follows them.
    std::optional<Box> primes, sup, sub;
    if (node.sup) {
        // Only leading primes are split off. For a superscript of a prime and then 2, the prime is
        // set at full size and the 2 in superscript style; a prime after the 2 would stay with it.
        const auto firstOther = std::find_if_not(node.sup->begin(), node.sup->end(), isPrime);
        if (firstOther != node.sup->begin())
            primes = primeBox(int(firstOther - node.sup->begin()), style);
        if (firstOther != node.sup->end())
            sup = list(MathList(firstOther, node.sup->end()), style.superscript());
    }
    if (node.sub)
        sub = list(*node.sub, style.subscript());

    // Constants are scaled by the style of the base, not by the smaller one of the scripts.
    const auto c = [&](MathConstant k) { return constant(k, style); };
    qreal up = 0, down = 0;
    if (sup) {
        qreal shift = c(style.cramped ? MathConstant::superscriptShiftUpCramped
                                      : MathConstant::superscriptShiftUp);
        if (style.isDisplay() && !style.cramped)
            shift *= kDisplaySuperscriptRatio;
        // The highest demand wins: the font's normal shift, one that follows a tall base, and one
        // that keeps a deep superscript off the baseline. For a base of height 20 with a permitted
        // drop of 4, a normal shift of 6 gives way to 16.
        up = std::max({shift, base.height - c(MathConstant::superscriptBaselineDropMax),
                       sup->depth + c(MathConstant::superscriptBottomMin)});
    }
    if (sub) {
        down = std::max(c(MathConstant::subscriptShiftDown),
                        base.depth + c(MathConstant::subscriptBaselineDropMin));
        // The limit on how high a subscript's top may reach applies only when it stands alone;
        // with a superscript present, the gap between the two decides.
        if (!sup)
            down = std::max(down, sub->height - c(MathConstant::subscriptTopMax));
    }
    if (sup && sub) {
        // With up 6, superscript depth 1, subscript height 5 and down 2, the gap is 5 - 3 = 2; a
        // minimum of 3 pushes the subscript down to 3. If the superscript's bottom, now at 5,
        // should reach 7, both rise by 2, to up 8 and down 1, and the gap stays 3.
        const qreal gap = (up - sup->depth) - (sub->height - down);
        if (gap < c(MathConstant::subSuperscriptGapMin))
            down += c(MathConstant::subSuperscriptGapMin) - gap;
        const qreal lift = c(MathConstant::superscriptBottomMaxWithSubscript) - (up - sup->depth);
        if (lift > 0) {
            up += lift;
            down -= lift;
        }
    }

    // The italic correction moves the superscript out (letters), or the subscript in
    // (integrals, whose advance already covers the slant).
    const qreal ic = base.glyph ? base.italic : 0;
    // With width 10 and a correction of 3, a letter has its superscript at 13 and its subscript at
    // 10; a large operator has them at 10 and 7.
    const qreal supX = base.largeOperator ? base.width : base.width + ic;
    const qreal subX = base.largeOperator ? base.width - ic : base.width;

    Box box = base;
    box.clearGlyphInfo();
    // Tracks the rightmost edge, because the scripts overlap horizontally and their widths do not
    // add up.
    qreal right = base.width;
    qreal afterPrimes = supX;
    if (primes) {
        box.place(*primes, supX, 0);
        afterPrimes += primes->width;
        right = std::max(right, afterPrimes);
    }
    if (sup) {
        box.place(*sup, afterPrimes, up);
        right = std::max(right, afterPrimes + sup->width);
    }
    if (sub) {
        box.place(*sub, subX, -down);
        right = std::max(right, subX + sub->width);
    }
    box.width = right + c(MathConstant::spaceAfterScript);
    box.inkBottom = -box.depth;
    return box;
}

// Stacks the limits over and under the base, centred on the widest of the three. Half the italic
// correction moves the upper one right and the lower one left, to follow a slanted operator.
Box Layouter::limits(Box base, const ScriptsNode& node, Style style) {
    std::optional<Box> upper, lower;
    if (node.sup)
        upper = list(*node.sup, style.superscript());
    if (node.sub)
        lower = list(*node.sub, style.subscript());
    const auto c = [&](MathConstant k) { return constant(k, style); };
    const qreal ic = base.glyph ? base.italic : 0;
    qreal width = base.width;
    if (upper)
        width = std::max(width, upper->width);
    if (lower)
        width = std::max(width, lower->width);

    Box box;
    box.place(base, (width - base.width) / 2, 0);
    qreal left = 0, right = width;
    if (upper) {
        const qreal x = (width - upper->width) / 2 + ic / 2;
        // The upper baseline clears the base by the larger of two distances: with base height 10,
        // a minimum rise of 3, a minimum gap of 2 and an upper depth of 2, the rise is 10 + 4 =
        // 14.
        const qreal rise = base.height + std::max(c(MathConstant::upperLimitBaselineRiseMin),
                                                  c(MathConstant::upperLimitGapMin) + upper->depth);
        box.place(*upper, x, rise);
        right = std::max(right, x + upper->width);
    }
    if (lower) {
        const qreal x = (width - lower->width) / 2 - ic / 2;
        const qreal drop = base.depth + std::max(c(MathConstant::lowerLimitBaselineDropMin),
                                                 c(MathConstant::lowerLimitGapMin) + lower->height);
        box.place(*lower, x, -drop);
        left = std::min(left, x);
    }
    // A wide lower limit can start left of zero: at width 30, with a correction of 4 and nothing
    // else as wide, it starts at -2. Everything then moves right by 2 and the width becomes 32.
    if (left < 0)
        box.translateX(-left);
    box.width = right - left;
    box.inkBottom = -box.depth;
    return box;
}

// Flattens the box into paintable data. A glyph run has one raw font, so glyphs are grouped by
// pixel size; sizes that round to the same 1/64 pixel share the font of the first one met.
MathBox Layouter::finish(const Box& box) const {
    auto data = std::make_shared<MathBox::Data>();
    data->width = box.width;
    data->height = box.height;
    data->depth = box.depth;
    QMap<qint64, QGlyphRun> runs; // by pixel size in 1/64 px
    QMap<qint64, QList<quint32>> indexes;
    QMap<qint64, QList<QPointF>> positions;
    for (const GlyphItem& g : box.glyphs) {
        data->glyphs.append({g.glyph, QPointF(g.x, g.y), g.pixelSize});
        const qint64 key = std::llround(g.pixelSize * 64);
        if (!runs.contains(key)) {
            QGlyphRun run;
            run.setRawFont(m_font.rawFont(g.pixelSize));
            runs.insert(key, run);
        }
        // Indexes and positions are appended together, so entry n of one belongs to entry n of the
        // other, as a glyph run requires.
        indexes[key].append(g.glyph);
        positions[key].append(QPointF(g.x, g.y));
    }
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        it->setGlyphIndexes(indexes.value(it.key()));
        it->setPositions(positions.value(it.key()));
        data->runs.append(*it);
    }
    for (const QRectF& r : box.rules)
        data->rules.append(r);
    for (const TextItem& t : box.texts) {
        data->texts.append({t.text, t.font, QPointF(t.x, t.y)});
        data->textRuns.append(shapedTextRun(t.text, t.font, QPointF(t.x, t.y)));
    }
    return MathBox(std::move(data));
}

} // namespace detail

MathBox layoutMath(const MathList& formula, const MathLayoutOptions& options,
                   const MathFont& font) {
    detail::Layouter layouter(font, options);
    // The outermost list starts uncramped; crampedness comes in further down, for instance through
    // subscripts and denominators.
    const detail::Style style{
        options.style == MathStyle::display ? StyleLevel::display : StyleLevel::text, false};
    return layouter.finish(layouter.list(formula, style));
}

} // namespace orva::math
