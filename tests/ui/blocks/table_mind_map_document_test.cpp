// Table normalisation, mind-map geometry and the document zoom controls.
#include "models/content_block.h"
#include "ui/blocks/document_pieces.h"
#include "ui/blocks/mind_map_layout.h"
#include "ui/blocks/table_model.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using namespace models;

TEST(TableModelTest, RaggedRowsArePaddedOrCut) {
    // With headers present their count fixes the width: the one-cell row is padded with an empty
    // string and the third cell of the long row is dropped.
    auto g = normalizeTable({{"A", "B"}, {{"1"}, {"1", "2", "3"}}});
    EXPECT_EQ(g.columns, 2);
    EXPECT_EQ(g.rows, (QList<QStringList>{{"1", ""}, {"1", "2"}}));

    // Without headers the widest row sets the column count, so "x" is padded to two cells.
    g = normalizeTable({{}, {{"x"}, {"y", "z"}}});
    EXPECT_EQ(g.columns, 2);
    EXPECT_TRUE(g.headers.isEmpty());
    EXPECT_EQ(g.rows[0], (QStringList{"x", ""}));

    EXPECT_TRUE(normalizeTable({{}, {}}).empty());
    // Rows that hold no cells count as no table at all, even though the row list itself is not
    // empty.
    EXPECT_TRUE(normalizeTable({{}, {{}, {}}}).empty());
    // The outer list is rows, so the maximum is taken down each column: max(10, 20) = 20 and
    // max(30, 5) = 30.
    EXPECT_EQ(tableColumnWidths({{10, 30}, {20, 5}}, 2), (QList<qreal>{20, 30}));
}

// Ignores the label and the second argument, so positions can be worked out by hand without fonts.
// The chip adds 18 to the text height, hence 36. The width is captured by value because the
// returned function outlives this call.
MindMapMeasure fixedMindMapMeasure(qreal width = 40) {
    return [width](const QString&, int) {
        TextBox box;
        box.size = QSizeF(width, 18); // chips 36 high
        return box;
    };
}

MindNode mindNodeOf(QString label, QList<MindNode> children = {}) {
    return MindNode{std::move(label), std::move(children)};
}

TEST(MindMapLayoutTest, LeavesStackAndParentsCentreOnThem) {
    auto lone = layoutMindMap(mindNodeOf("r"), false, fixedMindMapMeasure());
    ASSERT_EQ(lone.nodes.size(), 1);
    // A map of one node is exactly its chip, with no margin around it.
    EXPECT_EQ(QSizeF(lone.width, lone.height), lone.nodes[0].rect.size());

    const MindNode tree = mindNodeOf("r", {mindNodeOf("a"), mindNodeOf("b"), mindNodeOf("c")});
    const auto m = layoutMindMap(tree, false, fixedMindMapMeasure());
    ASSERT_EQ(m.nodes.size(), 4);
    // Nodes come root first, then the children in order. Chips are 36 high with a gap of 12, so
    // tops advance by 48 and the height is 96 + 36 = 132. The root centres on its children at 66,
    // which puts its top at 66 - 18 = 48.
    EXPECT_EQ(m.nodes[1].rect.top(), 0);
    EXPECT_EQ(m.nodes[2].rect.top(), 48);
    EXPECT_EQ(m.nodes[3].rect.top(), 96);
    EXPECT_EQ(m.nodes[0].rect.top(), 48);
    EXPECT_EQ(m.height, 132);
    // These are floating-point rectangles, where right is left plus width, so the difference is
    // the true gap between the columns.
    EXPECT_EQ(m.nodes[1].rect.left() - m.nodes[0].rect.right(), 40);
    EXPECT_EQ(m.rootY, 66);

    // Mirrored: root at the right, connectors leave the parent's left edge.
    const auto r = layoutMindMap(tree, true, fixedMindMapMeasure());
    for (int i = 0; i < m.nodes.size(); ++i) {
        // Mirroring reflects x across the map's width and leaves y alone.
        EXPECT_EQ(r.nodes[i].rect.left(), m.width - m.nodes[i].rect.right());
        EXPECT_EQ(r.nodes[i].rect.top(), m.nodes[i].rect.top());
    }
    // Element 0 of the path is its starting point, which must touch the parent's edge that faces
    // the children.
    EXPECT_EQ(r.connectors[0].elementAt(0).x, r.nodes[0].rect.left());
    EXPECT_EQ(m.connectors[0].elementAt(0).x, m.nodes[0].rect.right());
}

