#include "math_test_support.h"

#include "ui/math/math_parser.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace orva::math;
using orva::math::test::installedFont;
using orva::math::test::laidOut;

namespace {

constexpr qreal kSize = 20;
constexpr qreal kEps = 1e-6;

class MathLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font = installedFont();
        ASSERT_NE(font, nullptr);
    }
    // A MATH constant in px at the base size.
    qreal px(MathConstant c) const {
        return font->table().constant(c) * kSize / font->unitsPerEm();
    }
    MathBox box(const char* tex, MathStyle style = MathStyle::text) const {
        return laidOut(*font, QString::fromUtf8(tex), style, kSize);
    }
    // The drawn glyph of a character (first one found), as laid out.
    std::optional<MathBox::Glyph> glyphOf(const MathBox& b, char32_t codePoint) const {
        const quint32 index = font->glyphFor(codePoint);
        for (const MathBox::Glyph& g : b.glyphs()) {
            if (g.index == index)
                return g;
        }
        return std::nullopt;
    }
    std::shared_ptr<const MathFont> font;
};

constexpr char32_t kItalicX = U'\U0001D465';
constexpr char32_t kItalicA = U'\U0001D44E';
constexpr char32_t kItalicB = U'\U0001D44F';

} // namespace

TEST_F(MathLayout, FractionBarSitsOnTheAxis) {
    for (MathStyle style : {MathStyle::text, MathStyle::display}) {
        const MathBox b = box("\\frac{a}{b}", style);
        ASSERT_EQ(b.rules().size(), 1);
        const QRectF bar = b.rules().front();
        EXPECT_NEAR(-bar.center().y(), px(MathConstant::axisHeight), kEps);
        EXPECT_NEAR(bar.height(), px(MathConstant::fractionRuleThickness), kEps);
        // Numerator above the bar, denominator below, each clear of it by the minimum gap.
        const auto a = glyphOf(b, kItalicA), d = glyphOf(b, kItalicB);
        ASSERT_TRUE(a && d);
        const bool display = style == MathStyle::display;
        const qreal numGap = px(display ? MathConstant::fractionNumDisplayStyleGapMin
                                        : MathConstant::fractionNumeratorGapMin);
        const qreal numShift = px(display ? MathConstant::fractionNumeratorDisplayStyleShiftUp
                                          : MathConstant::fractionNumeratorShiftUp);
        EXPECT_LE(a->position.y(), bar.top() - numGap + kEps);
        EXPECT_LE(a->position.y(), -numShift + kEps);
        EXPECT_GE(d->position.y(), bar.bottom() + kEps);
    }
    // The numerator of a text fraction is in script size; of a display one, in text size.
    const qreal scriptSize =
        kSize * font->table().constant(MathConstant::scriptPercentScaleDown) / 100;
    EXPECT_NEAR(glyphOf(box("\\frac{a}{b}"), kItalicA)->pixelSize, scriptSize, kEps);
    EXPECT_NEAR(glyphOf(box("\\frac{a}{b}", MathStyle::display), kItalicA)->pixelSize, kSize, kEps);
    EXPECT_NEAR(glyphOf(box("\\dfrac{a}{b}"), kItalicA)->pixelSize, kSize, kEps);
}

