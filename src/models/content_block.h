#pragma once
// Rich content of lessons, summaries, exercises, solutions and lab theory: a closed family
// of seventeen block kinds, read from a JSON array by ContentBlock::listFromJson. Blocks are
// only read, never written back; renderers skip UnknownBlock.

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
};

struct ParagraphBlock {
    QString text;
};

struct FormulaBlock {
    QString latex; // TeX source, untrimmed, never blank
    std::optional<QString> caption;
};

struct DefinitionBlock {
    std::optional<QString> term;
    QString text;
};

struct BulletsBlock {
    QStringList items;
};

struct NumberedBlock {
    QStringList items;
};

struct ChecklistBlock {
    QStringList items;
};

struct FactorItem {
    QString icon; // glyph name
    QString label;
};

struct FactorsBlock {
    QList<FactorItem> items;
};

struct NoteBlock {
    NoteVariant variant = NoteVariant::info;
    std::optional<QString> title;
    QString text;
};

struct ImageBlock {
    QString url; // never empty
    std::optional<QString> caption;
    std::optional<double> aspect; // width over height, finite and above 0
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
};

struct ChartPoint {
    double x = 0;
    double y = 0;
};

struct ChartSeries {
    std::optional<QString> color; // palette hue name or hex colour
    bool smooth = false;
    QList<ChartPoint> points; // finite pairs only
};

struct ChartMarker {
    double x = 0;
    double y = 0;
    QString label;
};

struct ChartBlock {
    std::optional<QString> title;
    ChartAxis x;
    ChartAxis y;
    QList<ChartSeries> series;
    QList<ChartMarker> markers;
};

struct TableBlock {
    QStringList headers;
    QList<QStringList> rows;
};

struct QuestionsBlock {
    QStringList items;
};

// A worked example or a numbered answer; its blocks never hold another example.
struct ExampleBlock {
    QString title;
    QList<ContentBlock> blocks;
};

struct MindNode {
    QString label;
    QList<MindNode> children;
};

struct MindmapBlock {
    MindNode root; // at most four levels deep
};

struct DividerBlock {};

struct UnknownBlock {};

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
};

} // namespace orva::models
