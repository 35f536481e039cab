/*
 * Checks how JSON lists become typed content blocks and how the resulting values compare. The two
 * larger tests parse a fixture into one list and address its blocks by position, so the order and
 * number of fixture entries are part of what is expected. A small lookup helper turns a position
 * and a type into a pointer, or null when they do not fit, and a refused block is expected to stay
 * in its place as an UnknownBlock. The other tests use inline JSON for the outer list rules, note
 * variants and axes, and hand-built blocks for deep equality.
 */
#include "models/content_block.h"

#include "core/json/json.h"
#include "fixture_json.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orva;
using namespace orva::models;

namespace {

// Gives null both for an index past the end and for a block of another type, so one check on the
// pointer covers both. The index must not be negative, as just the upper bound is tested. The
// pointer refers into the given list, which has to outlive it unchanged.
template <class T> const T* at(const QList<ContentBlock>& blocks, qsizetype i) {
    return i < blocks.size() ? std::get_if<T>(&blocks[i]) : nullptr;
}

// An index past the end gives false, so a true result also shows that the list is long enough to
// hold this entry.
bool isUnknown(const QList<ContentBlock>& blocks, qsizetype i) {
    return at<UnknownBlock>(blocks, i) != nullptr;
}

} // namespace

// Positions 0 to 23 are fixture entries, and adding or removing one shifts all the expectations
// after it. ASSERT_TRUE comes before a pointer is read, because a failed EXPECT_TRUE would carry
// on and read through null.
TEST(ContentBlocks, TypesAndRequiredFields) {
    const auto b = ContentBlock::listFromJson(test::fixtureJson("blocks_edge_cases.json"));
    ASSERT_EQ(b.size(), 24);

    // The type is trimmed but case-sensitive; a heading falls back to "title".
    ASSERT_TRUE(at<HeadingBlock>(b, 0));
    EXPECT_EQ(at<HeadingBlock>(b, 0)->text, QStringLiteral("من العنوان"));
    EXPECT_TRUE(isUnknown(b, 1));
    ASSERT_TRUE(at<HeadingBlock>(b, 2));
    EXPECT_EQ(at<HeadingBlock>(b, 2)->text, QStringLiteral("t"));
    EXPECT_TRUE(isUnknown(b, 3)); // a paragraph never reads "title"
    ASSERT_TRUE(at<ParagraphBlock>(b, 4));
    // A paragraph whose text comes out empty is kept, while the definition at 9 is refused for
    // having none.
    EXPECT_TRUE(at<ParagraphBlock>(b, 4)->text.isEmpty());

    // A blank "latex" is taken and refused; "chem" with only "text" is a formula.
    EXPECT_TRUE(isUnknown(b, 5));
    ASSERT_TRUE(at<FormulaBlock>(b, 6));
    // The doubled backslash is C++ escaping; the stored formula has a single one before
    // "rightarrow".
    EXPECT_EQ(at<FormulaBlock>(b, 6)->latex, QStringLiteral("2H_2 + O_2 \\rightarrow 2H_2O"));
    EXPECT_EQ(at<FormulaBlock>(b, 6)->caption, std::nullopt); // blank caption
    ASSERT_TRUE(at<FormulaBlock>(b, 7));
    EXPECT_EQ(at<FormulaBlock>(b, 7)->latex, QStringLiteral(" v = d/t ")); // stored untrimmed
    EXPECT_EQ(at<FormulaBlock>(b, 7)->caption, QStringLiteral("السرعة"));

    ASSERT_TRUE(at<DefinitionBlock>(b, 8));
    EXPECT_EQ(at<DefinitionBlock>(b, 8)->term, std::nullopt);
    EXPECT_TRUE(isUnknown(b, 9)); // definition without text

    // Images need a non-empty address; the aspect is finite and positive.
    EXPECT_TRUE(isUnknown(b, 10));
    ASSERT_TRUE(at<ImageBlock>(b, 11));
    // One space counts as non-empty: the address is tested untrimmed, unlike the blank formula at
    // 5.
    EXPECT_EQ(at<ImageBlock>(b, 11)->url, QStringLiteral(" "));
    EXPECT_EQ(at<ImageBlock>(b, 11)->aspect, 1.5);
    // An image without a usable aspect is still an image, with the field left unset. The index
    // goes into the message because three entries share these lines.
    for (int i : {12, 13, 14}) {
        ASSERT_TRUE(at<ImageBlock>(b, i)) << i;
        EXPECT_EQ(at<ImageBlock>(b, i)->aspect, std::nullopt) << i;
    }

    ASSERT_TRUE(at<BulletsBlock>(b, 15));
    EXPECT_EQ(at<BulletsBlock>(b, 15)->items,
              (QStringList{QStringLiteral("t"), QStringLiteral("3"), QStringLiteral("true")}));
    ASSERT_TRUE(at<NumberedBlock>(b, 16));
    // Having no items is no reason to refuse a numbered list.
    EXPECT_TRUE(at<NumberedBlock>(b, 16)->items.isEmpty());

    ASSERT_TRUE(at<NoteBlock>(b, 17));
    EXPECT_EQ(at<NoteBlock>(b, 17)->variant, NoteVariant::important);
    ASSERT_TRUE(at<NoteBlock>(b, 18));
    EXPECT_EQ(at<NoteBlock>(b, 18)->variant, NoteVariant::info); // "variant" wins over "tone"
    EXPECT_EQ(at<NoteBlock>(b, 18)->title, std::nullopt);
    EXPECT_TRUE(isUnknown(b, 19));

    EXPECT_TRUE(isUnknown(b, 20)); // mind map whose root is an array
    // Nothing is read through this pointer, so EXPECT_TRUE is enough and the last two entries are
    // still checked if it fails.
    EXPECT_TRUE(at<DividerBlock>(b, 21));
    EXPECT_TRUE(isUnknown(b, 22));
    EXPECT_TRUE(isUnknown(b, 23));
}

