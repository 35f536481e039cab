// Service text: the plain path without math, line limits per piece, and the framed formula.
#include "math_text_fixture.h"

#include "core/theme/app_palette.h"
#include "l10n/tr.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/formula_box.h"
#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_piece_views.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/theme/brand_palette.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using ContentTextTest = MathTextFixture;

// The widget must already have a layout. The height of 400 is provisional: the right height
// depends on the width, so it is asked for once the layout is active, and the event pass then
// delivers what the second resize posted.
void settleContentAtWidth(QWidget& w, int width) {
    w.resize(width, 400);
    w.show();
    w.layout()->activate();
    w.resize(width, w.heightForWidth(width));
    QCoreApplication::processEvents();
}

// Must stay long enough to need more than two lines at a width of 200; the line limit test relies
// on that to get an ellipsis.
QString longArabicSentence() {
    return QStringLiteral("تتحرك الكرة على مستوى مائل بسرعة ثابتة ثم تتباطأ تدريجيا حتى تتوقف "
                          "عند نهاية المسار بعد أن تقطع مسافة طويلة جدا على الطاولة");
}

// The walk count keeps running across texts, so it is compared with a value taken beforehand:
// plain text adds nothing, and the text with a formula adds exactly one.
TEST_F(ContentTextTest, PlainTextSkipsTheMarkupWalkAndKeepsMarkers) {
    const int walks = markup::walkCount();
    ContentText plain(light, QStringLiteral("Price: \\$5 for [[g1]]"));
    EXPECT_EQ(markup::walkCount(), walks);
    EXPECT_FALSE(plain.showsMath());
    auto* view = dynamic_cast<PlainTextView*>(plain.view());
    ASSERT_NE(view, nullptr);
    // Skipping the walk must not skip the unescaping: \$5 still becomes $5, while [[g1]] stays as
    // written.
    EXPECT_EQ(view->text(), QStringLiteral("Price: $5 for [[g1]]"));
    // The text is in Latin letters, so the right-to-left direction expected here cannot have been
    // derived from its letters.
    EXPECT_EQ(plain.layoutDirection(), Qt::RightToLeft);

    ContentText math(light, QStringLiteral("a $x$ [[g1]]"));
    EXPECT_EQ(markup::walkCount(), walks + 1);
    EXPECT_TRUE(math.showsMath());
    EXPECT_NE(dynamic_cast<RichMathText*>(math.view()), nullptr);
    EXPECT_EQ(math.view()->layoutDirection(), Qt::RightToLeft);
}

TEST_F(ContentTextTest, MaximumLinesCutEachTextPieceWithAnEllipsis) {
    ContentTextOptions options;
    options.maxLines = 2;
    ContentText plain(light, longArabicSentence(), options);
    settleContentAtWidth(plain, 200);
    const TextBox box = dynamic_cast<PlainTextView*>(plain.view())->boxAt(200);
    EXPECT_EQ(box.lines, 2);
    EXPECT_TRUE(box.elided);

    // Splits into paragraph, display formula, paragraph. Each paragraph is too long for two lines
    // by itself, so a limit shared between them would show as a wrong line count in one of the
    // two.
    ContentText math(light,
                     longArabicSentence() + QStringLiteral(" $v=at$ ") + longArabicSentence() +
                         QStringLiteral("$$x$$") + longArabicSentence() + QStringLiteral(" $y$"),
                     options);
    settleContentAtWidth(math, 200);
    const auto& pieces = dynamic_cast<RichMathText*>(math.view())->pieces();
    ASSERT_EQ(pieces.size(), 3);
    // Index 1 is the display formula, which is no paragraph view: the cast would give null there.
    for (int i : {0, 2}) {
        const MathParagraphState& s = dynamic_cast<MathParagraphView*>(pieces[i])->state();
        EXPECT_EQ(s.lines, 2) << i;
        EXPECT_TRUE(s.elided) << i;
        // The ellipsis is part of the document's text, not something painted over a cut line.
        EXPECT_TRUE(s.document->toPlainText().endsWith(QChar(0x2026))) << i;
    }
}

TEST_F(ContentTextTest, FormulaBoxCaptionAndAccessibleName) {
    // A caption of spaces counts as no caption, just like an omitted one, so callers of caption()
    // must expect null.
    EXPECT_EQ(FormulaBox(light, QStringLiteral("x"), QStringLiteral("   ")).caption(), nullptr);
    EXPECT_EQ(FormulaBox(light, QStringLiteral("x")).caption(), nullptr);
    FormulaBox captioned(light, QStringLiteral("x"), QStringLiteral("Loi de $F$"));
    ASSERT_NE(captioned.caption(), nullptr);
    EXPECT_TRUE(captioned.caption()->showsMath());

    // The frame is the one node, read as symbols in the language of the moment.
    l10n::ScopedLanguage arabic(u"ar");
    // The spaces around the TeX are there to be trimmed: the name has one space after the colon,
    // and ^2 is read as a superscript two.
    FormulaBox box(light, QStringLiteral("  E = mc^2 "), QStringLiteral("$\\Delta t$"));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(box.frame());
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("معادلة: E = mc²"));
    EXPECT_EQ(frame->childCount(), 0);
    // The name belongs to the frame. A name on the box as well would have the formula read twice.
    EXPECT_EQ(box.accessibleName(), QString());
    QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(box.caption());
    EXPECT_EQ(caption->role(), QAccessible::StaticText);
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("Δt"));
    EXPECT_EQ(caption->childCount(), 0);
    l10n::Tr::setLanguage(u"fr");
    // The event is sent straight to the frame, so its name must be renewed by the time sendEvent
    // returns. The interface fetched before the switch is asked again and must give the new
    // wording.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(box.frame(), &change);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Formule : E = mc²"));
}

