/*
 * Draws one tall picture of sample texts and formulas, to judge by eye how math text is laid out
 * and painted. mathTextSheet() picks the samples for the page direction, then on one MathTextPage
 * follows each label() with a marked() or formulaBox() call. Those methods share the painter and
 * the cursor m_y: they draw at the cursor and move it down, so the order of calls is the order on
 * the page. finish() closes the painter and crops the image to the height used.
 */
#include "mathtext_sheet.h"

#include "ui/mathtext/formula_box.h"
#include "ui/mathtext/formula_visual.h"
#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_paragraph.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QPainter>

#include <cmath>

using namespace orva::ui;

namespace {

constexpr int kSheetWidth = 560;
constexpr qreal kMathMargin = 24;
constexpr qreal kColumn = kSheetWidth - 2 * kMathMargin;

// samplesFor() fills these by position and they are all plain strings, so a new or moved field has
// to be matched in both of its branches; the compiler will not notice two swapped texts.
struct Samples {
    QString inlineMath, display, gaps, rejected, narrow, limited, caption, wideTex;
};

// Only wideTex is the same in both languages. The escaped dollar in the first text is a price
// among dollar signs that delimit formulas, and the rejected text has an unclosed brace in its
// first formula, followed by a valid one.
Samples samplesFor(Qt::LayoutDirection dir) {
    if (dir == Qt::RightToLeft)
        return {
            QStringLiteral("السرعة المتوسطة هي $v = \\frac{\\Delta x}{\\Delta t}$ وتقاس بوحدة "
                           "$\\mathrm{m/s}$، أما التسارع فهو $a = \\frac{dv}{dt}$ والثمن \\$5."),
            QStringLiteral("قانون نيوتن الثاني:$$\\sum \\vec{F}_{ext} = m\\,\\vec{a}_G$$حيث "
                           "$m$ كتلة الجملة."),
            QStringLiteral("أكمل: الطاقة الحركية [[g1]] تساوي $E_c = \\frac{1}{2} m v^2$، "
                           "أما [[g11]] فيبقى كما هو."),
            QStringLiteral("صيغة مرفوضة $\\frac{1}{$ تظهر كنص، وما بعدها $x^2$ سليم."),
            QStringLiteral("في سطر ضيق: $y = -\\frac{g}{2 v_0^2 \\cos^2\\alpha}\\,x^2 + "
                           "x\\tan\\alpha$ تصغر."),
            QStringLiteral("نص طويل محدود بسطرين: تتحرك الكرة على مستوى مائل بسرعة $v_0$ ثم "
                           "تتباطأ تدريجيا حتى تتوقف عند نهاية المسار بعد أن تقطع مسافة "
                           "طويلة جدا على الطاولة الأفقية."),
            QStringLiteral("علاقة أينشتاين بين الكتلة $m$ والطاقة"),
            QStringLiteral("T = 2\\pi\\sqrt{\\frac{r^3}{G M}} = 2\\pi\\sqrt{\\frac{(6{,}4 "
                           "\\times 10^6)^3}{6{,}67 \\times 10^{-11} \\times 6 \\times "
                           "10^{24}}}")};
    return {QStringLiteral("La vitesse moyenne est $v = \\frac{\\Delta x}{\\Delta t}$ en "
                           "$\\mathrm{m/s}$, l'accélération $a = \\frac{dv}{dt}$, le prix \\$5."),
            QStringLiteral("Deuxième loi de Newton :$$\\sum \\vec{F}_{ext} = m\\,\\vec{a}_G$$où "
                           "$m$ est la masse du système."),
            QStringLiteral("Complète : l'énergie cinétique [[g1]] vaut $E_c = \\frac{1}{2} m v^2$, "
                           "mais [[g11]] reste tel quel."),
            QStringLiteral("Une formule rejetée $\\frac{1}{$ s'affiche en texte, la suivante $x^2$ "
                           "est correcte."),
            QStringLiteral("Ligne étroite : $y = -\\frac{g}{2 v_0^2 \\cos^2\\alpha}\\,x^2 + "
                           "x\\tan\\alpha$ réduite."),
            QStringLiteral("Texte long limité à deux lignes : la bille roule sur un plan incliné à "
                           "la vitesse $v_0$ puis ralentit jusqu'à s'arrêter au bout de la piste "
                           "après une très longue distance."),
            QStringLiteral("Relation d'Einstein entre la masse $m$ et l'énergie"),
            QStringLiteral("T = 2\\pi\\sqrt{\\frac{r^3}{G M}} = 2\\pi\\sqrt{\\frac{(6{,}4 \\times "
                           "10^6)^3}{6{,}67 \\times 10^{-11} \\times 6 \\times 10^{24}}}")};
}

class MathTextPage {
public:
    // The image is allocated at 3000 px before the real height is known. Anything painted below
    // that is lost, so more samples may need a larger value.
    MathTextPage(const AppTheme& theme, Qt::LayoutDirection dir)
        : m_theme(theme)
        , m_dir(dir)
        , m_image(kSheetWidth, 3000, QImage::Format_ARGB32_Premultiplied) {
        m_image.fill(theme.colors.page);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    void label(const QString& text) {
        TextRequest r;
        r.text = text;
        r.style = m_theme.text.labelMedium.withColor(m_theme.tokens->textMuted);
        r.maxWidth = kColumn;
        r.direction = Qt::LeftToRight;
        // The captions run left to right on both pages, so the side is picked by hand;
        // Qt::AlignAbsolute makes left and right mean the physical sides.
        r.alignment =
            Qt::AlignAbsolute | (m_dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        const TextBox box = layoutText(r);
        m_y += 14;
        paintText(m_painter, box, QPointF(kMathMargin, m_y));
        m_y += box.size.height() + 4;
    }

    // As a marked-up text view lays it out: paragraphs and display formulas stacked; the
    // guide lines show the width it was given.
    void marked(const QString& text, const TextStyle& style, qreal width, Qt::LayoutDirection dir,
                int maxLines = 0, Qt::Alignment alignment = Qt::AlignLeading) {
        // A narrow block keeps to the right margin if either the text or the page runs right to
        // left. Width 320 then gives left = 24 + 512 - 320 = 216, against 24 otherwise; at full
        // column width both come to 24.
        const qreal left = dir == Qt::RightToLeft || m_dir == Qt::RightToLeft
                               ? kMathMargin + kColumn - width
                               : kMathMargin;
        guide(left, width);
        for (const MathPiece& piece : markup::splitPieces(text)) {
            if (piece.display) {
                const FormulaVisual f =
                    layoutFormula(piece.tex, style, orva::math::MathStyle::display);
                const qreal x =
                    dir == Qt::RightToLeft ? left + width - f.size.width() - 1 : left + 1;
                m_painter.save();
                // A formula wider than the block is cut at the guide lines, on the side away from
                // its reading start. The extra 2 px of height leave one above the formula and one
                // below.
                m_painter.setClipRect(QRectF(left, m_y, width, f.size.height() + 2));
                paintFormula(m_painter, f, QRectF(QPointF(x, m_y + 1), f.size));
                m_painter.restore();
                m_y += std::ceil(f.size.height()) + 2;
                continue;
            }
            MathParagraphRequest r;
            r.width = width;
            r.direction = dir;
            r.alignment = alignment;
            // The limit applies to each piece: a text split by a display formula could use
            // maxLines lines on either side of it.
            r.maxLines = maxLines;
            const MathParagraphState s =
                layoutMathParagraph(prepareMathParagraph(piece.runs, style), r);
            paintMathParagraph(m_painter, s, QPointF(left, m_y));
            m_y += std::ceil(s.size.height());
        }
    }

    // The framed formula, centred, with its caption.
    void formulaBox(const QString& tex, const QString& caption, qreal width) {
        TextStyle style = m_theme.baseStyle().withSize(20);
        style.color = m_theme.scheme.onSurface;
        const FormulaVisual f = layoutFormula(tex, style, orva::math::MathStyle::display);
        const qreal left = m_dir == Qt::RightToLeft ? kMathMargin + kColumn - width : kMathMargin;
        // The frame has 16 px of padding on each side, so a width of 320 leaves 288 for the
        // formula.
        const qreal innerWidth = width - 32;
        // The formula height, 1 px of clip room above and below it, and 18 px of padding at top
        // and bottom. A formula 40.3 px high gives 41 + 2 + 36 = 79.
        const QSizeF frameSize(width, std::ceil(f.size.height()) + 2 + 36);
        FormulaFrameState frame = layoutFormulaFrame(frameSize, m_theme);
        frame.rect.translate(left, m_y);
        paintFormulaFrame(m_painter, frame);
        // A formula narrower than the inside is centred: with 288 px inside and a 100 px formula,
        // x is left + 16 + 94. For a wider one the difference is zero.
        const qreal contentWidth = std::max(innerWidth, f.size.width());
        // A wide formula starts at the scroller's left end, the rest is scrolled out of view.
        const qreal x = left + 16 + (contentWidth - f.size.width()) / 2;
        m_painter.save();
        m_painter.setClipRect(QRectF(left + 16, m_y + 18, innerWidth, f.size.height() + 2));
        paintFormula(m_painter, f, QRectF(QPointF(x, m_y + 19), f.size));
        m_painter.restore();
        m_y += frameSize.height();
        // Blank captions, like the three spaces of the wide sample, add neither text nor the 8 px
        // gap.
        if (!caption.trimmed().isEmpty()) {
            m_y += 8;
            marked(caption, mergeTextStyle(ambientTextStyle(m_theme), m_theme.text.bodySmall),
                   width, Qt::RightToLeft, 0, Qt::AlignHCenter);
        }
    }

    QImage finish() {
        // This has to be the last call on the page: once the painter has ended, the other methods
        // have nothing to draw with.
        m_painter.end();
        return m_image.copy(0, 0, kSheetWidth, int(m_y + kMathMargin));
    }

private:
    // The lines lie half a pixel outside the block, so they mark its width without covering its
    // first or last column.
    void guide(qreal left, qreal width) {
        m_painter.save();
        QColor c = m_theme.tokens->hairline;
        m_painter.setPen(QPen(c, 1, Qt::DashLine));
        m_painter.drawLine(QPointF(left - 0.5, m_y), QPointF(left - 0.5, m_y + 8));
        m_painter.drawLine(QPointF(left + width + 0.5, m_y), QPointF(left + width + 0.5, m_y + 8));
        m_painter.restore();
    }

    const AppTheme& m_theme;
    Qt::LayoutDirection m_dir;
    // Declared before m_painter so that it is destroyed after it; a painter must not outlive the
    // image it draws on.
    QImage m_image;
    QPainter m_painter;
    qreal m_y = kMathMargin;
};

} // namespace

QImage mathTextSheet(const AppTheme& theme, Qt::LayoutDirection dir) {
    const Samples s = samplesFor(dir);
    MathTextPage page(theme, dir);
    const TextStyle body = mergeTextStyle(ambientTextStyle(theme), theme.text.bodyLarge);
    page.label(QStringLiteral("RichMathText — inline"));
    page.marked(s.inlineMath, body, kColumn, dir);
    page.label(QStringLiteral("RichMathText — display"));
    page.marked(s.display, body, kColumn, dir);
    page.label(QStringLiteral("RichMathText — gap markers, no builder"));
    page.marked(s.gaps, body, kColumn, dir);
    page.label(QStringLiteral("RichMathText — rejected TeX"));
    page.marked(s.rejected, body, kColumn, dir);
    page.label(QStringLiteral("RichMathText — 160 px, inline formula scaled down"));
    page.marked(s.narrow, body, 160, dir);
    page.label(QStringLiteral("ContentText — right to left, maxLines 2"));
    page.marked(s.limited, body, 320, Qt::RightToLeft, 2);
    page.label(QStringLiteral("ContentText — display formula, right to left"));
    page.marked(s.display, body, kColumn, Qt::RightToLeft);
    page.label(QStringLiteral("FormulaBox — with caption"));
    page.formulaBox(QStringLiteral("  E = m c^2 "), s.caption, kColumn);
    page.label(QStringLiteral("FormulaBox — wide, scrolls"));
    page.formulaBox(s.wideTex, QStringLiteral("   "), 320);
    page.label(QStringLiteral("FormulaBox — rejected TeX"));
    page.formulaBox(QStringLiteral("\\frac{1}{"), QString(), kColumn);
    return page.finish();
}