TEST_F(MathLayout, ScriptsFollowTheMathConstants) {
    const qreal scriptSize =
        kSize * font->table().constant(MathConstant::scriptPercentScaleDown) / 100;
    const auto rise = [&](const char* tex, MathStyle style) {
        const auto g = glyphOf(box(tex, style), U'2');
        EXPECT_TRUE(g) << tex;
        EXPECT_NEAR(g->pixelSize, scriptSize, kEps) << tex;
        return -g->position.y();
    };
    const qreal textSup = rise("x^2", MathStyle::text);
    const qreal displaySup = rise("x^2", MathStyle::display);
    EXPECT_GE(textSup, px(MathConstant::superscriptShiftUp) - kEps);
    EXPECT_GT(displaySup, textSup);
    // Cramped (in a denominator) superscripts rise by the cramped constant and less.
    const MathBox inDenominator = box("\\frac{1}{x^2}", MathStyle::display);
    const auto denX = glyphOf(inDenominator, kItalicX);
    const auto denTwo = glyphOf(inDenominator, U'2');
    ASSERT_TRUE(denX && denTwo);
    const qreal crampedRise = denX->position.y() - denTwo->position.y();
    EXPECT_GE(crampedRise, px(MathConstant::superscriptShiftUpCramped) - kEps);
    EXPECT_LT(crampedRise, displaySup);

    const qreal textSub = -rise("x_2", MathStyle::text);
    EXPECT_GE(textSub, px(MathConstant::subscriptShiftDown) - kEps);
    // With both scripts, they keep the minimum gap between them.
    const MathBox both = box("x_2^2");
    ASSERT_EQ(both.glyphs().size(), 3);
    const qreal supBottom = both.glyphs()[1].position.y();
    const qreal subTop = both.glyphs()[2].position.y() - font->metrics(both.glyphs()[2].index).top *
                                                             scriptSize / font->unitsPerEm();
    EXPECT_GE(subTop - supBottom, px(MathConstant::subSuperscriptGapMin) - kEps);

    // Beside a tall operator, scripts move out with it: further in display than in text.
    const auto limits = [&](MathStyle style) {
        const MathBox b = box("\\int_0^1", style);
        return std::pair(-glyphOf(b, U'1')->position.y(), glyphOf(b, U'0')->position.y());
    };
    const auto [textUp, textDown] = limits(MathStyle::text);
    const auto [displayUp, displayDown] = limits(MathStyle::display);
    EXPECT_GT(displayUp, textUp);
    EXPECT_GT(displayDown, textDown);
}

TEST_F(MathLayout, BigOperatorsGrowAndTakeLimitsInDisplay) {
    const MathBox text = box("\\sum_{i}^{n}");
    const MathBox display = box("\\sum_{i}^{n}", MathStyle::display);
    const auto textSum = text.glyphs().front(), displaySum = display.glyphs().front();
    EXPECT_NE(textSum.index, displaySum.index); // the display variant
    EXPECT_GT(display.height() + display.depth(), text.height() + text.depth());
    // In display, n sits above the sum; in text, to its right.
    const auto n = glyphOf(display, U'\U0001D45B');
    ASSERT_TRUE(n);
    EXPECT_LT(n->position.x(),
              font->metrics(displaySum.index).advance * kSize / font->unitsPerEm());
    EXPECT_LT(n->position.y(), -display.height() / 2);
    const auto textN = glyphOf(text, U'\U0001D45B');
    EXPECT_GT(textN->position.x(),
              font->metrics(textSum.index).advance * kSize / font->unitsPerEm() - kEps);
}

TEST_F(MathLayout, DelimitersGrowWithTheirContent) {
    const char* const nested[] = {
        "\\left( x \\right)",
        "\\left( \\frac{a}{b} \\right)",
        "\\left( \\frac{\\frac{a}{b}}{c} \\right)",
        "\\left( \\begin{matrix} a \\\\ b \\\\ c \\\\ d \\\\ e \\\\ f \\end{matrix} \\right)",
    };
    qreal previous = 0;
    for (const char* tex : nested) {
        const MathBox b = box(tex, MathStyle::display);
        const qreal total = b.height() + b.depth();
        EXPECT_GT(total, previous) << tex;
        previous = total;
        // The parenthesis covers the content (TeX's 90% rule) and is centred on the axis.
        const MathBox content =
            box(QByteArray(tex).replace("\\left(", "").replace("\\right)", ""), MathStyle::display);
        const qreal axis = px(MathConstant::axisHeight);
        const qreal half = std::max(content.height() - axis, content.depth() + axis);
        EXPECT_GE(total, 2 * half * 0.9) << tex;
        // The left parenthesis is whatever is drawn at x = 0.
        qreal top = -1e9, bottom = 1e9;
        for (const MathBox::Glyph& g : b.glyphs()) {
            if (g.position.x() != 0)
                continue;
            const GlyphMetrics m = font->metrics(g.index);
            const qreal s = g.pixelSize / font->unitsPerEm();
            top = std::max(top, -g.position.y() + m.top * s);
            bottom = std::min(bottom, -g.position.y() + m.bottom * s);
        }
        EXPECT_NEAR((top + bottom) / 2, axis, 0.05) << tex;
    }
    // The tallest is built from parts: more glyphs than the two of a pair of parentheses.
    EXPECT_GT(box(nested[3], MathStyle::display).glyphs().size(), 6 + 2);
}

