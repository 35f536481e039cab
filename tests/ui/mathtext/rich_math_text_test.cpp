// Marked-up text as views: pieces, inline formulas on the line, scrolling display formulas,
// rejected TeX, gap views and the reading for screen readers.
#include "math_text_fixture.h"

#include "ui/mathtext/math_piece_views.h"
#include "ui/mathtext/rich_math_text.h"

#include <QAccessible>
#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <limits>

namespace orva::ui {
namespace {

using RichMathTextTest = MathTextFixture;

// Shown at a width, with its layout settled.
void showMathTextAtWidth(QWidget& w, int width) {
    // The height of 400 is a placeholder. Wrapping decides the real one, so it is read from
    // heightForWidth after the layout has been activated, and pending events are delivered before
    // a test looks at positions.
    w.resize(width, 400);
    w.show();
    w.layout()->activate();
    w.resize(width, w.heightForWidth(width));
    QCoreApplication::processEvents();
}

// Lays out the first piece without any widget. The text must not be empty, which would give no
// pieces, and should hold no display formula, since what follows the first piece is ignored.
MathParagraphState mathParagraphAt(const QString& text, qreal width, Qt::LayoutDirection dir,
                                   const TextStyle& style) {
    const QList<MathPiece> pieces = markup::splitPieces(text);
    MathParagraphRequest r;
    r.width = width;
    r.direction = dir;
    return layoutMathParagraph(prepareMathParagraph(pieces.at(0).runs, style), r);
}

// Inline slots never cover the glyphs of the text around them.
void expectSlotsClearOfText(const MathParagraphState& s) {
    // Looks at the first text block, so callers pass text without line breaks. Slots and glyph
    // runs are compared directly, both being in the paragraph's coordinates.
    const QTextLayout* layout = s.document->firstBlock().layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRectF ink = run.boundingRect();
            for (const InlineSlot& slot : s.inlines) {
                // A slot belongs to the line that holds its vertical centre. Its edges would not
                // do, as a tall fraction can reach beyond the text.
                const bool sameLine = slot.rect.center().y() > line.y() &&
                                      slot.rect.center().y() < line.y() + line.height();
                if (!sameLine)
                    continue;
                // One pixel of overlap is tolerated for rounding: with a slot starting at 40, a
                // run ending at 41 passes and one ending at 42 fails.
                EXPECT_TRUE(ink.right() <= slot.rect.left() + 1 ||
                            ink.left() >= slot.rect.right() - 1)
                    << "run " << ink.left() << ".." << ink.right() << " slot " << slot.rect.left()
                    << ".." << slot.rect.right();
            }
        }
    }
}

// Wider than the narrow widths used below, so that the same source shrinks when inline and scrolls
// when displayed.
const QString kLongInlineTex =
    QStringLiteral("a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z");

TEST_F(RichMathTextTest, PiecesStackAtFullWidthAndEmptyTextIsNothing) {
    RichMathText empty(light, QString());
    EXPECT_TRUE(empty.pieces().isEmpty());
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));

    RichMathText single(light, QStringLiteral("$$\\frac{1}{2}$$"));
    ASSERT_EQ(single.pieces().size(), 1);
    EXPECT_NE(dynamic_cast<DisplayFormulaView*>(single.pieces()[0]), nullptr);

    RichMathText three(light, QStringLiteral("before $$x$$ after"));
    ASSERT_EQ(three.pieces().size(), 3);
    EXPECT_NE(dynamic_cast<MathParagraphView*>(three.pieces()[0]), nullptr);
    EXPECT_NE(dynamic_cast<DisplayFormulaView*>(three.pieces()[1]), nullptr);
    showMathTextAtWidth(three, 300);
    // QRect::bottom() is y + height - 1: a piece at 0 with height 20 gives 19, and the next one at
    // 20 passes. Starting below that bottom proves both the order and the absence of overlap.
    int bottom = 0;
    for (QWidget* piece : three.pieces()) {
        EXPECT_EQ(piece->width(), 300);
        EXPECT_GT(piece->height(), 0);
        EXPECT_GE(piece->y(), bottom);
        bottom = piece->geometry().bottom();
    }
}

