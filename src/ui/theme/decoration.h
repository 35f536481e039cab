#pragma once
// Plain values that style functions return and paint functions draw: brightness, linear
// gradients in box fractions, shadows and box decorations.

#include <QColor>
#include <QList>
#include <QPointF>
#include <Qt>

#include <optional>

class QLinearGradient;
class QRectF;

namespace orva::ui {

enum class Brightness { light, dark };

// A two-stop linear gradient whose end points are fractions of the box it fills (0,0 is the
// top left), already mirrored for the text direction.
struct GradientOptions {
    QPointF begin;
    QPointF end;
    QColor startColor;
    QColor endColor;
    bool operator==(const GradientOptions&) const = default;

    QLinearGradient toGradient(const QRectF& box) const;
};

// From the top-start corner to the bottom-end corner.
GradientOptions diagonalGradient(const QColor& start, const QColor& end, Qt::LayoutDirection dir);
// From the middle of the start edge to the middle of the end edge.
GradientOptions horizontalGradient(const QColor& start, const QColor& end, Qt::LayoutDirection dir);

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;
    bool operator==(const BoxShadow&) const = default;
};
// None (not an empty list) where a theme has no shadows at all.
using ShadowList = std::optional<QList<BoxShadow>>;

struct BorderSide {
    QColor color;
    qreal width = 1;
    bool operator==(const BorderSide&) const = default;
};

// Sides are physical; a border drawn on one side only is the bottom one in this kit.
struct BoxBorder {
    std::optional<BorderSide> top, right, bottom, left;
    static BoxBorder all(const BorderSide& side) { return {side, side, side, side}; }
    bool operator==(const BoxBorder&) const = default;
};

struct BoxDecoration {
    std::optional<QColor> color;
    std::optional<GradientOptions> gradient;
    std::optional<BoxBorder> border;
    std::optional<qreal> radius; // none: square corners
    ShadowList shadows;
    bool operator==(const BoxDecoration&) const = default;
};

} // namespace orva::ui