TEST_F(MathLayout, RadicalClearsItsContentByTheGap) {
    for (MathStyle style : {MathStyle::text, MathStyle::display}) {
        const MathBox x = box("x", style);
        const MathBox root = box("\\sqrt{x}", style);
        ASSERT_EQ(root.rules().size(), 1);
        const QRectF bar = root.rules().front();
        const qreal gap =
            px(style == MathStyle::display ? MathConstant::radicalDisplayStyleVerticalGap
                                           : MathConstant::radicalVerticalGap);
        EXPECT_GE(-bar.bottom() - x.height(), gap - kEps);
        EXPECT_NEAR(bar.height(), px(MathConstant::radicalRuleThickness), kEps);
        EXPECT_NEAR(root.height(), -bar.top() + px(MathConstant::radicalExtraAscender), kEps);
        // The bar starts where the sign ends and spans the radicand.
        EXPECT_NEAR(bar.width(), x.width(), kEps);
    }
    // A taller radicand gets a taller sign.
    const MathBox small = box("\\sqrt{x}", MathStyle::display);
    const MathBox tall = box("\\sqrt{\\frac{a}{\\frac{b}{c}}}", MathStyle::display);
    EXPECT_NE(small.glyphs().front().index, tall.glyphs().front().index);
}

TEST_F(MathLayout, WidthGrowsAsTermsAreAdded) {
    const char* const steps[] = {
        "x",
        "x^2",
        "x^2+1",
        "x^2+1=y",
        "x^2+1=\\frac{y}{2}",
        "x^2+1=\\frac{y}{2}\\,\\text{m}",
        "x^2+1=\\frac{y}{2}\\,\\text{m}\\cdot\\sqrt{z}",
    };
    for (MathStyle style : {MathStyle::text, MathStyle::display}) {
        qreal previous = 0;
        for (const char* tex : steps) {
            const qreal w = box(tex, style).width();
            EXPECT_GT(w, previous) << tex;
            previous = w;
        }
    }
}

TEST_F(MathLayout, SpacingFollowsAtomClasses) {
    const qreal mu = kSize / 18;
    // The gap before a glyph, after the one before it (advance plus italic correction).
    const auto gapBefore = [&](const MathBox& b, int i) {
        const MathBox::Glyph& prev = b.glyphs()[i - 1];
        const qreal advance =
            (font->metrics(prev.index).advance + font->italicCorrection(prev.index)) *
            prev.pixelSize / font->unitsPerEm();
        return b.glyphs()[i].position.x() - prev.position.x() - advance;
    };
    EXPECT_NEAR(gapBefore(box("a=b"), 1), 5 * mu, kEps); // relation: thick
    EXPECT_NEAR(gapBefore(box("a+b"), 1), 4 * mu, kEps); // binary: medium
    EXPECT_NEAR(gapBefore(box("a+b"), 2), 4 * mu, kEps);
    EXPECT_NEAR(gapBefore(box("=-b"), 2), 0, kEps);      // unary minus: none
    EXPECT_NEAR(gapBefore(box("a,b"), 2), 3 * mu, kEps); // punctuation: thin after
    EXPECT_NEAR(gapBefore(box("3,5"), 2), 0, kEps);      // decimal comma: none
    EXPECT_NEAR(gapBefore(box("a\\,b"), 1), 3 * mu, kEps);
    // No relation spacing inside a script.
    const MathBox script = box("x^{a=b}");
    EXPECT_NEAR(gapBefore(script, 2), 0, kEps);
}