TEST_F(RichMathTextTest, InlineFormulasSitOnTheLineAndShrinkOnlyToFit) {
    const TextStyle style = ambientTextStyle(light);
    const MathParagraphState fits =
        mathParagraphAt(QStringLiteral("a $x^2$ b"), 300, Qt::LeftToRight, style);
    ASSERT_EQ(fits.inlines.size(), 1);
    const InlineSlot& small = fits.inlines[0];
    // Compared exactly: a formula that fits must not be scaled at all, not even slightly.
    EXPECT_EQ(small.scale, 1.0);
    EXPECT_EQ(fits.lines, 1);
    // Vertically within its line, not on top of the text.
    EXPECT_GE(small.rect.top(), -0.5);
    EXPECT_LE(small.rect.bottom(), fits.size.height() + 0.5);

    // The formula alone is wider than the line, so wrapping cannot help and it has to be scaled
    // down to at most 120. The hundredths allow for rounding.
    const MathParagraphState wide =
        mathParagraphAt(QStringLiteral("a $") + kLongInlineTex + QStringLiteral("$ b"), 120,
                        Qt::LeftToRight, style);
    ASSERT_EQ(wide.inlines.size(), 1);
    EXPECT_LT(wide.inlines[0].scale, 1.0);
    EXPECT_LE(wide.inlines[0].rect.width(), 120.01);
    EXPECT_GE(wide.inlines[0].rect.left(), -0.01);

    // Clear of the words, in both directions and on a later line.
    const QString around = QStringLiteral("one $x$ two three four five six $\\frac{a}{b}$ seven");
    const QString arabic = QStringLiteral("حيث $m$ كتلة الجملة و $\\frac{a}{b}$ سرعتها $v_0$.");
    // Each text is laid out in both directions, so words running against the paragraph's direction
    // are covered too. The width of 140 forces several lines, which the first check confirms.
    for (const QString& text : {around, arabic}) {
        for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(text.toStdString() + (dir == Qt::RightToLeft ? " rtl" : " ltr"));
            const MathParagraphState s = mathParagraphAt(text, 140, dir, style);
            EXPECT_GT(s.lines, 1);
            // These texts have no gaps, so as many slots as formulas means that no formula was
            // lost on the way to a line.
            EXPECT_EQ(s.inlines.size(), s.formulas.size());
            expectSlotsClearOfText(s);
        }
    }

    // The formula is painted inside its slot.
    QImage image(300, int(std::ceil(fits.size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        paintMathParagraph(p, fits, QPointF(0, 0));
    }
    int inked = 0;
    // toAlignedRect rounds outwards and may reach past the image, hence the valid() test before
    // each pixel is read. Counting dark pixels shows that something was painted in the slot, not
    // what it looks like.
    const QRect slot = small.rect.toAlignedRect();
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        for (int x = slot.left(); x <= slot.right(); ++x)
            inked += image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inked, 4);
}

TEST_F(RichMathTextTest, FormulasInArabicTextStayLeftToRight) {
    const TextStyle style = ambientTextStyle(light);
    const MathParagraphState rtl =
        mathParagraphAt(QStringLiteral("$a$ بين $b$ و $c$"), 400, Qt::RightToLeft, style);
    // Slots come in the order of the text, so in a right-to-left line the first has the largest x.
    ASSERT_EQ(rtl.inlines.size(), 3);
    // Right to left between the words ...
    EXPECT_GT(rtl.inlines[0].rect.left(), rtl.inlines[1].rect.left());
    EXPECT_GT(rtl.inlines[1].rect.left(), rtl.inlines[2].rect.left());
    // ... and set left to right inside: the glyphs of x+1 go rightwards.
    const MathParagraphState sum =
        mathParagraphAt(QStringLiteral("قبل $x+1$ بعد"), 400, Qt::RightToLeft, style);
    ASSERT_EQ(sum.formulas.size(), 1);
    const auto& glyphs = sum.formulas[0].box->glyphs();
    ASSERT_GE(glyphs.size(), 3);
    EXPECT_LT(glyphs.first().position.x(), glyphs.last().position.x());

    // A rejected formula's source reads left to right too, its brackets unmirrored.
    const QString source = QStringLiteral("\\frac{1}{");
    const MathParagraphState bad = mathParagraphAt(
        QStringLiteral("نص $") + source + QStringLiteral("$ نص"), 400, Qt::RightToLeft, style);
    const QString plain = bad.document->toPlainText();
    const int start = int(plain.indexOf(source));
    ASSERT_GE(start, 0);
    const QTextLine line = bad.document->firstBlock().layout()->lineAt(0);
    // Starts left of the line, so that the first character passes; from then on each centre must
    // lie to the right of the one before.
    qreal previous = -1;
    for (int i = 0; i < source.size(); ++i) {
        // Asking for one character at a time gives its position on screen for its index in the
        // text, whatever order the line holds its runs in.
        const auto runs = line.glyphRuns(start + i, 1);
        ASSERT_EQ(runs.size(), 1) << i;
        const qreal x = runs[0].boundingRect().center().x();
        EXPECT_GT(x, previous) << i;
        previous = x;
    }
    // Shapes a lone opening brace as the reference. Glyph indexes have meaning within one font
    // only, so it uses the font of the paragraph's style. A mirrored brace would carry the index
    // of the closing one.
    QTextLayout openBrace(QStringLiteral("{"), style.toFont());
    openBrace.beginLayout();
    openBrace.createLine();
    openBrace.endLayout();
    EXPECT_EQ(line.glyphRuns(start + int(source.size()) - 1, 1)[0].glyphIndexes(),
              openBrace.glyphRuns()[0].glyphIndexes());
}

