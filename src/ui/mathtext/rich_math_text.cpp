/*
 * Builds a column of views from one marked-up string: a scrolling view for each display formula
 * and a paragraph view for the runs between them. The caller's partial style is merged over the
 * theme's, and the unmerged one is kept so that a theme change can repeat the merge. Pieces are
 * restyled in place, which keeps the gap views alive.
 */
#include "ui/mathtext/rich_math_text.h"

#include "ui/mathtext/math_markup.h"
#include "ui/mathtext/math_piece_views.h"
#include "ui/mathtext/math_text_access.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace orva::ui {

TextStyle ambientTextStyle(const AppTheme& theme) {
    TextStyle style = theme.text.bodyMedium;
    if (!style.color)
        style.color = theme.scheme.onSurface;
    return style;
}

// The caller's style wins, and only a missing family, colour or line height is filled in. The
// fallback travels with the family: a style naming its own family keeps its own fallback, even an
// empty one.
TextStyle mergeTextStyle(const TextStyle& ambient, const std::optional<TextStyle>& style) {
    if (!style)
        return ambient;
    TextStyle merged = *style;
    if (merged.family.isEmpty()) {
        merged.family = ambient.family;
        merged.fallback = ambient.fallback;
    }
    if (!merged.color)
        merged.color = ambient.color;
    if (!merged.lineHeight)
        merged.lineHeight = ambient.lineHeight;
    return merged;
}

bool RichMathText::hasMath(const QString& text) {
    return markup::hasMath(text);
}

QString RichMathText::plainText(const QString& text, const QString& gapWord) {
    return markup::spokenText(text, gapWord);
}

RichMathText::RichMathText(const AppTheme& theme, const QString& text, MathTextOptions options,
                           QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(options.style) {
    installMathTextAccessibility();
    const TextStyle style = mergeTextStyle(ambientTextStyle(theme), options.style);
    const Qt::Alignment alignment = options.alignment.value_or(Qt::AlignLeading);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each paragraph piece gets the line limit for itself, so with a limit of 2, two paragraphs
    // around a display formula may take four lines of text.
    for (MathPiece& piece : markup::splitPieces(text)) {
        QWidget* view = nullptr;
        if (piece.display) {
            view = new DisplayFormulaView(layoutFormula(piece.tex, style, math::MathStyle::display),
                                          false, this);
        } else {
            QList<QWidget*> gapViews;
            QList<QSizeF> gapSizes;
            for (const MathRun& run : piece.runs) {
                if (run.kind != MathRun::Kind::gap)
                    continue;
                QWidget* gap = options.gapBuilder ? options.gapBuilder(run.value) : nullptr;
                // Appended even when null, along with an empty size below, so that both lists stay
                // in step with the gap runs: if the second of three gaps has no view, the third is
                // still at index 2.
                gapViews.append(gap);
                // A view without a size hint keeps the size it was given.
                if (gap)
                    gapSizes.append(gap->sizeHint().isValid() ? gap->sizeHint() : gap->size());
                else
                    gapSizes.append(QSizeF());
            }
            // The runs are moved out here, so the loop over them has to come first.
            view = new MathParagraphView(
                prepareMathParagraph(std::move(piece.runs), style, std::move(gapSizes)), alignment,
                options.maxLines, std::move(gapViews), this);
        }
        column->addWidget(view);
        m_pieces.append(view);
    }
    // The pieces are read in this name, never on their own.
    setAccessibleName(markup::spokenText(text));
}

void RichMathText::setTheme(const AppTheme& theme) {
    // Merges from the caller's own style, not the last merged one, which would hold on to the old
    // theme's colour and family.
    const TextStyle style = mergeTextStyle(ambientTextStyle(theme), m_style);
    for (QWidget* piece : m_pieces) {
        if (auto* paragraph = dynamic_cast<MathParagraphView*>(piece))
            paragraph->setTextStyle(style);
        else if (auto* display = dynamic_cast<DisplayFormulaView*>(piece))
            display->setFormula(
                layoutFormula(display->formula().tex, style, math::MathStyle::display));
    }
}

} // namespace orva::ui
