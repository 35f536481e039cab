#include "math_test_support.h"

#include "ui/math/math_table.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace orva::math;

namespace {

// Big-endian writer for hand-made tables.
struct Bytes {
    QByteArray data;
    Bytes& u16(int v) {
        data.append(char((v >> 8) & 0xFF));
        data.append(char(v & 0xFF));
        return *this;
    }
    void set16(int at, int v) {
        data[at] = char((v >> 8) & 0xFF);
        data[at + 1] = char(v & 0xFF);
    }
};

// A MATH table with constants (AxisHeight 250), one italic correction and one vertical
// construction of glyph 7: variants 7 and 8, and a three-part assembly.
QByteArray handMadeTable() {
    Bytes b;
    b.u16(1).u16(0).u16(10).u16(0).u16(0); // header; glyph info and variants patched below
    // constants at 10
    b.u16(70).u16(50).u16(1300).u16(1300);
    for (int i = 0; i < 51; ++i)
        b.u16(i == 1 ? 250 : 10 + i).u16(0);
    b.u16(60);
    const int glyphInfo = int(b.data.size());
    b.set16(6, glyphInfo);
    b.u16(8).u16(0).u16(0).u16(0); // italics at +8, nothing else
    // italics: coverage offset, count 1, value 33
    b.u16(8).u16(1).u16(33).u16(0);
    b.u16(2).u16(1).u16(5).u16(5).u16(0); // coverage format 2: glyph 5 at index 0
    const int variants = int(b.data.size());
    b.set16(8, variants);
    // overlap 20, vertical coverage at +12, no horizontal, 1 and 0 constructions, one at +18
    b.u16(20).u16(12).u16(0).u16(1).u16(0).u16(18);
    b.u16(1).u16(1).u16(7); // coverage format 1: glyph 7
    // construction: assembly at +12, two variants
    b.u16(12).u16(2).u16(7).u16(1000).u16(8).u16(1500);
    // assembly: italic 0, 3 parts
    b.u16(0).u16(0).u16(3);
    b.u16(11).u16(0).u16(100).u16(500).u16(0);
    b.u16(12).u16(100).u16(100).u16(300).u16(1);
    b.u16(13).u16(100).u16(0).u16(500).u16(0);
    return b.data;
}

} // namespace

TEST(MathTable, ReadsTheInstalledFont) {
    const auto font = orva::math::test::installedFont();
    ASSERT_NE(font, nullptr);
    const MathTable& t = font->table();
    EXPECT_TRUE(t.valid);
    EXPECT_GT(t.constant(MathConstant::scriptPercentScaleDown), 50);
    EXPECT_LT(t.constant(MathConstant::scriptPercentScaleDown), 100);
    EXPECT_GT(t.constant(MathConstant::axisHeight), 0);
    EXPECT_GT(t.constant(MathConstant::fractionRuleThickness), 0);
    EXPECT_FALSE(t.italicsCorrection.isEmpty());
    EXPECT_FALSE(t.topAccentAttachment.isEmpty());
    // Parentheses and the radical sign stretch, by variants and by parts.
    for (char32_t c : {U'(', U'\u221A'}) {
        const auto it = t.vertical.constFind(font->glyphFor(c));
        ASSERT_NE(it, t.vertical.constEnd());
        EXPECT_GT(it->variants.size(), 1);
        EXPECT_GE(it->parts.size(), 2);
    }
    EXPECT_TRUE(t.horizontal.contains(font->glyphFor(U'\u2192')));
}

TEST(MathTable, ReadsAHandMadeTable) {
    const MathTable t = MathTable::parse(handMadeTable());
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.constant(MathConstant::scriptPercentScaleDown), 70);
    EXPECT_EQ(t.constant(MathConstant::delimitedSubFormulaMinHeight), 1300);
    EXPECT_EQ(t.constant(MathConstant::axisHeight), 250);
    EXPECT_EQ(t.constant(MathConstant::radicalKernAfterDegree), 10 + 50);
    EXPECT_EQ(t.constant(MathConstant::radicalDegreeBottomRaisePercent), 60);
    EXPECT_EQ(t.italicsCorrection.value(5), 33);
    EXPECT_EQ(t.minConnectorOverlap, 20);
    ASSERT_TRUE(t.vertical.contains(7));
    const GlyphConstruction& c = t.vertical[7];
    ASSERT_EQ(c.variants.size(), 2);
    EXPECT_EQ(c.variants[1].glyph, 8u);
    EXPECT_EQ(c.variants[1].advance, 1500);
    ASSERT_EQ(c.parts.size(), 3);
    EXPECT_TRUE(c.parts[1].extender);
    EXPECT_EQ(c.parts[2].fullAdvance, 500);
}

TEST(MathTable, MalformedTablesNeverReadOutside) {
    const QByteArray good = handMadeTable();
    EXPECT_FALSE(MathTable::parse(QByteArray()).valid);
    EXPECT_FALSE(MathTable::parse(QByteArray("\x00\x02\x00\x00", 4)).valid); // wrong version
    // Every truncation: never a crash; the header and constants, once complete, are read.
    for (int n = 0; n < good.size(); ++n) {
        const MathTable t = MathTable::parse(good.left(n));
        EXPECT_EQ(t.valid, n >= 10 + 8 + 51 * 4 + 2) << n;
    }
    // Random corruption of the offsets and counts (run under the sanitizers in the fuzz build).
    QRandomGenerator random(26);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        for (int k = 0; k < 4; ++k)
            bad[int(random.bounded(int(bad.size())))] = char(random.bounded(256));
        const MathTable t = MathTable::parse(bad);
        for (const GlyphConstruction& c : t.vertical)
            EXPECT_LE(c.parts.size(), 0xFFFF);
    }
}
