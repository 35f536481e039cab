#pragma once
// What a block list shows, decided without widgets: one piece per block that has a view, in
// order, with the section number of summary headings and the gap above each piece.

#include <QList>

namespace orva::models {
struct ContentBlock;
}

namespace orva::ui {

enum class BlockStyle { lesson, summary, exercise };

enum class BlockPieceKind {
    heading,
    sectionBar,
    paragraph,
    formula,
    definition,
    bullets,
    numbered,
    checklist,
    factors,
    note,
    image,
    chart,
    table,
    questions,
    example,
    mindmap,
    divider,
};

struct BlockPiece {
    BlockPieceKind kind = BlockPieceKind::paragraph;
    const models::ContentBlock* block = nullptr; // into the planned list
    int section = -1;                            // section bars only
    int gapBefore = 0;
};

inline constexpr int blockGap = 12;

QList<BlockPiece> planBlockList(const QList<models::ContentBlock>& blocks, BlockStyle style);

// Examples render their own blocks in this style: summary headings never become bars there.
BlockStyle nestedBlockStyle(BlockStyle style);

} // namespace orva::ui