// Service text is one node: the view inside is not read again; a title's text is a heading.
TEST_F(ContentTextTest, ScreenReadersHearOneNodeAndTitlesAsHeadings) {
    // One text for each path, plain and with a formula: both must look the same to a screen
    // reader.
    for (const char* text : {"Plain text", "Loi $F = ma$"}) {
        ContentText content(light, QString::fromUtf8(text));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&content);
        EXPECT_EQ(node->role(), QAccessible::StaticText) << text;
        EXPECT_EQ(node->childCount(), 0) << text;
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << text;
        EXPECT_EQ(content.view()->accessibleName(), QString()) << text;
    }
    ContentTextOptions title;
    title.heading = true;
    ContentText heading(light, QStringLiteral("$v_0$"), title);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&heading);
    EXPECT_EQ(node->role(), QAccessible::Heading);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("v₀"));
}

TEST_F(ContentTextTest, FormulaBoxCentresNarrowFormulasAndScrollsWideOnes) {
    FormulaBox narrow(light, QStringLiteral("x^2"));
    settleContentAtWidth(narrow, 400);
    DisplayFormulaView* scroller = narrow.scroller();
    EXPECT_EQ(scroller->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    // The box keeps 16 pixels free on either side, so at 400 the scroller gets 368.
    EXPECT_EQ(scroller->width(), 400 - 2 * 16);
    const QRectF at = scroller->formulaRect();
    // The formula's rectangle is measured in the scrolled widget, not in the viewport. Centring
    // there is centring on screen because the widget is at least as wide as the viewport and, with
    // a scroll range of zero, cannot be shifted.
    EXPECT_NEAR(at.center().x(), scroller->widget()->width() / 2.0, 0.5);
    EXPECT_GE(scroller->widget()->width(), scroller->viewport()->width());

    FormulaBox wide(light, QStringLiteral("a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z"));
    settleContentAtWidth(wide, 200);
    EXPECT_GT(wide.scroller()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ContentTextTest, FormulaBoxBorderFollowsTheTheme) {
    EXPECT_EQ(layoutFormulaFrame(QSizeF(100, 50), dark).border,
              AppPalette::current().formulaBorderDark);
    // Built light, then restyled.
    FormulaBox box(light, QStringLiteral("x"), QStringLiteral("$y$"));
    // The box already exists in light colours, so a border colour fixed at construction would fail
    // the pixel checks below.
    box.setTheme(dark);
    settleContentAtWidth(box, 300);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    box.render(&image);
    // The middle of the top row lies on the border, away from the corners. The tolerance of 40 per
    // channel lets that edge pixel be blended with its surroundings; eight rows further down the
    // surface colour must match exactly.
    const QColor top = image.pixelColor(image.width() / 2, 0);
    const QColor want = AppPalette::current().formulaBorderDark;
    EXPECT_NEAR(top.red(), want.red(), 40);
    EXPECT_NEAR(top.green(), want.green(), 40);
    EXPECT_NEAR(top.blue(), want.blue(), 40);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 8), dark.scheme.surface);
}

TEST_F(ContentTextTest, ViewsRestyleInPlaceWithTheTheme) {
    const QColor darkInk = *ambientTextStyle(dark).color;
    // Were both inks equal, the colour checks below would pass without any restyling.
    ASSERT_NE(darkInk, *ambientTextStyle(light).color);
    MathTextOptions options;
    options.gapBuilder = [](const QString&) { return new QWidget; };
    RichMathText rich(light, QStringLiteral("a $x$ [[g1]] $$y$$"), options);
    auto* paragraph = dynamic_cast<MathParagraphView*>(rich.pieces().value(0));
    auto* display = dynamic_cast<DisplayFormulaView*>(rich.pieces().value(1));
    ASSERT_TRUE(paragraph && display);
    // Kept to compare after the theme change: the same pointer must come back, since a rebuilt gap
    // view would lose whatever state it held.
    QWidget* gap = paragraph->gapViews().value(0);
    rich.setTheme(dark);
    settleContentAtWidth(rich, 300);
    // The ink is stored in the laid-out formulas themselves, so a new theme has to reach them as
    // well as the text around them.
    EXPECT_EQ(paragraph->state().formulas.at(0).color, darkInk);
    EXPECT_EQ(display->formula().color, darkInk);
    EXPECT_EQ(paragraph->gapViews().value(0), gap);
    EXPECT_TRUE(gap->isVisible());

    ContentText plain(light, QStringLiteral("plain"));
    plain.setTheme(dark);
    EXPECT_EQ(dynamic_cast<PlainTextView*>(plain.view())->boxAt(200).color, darkInk);
}

} // namespace
} // namespace orva::ui