// A formula is one left-to-right unit wherever it stands: at the start of a right-to-left
// line it sits at the right edge, at its end on the left, and inside it is drawn exactly as
// when it stands alone (never mirrored or reordered by the paragraph around it).
TEST_F(RichMathTextTest, FormulaIsOneLeftToRightUnitAtTheStartMiddleAndEndOfALine) {
    const TextStyle style = ambientTextStyle(light);
    enum class At { start, middle, end };
    struct Case {
        const char* text;
        Qt::LayoutDirection direction;
        At at;
    };
    // Each direction is tried with the formula at the start, in the middle and at the end.
    // Comparison signs are among the characters that right-to-left text mirrors, so a formula
    // affected by its paragraph would show it here.
    const Case cases[] = {
        {"$0 \\leq \\alpha < 90°$: العمل موجب، نقول إنه عمل محرّك.", Qt::RightToLeft, At::start},
        {"العمل معدوم عندما $\\alpha = 90°$ أي القوة عمودية", Qt::RightToLeft, At::middle},
        {"العمل سالب عندما $90° < \\alpha \\leq 180°$", Qt::RightToLeft, At::end},
        {"$0 \\leq \\alpha < 90°$ : le travail est moteur.", Qt::LeftToRight, At::start},
        {"le travail est nul si $\\alpha = 90°$ exactement", Qt::LeftToRight, At::middle},
        {"le travail est résistant si $90° < \\alpha \\leq 180°$", Qt::LeftToRight, At::end},
    };
    constexpr qreal width = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MathParagraphState s =
            mathParagraphAt(QString::fromUtf8(c.text), width, c.direction, style);
        ASSERT_EQ(s.lines, 1);
        ASSERT_EQ(s.inlines.size(), 1);
        const QRectF slot = s.inlines[0].rect;
        const bool rtl = c.direction == Qt::RightToLeft;
        // Where the formula stands: the reading start is the right edge in Arabic.
        if (c.at == At::start) {
            // At 600, a formula that opens an Arabic line must end near x = 600, and one that
            // opens a French line must begin near x = 0.
            EXPECT_NEAR(rtl ? slot.right() : slot.left(), rtl ? width : 0, 1);
        }
        int before = 0, after = 0; // text runs before and after the formula in reading order
        const QTextLine line = s.document->firstBlock().layout()->lineAt(0);
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRectF ink = run.boundingRect();
            // A run with an empty rectangle shows nothing, so it must not count as text beside the
            // formula.
            if (ink.isEmpty())
                continue;
            const bool left = ink.right() <= slot.left() + 1;
            const bool right = ink.left() >= slot.right() - 1;
            ASSERT_TRUE(left || right) << "text over the formula";
            // Turns a side into reading order. Ink on the left comes before the formula in French
            // (true against false) and after it in Arabic (true against true); ink on the right
            // gives the opposite in each.
            ++((left == rtl) ? after : before);
        }
        EXPECT_EQ(before > 0, c.at != At::start);
        EXPECT_EQ(after > 0, c.at != At::end);

        // Drawn as when it stands alone.
        const QSize size(int(width), int(std::ceil(s.size.height())));
        // A new QImage has undefined pixels, so both need the white fill before they can be
        // compared.
        QImage inLine(size, QImage::Format_ARGB32_Premultiplied), alone = inLine;
        inLine.fill(Qt::white);
        alone.fill(Qt::white);
        {
            QPainter p(&inLine);
            // The painter gets the paragraph's direction as well, so that a formula which picked
            // it up from the painter would be caught.
            p.setLayoutDirection(c.direction);
            paintMathParagraph(p, s, QPointF(0, 0));
        }
        {
            QPainter p(&alone);
            // Painted at the very slot it has in the line, fractions of a pixel included, so the
            // two images can be compared pixel by pixel without shifting either.
            paintFormula(p, s.formulas[0], slot);
        }
        const QRect box = slot.toAlignedRect().intersected(inLine.rect());
        int differ = 0, inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                // A difference of up to 48 grey levels passes as edge smoothing: 200 against 160
                // is equal, 200 against 150 counts. At most two such pixels are allowed, and the
                // ink count makes sure that two blank areas are not taken for a match.
                differ += std::abs(qGray(inLine.pixel(x, y)) - qGray(alone.pixel(x, y))) > 48;
                inked += qGray(alone.pixel(x, y)) < 128;
            }
        }
        EXPECT_GT(inked, 20);
        EXPECT_LE(differ, 2);
    }
}

