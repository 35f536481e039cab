/*
 * Gives read access to a laid-out formula and paints it from glyph runs prepared beforehand. A box
 * holds a shared pointer to constant data; a default-constructed one holds none, so its metrics
 * read zero, its lists come from one static empty instance and painting stops at once. Painting
 * draws glyph runs, then rules, then text runs, each offset from the caller's baseline point.
 */
#include "ui/math/math_box.h"

#include "ui/math/math_box_data.h"

#include <QPainter>

#include <cmath>

namespace orva::math {

namespace {
const MathBox::Data& emptyData() {
    static const MathBox::Data data;
    return data;
}
} // namespace

MathBox::MathBox() = default;
MathBox::MathBox(std::shared_ptr<const Data> data)
    : d(std::move(data)) {}

qreal MathBox::width() const {
    return d ? d->width : 0;
}
qreal MathBox::height() const {
    return d ? d->height : 0;
}
qreal MathBox::depth() const {
    return d ? d->depth : 0;
}
bool MathBox::isEmpty() const {
    return !d || (d->glyphs.isEmpty() && d->rules.isEmpty() && d->texts.isEmpty());
}

const QList<MathBox::Glyph>& MathBox::glyphs() const {
    return (d ? *d : emptyData()).glyphs;
}
const QList<QRectF>& MathBox::rules() const {
    return (d ? *d : emptyData()).rules;
}
const QList<MathBox::TextRun>& MathBox::texts() const {
    return (d ? *d : emptyData()).texts;
}

void MathBox::paint(QPainter& painter, const QPointF& baselineLeft, const QColor& color) const {
    if (!d)
        return;
    painter.save();
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setPen(color);
    for (const QGlyphRun& run : d->runs)
        painter.drawGlyphRun(baselineLeft, run);
    // Thin rules on fractional pixels blur to grey; snap them when nothing but a shift applies.
    const bool snap = painter.transform().type() <= QTransform::TxTranslate;
    const qreal dy = painter.transform().dy();
    for (const QRectF& rule : d->rules) {
        QRectF r = rule.translated(baselineLeft);
        if (snap) {
            const qreal height = std::max<qreal>(1, std::round(r.height()));
            // Rounding has to see where the rule lands after the painter's vertical shift, so dy
            // is added first and taken off again: with dy 0.5, a top of 10.2 becomes 10.7, rounds
            // to 11 and is stored as 10.5.
            r.moveTop(std::round(r.top() + dy) - dy);
            r.setHeight(height);
        }
        painter.fillRect(r, color);
    }
    for (const QGlyphRun& run : d->textRuns)
        painter.drawGlyphRun(baselineLeft, run);
    painter.restore();
}

} // namespace orva::math