TEST_F(MathLayout, AccentsTextAndFallbacks) {
    // An accent sits above its base, centred on the base's attachment point.
    const MathBox hat = box("\\hat{x}");
    ASSERT_EQ(hat.glyphs().size(), 2);
    EXPECT_GT(hat.height(), box("x").height());
    const MathBox arrow = box("\\overrightarrow{AB}");
    EXPECT_GE(arrow.width(), box("AB").width() - kEps);
    EXPECT_GT(arrow.height(), box("AB").height());

    // \text takes the given family and weight at the formula's size.
    MathLayoutOptions options;
    options.fontSize = kSize;
    options.textFont = QFont(QStringLiteral("Noto Sans"));
    options.textFont.setWeight(QFont::Medium);
    const auto text =
        std::get<MathBox>(layoutMath(QStringLiteral("5\\,\\text{m}"), options, *font));
    ASSERT_EQ(text.texts().size(), 1);
    EXPECT_EQ(text.texts().front().text, QStringLiteral("m"));
    EXPECT_EQ(text.texts().front().font.family(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(text.texts().front().font.weight(), QFont::Medium);
    EXPECT_EQ(text.texts().front().font.pixelSize(), int(kSize));

    // A character the math font lacks comes from the text font; math stays left to right.
    const MathBox arabic = box("\xd8\xb3 = 5");
    ASSERT_EQ(arabic.texts().size(), 1);
    EXPECT_LT(arabic.texts().front().position.x(), glyphOf(arabic, U'5')->position.x());

    // A prime is the font's raised prime at full size, on the baseline.
    const auto prime = glyphOf(box("f'"), U'\u2032');
    ASSERT_TRUE(prime);
    EXPECT_NEAR(prime->position.y(), 0, kEps);
    EXPECT_NEAR(prime->pixelSize, kSize, kEps);

    // A rejected formula is an error value, not an empty box.
    EXPECT_TRUE(
        std::holds_alternative<MathError>(layoutMath(QStringLiteral("\\frac{"), options, *font)));
    EXPECT_TRUE(box("").isEmpty());
}

TEST_F(MathLayout, ArraysAlignTheirCells) {
    const MathBox matrix = box("\\begin{pmatrix} a & b \\\\ x & bb \\end{pmatrix}");
    const auto a = glyphOf(matrix, kItalicA), b = glyphOf(matrix, kItalicB),
               x = glyphOf(matrix, kItalicX);
    ASSERT_TRUE(a && b && x);
    EXPECT_NEAR(a->position.y(), b->position.y(), kEps); // one row
    EXPECT_GT(x->position.y(), a->position.y());         // the next row lower
    EXPECT_LT(a->position.x(), b->position.x());
    EXPECT_NEAR((matrix.height() - matrix.depth()) / 2, px(MathConstant::axisHeight), 0.5);

    // Aligned: the relations of both rows line up.
    const MathBox aligned = box("\\begin{aligned} x &= 1 \\\\ abc &= 22 \\end{aligned}");
    QList<qreal> equals;
    for (const MathBox::Glyph& g : aligned.glyphs()) {
        if (g.index == font->glyphFor(U'='))
            equals.append(g.position.x());
    }
    ASSERT_EQ(equals.size(), 2);
    EXPECT_NEAR(equals[0], equals[1], kEps);

    // Cases: cells of a column start at one x.
    const MathBox cases = box("\\begin{cases} a & x \\\\ bbb & x \\end{cases}");
    EXPECT_NEAR(glyphOf(cases, kItalicA)->position.x(), glyphOf(cases, kItalicB)->position.x(),
                kEps);
}

TEST_F(MathLayout, PaintsInTheGivenColourWithinItsBox) {
    const MathBox b = box("\\frac{1}{2} m v^2", MathStyle::display);
    QImage image(int(b.width()) + 40, int(b.height() + b.depth()) + 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        b.paint(painter, QPointF(20, 20 + b.height()), QColor(200, 0, 0));
    }
    int inked = 0, outside = 0;
    const QRectF inkArea(19, 19, b.width() + 2, b.height() + b.depth() + 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white)
                continue;
            EXPECT_GE(c.red(), c.green()); // only the red ink, blended into white
            if (inkArea.contains(x, y))
                ++inked;
            else
                ++outside;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(MathLayout, TextPaintsAsThePainterSetsIt) {
    // Text inside a formula is shaped once when laid out; painting it must put the same pixels
    // where the painter's own text drawing would.
    MathLayoutOptions options;
    options.fontSize = kSize;
    options.textFont = QFont(QStringLiteral("Noto Sans"));
    for (const char* tex : {"\\text{const}", "\\textbf{km/h}", "\xd8\xb3"}) {
        SCOPED_TRACE(tex);
        const auto b = std::get<MathBox>(layoutMath(QString::fromUtf8(tex), options, *font));
        ASSERT_FALSE(b.texts().isEmpty());
        ASSERT_TRUE(b.glyphs().isEmpty() && b.rules().isEmpty());
        const QPointF baseline(10.25, 10 + b.height());
        const QSize size(int(b.width()) + 30, int(b.height() + b.depth()) + 30);
        QImage painted(size, QImage::Format_ARGB32), expected(size, QImage::Format_ARGB32);
        painted.fill(Qt::white);
        expected.fill(Qt::white);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            b.paint(painter, baseline, Qt::black);
        }
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setLayoutDirection(Qt::LeftToRight);
            painter.setPen(Qt::black);
            for (const MathBox::TextRun& run : b.texts()) {
                painter.setFont(run.font);
                painter.drawText(baseline + run.position, run.text);
            }
        }
        QImage blank(size, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        EXPECT_NE(painted, blank);
        EXPECT_EQ(painted, expected);
    }
}
