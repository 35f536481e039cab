// The shared, immutable payload of a MathBox (internal to the engine).
#pragma once

#include "ui/math/math_box.h"

#include <QGlyphRun>

namespace orva::math {

struct MathBox::Data {
    qreal width = 0, height = 0, depth = 0;
    QList<Glyph> glyphs;
    QList<QRectF> rules;
    QList<TextRun> texts;
    QList<QGlyphRun> runs;     // the glyphs, one run per pixel size
    QList<QGlyphRun> textRuns; // the texts, shaped once when laid out
};

} // namespace orva::math
