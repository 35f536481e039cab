// What a block list shows: pieces, section numbers and gaps.
#include "models/content_block.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/block_plan.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using namespace models;

QList<BlockPieceKind> planKinds(const QList<BlockPiece>& pieces) {
    QList<BlockPieceKind> out;
    for (const auto& p : pieces)
        out.append(p.kind);
    return out;
}

// A piece carries its own section number and the gap above it, so both lists are read off in one
// pass and compared whole. The style decides what a heading turns into: a bar under summary, a
// plain heading under lesson.
TEST(BlockPlanTest, SummaryHeadingsBecomeNumberedBarsWithGapsBetweenAllPieces) {
    const QList<ContentBlock> blocks{HeadingBlock{"a"}, ParagraphBlock{"p"}, HeadingBlock{"b"},
                                     HeadingBlock{"c"}, HeadingBlock{"d"},   HeadingBlock{"e"}};
    const auto pieces = planBlockList(blocks, BlockStyle::summary);
    ASSERT_EQ(pieces.size(), 6);
    EXPECT_EQ(pieces[0].kind, BlockPieceKind::sectionBar);
    EXPECT_EQ(pieces[1].kind, BlockPieceKind::paragraph);
    QList<int> sections;
    QList<int> gaps;
    for (const auto& p : pieces) {
        sections.append(p.section);
        gaps.append(p.gapBefore);
    }
    // Bars count from 0, and the paragraph takes -1 without using up a number: a is 0, p is -1, b
    // is 1, and so on to e with 4.
    EXPECT_EQ(sections, (QList<int>{0, -1, 1, 2, 3, 4}));
    EXPECT_EQ(gaps, (QList<int>{0, 12, 12, 12, 12, 12}));

    // The first three blocks are a, p and b.
    const auto lesson = planBlockList(blocks.mid(0, 3), BlockStyle::lesson);
    EXPECT_EQ(planKinds(lesson),
              (QList<BlockPieceKind>{BlockPieceKind::heading, BlockPieceKind::paragraph,
                                     BlockPieceKind::heading}));
}

// The outer list yields one piece for the whole example. Heading a has section 0 and b has 1; if
// the inner x and y were counted too, b would have 3.
TEST(BlockPlanTest, ExampleHeadingsStayHeadingsAndDoNotAdvanceTheOuterCount) {
    const QList<ContentBlock> inner{HeadingBlock{"x"}, HeadingBlock{"y"}};
    const QList<ContentBlock> blocks{HeadingBlock{"a"}, ExampleBlock{"ex", inner},
                                     HeadingBlock{"b"}};
    const auto pieces = planBlockList(blocks, BlockStyle::summary);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[2].section, 1);
    // The inner blocks are planned by a call of their own, under the style that nestedBlockStyle
    // derives from the outer one.
    const auto nested = planBlockList(inner, nestedBlockStyle(BlockStyle::summary));
    EXPECT_EQ(planKinds(nested),
              (QList<BlockPieceKind>{BlockPieceKind::heading, BlockPieceKind::heading}));
    EXPECT_EQ(nestedBlockStyle(BlockStyle::exercise), BlockStyle::exercise);
}

TEST(BlockPlanTest, UnknownBlocksLeaveNeitherPieceNorGap) {
    EXPECT_TRUE(planBlockList({UnknownBlock{}, UnknownBlock{}}, BlockStyle::lesson).isEmpty());
    const auto pieces = planBlockList(
        {UnknownBlock{}, ParagraphBlock{"p"}, UnknownBlock{}, DividerBlock{}}, BlockStyle::lesson);
    ASSERT_EQ(pieces.size(), 2);
    // The paragraph is second in the input but first to be shown, so it gets no gap; the divider
    // gets a single 12 although an unknown block stands between the two.
    EXPECT_EQ(pieces[0].gapBefore, 0);
    EXPECT_EQ(pieces[1].gapBefore, 12);
    EXPECT_EQ(pieces[1].kind, BlockPieceKind::divider);
}

// Each cycle is checked on both sides of its wrap: factor index 10 is back at the hue of index 0,
// and mind map index 5 is back at blue.
TEST(BlockPlanTest, HueCyclesRepeat) {
    EXPECT_EQ(factorHueName(0), "blue");
    EXPECT_EQ(factorHueName(9), "teal");
    EXPECT_EQ(factorHueName(10), "blue");
    EXPECT_EQ(mindMapHueName(4), "pink");
    EXPECT_EQ(mindMapHueName(5), "blue");
}

} // namespace
} // namespace orva::ui
