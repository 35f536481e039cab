/*
 * Checks that MathLayoutCache returns one shared layout for equal source and options, evicts by
 * recent use and keeps errors as entries too. Identity is tested by the address of a box's glyph
 * list, which boxes from the same entry share. The last test runs a file of formulas through one
 * cache in two styles and checks each box for a plausible size.
 */
#include "math_test_support.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace orva::math;

TEST(MathLayoutCache, SameKeySameLayoutOtherwiseNew) {
    MathLayoutCache cache(orva::math::test::installedFont(), 3);
    MathLayoutOptions options;
    const auto first = std::get<MathBox>(cache.layout(QStringLiteral("x^2"), options));
    const auto again = std::get<MathBox>(cache.layout(QStringLiteral("x^2"), options));
    EXPECT_EQ(&first.glyphs(), &again.glyphs()); // shared, not laid out again
    EXPECT_EQ(cache.size(), 1);

    // Style, size and the text font are part of the key; colour is not (it is a paint argument).
    MathLayoutOptions display = options;
    display.style = MathStyle::display;
    MathLayoutOptions bigger = options;
    bigger.fontSize = 24;
    MathLayoutOptions bold = options;
    bold.textFont.setWeight(QFont::Bold);
    for (const MathLayoutOptions& other : {display, bigger, bold}) {
        const auto box = std::get<MathBox>(cache.layout(QStringLiteral("x^2"), other));
        EXPECT_NE(&box.glyphs(), &first.glyphs());
    }
    // Four keys have gone into three places, so the first layout, made with the plain options, is
    // already out.
    EXPECT_EQ(cache.size(), 3);
    EXPECT_NEAR(std::get<MathBox>(cache.layout(QStringLiteral("x^2"), bigger)).width(),
                first.width() * 24 / 16, 1e-6);

    // The least recently used goes first.
    cache.layout(QStringLiteral("y"), options);
    EXPECT_EQ(cache.size(), 3);
    const auto relaid = std::get<MathBox>(cache.layout(QStringLiteral("x^2"), options));
    // The variable first still holds the old glyphs, so their address cannot be reused and a
    // different one proves a new layout.
    EXPECT_NE(&relaid.glyphs(), &first.glyphs());
}

TEST(MathLayoutCache, ErrorsAreCachedAndNoFontIsAnError) {
    MathLayoutCache cache(orva::math::test::installedFont());
    const MathResult bad = cache.layout(QStringLiteral("\\unknown"), {});
    ASSERT_TRUE(std::holds_alternative<MathError>(bad));
    EXPECT_EQ(std::get<MathError>(bad).position, 0);
    EXPECT_EQ(cache.size(), 1);

    // A null font is accepted at construction and shows up as an error from layout().
    MathLayoutCache fontless(nullptr);
    EXPECT_TRUE(std::holds_alternative<MathError>(fontless.layout(QStringLiteral("x"), {})));
    EXPECT_EQ(MathFont::fromData(QByteArray("not a font")), nullptr);
}

// Every formula of the curriculum corpus is accepted and lays out to a sensible box.
TEST(MathCorpus, EveryFormulaLaysOut) {
    QFile file(QStringLiteral(ORVA_FORMULA_CORPUS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    MathLayoutCache cache(orva::math::test::installedFont());
    int count = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ++count;
        for (MathStyle style : {MathStyle::text, MathStyle::display}) {
            MathLayoutOptions options;
            options.style = style;
            const MathResult result = cache.layout(line, options);
            // The message is evaluated only on failure, so no MathError is fetched from a result
            // that holds a box.
            ASSERT_TRUE(std::holds_alternative<MathBox>(result))
                << qPrintable(line) << ": " << qPrintable(std::get<MathError>(result).message);
            const auto& box = std::get<MathBox>(result);
            EXPECT_GT(box.width(), 0) << qPrintable(line);
            EXPECT_LT(box.width(), 2000) << qPrintable(line);
            EXPECT_GT(box.height() + box.depth(), 0) << qPrintable(line);
        }
    }
    // Without this lower bound an empty file would skip the loop and pass.
    EXPECT_GE(count, 60);
}
