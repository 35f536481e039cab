#pragma once
// The mind map as a horizontal tree: node sizes, columns, rows, the tree's size, right-to-left
// mirroring, connector curves and the home view of the pan and zoom surface.

#include "ui/text/text_layout.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <optional>

namespace orva::models {
struct MindNode;
}

namespace orva::ui {

struct AppTheme;

inline constexpr qreal mindMapLabelWidth = 160;
inline constexpr int mindMapMaxLines = 3;
inline constexpr qreal mindMapLeafGap = 12;
inline constexpr qreal mindMapColumnGap = 40;
inline constexpr qreal mindMapPadding = 16;
inline constexpr qreal mindMapMinZoom = 0.5;
inline constexpr qreal mindMapMaxZoom = 3;
inline constexpr qreal mindMapBoundaryMargin = 64;

struct MindMapNodeBox {
    QString label;
    int depth = 0;
    int parent = -1; // index in pre-order; -1 for the root
    QList<int> children;
    QRectF rect; // in tree coordinates (without the padding)
    TextBox text;
};

struct MindMapLayout {
    QList<MindMapNodeBox> nodes; // pre-order, root first
    qreal width = 0, height = 0;
    qreal rootY = 0; // the root's centre
    QList<QPainterPath> connectors;
    QSizeF contentSize() const { return {width + 2 * mindMapPadding, height + 2 * mindMapPadding}; }
};

// Measures a label: its box without padding and border.
using MindMapMeasure = std::function<TextBox(const QString& label, int depth)>;

MindMapLayout layoutMindMap(const models::MindNode& root, bool rtl, const MindMapMeasure& measure);
// Measures with the theme's label styles (root bold 15).
MindMapMeasure mindMapMeasureFor(const AppTheme& theme, Qt::LayoutDirection direction);

QTransform mindMapHomeFor(const QSizeF& content, bool rtl, const QSizeF& viewport, qreal rootY);

// Follows layout changes until the user moves away from home.
class MindMapHome {
public:
    // The transform to apply, or none to leave the current one alone.
    std::optional<QTransform> go(const QTransform& current, const QTransform& home);
    void reset() { m_last.reset(); }

private:
    std::optional<QTransform> m_last;
};

} // namespace orva::ui
