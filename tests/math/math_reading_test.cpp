/*
 * Checks how readFormula turns TeX source into plain text a person can read. A table of formulas
 * pins the default wording, a second test passes its own words for subscripts and superscripts,
 * and a third runs the formulas of a corpus file through the same function. The first two compare
 * exact text, while the corpus test asks only that a reading is not empty and holds no TeX marks.
 */
#include "ui/math/math_reading.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

using orva::math::readFormula;

namespace {

// A side of a fraction is bracketed once it is more than a single symbol or number: 1 over 2 reads
// 1/2, but a+b over 2πf reads (a + b)/(2πf).
TEST(MathReading, FormulasReadAsTheSymbolsTheyShow) {
    const struct {
        const char* tex;
        const char* read;
    } cases[] = {
        {"k = 0{,}012\\,\\mathrm{s^{-1}}", "k = 0,012 s⁻¹"},
        {"x^2 + 3", "x² + 3"},
        {"x_{12}", "x₁₂"},
        {"3\\times10^{8}\\,\\text{m/s}", "3 × 10⁸ m/s"},
        {"a = -b", "a = −b"},
        {"a-b", "a − b"},
        {"f'(x)", "f′(x)"},
        // Scripts beyond digits and signs are said in words; compound ones keep brackets.
        {"v_{lim}", "v sub lim"},
        {"\\vec{F}_{ext}", "F\u20D7 sub ext"},
        {"u_C(t) = E\\left(1 - e^{-\\frac{t}{\\tau}}\\right)",
         "u sub C(t) = E(1 − e to the power (−t/τ))"},
        {"W_{A\\to B}", "W sub (A→B)"},
        {"t_{1/2}", "t sub (1/2)"},
        {"E_c = \\frac{1}{2} m v^2", "E sub c = 1/2 mv²"},
        {"F = G\\,\\frac{m_A m_B}{d^2}", "F = G (m sub A m sub B)/d²"},
        {"\\mathrm{p}K_a = -\\log K_a", "pK sub a = −log K sub a"},
        {"\\tau_f = \\frac{x_f}{x_{max}}", "τ sub f = (x sub f)/(x sub max)"},
        {"\\frac{a+b}{2\\pi f}", "(a + b)/(2πf)"},
        {"T = 2\\pi\\sqrt{\\frac{\\ell}{g}}", "T = 2π√(ℓ/g)"},
        {"\\sqrt{2}\\,\\sqrt[3]{x}\\,\\sqrt[n]{y}", "√2 ∛x ⁿ√y"},
        {"y = \\sin\\alpha + \\cos(x)", "y = sin α + cos(x)"},
        {"\\sum \\vec{F} = m\\,\\vec{a}", "∑ F\u20D7 = m a\u20D7"},
        {"\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}", "(a, b; c, d)"},
        {"\\begin{aligned} x &= 1 \\\\ y &= 2 \\end{aligned}", "x = 1; y = 2"},
        // Outside the subset: the source without its commands' marks.
        {"\\frac{a", "frac a"},
        {"\\unknown{x}", "unknown x"},
        {"\\frac{x_1", "frac x sub 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFormula(QString::fromUtf8(c.tex)), QString::fromUtf8(c.read)) << c.tex;
}

// The words are the interface's: a French reader says "indice" and "puissance".
TEST(MathReading, ScriptsWithoutScriptCharactersAreSaidInTheGivenWords) {
    // The first word introduces a subscript and the second a superscript.
    const orva::math::ScriptWords french{QStringLiteral("indice"), QStringLiteral("puissance")};
    EXPECT_EQ(readFormula(QStringLiteral("x(t) = x_{max}(1 - e^{-kt})"), french),
              QStringLiteral("x(t) = x indice max(1 − e puissance (−kt))"));
    // The inner 2 has its own subscript character, so only the outer script needs the word, and O₂
    // takes no brackets.
    EXPECT_EQ(readFormula(QStringLiteral("V_{O_2}"), french), QStringLiteral("V indice O₂"));
}

// No formula of the curriculum corpus reads as TeX.
TEST(MathReading, NoCorpusFormulaReadsAsTex) {
    QFile file(QStringLiteral(ORVA_FORMULA_CORPUS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression tex(QStringLiteral(R"([\\{}$&_^])"));
    QTextStream in(&file);
    int count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ++count;
        const QString read = readFormula(line);
        // An empty reading would pass the TeX check below, so it is ruled out first.
        EXPECT_FALSE(read.isEmpty()) << qPrintable(line);
        EXPECT_FALSE(tex.match(read).hasMatch())
            << qPrintable(line) << " reads " << qPrintable(read);
    }
    // Without this floor, an empty or cut-down corpus would pass with nothing checked.
    EXPECT_GE(count, 60);
}

} // namespace
