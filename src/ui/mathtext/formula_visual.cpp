/*
 * Turns TeX into a measured visual and paints it at a scale that fits. When the engine gives no
 * box, the source is laid out as left-to-right text, and both forms fill the same size and
 * baseline so that callers can place either alike.
 */
#include "ui/mathtext/formula_visual.h"

#include "ui/math/math_layout_cache.h"

#include <QPainter>

namespace orva::ui {

FormulaVisual layoutFormula(const QString& tex, const TextStyle& style, math::MathStyle mathStyle) {
    FormulaVisual f;
    f.tex = tex;
    f.color = style.color.value_or(QColor(Qt::black));
    math::MathLayoutOptions options;
    options.style = mathStyle;
    options.fontSize = style.size;
    options.textFont = style.toFont();
    math::MathResult result = math::MathLayoutCache::shared().layout(tex, options);
    if (auto* box = std::get_if<math::MathBox>(&result)) {
        f.size = QSizeF(box->width(), box->height() + box->depth());
        // A box of height 14 and depth 6 gives a total height of 20 with the baseline 14 below the
        // top.
        f.baseline = box->height();
        f.box = std::move(*box);
        return f;
    }
    TextRequest request;
    request.text = tex;
    request.style = style;
    request.direction = Qt::LeftToRight;
    f.fallback = layoutText(request);
    f.size = f.fallback.size;
    f.baseline = f.size.height();
    return f;
}

qreal formulaFitScale(const FormulaVisual& formula, qreal width) {
    // A formula 300 wide in a width of 200 gets 200 / 300, about 0.67. A zero-width formula
    // returns 1 before the division.
    if (formula.size.width() <= width || formula.size.width() <= 0)
        return 1;
    return std::max<qreal>(width, 0) / formula.size.width();
}

void paintFormula(QPainter& painter, const FormulaVisual& formula, const QRectF& rect) {
    painter.save();
    painter.translate(rect.topLeft());
    const qreal scale = formulaFitScale(formula, rect.width());
    if (scale < 1)
        painter.scale(scale, scale);
    if (formula.box)
        formula.box->paint(painter, QPointF(0, formula.baseline), formula.color);
    else
        paintText(painter, formula.fallback, QPointF(0, 0));
    painter.restore();
}

} // namespace orva::ui
