#pragma once
// Rich content of lessons, summaries, exercises, solutions and lab theory: a closed family
// of seventeen block kinds, read from a JSON array by ContentBlock::listFromJson. Blocks are
// only read, never written back; renderers skip UnknownBlock. Blocks compare by value (every
// unknown block alike), so that a value holding them is told apart only by what it shows.

#include "core/json/json_fwd.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orva::models {

struct ContentBlock;

enum class NoteVariant { info, tip, warning, important };

// Trimmed and lower-cased; anything unknown, and none, is info.
NoteVariant noteVariantFromWire(const std::optional<QString>& text);
QString memberName(NoteVariant value);
// "widgets.note.<member>"
QString labelKey(NoteVariant value);

struct HeadingBlock {
    QString text;
    bool operator==(const HeadingBlock&) const = default;
};

struct ParagraphBlock {
    QString text;
    bool operator==(const ParagraphBlock&) const = default;
};

struct FormulaBlock {
    QString latex; // TeX source, untrimmed, never blank
    std::optional<QString> caption;
    bool operator==(const FormulaBlock&) const = default;
};

struct DefinitionBlock {
    std::optional<QString> term;
    QString text;
    bool operator==(const DefinitionBlock&) const = default;
};

struct BulletsBlock {
    QStringList items;
    bool operator==(const BulletsBlock&) const = default;
};

struct NumberedBlock {
    QStringList items;
    bool operator==(const NumberedBlock&) const = default;
};

struct ChecklistBlock {
    QStringList items;
    bool operator==(const ChecklistBlock&) const = default;
};

struct FactorItem {
    QString icon; // glyph name
    QString label;
    bool operator==(const FactorItem&) const = default;
};

struct FactorsBlock {
    QList<FactorItem> items;
    bool operator==(const FactorsBlock&) const = default;
};

struct NoteBlock {
    NoteVariant variant = NoteVariant::info;
    std::optional<QString> title;
    QString text;
    bool operator==(const NoteBlock&) const = default;
};

struct ImageBlock {
    QString url; // never empty
    std::optional<QString> caption;
    std::optional<double> aspect; // width over height, finite and above 0
    bool operator==(const ImageBlock&) const = default;
};

struct ChartAxis {
    QString label;
    QString unit;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step; // finite and above 0

    // Any value; a non-object reads as an empty object.
    static ChartAxis fromJson(const Json& value);
    // "label (unit)", or the label alone when the unit is empty.
    QString title() const;
    bool operator==(const ChartAxis&) const = default;
};

struct ChartPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartSeries {
    std::optional<QString> color; // palette hue name or hex colour
    bool smooth = false;
    QList<ChartPoint> points; // finite pairs only
    bool operator==(const ChartSeries&) const = default;
};

struct ChartMarker {
    double x = 0;
    double y = 0;
    QString label;
    bool operator==(const ChartMarker&) const = default;
};

struct ChartBlock {
    std::optional<QString> title;
    ChartAxis x;
    ChartAxis y;
    QList<ChartSeries> series;
    QList<ChartMarker> markers;
    bool operator==(const ChartBlock&) const = default;
};

struct TableBlock {
    QStringList headers;
    QList<QStringList> rows;
    bool operator==(const TableBlock&) const = default;
};

struct QuestionsBlock {
    QStringList items;
    bool operator==(const QuestionsBlock&) const = default;
};

// A worked example or a numbered answer; its blocks never hold another example.
struct ExampleBlock {
    QString title;
    QList<ContentBlock> blocks;
    bool operator==(const ExampleBlock&) const;
};

struct MindNode {
    QString label;
    QList<MindNode> children;
    bool operator==(const MindNode&) const;
};

struct MindmapBlock {
    MindNode root; // at most four levels deep
    bool operator==(const MindmapBlock&) const = default;
};

struct DividerBlock {
    bool operator==(const DividerBlock&) const = default;
};

struct UnknownBlock {
    bool operator==(const UnknownBlock&) const = default;
};

using ContentBlockKinds =
    std::variant<HeadingBlock, ParagraphBlock, FormulaBlock, DefinitionBlock, BulletsBlock,
                 NumberedBlock, ChecklistBlock, FactorsBlock, NoteBlock, ImageBlock, ChartBlock,
                 TableBlock, QuestionsBlock, ExampleBlock, MindmapBlock, DividerBlock,
                 UnknownBlock>;

// One block of any kind; visit it with std::visit or test it with std::get_if.
struct ContentBlock : ContentBlockKinds {
    using ContentBlockKinds::ContentBlockKinds;

    // The blocks of a top-level list: a non-array gives none, non-objects are skipped,
    // unknown and malformed blocks are kept as UnknownBlock. Never throws.
    static QList<ContentBlock> listFromJson(const Json& value);
    bool operator==(const ContentBlock&) const = default;
};

} // namespace orva::models
