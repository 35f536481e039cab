#pragma once
// One paragraph of marked-up text: text runs, inline formulas and gap slots in one flow with
// the toolkit's bidi and line breaking. Pure layout to a value, then one paint function.

#include "ui/mathtext/formula_visual.h"
#include "ui/mathtext/math_markup.h"

#include <memory>

class QTextDocument;

namespace orva::ui {

struct MathParagraphContent {
    QList<MathRun> runs;
    QList<FormulaVisual> formulas; // one per math run, in order
    QList<QSizeF> gapSizes;        // one per gap run; a gap without a valid size reads "…"
    TextStyle style;
};

// Sets every formula of the runs in text style, in the merged style.
MathParagraphContent prepareMathParagraph(QList<MathRun> runs, const TextStyle& style,
                                          QList<QSizeF> gapSizes = {});

struct InlineSlot {
    enum class Kind { formula, gap };
    Kind kind = Kind::formula;
    int index = 0; // into formulas or gapSizes
    QRectF rect;   // in the paragraph's box, already scaled
    qreal scale = 1;
};

struct MathParagraphState {
    std::shared_ptr<QTextDocument> document;
    QSizeF size;
    int lines = 0;
    bool elided = false;
    QList<InlineSlot> inlines;
    QList<FormulaVisual> formulas;
    QColor color;
};

struct MathParagraphRequest {
    qreal width = 0; // infinity: unwrapped, as wide as it needs
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment = Qt::AlignLeading;
    int maxLines = 0; // 0: no limit
};

MathParagraphState layoutMathParagraph(const MathParagraphContent& content,
                                       const MathParagraphRequest& request);
// Text and formulas; gap slots are left to the views placed over them.
void paintMathParagraph(QPainter& painter, const MathParagraphState& state, const QPointF& topLeft);

} // namespace orva::ui
