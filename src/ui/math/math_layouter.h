// Internals of the layout: boxes under construction and the layouter (not for callers).
#pragma once

#include "ui/math/math_box.h"
#include "ui/math/math_font.h"
#include "ui/math/math_node.h"

#include <vector>

namespace orva::math::detail {

struct GlyphItem {
    quint32 glyph = 0;
    qreal x = 0, y = 0; // baseline origin, y down
    qreal pixelSize = 0;
};

struct TextItem {
    QString text;
    QFont font;
    qreal x = 0, y = 0;
};

// A TeX box: width, height above and depth below the baseline, with what it draws.
struct Box {
    qreal width = 0, height = 0, depth = 0;
    // Set when the box is one glyph of the math font, for scripts and accents.
    quint32 glyph = 0;
    qreal italic = 0;    // italic correction
    qreal accentX = -1;  // top accent attachment; below zero when the font gives none
    qreal inkBottom = 0; // lowest ink, y up (may be above the baseline)
    bool largeOperator = false;
    std::vector<GlyphItem> glyphs;
    std::vector<QRectF> rules;
    std::vector<TextItem> texts;

    void clearGlyphInfo() {
        glyph = 0;
        italic = 0;
        accentX = -1;
        largeOperator = false;
    }
    // Adds the child's drawing with its baseline origin at (x, -shiftUp); grows height and depth.
    void place(const Box& child, qreal x, qreal shiftUp);
    // Adds the child at the right end.
    void append(const Box& child);
    void translateX(qreal dx);
};

struct Style {
    StyleLevel level = StyleLevel::text;
    bool cramped = false;

    bool isDisplay() const { return level == StyleLevel::display; }
    bool isScript() const { return level >= StyleLevel::script; }
    Style superscript() const;
    Style subscript() const;
    Style numerator() const;
    Style denominator() const;
    Style crampedStyle() const { return {level, true}; }
};

class Layouter {
public:
    Layouter(const MathFont& font, const MathLayoutOptions& options);

    Box list(const MathList& nodes, Style style);
    MathBox finish(const Box& box) const;

private:
    struct Atom {
        AtomClass atomClass = AtomClass::ord;
        Box box;
        bool space = false;
    };

    // px per design unit, px per em, a MATH constant in px
    qreal scale(Style style) const;
    qreal em(Style style) const { return scale(style) * m_font.unitsPerEm(); }
    qreal constant(MathConstant c, Style style) const;
    qreal pixelSize(Style style) const;

    Atom atom(const Node& node, Style style);
    Box glyphBox(quint32 glyph, Style style) const;
    Box symbolBox(const SymbolNode& symbol, Style style);
    Box textBox(const QString& text, bool bold, Style style) const;
    Box operatorBox(const OperatorNode& op, Style style);
    Box scripts(const ScriptsNode& node, Style style, AtomClass& atomClass);
    Box primeBox(int count, Style style);
    Box limits(Box base, const ScriptsNode& node, Style style);
    qreal spacing(AtomClass left, AtomClass right, Style style) const;

    // in math_layout_structures.cpp
    Box fraction(const FractionNode& node, Style style);
    Box radical(const RadicalNode& node, Style style);
    Box delimited(Box body, char32_t left, char32_t right, Style style);
    Box delimiter(char32_t codePoint, qreal size, Style style) const;
    Box accent(const AccentNode& node, Style style);
    Box array(const ArrayNode& node, Style style);
    Box arrayBody(const ArrayNode& node, Style style);

    // in math_stretch.cpp
    Box stretchVertical(quint32 glyph, qreal size, Style style) const;
    Box stretchHorizontal(quint32 glyph, qreal size, Style style) const;
    Box stretch(quint32 glyph, qreal size, Style style, bool vertical) const;
    Box assemble(const QList<GlyphPart>& parts, qreal size, Style style, bool vertical) const;
    quint32 glyphFor(char32_t codePoint) const { return m_font.glyphFor(codePoint); }
    quint32 delimiterGlyph(char32_t codePoint) const;

    const MathFont& m_font;
    const MathTable& m_table;
    MathLayoutOptions m_options;
};

} // namespace orva::math::detail
