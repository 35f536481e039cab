/*
 * Feeds formula sources to parseMath and inspects the result, a variant holding either a MathList
 * of nodes or a MathError with a message and a position. One table lists sources that must be
 * accepted, another sources that must fail at a given index, and a third test pins the limits on
 * length and nesting. The remaining tests mostly go through parsed(), which turns an unexpected
 * error into a test failure, then through only() and codePointOf() to reach single nodes and
 * characters.
 */
#include "ui/math/math_parser.h"

#include <gtest/gtest.h>

using namespace orva::math;

namespace {

// On an error this records a failure and returns an empty list, so the message and its position
// are reported and the calling test goes on. A fatal ASSERT would not compile here, as it needs a
// function returning void.
MathList parsed(const QString& tex) {
    MathParseResult result = parseMath(tex);
    if (const auto* error = std::get_if<MathError>(&result)) {
        ADD_FAILURE() << qPrintable(tex) << ": " << qPrintable(error->message) << " at "
                      << error->position;
        return {};
    }
    return std::get<MathList>(std::move(result));
}

// The one node of a list, by value (the list is often a temporary).
template <typename T> T only(const MathList& list) {
    // The size is tested first, since front() on an empty list is undefined.
    if (list.size() != 1 || !std::holds_alternative<T>(list.front())) {
        ADD_FAILURE() << "expected one node of the wanted kind, got " << list.size() << " nodes";
        return T{};
    }
    return std::get<T>(list.front());
}

// Gives 0 for a node that is not a symbol, so a comparison with an expected character fails
// instead of throwing.
char32_t codePointOf(const Node& node) {
    const auto* symbol = std::get_if<SymbolNode>(&node);
    return symbol ? symbol->codePoint : 0;
}

} // namespace

TEST(MathParser, EverySupportedCommandParses) {
    const char* const cases[] = {
        "x^2 + 3",
        "x_{i}^{2}",
        "\\frac{a}{b}",
        "\\dfrac{a}{b}",
        "\\tfrac12",
        "\\sqrt{x}",
        "\\sqrt[3]{x}",
        "\\alpha\\beta\\gamma\\delta\\epsilon\\varepsilon\\zeta\\eta\\theta",
        "\\vartheta\\iota\\kappa\\lambda\\mu\\nu\\xi\\pi\\rho\\sigma\\tau\\upsilon\\phi\\varphi",
        "\\chi\\psi\\omega\\Gamma\\Delta\\Theta\\Lambda\\Xi\\Pi\\Sigma\\Phi\\Psi\\Omega",
        "\\left( x \\right)",
        "\\left[ x \\right]",
        "\\left\\{ x \\right\\}",
        "\\left| x \\right|",
        "\\left\\| x \\right\\|",
        "\\left\\langle x \\right\\rangle",
        "\\left. x \\right|",
        "a \\times b \\cdot c \\pm d",
        "a \\approx b \\neq c \\leq d \\geq e",
        "a \\to b \\rightarrow c \\Rightarrow d",
        "A \\rightleftharpoons B \\longrightarrow C",
        "F \\propto \\infty",
        "\\Delta x \\partial y \\nabla z",
        "20\\degree",
        "30^\\circ",
        "\\vec{v} \\overrightarrow{AB} \\hat{x} \\bar{x} \\dot{x} \\ddot{x}",
        "\\text{m} \\mathrm{kg} \\mathbf{F} \\operatorname{rot} \\operatorname*{argmax}_x",
        "\\sin x \\cos x \\tan x \\ln x \\log x \\exp x \\lim_{x \\to 0} f",
        "\\sum_{i=1}^{n} i \\int_0^1 f \\prod_k a_k",
        "\\sum\\limits_i \\int\\nolimits_0^1",
        "a\\,b\\;c\\:d\\!e\\quad f\\qquad g\\ h~i",
        "\\begin{cases} a & x > 0 \\\\ b & x \\leq 0 \\end{cases}",
        "\\begin{aligned} a &= b \\\\ &= c \\end{aligned}",
        "\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}",
        "\\text{m}\\cdot\\text{s}^{-2}",
        "9{,}81\\,\\mathrm{m/s}",
        "f'(x) + f''(x)",
        "\\mathrm{H_3O^+} + \\mathrm{HO^-}",
        "{}^{14}_{6}\\mathrm{C}",
        "\\big( \\Big[ \\bigg\\{ \\Bigg|",
        "\\displaystyle\\frac{1}{2}",
        "a \\\\ b",
        "\\% \\$ \\{ \\}",
        "x^{y^{z}}",
        "",
    };
    // Only acceptance is checked here, not the resulting nodes. The last source is empty and must
    // parse as well.
    for (const char* tex : cases) {
        const MathParseResult result = parseMath(QString::fromUtf8(tex));
        const auto* error = std::get_if<MathError>(&result);
        EXPECT_EQ(error, nullptr) << tex << ": " << (error ? qPrintable(error->message) : "");
    }
}

