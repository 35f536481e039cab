// The OpenType MATH table: layout constants, per-glyph data and stretchy constructions.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <cstddef>

namespace orva::math {

// In table order; values are in font design units except the three percentages.
enum class MathConstant : int {
    scriptPercentScaleDown,
    scriptScriptPercentScaleDown,
    delimitedSubFormulaMinHeight,
    displayOperatorMinHeight,
    mathLeading,
    axisHeight,
    accentBaseHeight,
    flattenedAccentBaseHeight,
    subscriptShiftDown,
    subscriptTopMax,
    subscriptBaselineDropMin,
    superscriptShiftUp,
    superscriptShiftUpCramped,
    superscriptBottomMin,
    superscriptBaselineDropMax,
    subSuperscriptGapMin,
    superscriptBottomMaxWithSubscript,
    spaceAfterScript,
    upperLimitGapMin,
    upperLimitBaselineRiseMin,
    lowerLimitGapMin,
    lowerLimitBaselineDropMin,
    stackTopShiftUp,
    stackTopDisplayStyleShiftUp,
    stackBottomShiftDown,
    stackBottomDisplayStyleShiftDown,
    stackGapMin,
    stackDisplayStyleGapMin,
    stretchStackTopShiftUp,
    stretchStackBottomShiftDown,
    stretchStackGapAboveMin,
    stretchStackGapBelowMin,
    fractionNumeratorShiftUp,
    fractionNumeratorDisplayStyleShiftUp,
    fractionDenominatorShiftDown,
    fractionDenominatorDisplayStyleShiftDown,
    fractionNumeratorGapMin,
    fractionNumDisplayStyleGapMin,
    fractionRuleThickness,
    fractionDenominatorGapMin,
    fractionDenomDisplayStyleGapMin,
    skewedFractionHorizontalGap,
    skewedFractionVerticalGap,
    overbarVerticalGap,
    overbarRuleThickness,
    overbarExtraAscender,
    underbarVerticalGap,
    underbarRuleThickness,
    underbarExtraDescender,
    radicalVerticalGap,
    radicalDisplayStyleVerticalGap,
    radicalRuleThickness,
    radicalExtraAscender,
    radicalKernBeforeDegree,
    radicalKernAfterDegree,
    radicalDegreeBottomRaisePercent,
    count
};

struct GlyphVariant {
    quint32 glyph = 0;
    int advance = 0; // full extent along the stretch direction
};

struct GlyphPart {
    quint32 glyph = 0;
    int startConnector = 0;
    int endConnector = 0;
    int fullAdvance = 0;
    bool extender = false;
};

// Bigger ready-made forms of a glyph, and the parts to build any size from.
struct GlyphConstruction {
    QList<GlyphVariant> variants;
    QList<GlyphPart> parts; // bottom to top, or left to right
    int assemblyItalic = 0;
};

// Kerning of a script at one corner of a glyph, as a step function of height.
struct MathKern {
    QList<int> heights;
    QList<int> values; // one more than heights
    int at(int height) const;
};

struct MathKernInfo {
    MathKern topRight, topLeft, bottomRight, bottomLeft;
};

struct MathTable {
    std::array<int, std::size_t(MathConstant::count)> constants{};
    QHash<quint32, int> italicsCorrection;
    QHash<quint32, int> topAccentAttachment;
    QSet<quint32> extendedShapes;
    QHash<quint32, MathKernInfo> kerns;
    int minConnectorOverlap = 0;
    QHash<quint32, GlyphConstruction> vertical;
    QHash<quint32, GlyphConstruction> horizontal;
    bool valid = false; // the header and the constants were read

    int constant(MathConstant c) const { return constants[std::size_t(c)]; }

    // Never fails: whatever part of the table is malformed is left empty.
    static MathTable parse(const QByteArray& data);
};

} // namespace orva::math
