// The markup walk: which pieces and runs a marked-up text becomes, and its plain reading.
#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/rich_math_text.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// D{tex} for a display formula; P[...] for a paragraph of t: text, m: TeX and g: gap runs.
QString describeMathPieces(const QList<MathPiece>& pieces) {
    QStringList out;
    for (const MathPiece& p : pieces) {
        if (p.display) {
            out << QStringLiteral("D{%1}").arg(p.tex);
            continue;
        }
        QStringList runs;
        for (const MathRun& r : p.runs) {
            const char* tag = r.kind == MathRun::Kind::text   ? "t:"
                              : r.kind == MathRun::Kind::math ? "m:"
                                                              : "g:";
            runs << QLatin1String(tag) + r.value;
        }
        out << QStringLiteral("P[%1]").arg(runs.join(u'|'));
    }
    return out.join(u' ');
}

struct MathMarkupCase {
    const char* text;
    const char* pieces;
    bool hasMath;
};

TEST(MathMarkupTest, SplitsTextsIntoPiecesAndRuns) {
    const MathMarkupCase cases[] = {
        {"", "", false},
        {"Price: \\$5", "P[t:Price: $5]", false},
        {"a $x^2$ b", "P[t:a |m:x^2|t: b]", true},
        {"$$\\frac{1}{2}$$", "D{\\frac{1}{2}}", true},
        {"before $$x$$ after", "P[t:before ] D{x} P[t: after]", true},
        {"$$x$$$$y$$", "D{x} D{y}", true},
        // A bare line break between two display formulas is a paragraph of its own.
        {"$$ x $$\n$$y$$", "D{x} P[t:\n] D{y}", true},
        {"a $x\ny$ b", "P[t:a $x\ny$ b]", false},
        {"$$x\ny$$", "D{x\ny}", true},
        {"costs 5$ only", "P[t:costs 5$ only]", false},
        {"open $$x and y", "P[t:open $$x and y]", false},
        {"[[g3]]", "P[g:g3]", false},
        {"[[g10]] and [[g1]]", "P[g:g10|t: and |g:g1]", false},
        {"[[g11]] [[g0]] [[G1]]", "P[t:[[g11]] [[g0]] [[G1]]]", false},
        // Escaped dollars inside a formula reach the engine as dollars; TeX is trimmed.
        {"$ a \\$ b $", "P[m:a $ b]", true},
        {"$\\frac{$ rest", "P[m:\\frac{|t: rest]", true},
        // Markers inside a formula belong to the TeX.
        {"$[[g1]]$ [[g2]]", "P[m:[[g1]]|t: |g:g2]", true},
    };
    for (const MathMarkupCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describeMathPieces(markup::splitPieces(text)), QString::fromUtf8(c.pieces));
        EXPECT_EQ(markup::hasMath(text), c.hasMath);
    }
}

TEST(MathMarkupTest, PlainReadingUsesSourcesAndTheGapWord) {
    const QString stem = QStringLiteral("Solve $x+1=2$ for [[g1]]");
    EXPECT_EQ(markup::plainText(stem), QStringLiteral("Solve x+1=2 for \u2026"));
    EXPECT_EQ(markup::plainText(stem, QStringLiteral("blank")),
              QStringLiteral("Solve x+1=2 for blank"));
    // Taken literally, not as a replacement pattern.
    EXPECT_EQ(markup::plainText(stem, QStringLiteral("\\1$0")),
              QStringLiteral("Solve x+1=2 for \\1$0"));
    EXPECT_EQ(markup::plainText(QStringLiteral("$$ \\frac{a}{b} $$ and $ \\$y $, \\$5 [[g11]]")),
              QStringLiteral("\\frac{a}{b} and $y, $5 [[g11]]"));
}

// The reading for screen readers: the same text, each formula as the symbols it shows.
TEST(MathMarkupTest, SpokenReadingReadsFormulasAsSymbols) {
    EXPECT_EQ(markup::spokenText(QStringLiteral("k = $0{,}012\\,\\mathrm{s^{-1}}$ pour [[g1]]"),
                                 QStringLiteral("blank")),
              QStringLiteral("k = 0,012 s⁻¹ pour blank"));
    EXPECT_EQ(markup::spokenText(QStringLiteral("$$ \\frac{a}{b} $$ and $ \\$y $, \\$5 [[g11]]")),
              QStringLiteral("a/b and $y, $5 [[g11]]"));
    EXPECT_EQ(RichMathText::plainText(QStringLiteral("$v_0 = 3$ m")), QStringLiteral("v₀ = 3 m"));
}

} // namespace
} // namespace orva::ui