TEST(MathParser, ErrorsCarryTheirPosition) {
    struct Case {
        const char* tex;
        // Zero-based index into the source. The sources are ASCII, so bytes and UTF-16 units
        // agree.
        int position;
    };
    // Something left open is reported where it was opened: in \frac{1}{2 the second argument's
    // brace is at index 8. A script that lacks its argument or comes twice is reported at its ^ or
    // _, so x^2^3 gives 3. A mismatched \end is reported at the \end itself: \begin{cases} takes
    // 13 characters and the x with its two spaces 3 more, which gives 16.
    const Case cases[] = {
        {"\\foo + 1", 0},                 // unknown command
        {"a + \\input{x}", 4},            // nothing reads files
        {"\\def\\x{1}", 0},               // no macros
        {"{a + b", 0},                    // brace never closed
        {"a + b}", 5},                    // closing brace without opening
        {"\\frac{1}{2", 8},               // second argument unclosed
        {"^", 0},                         // lone superscript
        {"x_", 1},                        // subscript without argument
        {"x^}", 1},                       //
        {"x^2^3", 3},                     // double superscript
        {"x_1_2", 3},                     // double subscript
        {"\\left( x", 0},                 // \left without \right
        {"x \\right)", 2},                // \right without \left
        {"\\left\\foo x \\right)", 5},    // unknown delimiter
        {"\\begin{foo} x \\end{foo}", 0}, // unknown environment
        {"\\begin{cases} x \\end{pmatrix}", 16},
        {"\\begin{cases} x", 0},
        {"a & b", 2},                // & outside an environment
        {"\\text{\\frac{a}{b}}", 6}, // no math inside text
        {"\\sqrt[3{x}", 5},          // index never closed
        {"x \\limits", 2},           // limits without an operator
        {"\\frac", 0},               // missing arguments
        {"a\\", 1},                  // trailing backslash
    };
    for (const Case& c : cases) {
        const MathParseResult result = parseMath(QString::fromUtf8(c.tex));
        const auto* error = std::get_if<MathError>(&result);
        ASSERT_NE(error, nullptr) << c.tex;
        EXPECT_EQ(error->position, c.position) << c.tex << ": " << qPrintable(error->message);
        EXPECT_FALSE(error->message.isEmpty());
    }
}

