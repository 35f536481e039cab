#pragma once
// Laid-out label texts and the small least-recently-used cache that keeps them between frames,
// so a steady scene lays out no text per frame and only paints.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace orva::lab3d {

struct TextStyle {
    QColor color;
    double fontSize = 12; // logical pixels
    int weight = 700;     // 100 … 900
    QString family;       // the fallbacks "Tajawal" and "Orva Symbols" follow it
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// A text laid out once: lines centred on the widest, line height 1.2 × the font size, at most
// two lines (hard breaks only, no width limit). Either fills its glyphs or, as a halo, fills
// a stroke around their outlines.
class TextPainter {
public:
    static constexpr int maxLines = 2;
    static constexpr double lineHeight = 1.2;

    TextPainter(const QString& text, const TextStyle& style);
    // The halo form: a round-joined stroke of `strokeWidth` around the glyph outlines.
    static std::unique_ptr<TextPainter> halo(const QString& text, const TextStyle& style,
                                             double strokeWidth);

    QSizeF size() const { return m_size; }
    int lineCount() const { return m_lineCount; }
    bool isHalo() const { return m_halo; }
    // Paints with the top-left corner of the text box at `topLeft`.
    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    struct Line {
        QPointF offset; // of the line's layout origin within the box
        QList<QGlyphRun> runs;
    };
    QColor m_color;
    QSizeF m_size;
    int m_lineCount = 0;
    std::vector<Line> m_lines;
    QPainterPath m_stroke; // halo only
    bool m_halo = false;
};

struct LabelPaint {
    std::shared_ptr<const TextPainter> main;
    std::shared_ptr<const TextPainter> halo; // plain labels only
};

// Insertion-ordered, at most `capacity` entries; a hit becomes the most recent entry and a
// miss that overflows drops the oldest.
class LabelCache {
public:
    static constexpr int capacity = 64;

    // The entry, made most recent, or nullptr.
    const LabelPaint* find(const QString& key);
    const LabelPaint& insert(const QString& key, LabelPaint paint);
    void clear() { m_entries.clear(); }
    int size() const { return int(m_entries.size()); }
    // Keys from the oldest to the most recent.
    QStringList keys() const;

private:
    struct Entry {
        QString key;
        LabelPaint paint;
    };
    std::vector<Entry> m_entries; // oldest first; small enough for a linear search
};

} // namespace orva::lab3d