TEST(ContentBlocks, TableChartFactorsExampleMindmap) {
    const auto b = ContentBlock::listFromJson(test::fixtureJson("blocks_structured.json"));
    ASSERT_EQ(b.size(), 9);

    const auto* table = at<TableBlock>(b, 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headers, (QStringList{QStringLiteral("t (s)"), QStringLiteral("1")}));
    // Rows keep their own length: under two headers the first row has seven cells and the second
    // has one, so nothing is padded or cut to the header count.
    ASSERT_EQ(table->rows.size(), 2);
    // The empty third cell holds its column, so the cells after it do not move left. QString
    // compares null and empty as equal, so this does not tell which of them is stored.
    EXPECT_EQ(table->rows[0], (QStringList{QStringLiteral("1"), QStringLiteral("2.5"), QString(),
                                           QStringLiteral("x"), QStringLiteral("0"),
                                           QStringLiteral("7"), QStringLiteral("-12")}));
    EXPECT_EQ(table->rows[1],
              QStringList{QStringLiteral("1000000000000000.0")}); // not whole-number text

    const auto* chart = at<ChartBlock>(b, 1);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->title, QStringLiteral("الموضع"));
    EXPECT_EQ(chart->x.title(), QStringLiteral("t (s)"));
    EXPECT_EQ(chart->x.step, std::nullopt);
    // An axis limit of zero is a real value and differs from an unset one: x.min is 0.0 here,
    // while y.min is std::nullopt.
    EXPECT_EQ(chart->x.min, 0.0);
    EXPECT_EQ(chart->x.max, 10.0);
    EXPECT_EQ(chart->y.title(), QStringLiteral("x"));
    EXPECT_EQ(chart->y.step, 0.5);
    EXPECT_EQ(chart->y.min, std::nullopt);
    ASSERT_EQ(chart->series.size(), 2);
    EXPECT_EQ(chart->series[0].color, QStringLiteral("#ff0000"));
    EXPECT_TRUE(chart->series[0].smooth);
    ASSERT_EQ(chart->series[0].points.size(), 2); // only the finite pairs
    EXPECT_EQ(chart->series[0].points[0].x, 0.0);
    EXPECT_EQ(chart->series[0].points[0].y, 1.0);
    // Dropped pairs leave no placeholder, so an index into points is not an index into the JSON
    // list.
    EXPECT_EQ(chart->series[0].points[1].x, 3.0);
    EXPECT_EQ(chart->series[0].points[1].y, 4.0);
    EXPECT_TRUE(chart->series[1].points.isEmpty()); // a series without points is kept
    EXPECT_FALSE(chart->series[1].smooth);
    ASSERT_EQ(chart->markers.size(), 2);
    EXPECT_TRUE(chart->markers[0].label.isEmpty());
    EXPECT_EQ(chart->markers[1].label, QStringLiteral("max"));

    const auto* factors = at<FactorsBlock>(b, 2);
    ASSERT_TRUE(factors);
    ASSERT_EQ(factors->items.size(), 2);
    EXPECT_EQ(factors->items[0].icon, QStringLiteral("bolt"));
    EXPECT_TRUE(factors->items[1].label.isEmpty());
    ASSERT_TRUE(at<FactorsBlock>(b, 3)); // "icon_grid" with no list: no items
    EXPECT_TRUE(at<FactorsBlock>(b, 3)->items.isEmpty());

    // An answer takes "n" as its title; examples do not nest.
    const auto* answer = at<ExampleBlock>(b, 4);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->title, QStringLiteral("2"));
    // The refused inner blocks stay as UnknownBlock instead of vanishing, so the example still
    // counts three.
    ASSERT_EQ(answer->blocks.size(), 3);
    EXPECT_TRUE(at<ParagraphBlock>(answer->blocks, 0));
    EXPECT_TRUE(isUnknown(answer->blocks, 1));
    EXPECT_TRUE(isUnknown(answer->blocks, 2));
    ASSERT_TRUE(at<ExampleBlock>(b, 5));
    EXPECT_TRUE(at<ExampleBlock>(b, 5)->title.isEmpty()); // "n" is only read for answers
    EXPECT_TRUE(at<ExampleBlock>(b, 5)->blocks.isEmpty());

    // Five levels sent, four kept.
    const auto* map = at<MindmapBlock>(b, 6);
    ASSERT_TRUE(map);
    // Follows the first child from the root down, collecting labels, and stops at the first node
    // without children. With L1 to L4 the depth ends at 4; a fifth level left in place would make
    // it 5. The pointer moves inside the parsed list, so no node is copied.
    const MindNode* n = &map->root;
    QStringList labels;
    int depth = 0;
    while (true) {
        labels.append(n->label);
        ++depth;
        if (n->children.isEmpty())
            break;
        // The walk takes just the first child, so a sibling would go unseen without this check.
        EXPECT_EQ(n->children.size(), 1);
        n = &n->children.first();
    }
    EXPECT_EQ(depth, 4);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                                   QStringLiteral("L4")}));

    EXPECT_EQ(at<QuestionsBlock>(b, 7)->items.size(), 2);
    EXPECT_TRUE(at<ChecklistBlock>(b, 8));
}