TEST(MathParser, BoundsOnLengthAndNesting) {
    const QString longest(kMaxSourceLength, QLatin1Char('x'));
    EXPECT_TRUE(std::holds_alternative<MathList>(parseMath(longest)));
    const MathParseResult tooLong = parseMath(longest + QLatin1Char('x'));
    ASSERT_TRUE(std::holds_alternative<MathError>(tooLong));
    // Indices start at 0, so this is the first character past the limit.
    EXPECT_EQ(std::get<MathError>(tooLong).position, kMaxSourceLength);

    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('{')) + QLatin1Char('x') +
               QString(depth, QLatin1Char('}'));
    };
    EXPECT_TRUE(std::holds_alternative<MathList>(parseMath(nested(kMaxNesting))));
    const MathParseResult tooDeep = parseMath(nested(kMaxNesting + 1));
    ASSERT_TRUE(std::holds_alternative<MathError>(tooDeep));
    // The allowed braces sit at indices 0 to kMaxNesting - 1, so this points at the first one too
    // many.
    EXPECT_EQ(std::get<MathError>(tooDeep).position, kMaxNesting);

    // Arguments without braces nest as deeply, and are bounded the same way.
    QString fractions;
    // Each \frac takes the 1 as its numerator and the next \frac as its denominator, so a hundred
    // of them nest a hundred deep. The 2 added below gives the innermost its denominator, so that
    // no argument is missing. The test relies on kMaxNesting being below that depth.
    for (int i = 0; i < 100; ++i)
        fractions += QStringLiteral("\\frac1");
    EXPECT_TRUE(std::holds_alternative<MathError>(parseMath(fractions + QStringLiteral("2"))));
    QString lefts;
    for (int i = 0; i < 100; ++i)
        lefts += QStringLiteral("\\left(");
    EXPECT_TRUE(std::holds_alternative<MathError>(parseMath(lefts)));
}

TEST(MathParser, ScriptsAttachToTheAtomBefore) {
    const auto scripts = only<ScriptsNode>(parsed(QStringLiteral("x_1^2")));
    ASSERT_EQ(scripts.base.size(), 1u);
    EXPECT_EQ(codePointOf(scripts.base[0]), U'x');
    ASSERT_TRUE(scripts.sup && scripts.sub);
    EXPECT_EQ(codePointOf(scripts.sup->at(0)), U'2');
    EXPECT_EQ(codePointOf(scripts.sub->at(0)), U'1');

    // An unbraced argument is one token: x^12 is x squared... then 2.
    const MathList twelve = parsed(QStringLiteral("x^12"));
    ASSERT_EQ(twelve.size(), 2u);
    EXPECT_EQ(std::get<ScriptsNode>(twelve[0]).sup->size(), 1u);

    // Primes are superscripts, and a following ^ joins them.
    const auto primed = only<ScriptsNode>(parsed(QStringLiteral("f''^2")));
    ASSERT_TRUE(primed.sup);
    // Two primes and then the 2, in source order, where a second ^ would be a double superscript
    // error.
    ASSERT_EQ(primed.sup->size(), 3u);
    EXPECT_EQ(codePointOf(primed.sup->at(0)), U'\u2032');
    EXPECT_EQ(codePointOf(primed.sup->at(2)), U'2');

    // A script with nothing before it has an empty base.
    const MathList prescript = parsed(QStringLiteral("{}^{14}_{6}C"));
    // The scripts stay with the empty group and do not move on to the C, which is a node of its
    // own.
    ASSERT_EQ(prescript.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<ScriptsNode>(prescript[0]));
}

