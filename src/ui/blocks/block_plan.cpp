/*
 * Turns a list of content blocks into the flat plan that block views are built from. Each block's
 * variant type is mapped to a piece kind, blocks with no view drop out, and the rest keep their
 * order. The walk also carries what depends on neighbours: a running number for summary headings
 * and the gap above each piece. Pieces point back into the given list, so that list must outlive
 * the plan and stay unmodified.
 */
#include "ui/blocks/block_plan.h"

#include "core/util/overloaded.h"
#include "models/content_block.h"

#include <optional>

namespace orva::ui {

namespace {

std::optional<BlockPieceKind> blockPieceKindOf(const models::ContentBlock& block) {
    using namespace models;
    // There is no catch-all case, so a new block type does not compile until it is given a piece
    // kind or, like UnknownBlock, an explicit nullopt.
    return std::visit(
        overloaded{
            [](const HeadingBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::heading;
            },
            [](const ParagraphBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::paragraph;
            },
            [](const FormulaBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::formula;
            },
            [](const DefinitionBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::definition;
            },
            [](const BulletsBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::bullets;
            },
            [](const NumberedBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::numbered;
            },
            [](const ChecklistBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::checklist;
            },
            [](const FactorsBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::factors;
            },
            [](const NoteBlock&) -> std::optional<BlockPieceKind> { return BlockPieceKind::note; },
            [](const ImageBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::image;
            },
            [](const ChartBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::chart;
            },
            [](const TableBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::table;
            },
            [](const QuestionsBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::questions;
            },
            [](const ExampleBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::example;
            },
            [](const MindmapBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::mindmap;
            },
            [](const DividerBlock&) -> std::optional<BlockPieceKind> {
                return BlockPieceKind::divider;
            },
            [](const UnknownBlock&) -> std::optional<BlockPieceKind> { return std::nullopt; },
        },
        static_cast<const ContentBlockKinds&>(block));
}

} // namespace

QList<BlockPiece> planBlockList(const QList<models::ContentBlock>& blocks, BlockStyle style) {
    QList<BlockPiece> pieces;
    int section = 0;
    for (const auto& block : blocks) {
        auto kind = blockPieceKindOf(block);
        if (!kind)
            continue;
        // The gap test looks at the pieces kept so far, not at the block index, so an unknown
        // block at the front leaves no gap above the first visible one.
        BlockPiece piece{*kind, &block, -1, pieces.isEmpty() ? 0 : blockGap};
        // Summary headings become bars numbered from 0. Heading, paragraph, heading gives bar 0
        // with gap 0, a paragraph with gap 12 and bar 1 with gap 12.
        if (*kind == BlockPieceKind::heading && style == BlockStyle::summary) {
            piece.kind = BlockPieceKind::sectionBar;
            piece.section = section++;
        }
        pieces.append(piece);
    }
    return pieces;
}

// Lesson and exercise pass through unchanged, so deeper nesting alters nothing further.
BlockStyle nestedBlockStyle(BlockStyle style) {
    return style == BlockStyle::summary ? BlockStyle::lesson : style;
}

} // namespace orva::ui
