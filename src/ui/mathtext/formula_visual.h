#pragma once
// One formula set by the TeX engine in a text style, or its trimmed source as text when the
// engine rejects it; painted scaled down (never up) into the box it is given.

#include "ui/math/math_box.h"
#include "ui/text/text_layout.h"

#include <optional>

namespace orva::ui {

struct FormulaVisual {
    QString tex;
    std::optional<math::MathBox> box; // none: rejected, the source shows instead
    TextBox fallback;
    QColor color;
    QSizeF size;        // natural
    qreal baseline = 0; // from the top

    bool accepted() const { return box.has_value(); }
};

// Through the shared formula cache.
FormulaVisual layoutFormula(const QString& tex, const TextStyle& style, math::MathStyle mathStyle);

// The uniform scale that fits a formula into a width, at most 1.
qreal formulaFitScale(const FormulaVisual& formula, qreal width);

// At rect's top left, scaled to fit rect's width.
void paintFormula(QPainter& painter, const FormulaVisual& formula, const QRectF& rect);

} // namespace orva::ui