TEST(MindMapLayoutTest, SingleChildSharesItsParentsCentreUnlessTheTopWouldBeNegative) {
    // Root tall (3 lines) over a short child: the root's top is clamped to 0.
    const MindMapMeasure measure = [](const QString& label, int) {
        TextBox box;
        box.size = QSizeF(40, label == "tall" ? 60 : 18);
        return box;
    };
    auto m = layoutMindMap(mindNodeOf("tall", {mindNodeOf("c")}), false, measure);
    // The root is 60 + 18 = 78 high and the child's centre is at 18, so exact centring would put
    // the root's top at 18 - 39 = -21, outside the map.
    EXPECT_EQ(m.nodes[0].rect.top(), 0);
    m = layoutMindMap(mindNodeOf("r", {mindNodeOf("a"), mindNodeOf("b", {mindNodeOf("c")})}), false,
                      fixedMindMapMeasure());
    // The nodes are root, a, b, c, so this compares b with its only child c; b moves down to c's
    // centre, not just below a.
    EXPECT_EQ(m.nodes[2].rect.center().y(), m.nodes[3].rect.center().y());
}

TEST(MindMapLayoutTest, HomeCentresTallMapsAndFollowsLayoutUntilTheUserMoves) {
    // The arguments are map size, mirrored, viewport size and root y. A map that fits stays put; a
    // wide mirrored one shifts by 400 - 600 = -200 to show the root at its right end.
    EXPECT_EQ(mindMapHomeFor({300, 100}, false, {400, 280}, 50), QTransform());
    EXPECT_EQ(mindMapHomeFor({600, 100}, true, {400, 280}, 50), QTransform::fromTranslate(-200, 0));
    // A tall map puts the root at mid-height: 280 / 2 - 500 = -360. With the root at 990 that
    // would be -850, so the shift stops at 280 - 1000 = -720, where the map's bottom meets the
    // viewport's.
    EXPECT_EQ(mindMapHomeFor({300, 1000}, false, {400, 280}, 500),
              QTransform::fromTranslate(0, -360));
    EXPECT_EQ(mindMapHomeFor({300, 1000}, false, {400, 280}, 990),
              QTransform::fromTranslate(0, -720));

    // The calls below depend on their order, because the object remembers the last home it gave.
    // It takes the current transform and the new home, and answers with a move while the view
    // still stands at that remembered home. The first call has none to compare with and opens at
    // home.
    MindMapHome home;
    const QTransform a = QTransform::fromTranslate(-10, 0), b = QTransform::fromTranslate(-20, 0);
    EXPECT_EQ(home.go(QTransform(), a), a); // opens at home
    EXPECT_EQ(home.go(a, b), b);            // a resize follows
    const QTransform zoomed = QTransform::fromScale(2, 2);
    EXPECT_FALSE(home.go(zoomed, a));       // the user's zoom stays
    EXPECT_FALSE(home.go(QTransform(), b)); // a reset to identity does not re-home
}

TEST(DocumentPiecesTest, ZoomButtonsStepByQuarters) {
    struct Case {
        double scale;
        bool enabled, outOn, inOn, resetOn;
        double outTo, inTo;
    };
    // Buttons go to the neighbouring quarter rather than adding 0.25: 1.1 leads to 1.0 and 1.25.
    // Targets stop at 1.0 and 3.0, where the matching button is off. Disabling turns off all three
    // buttons but still computes the targets, as the last case shows.
    for (const Case& c : {Case{1.0, true, false, true, false, 1.0, 1.25},
                          Case{3.0, true, true, false, true, 2.75, 3.0},
                          Case{1.1, true, true, true, true, 1.0, 1.25},
                          Case{2.0, false, false, false, false, 1.75, 2.25}}) {
        const auto s = zoomActionsState(c.scale, c.enabled);
        EXPECT_EQ(s.outEnabled, c.outOn) << c.scale;
        EXPECT_EQ(s.inEnabled, c.inOn) << c.scale;
        EXPECT_EQ(s.resetEnabled, c.resetOn) << c.scale;
        EXPECT_DOUBLE_EQ(s.outTo, c.outTo) << c.scale;
        EXPECT_DOUBLE_EQ(s.inTo, c.inTo) << c.scale;
        EXPECT_DOUBLE_EQ(s.resetTo, 1.0);
    }
    // The width limit is inclusive at 600; the height is the same in both checks.
    EXPECT_FALSE(DocumentBook::fits({599.9, 800}));
    EXPECT_TRUE(DocumentBook::fits({600, 800}));
}

} // namespace
} // namespace orva::ui
