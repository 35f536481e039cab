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
    bool hasText = true; // false: nothing but slots and spaces, the document draws nothing
    // Every slot at its natural size and nothing cut: the document can be laid out again at any
    // width that shrinks no slot.
    bool naturalSlots = false;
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

// `built`: a document of the same content and request but the width, built unwrapped by
// measureMathParagraph or held by a state with natural slots that nothing else holds; it is
// taken and laid out again here, instead of building one, when no slot has to shrink.
MathParagraphState layoutMathParagraph(const MathParagraphContent& content,
                                       const MathParagraphRequest& request,
                                       std::shared_ptr<QTextDocument>* built = nullptr);
// The size layoutMathParagraph gives, without placing the slots; unwrapped, `built` (when
// given) receives the document laid out for it.
QSizeF measureMathParagraph(const MathParagraphContent& content,
                            const MathParagraphRequest& request,
                            std::shared_ptr<QTextDocument>* built = nullptr);
// Text and formulas; gap slots are left to the views placed over them.
void paintMathParagraph(QPainter& painter, const MathParagraphState& state, const QPointF& topLeft);

} // namespace orva::ui