TEST(MathParser, StructuresKeepTheirParts) {
    const auto fraction = only<FractionNode>(parsed(QStringLiteral("\\dfrac12")));
    EXPECT_EQ(fraction.style, StyleLevel::display);
    EXPECT_EQ(codePointOf(fraction.numerator.at(0)), U'1');
    EXPECT_EQ(codePointOf(fraction.denominator.at(0)), U'2');

    const auto root = only<RadicalNode>(parsed(QStringLiteral("\\sqrt[3]{x+1}")));
    ASSERT_TRUE(root.index);
    EXPECT_EQ(codePointOf(root.index->at(0)), U'3');
    EXPECT_EQ(root.radicand.size(), 3u);

    const auto delimited = only<DelimitedNode>(parsed(QStringLiteral("\\left\\{ x \\right.")));
    EXPECT_EQ(delimited.left, U'{');
    // The dot after \right stands for no delimiter and is stored as a null character.
    EXPECT_EQ(delimited.right, U'\0');

    const auto cases = only<ArrayNode>(
        parsed(QStringLiteral("\\begin{cases} a & b \\\\ c & d \\\\ \\end{cases}")));
    EXPECT_EQ(cases.kind, ArrayKind::cases);
    ASSERT_EQ(cases.rows.size(), 2u); // the trailing \\ adds no row
    EXPECT_EQ(cases.rows[1].size(), 2u);

    const auto lines = only<ArrayNode>(parsed(QStringLiteral("a = b \\\\ c = d")));
    // A line break outside an environment turns the whole formula into an array with a row for
    // each line.
    EXPECT_EQ(lines.kind, ArrayKind::gathered);
    EXPECT_EQ(lines.rows.size(), 2u);

    const auto lim = only<ScriptsNode>(parsed(QStringLiteral("\\lim_{x\\to 0}")));
    const auto op = std::get<OperatorNode>(lim.base.at(0));
    // No \limits is given, so the operator keeps its own mode, displayOnly. The \limits in the
    // next formula sets always instead.
    EXPECT_EQ(op.limits, LimitsMode::displayOnly);
    EXPECT_EQ(op.name.size(), 3u);

    const auto integral = only<ScriptsNode>(parsed(QStringLiteral("\\int\\limits_0^1")));
    EXPECT_EQ(std::get<OperatorNode>(integral.base.at(0)).limits, LimitsMode::always);
}

TEST(MathParser, CharactersAndText) {
    // A hyphen is a minus sign; a comma between digits is a decimal comma, not punctuation.
    const MathList minus = parsed(QStringLiteral("-x"));
    EXPECT_EQ(codePointOf(minus[0]), U'\u2212');
    // The class is bin even here, where the minus has no left operand, so the parser does not mark
    // it as a sign.
    EXPECT_EQ(std::get<SymbolNode>(minus[0]).atomClass, AtomClass::bin);
    // Index 1 is the comma. As ord it takes no space after it, as punct it does.
    EXPECT_EQ(std::get<SymbolNode>(parsed(QStringLiteral("3,5"))[1]).atomClass, AtomClass::ord);
    EXPECT_EQ(std::get<SymbolNode>(parsed(QStringLiteral("a,b"))[1]).atomClass, AtomClass::punct);

    // Font commands change the letters inside them only.
    const auto roman = only<GroupNode>(parsed(QStringLiteral("\\mathrm{d}")));
    EXPECT_EQ(std::get<SymbolNode>(roman.body.at(0)).variant, FontVariant::roman);
    EXPECT_EQ(std::get<SymbolNode>(parsed(QStringLiteral("\\mathrm{d}x"))[1]).variant,
              FontVariant::normal);

    // Text keeps single spaces and the escaped characters; a dollar is a dollar.
    EXPECT_EQ(only<TextNode>(parsed(QStringLiteral("\\text{ a   b\\,\\$5 }"))).text,
              QStringLiteral(" a b $5 "));
    EXPECT_TRUE(only<TextNode>(parsed(QStringLiteral("\\textbf{F}"))).bold);
    EXPECT_EQ(codePointOf(only<SymbolNode>(parsed(QStringLiteral("$")))), U'$');

    // Characters outside ASCII pass through, surrogate pairs included.
    EXPECT_EQ(codePointOf(only<SymbolNode>(parsed(QString::fromUtf8("\xF0\x9D\x91\xA5")))),
              U'\U0001D465');
    EXPECT_EQ(only<SymbolNode>(parsed(QString::fromUtf8("\xE2\x86\x92"))).atomClass,
              AtomClass::rel);
    // A comment runs to the end of the line.
    EXPECT_EQ(parsed(QStringLiteral("a % b }\n + c")).size(), 3u);
    // A lone half of a surrogate pair is rejected.
    QString lone = QStringLiteral("x");
    lone.append(QChar(0xD800));
    EXPECT_TRUE(std::holds_alternative<MathError>(parseMath(lone)));
}