// Compares the figures first, then the painted result, which also catches differences in the text
// that sizes and slots do not show. The ASSERT leaves this helper, not the calling test, before
// the loop could index a shorter list.
void expectSameParagraph(const MathParagraphState& a, const MathParagraphState& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.elided, b.elided);
    ASSERT_EQ(a.inlines.size(), b.inlines.size());
    for (qsizetype i = 0; i < a.inlines.size(); ++i) {
        EXPECT_EQ(a.inlines[i].rect, b.inlines[i].rect) << i;
        EXPECT_EQ(a.inlines[i].scale, b.inlines[i].scale) << i;
    }
    // toSize() rounds to the nearest pixel, so 10.4 becomes 10; the two extra pixels keep ink at
    // the right and bottom edges inside the image.
    const QSize size = a.size.toSize() + QSize(2, 2);
    QImage first(size, QImage::Format_ARGB32_Premultiplied), second = first;
    for (auto [image, state] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        image->fill(Qt::white);
        QPainter p(image);
        paintMathParagraph(p, *state, QPointF(0, 0));
    }
    // No tolerance here: both layouts must paint identical pixels.
    EXPECT_EQ(first, second);
}

// The natural size lays the lines out within the widest one, on a document that a later
// layout at a width takes over: each must be the layout made afresh at that width.
TEST_F(RichMathTextTest, NaturalSizeAndItsDocumentMatchAFreshLayout) {
    const TextStyle style = ambientTextStyle(light);
    struct Case {
        const char* text;
        Qt::LayoutDirection direction;
        int maxLines;
    };
    const Case cases[] = {
        {"a $x^2$ b", Qt::LeftToRight, 0},
        {"حيث $m$ كتلة الجملة و $\\frac{a}{b}$ سرعتها", Qt::RightToLeft, 0},
        {"short $x$\na much longer second line $\\sqrt{2}$ here", Qt::LeftToRight, 0},
        {"one $x$\ntwo $y$ longer\nthree", Qt::RightToLeft, 2},
        {"wide $a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p$ end", Qt::LeftToRight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QList<MathPiece> pieces = markup::splitPieces(QString::fromUtf8(c.text));
        ASSERT_EQ(pieces.size(), 1);
        const MathParagraphContent content = prepareMathParagraph(pieces[0].runs, style);
        MathParagraphRequest unwrapped;
        unwrapped.direction = c.direction;
        // Centring makes each line's offset depend on the width, so offsets left over from another
        // width would show up in the comparison.
        unwrapped.alignment = Qt::AlignHCenter;
        unwrapped.maxLines = c.maxLines;
        // With an infinite width, lines end at the text's own line breaks and nowhere else, and no
        // formula has a reason to shrink.
        unwrapped.width = std::numeric_limits<qreal>::infinity();
        const MathParagraphState natural = layoutMathParagraph(content, unwrapped);
        // The one case with a limit has three lines for a maximum of two; the others set none and
        // must stay whole.
        EXPECT_EQ(natural.elided, c.maxLines > 0);
        // At the natural width, and at one that wraps (and shrinks the wide formula).
        for (const qreal width : {natural.size.width(), 90.0}) {
            SCOPED_TRACE(width);
            MathParagraphRequest r = unwrapped;
            // Nothing but the width differs from the natural request, so a mismatch can only come
            // from the reused document.
            r.width = width;
            const MathParagraphState fresh = layoutMathParagraph(content, r);
            if (width == natural.size.width())
                expectSameParagraph(natural, fresh);
            // Measuring fills this pointer, and the layout on the next line takes the document
            // over. It is declared inside the loop because a document handed over for one width
            // must not be used again for the next.
            std::shared_ptr<QTextDocument> built;
            EXPECT_EQ(measureMathParagraph(content, unwrapped, &built), natural.size);
            expectSameParagraph(layoutMathParagraph(content, r, &built), fresh);
            // A layout whose slots all keep their size lends its document the same way.
            MathParagraphState lender = layoutMathParagraph(content, unwrapped);
            // At an infinite width the slots keep their size, so here it is the line limit that
            // decides: a layout that was cut short does not offer its document.
            EXPECT_EQ(lender.naturalSlots, c.maxLines == 0);
            if (lender.naturalSlots) {
                // Moved out, so that the lender gives up its own reference before the document is
                // laid out at another width.
                std::shared_ptr<QTextDocument> lent = std::move(lender.document);
                expectSameParagraph(layoutMathParagraph(content, r, &lent), fresh);
            }
        }
    }
}

// A paragraph of formulas alone leaves its text unpainted; anything shown as text (a rejected
// source, the ellipsis of a bare gap) keeps it.
TEST_F(RichMathTextTest, OnlyParagraphsWithTextPaintTheirText) {
    const TextStyle style = ambientTextStyle(light);
    // Spaces and line breaks between formulas do not count as text: the second case has both and
    // still expects false.
    const std::pair<const char*, bool> cases[] = {
        {"$x^2$", false},           {" $x$ \n $y$ ", false}, {"$x$ a", true},
        {"$\\frac{1}{$ $x$", true}, {"$x$ [[g1]]", true},
    };
    for (const auto& [text, hasText] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(mathParagraphAt(QString::fromUtf8(text), 300, Qt::LeftToRight, style).hasText,
                  hasText);
    }
}

TEST_F(RichMathTextTest, RejectedTexShowsItsSourceInTheMergedStyle) {
    TextStyle given = light.text.titleLarge;
    given.size = 18;
    MathTextOptions options;
    options.style = given;
    RichMathText view(light, QStringLiteral("a $\\frac{$ rest $x$"), options);
    ASSERT_EQ(view.pieces().size(), 1);
    auto* paragraph = dynamic_cast<MathParagraphView*>(view.pieces()[0]);
    ASSERT_NE(paragraph, nullptr);
    showMathTextAtWidth(view, 300);
    const MathParagraphState& state = paragraph->state();
    const QString plain = state.document->toPlainText();
    const int at = int(plain.indexOf(QStringLiteral("\\frac{")));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(plain.contains(QStringLiteral(" rest ")));
    // The rejected formula gets no slot, as it is shown as text.
    EXPECT_EQ(state.inlines.size(), 1); // the accepted x
    QTextCursor cursor(state.document.get());
    // QTextCursor::charFormat() describes the character before the cursor, so one position further
    // reads the format of the source's first character, the backslash.
    cursor.setPosition(at + 1);
    // Style sizes are in pixels and font sizes in points, at 96 pixels to 72 points: 18 becomes
    // 13.5.
    EXPECT_DOUBLE_EQ(cursor.charFormat().font().pointSizeF(), 18 * 72.0 / 96.0);
    EXPECT_EQ(cursor.charFormat().foreground().color(), *given.color);
}

TEST_F(RichMathTextTest, WideDisplayFormulaScrollsInsteadOfShrinking) {
    RichMathText view(light, QStringLiteral("$$") + kLongInlineTex + QStringLiteral("$$"));
    auto* display = dynamic_cast<DisplayFormulaView*>(view.pieces().value(0));
    ASSERT_NE(display, nullptr);
    showMathTextAtWidth(view, 120);
    EXPECT_GT(display->horizontalScrollBar()->maximum(), 0);
    // The formula keeps its natural width, which is what the scroll range is for; an inline one
    // would have been scaled to 120.
    EXPECT_GT(display->formulaRect().width(), 120);
    // The same view is widened, so the range must be worked out again on resize and drop back to
    // zero.
    showMathTextAtWidth(view, 2000);
    EXPECT_EQ(display->horizontalScrollBar()->maximum(), 0);
}

TEST_F(RichMathTextTest, GapMarkersTakeTheBuiltViewsOrAnEllipsis) {
    // The builder holds this list by reference, so it has to outlive the calls. It records which
    // ids were asked for, and how often.
    QStringList asked;
    MathTextOptions options;
    options.gapBuilder = [&](const QString& id) -> QWidget* {
        asked << id;
        return new QPushButton(QStringLiteral("____"));
    };
    RichMathText built(light, QStringLiteral("x = [[g3]] and [[g11]], $y$"), options);
    // A single request: [[g11]] is not a valid marker, so it reaches no builder and stays in the
    // text as written.
    EXPECT_EQ(asked, QStringList{QStringLiteral("g3")});
    auto* paragraph = dynamic_cast<MathParagraphView*>(built.pieces().value(0));
    ASSERT_NE(paragraph, nullptr);
    showMathTextAtWidth(built, 400);
    ASSERT_EQ(paragraph->gapViews().size(), 1);
    QWidget* gap = paragraph->gapViews()[0];
    EXPECT_TRUE(gap->isVisible());
    EXPECT_EQ(gap->parentWidget(), paragraph);
    bool placed = false;
    // The slot list holds the formula as well, hence the test of the kind. Geometry and slot can
    // be compared directly because the gap view is a child of the paragraph.
    for (const InlineSlot& slot : paragraph->state().inlines)
        placed |=
            slot.kind == InlineSlot::Kind::gap && gap->geometry() == slot.rect.toAlignedRect();
    EXPECT_TRUE(placed);
    EXPECT_TRUE(paragraph->state().document->toPlainText().contains(QStringLiteral("[[g11]]")));

    RichMathText bare(light, QStringLiteral("x = [[g3]] $y$"));
    auto* plain = dynamic_cast<MathParagraphView*>(bare.pieces().value(0));
    ASSERT_NE(plain, nullptr);
    showMathTextAtWidth(bare, 400);
    // The spaces on both sides of the marker survive, so the ellipsis replaces the marker and
    // nothing else.
    EXPECT_TRUE(plain->state().document->toPlainText().contains(QStringLiteral("x = \u2026 ")));
}

// A screen reader hears the text once, on the view itself, its formulas as the symbols they
// show; a gap view inside stays a node of its own.
TEST_F(RichMathTextTest, ScreenReadersHearTheTextOnceWithFormulasAsSymbols) {
    // Combines what a reading has to handle: inline and display formulas, a gap without a view,
    // and an escaped dollar. It makes three pieces, yet they must give one name with the spacing
    // of the source.
    RichMathText view(light, QStringLiteral("a $x^2$ b $$\\frac{1}{2}$$ [[g1]] \\$3 $s^{-1}$"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("a x² b 1/2 \u2026 $3 s⁻¹"));
    EXPECT_EQ(node->childCount(), 0);
    ASSERT_EQ(view.pieces().size(), 3);
    for (QWidget* piece : view.pieces())
        EXPECT_EQ(piece->accessibleName(), QString());

    MathTextOptions options;
    options.gapBuilder = [](const QString& id) {
        auto* gap = new QPushButton(id);
        gap->setAccessibleName(id);
        return gap;
    };
    RichMathText stem(light, QStringLiteral("$v_0$ = [[g1]]"), std::move(options));
    QAccessibleInterface* stemNode = QAccessible::queryAccessibleInterface(&stem);
    // The name keeps the ellipsis even though a view stands in the gap: the text tells where the
    // gap is, and the view's own node tells what it is.
    EXPECT_EQ(stemNode->text(QAccessible::Name), QStringLiteral("v₀ = \u2026"));
    QStringList inside;
    // A std::function, because the lambda has to call itself through the reference it captures. It
    // collects names at any depth, since the gap sits below the paragraph and not directly below
    // the view.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* n) {
        for (int i = 0; i < n->childCount(); ++i) {
            inside << n->child(i)->text(QAccessible::Name);
            walk(n->child(i));
        }
    };
    walk(stemNode);
    // The pattern keeps names with at least one character, which drops unnamed nodes on the way
    // down. What remains must be the gap alone: a paragraph that also announced its text would add
    // an entry.
    EXPECT_EQ(inside.filter(QRegularExpression(QStringLiteral("."))), QStringList{"g1"});
}

} // namespace
} // namespace orva::ui
