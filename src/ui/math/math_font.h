// An OpenType math font: its MATH table, glyph lookup and metrics, and raw fonts to paint with.
#pragma once

#include "ui/math/math_table.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <memory>

namespace orva::math {

// Ink box and advance of a glyph, in design units with y pointing up.
struct GlyphMetrics {
    qreal advance = 0;
    qreal left = 0, right = 0; // ink extent from the origin
    qreal top = 0, bottom = 0; // ink extent from the baseline (bottom below is negative)
};

// Loaded once and shared; its lookups memoise, so it is used from one thread only.
class MathFont {
public:
    // Null when the data is not a font or has no MATH table.
    static std::shared_ptr<const MathFont> fromData(const QByteArray& data);
    static std::shared_ptr<const MathFont> fromFile(const QString& path);
    // The first installed font of candidatePaths(), loaded on first use; null when none is.
    static std::shared_ptr<const MathFont> systemDefault();
    static QStringList candidatePaths();

    const MathTable& table() const { return m_table; }
    qreal unitsPerEm() const { return m_unitsPerEm; }
    QString familyName() const { return m_design.familyName(); }

    // 0 when the font has no glyph for the character.
    quint32 glyphFor(char32_t codePoint) const;
    GlyphMetrics metrics(quint32 glyph) const;
    int italicCorrection(quint32 glyph) const { return m_table.italicsCorrection.value(glyph, 0); }
    // The accent attachment point, or -1 when the table gives none.
    int topAccent(quint32 glyph) const { return m_table.topAccentAttachment.value(glyph, -1); }

    // A raw font at the pixel size, for painting.
    QRawFont rawFont(qreal pixelSize) const;

private:
    MathFont() = default;

    QRawFont m_design; // at one pixel per design unit, so its metrics are design units
    MathTable m_table;
    qreal m_unitsPerEm = 1000;
    mutable QHash<char32_t, quint32> m_glyphs;
    mutable QHash<quint32, GlyphMetrics> m_metrics;
    mutable QHash<qint64, QRawFont> m_sized;
};

} // namespace orva::math
