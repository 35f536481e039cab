// A laid-out formula: its metrics and what to paint, relative to the left end of its baseline.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace orva::math {

enum class MathStyle { display, text };

struct MathLayoutOptions {
    MathStyle style = MathStyle::text;
    qreal fontSize = 16; // pixels to the em
    QFont textFont;      // family and weight of \text; its size is ignored
};

class MathBox {
public:
    struct Glyph {
        quint32 index = 0;
        QPointF position; // baseline origin, y down
        qreal pixelSize = 0;
    };
    struct TextRun {
        QString text;
        QFont font;
        QPointF position;
    };

    MathBox();

    qreal width() const;
    qreal height() const; // above the baseline
    qreal depth() const;  // below the baseline
    bool isEmpty() const;

    // Colour is the caller's: glyphs, rules and text all take it.
    void paint(QPainter& painter, const QPointF& baselineLeft, const QColor& color) const;

    // What paint draws, for inspection.
    const QList<Glyph>& glyphs() const;
    const QList<QRectF>& rules() const;
    const QList<TextRun>& texts() const;

    struct Data;
    explicit MathBox(std::shared_ptr<const Data> data);

private:
    std::shared_ptr<const Data> d;
};

} // namespace orva::math
