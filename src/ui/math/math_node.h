// The parsed form of a formula: a list of nodes, each a closed family member.
#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace orva::math {

// TeX's atom classes; they decide the spacing between neighbours.
enum class AtomClass : quint8 { ord, op, bin, rel, open, close, punct, inner };

// TeX's four styles; text and display differ in how fractions, limits and operators are set.
enum class StyleLevel : quint8 { display, text, script, scriptScript };

// How letters and digits are drawn: normal is TeX's \mathnormal (italic letters, upright digits
// and capital Greek).
enum class FontVariant : quint8 { normal, roman, bold, italic, doubleStruck, calligraphic };

enum class AccentKind : quint8 {
    vec,
    hat,
    wideHat,
    bar,
    dot,
    ddot,
    tilde,
    wideTilde,
    overRightArrow,
    overLeftArrow,
    overline,
    underline
};

enum class ArrayKind : quint8 {
    matrix,
    pMatrix,
    bMatrix,
    braceMatrix,
    vMatrix,
    doubleVMatrix,
    cases,
    aligned,
    gathered
};

// Where an operator's scripts go: above and below in display style only, always, or never.
enum class LimitsMode : quint8 { displayOnly, always, never };

struct Node;
using MathList = std::vector<Node>;

struct SymbolNode {
    char32_t codePoint = 0;
    AtomClass atomClass = AtomClass::ord;
    FontVariant variant = FontVariant::normal;
};

// Text in the surrounding text font (\text and characters the math font lacks).
struct TextNode {
    QString text;
    bool bold = false;
};

struct SpaceNode {
    double mu = 0; // 18 mu to the em of the current size
};

// A braced group, a font or style switch: laid out as one atom.
struct GroupNode {
    MathList body;
    std::optional<StyleLevel> style;
};

struct ScriptsNode {
    MathList base; // empty or one node
    std::optional<MathList> sup;
    std::optional<MathList> sub;
};

struct FractionNode {
    MathList numerator;
    MathList denominator;
    std::optional<StyleLevel> style; // \dfrac, \tfrac
};

struct RadicalNode {
    MathList radicand;
    std::optional<MathList> index;
};

// \left ... \right; a code point of 0 is the empty delimiter ".".
struct DelimitedNode {
    char32_t left = 0;
    char32_t right = 0;
    MathList body;
};

// \big, \Big, \bigg, \Bigg and their l/r/m forms.
struct BigDelimiterNode {
    char32_t codePoint = 0;
    int size = 1; // 1 to 4
    AtomClass atomClass = AtomClass::ord;
};

struct AccentNode {
    AccentKind kind = AccentKind::hat;
    MathList base;
};

// A big operator (codePoint set) or a named one such as \sin (name set).
struct OperatorNode {
    char32_t codePoint = 0;
    MathList name;
    LimitsMode limits = LimitsMode::never;
};

struct ArrayNode {
    ArrayKind kind = ArrayKind::matrix;
    std::vector<std::vector<MathList>> rows;
    std::vector<double> rowGapsEm; // extra space after each row (\\[len])
};

struct Node : std::variant<SymbolNode, TextNode, SpaceNode, GroupNode, ScriptsNode, FractionNode,
                           RadicalNode, DelimitedNode, BigDelimiterNode, AccentNode, OperatorNode,
                           ArrayNode> {
    using variant::variant;
};

} // namespace orva::math