// Entries that are not objects are dropped, not turned into UnknownBlock: three entries give one
// block, and the divider moves from index 2 to index 0. A value that is not an array gives an
// empty list.
TEST(ContentBlocks, ListsFromAnyValue) {
    const auto mixed = ContentBlock::listFromJson(Json::parse(R"([1, "x", {"type": "divider"}])"));
    ASSERT_EQ(mixed.size(), 1);
    EXPECT_TRUE(at<DividerBlock>(mixed, 0));
    for (const char* v : {"{}", "null", "3", R"("blocks")"})
        EXPECT_TRUE(ContentBlock::listFromJson(Json::parse(v)).isEmpty()) << v;

    // Visiting works on the family type itself.
    const int headings = std::visit(
        [](const auto& block) {
            // The visitor receives a const reference, so decay_t is needed before the type can
            // equal DividerBlock.
            return std::is_same_v<std::decay_t<decltype(block)>, DividerBlock> ? 1 : 0;
        },
        mixed[0]);
    EXPECT_EQ(headings, 1);
}

TEST(ContentBlocks, NoteVariantsAndAxisTitle) {
    struct Case {
        std::optional<QString> wire;
        NoteVariant expected;
    };
    // Case and outer spaces do not matter, and several words can share a variant: " Warn" and
    // "warning" both give warning, "Danger " gives important. An unlisted word and an absent value
    // both fall back to info.
    for (const Case& c :
         {Case{QStringLiteral(" Warn"), NoteVariant::warning},
          Case{QStringLiteral("warning"), NoteVariant::warning},
          Case{QStringLiteral("TIP"), NoteVariant::tip},
          Case{QStringLiteral("important"), NoteVariant::important},
          Case{QStringLiteral("Danger "), NoteVariant::important},
          Case{QStringLiteral("hint"), NoteVariant::info}, Case{std::nullopt, NoteVariant::info}})
        EXPECT_EQ(noteVariantFromWire(c.wire), c.expected);
    EXPECT_EQ(labelKey(NoteVariant::warning), QStringLiteral("widgets.note.warning"));

    const ChartAxis axis = ChartAxis::fromJson(Json::parse(R"({"label": "U", "unit": "V"})"));
    EXPECT_EQ(axis.title(), QStringLiteral("U (V)"));
    // An array in place of the axis object leaves the fields unset, and the title is then empty,
    // with no stray brackets from the missing unit.
    const ChartAxis empty = ChartAxis::fromJson(Json::parse("[1]"));
    EXPECT_TRUE(empty.title().isEmpty());
    EXPECT_EQ(empty.min, std::nullopt);
}

// Block lists compare by everything they show, nested examples and mind-map branches too, so
// that a value holding a lesson or an exercise is told apart only by a real change.
TEST(ContentBlocks, ListsCompareByEveryShownValueDownTheNesting) {
    // The cases below reach into this list by fixed index and type, so its order matters: std::get
    // throws std::bad_variant_access when a block is of another kind.
    const QList<ContentBlock> base{
        ParagraphBlock{QStringLiteral("U = R I")},
        ExampleBlock{QStringLiteral("1"),
                     {ParagraphBlock{QStringLiteral("R = 10")},
                      FormulaBlock{QStringLiteral("U = 20"), std::nullopt}}},
        MindmapBlock{MindNode{QStringLiteral("Ohm"),
                              {MindNode{QStringLiteral("U"), {MindNode{QStringLiteral("V")}}}}}},
        ChartBlock{std::nullopt, {}, {}, {ChartSeries{std::nullopt, false, {{0, 1}, {1, 2}}}}, {}},
    };
    struct Case {
        const char* change;
        std::function<void(QList<ContentBlock>&)> apply;
        bool equal;
    };
    // The first case changes nothing and expects equality; without it, a comparison that returned
    // false each time would pass all the others.
    const QList<Case> cases{
        {"nothing", [](QList<ContentBlock>&) {}, true},
        {"a paragraph's text",
         [](QList<ContentBlock>& b) { std::get<ParagraphBlock>(b[0]).text += u'.'; }, false},
        {"a block inside an example",
         [](QList<ContentBlock>& b) {
             // The reference is essential. With a plain auto the caption would be set on a local
             // copy, the lists would stay equal and the case would fail.
             auto& f = std::get<FormulaBlock>(std::get<ExampleBlock>(b[1]).blocks[1]);
             f.caption = QStringLiteral("V");
         },
         false},
        {"an example's block of another kind",
         [](QList<ContentBlock>& b) {
             // The new heading has the same text as the paragraph it replaces, so just the kind of
             // block tells them apart.
             std::get<ExampleBlock>(b[1]).blocks[0] = HeadingBlock{QStringLiteral("R = 10")};
         },
         false},
        {"a leaf two levels down a mind map",
         [](QList<ContentBlock>& b) {
             std::get<MindmapBlock>(b[2]).root.children[0].children[0].label = QStringLiteral("W");
         },
         false},
        {"a chart point",
         [](QList<ContentBlock>& b) { std::get<ChartBlock>(b[3]).series[0].points[1].y = 3; },
         false},
        {"one block fewer", [](QList<ContentBlock>& b) { b.removeLast(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh copy for each case keeps changes from adding up. QList shares data until it is
        // written to, and the non-const access in a case detaches the copy, so base stays as
        // built.
        QList<ContentBlock> changed = base;
        c.apply(changed);
        EXPECT_EQ(changed == base, c.equal);
    }
}
