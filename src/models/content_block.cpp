/*
 * Parses lesson content from JSON into a list of typed blocks. ContentBlock::listFromJson walks
 * the array, parseBlock maps each object's type name to a Kind and builds the matching block, and
 * the small helpers above it decide what counts as missing, blank or out of range. An object that
 * lacks what its kind needs becomes an UnknownBlock instead of failing the whole list. Example and
 * answer blocks hold blocks of their own, so parseBlock and parseBlocks call each other, one level
 * deep.
 */
#include "models/content_block.h"

#include "models/model_json.h"

#include <array>
#include <cmath>

namespace orva::models {

// Missing and unrecognised names both fall back to info, so new wire names do not break older
// content handling.
NoteVariant noteVariantFromWire(const std::optional<QString>& text) {
    if (!text)
        return NoteVariant::info;
    const QString t = text->trimmed().toLower();
    if (t == u"tip")
        return NoteVariant::tip;
    if (t == u"warning" || t == u"warn")
        return NoteVariant::warning;
    if (t == u"important" || t == u"danger")
        return NoteVariant::important;
    return NoteVariant::info;
}

QString memberName(NoteVariant value) {
    // There is no default case, so compilers that check enum switches can point out a new variant;
    // info leaves the switch and shares the final return.
    switch (value) {
    case NoteVariant::tip:
        return QStringLiteral("tip");
    case NoteVariant::warning:
        return QStringLiteral("warning");
    case NoteVariant::important:
        return QStringLiteral("important");
    case NoteVariant::info:
        break;
    }
    return QStringLiteral("info");
}

QString labelKey(NoteVariant value) {
    // Built from memberName, so its strings are part of the keys: "danger" parses to important and
    // yields "widgets.note.important". Changing one of them changes the key that is looked up.
    return QStringLiteral("widgets.note.") + memberName(value);
}

namespace {

// What parseBlock distinguishes; several wire names may share one kind, as "text" and "paragraph"
// do.
enum class Kind {
    heading,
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
    answer,
    mindmap,
    divider,
    unknown
};

struct TypeName {
    char16_t const* wire;
    Kind kind;
};

// Compared exactly, in this order, after trimming.
constexpr std::array<TypeName, 22> typeNames{{
    {u"heading", Kind::heading},     {u"section", Kind::heading},
    {u"paragraph", Kind::paragraph}, {u"text", Kind::paragraph},
    {u"formula", Kind::formula},     {u"chem", Kind::formula},
    {u"equation", Kind::formula},    {u"definition", Kind::definition},
    {u"bullets", Kind::bullets},     {u"numbered", Kind::numbered},
    {u"checklist", Kind::checklist}, {u"factors", Kind::factors},
    {u"icon_grid", Kind::factors},   {u"note", Kind::note},
    {u"image", Kind::image},         {u"chart", Kind::chart},
    {u"table", Kind::table},         {u"questions", Kind::questions},
    {u"example", Kind::example},     {u"answer", Kind::answer},
    {u"mindmap", Kind::mindmap},     {u"divider", Kind::divider},
}};

Kind kindOf(const Json& map) {
    const QString type = text(map, "type").trimmed();
    for (const TypeName& t : typeNames)
        if (type == QStringView(t.wire))
            return t.kind;
    // Reached for a missing or blank type too, since neither matches an entry.
    return Kind::unknown;
}

// The root counts as level 1, so at most three levels of children hang below it.
constexpr int maxMindDepth = 4;

// The first key whose value is not null, as text; none when every key is missing or null.
std::optional<QString> requiredText(const Json& map,
                                    std::initializer_list<const char*> keys = {"text"}) {
    // Only null moves on to the next key. With "text" empty and "title" set, the result is the
    // empty text, so a required text may be blank, unlike one from optionalText.
    if (const Json* v = firstOfRef(map, keys))
        return asString(*v);
    return std::nullopt;
}

// Present and not blank; kept as it came.
std::optional<QString> optionalText(const Json& map, const char* key) {
    auto v = asString(field(map, key));
    if (!v || v->trimmed().isEmpty())
        return std::nullopt;
    return v;
}

// Zero, negative, infinite and NaN values all become none, so holders of the result can divide by
// it.
std::optional<double> positive(const std::optional<double>& v) {
    if (v && std::isfinite(*v) && *v > 0)
        return v;
    return std::nullopt;
}

// Every item as text, null items dropped.
QStringList strings(const Json& value) {
    return asStringList(value, core::NullItems::dropped);
}

// Whole floats show without a fraction, so that 1.0 reads as "1" in a table.
QString cell(const Json& value) {
    if (value.is_null())
        return QString();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Below 1e15 a double holds whole numbers exactly and fits qint64, so the cast loses
        // nothing: 2.0 becomes "2", while 2.5 goes on to asString. The finite check has to precede
        // the cast, which is undefined for NaN and infinity.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
    }
    return asString(value).value_or(QString());
}

QList<QStringList> tableRows(const Json& value) {
    QList<QStringList> rows;
    if (!value.is_array())
        return rows;
    for (const Json& row : value) {
        if (!row.is_array())
            continue;
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(row.size()));
        // A null cell becomes an empty text instead of being dropped, so the cells after it keep
        // their columns. Rows may still differ in length.
        for (const Json& c : row)
            cells.append(cell(c));
        rows.append(std::move(cells));
    }
    return rows;
}

QList<ChartPoint> chartPoints(const Json& value) {
    QList<ChartPoint> points;
    if (!value.is_array())
        return points;
    for (const Json& p : value) {
        std::optional<double> x, y;
        // A point is a pair or an object with x and y, and both forms may be mixed. From [0, 1],
        // [2] and {x: 3, y: 9} the points (0, 1) and (3, 9) remain; the incomplete one is left out
        // without a gap marker.
        if (p.is_array() && p.size() >= 2) {
            x = asDouble(p[0]);
            y = asDouble(p[1]);
        } else if (p.is_object()) {
            x = asDouble(field(p, "x"));
            y = asDouble(field(p, "y"));
        }
        if (x && y && std::isfinite(*x) && std::isfinite(*y))
            points.append({*x, *y});
    }
    return points;
}

// Always yields a chart: a series whose points are all unusable stays in the list with no points.
ChartBlock chart(const Json& map) {
    ChartBlock c;
    c.title = optionalText(map, "title");
    c.x = ChartAxis::fromJson(field(map, "x"));
    c.y = ChartAxis::fromJson(field(map, "y"));
    for (const Json& s : asMapList(field(map, "series")))
        c.series.append(
            {optionalText(s, "color"), flag(s, "smooth"), chartPoints(field(s, "points"))});
    for (const Json& m : asMapList(field(map, "markers"))) {
        const auto x = asDouble(field(m, "x"));
        const auto y = asDouble(field(m, "y"));
        if (x && y)
            c.markers.append({*x, *y, text(m, "label")});
    }
    return c;
}

MindNode node(const Json& map, int depth) {
    MindNode n;
    n.label = requiredText(map, {"label", "text"}).value_or(QString());
    // Stops the recursion: a node on level 4 keeps its label, but its children are dropped.
    if (depth < maxMindDepth) {
        const Json& children = field(map, "children");
        if (children.is_array())
            for (const Json& child : children)
                if (child.is_object())
                    n.children.append(node(child, depth + 1));
    }
    return n;
}

// Declared ahead because parseBlock needs it for nested blocks.
QList<ContentBlock> parseBlocks(const Json& value, bool topLevel);

// Each case either returns its block or breaks out to the UnknownBlock at the end. The list kinds,
// chart, table and divider have no required field, so they return a block even when it is empty.
ContentBlock parseBlock(const Json& map, bool topLevel) {
    const Kind kind = kindOf(map);
    switch (kind) {
    case Kind::heading:
        if (auto t = requiredText(map, {"text", "title"}))
            return HeadingBlock{std::move(*t)};
        break;
    case Kind::paragraph:
        if (auto t = requiredText(map))
            return ParagraphBlock{std::move(*t)};
        break;
    case Kind::formula: {
        // A blank "latex" is taken as the source and refused; it does not fall through.
        const std::optional<Json> source = core::pick(map);
        auto latex = source ? asString(*source) : std::nullopt;
        if (latex && !latex->trimmed().isEmpty())
            return FormulaBlock{std::move(*latex), optionalText(map, "caption")};
        break;
    }
    case Kind::definition:
        if (auto t = requiredText(map))
            return DefinitionBlock{optionalText(map, "term"), std::move(*t)};
        break;
    case Kind::bullets:
        return BulletsBlock{strings(field(map, "items"))};
    case Kind::numbered:
        return NumberedBlock{strings(field(map, "items"))};
    case Kind::checklist:
        return ChecklistBlock{strings(field(map, "items"))};
    case Kind::questions:
        return QuestionsBlock{strings(field(map, "items"))};
    case Kind::factors: {
        FactorsBlock f;
        for (const Json& item : asMapList(field(map, "items")))
            f.items.append({text(item, "icon"), text(item, "label")});
        return f;
    }
    case Kind::note:
        if (auto t = requiredText(map)) {
            // "tone" is read only when "variant" gives no text; an unrecognised variant already
            // settles on info and does not consult it.
            auto variant = optText(map, "variant");
            if (!variant)
                variant = optText(map, "tone");
            return NoteBlock{noteVariantFromWire(variant), optionalText(map, "title"),
                             std::move(*t)};
        }
        break;
    case Kind::image: {
        auto url = optText(map, "url");
        // A bad aspect does not cost the image: it becomes none, while a missing or empty url
        // refuses the block.
        if (url && !url->isEmpty())
            return ImageBlock{std::move(*url), optionalText(map, "caption"),
                              positive(asDouble(field(map, "aspect")))};
        break;
    }
    case Kind::chart:
        return chart(map);
    case Kind::table:
        return TableBlock{strings(field(map, "headers")), tableRows(field(map, "rows"))};
    case Kind::example:
    case Kind::answer: {
        // Nested blocks are parsed with topLevel false, so an example inside an example becomes an
        // UnknownBlock. This is also what ends the recursion between parseBlock and parseBlocks,
        // however deep the input is nested.
        if (!topLevel)
            break;
        // An answer prefers "n" as its heading and takes "title" only when "n" is missing or null.
        // Without either the title is empty, and the block is still built.
        const Json* title =
            kind == Kind::answer ? firstOfRef(map, {"n", "title"}) : firstOfRef(map, {"title"});
        return ExampleBlock{title ? asString(*title).value_or(QString()) : QString(),
                            parseBlocks(field(map, "blocks"), false)};
    }
    case Kind::mindmap: {
        const Json& root = field(map, "root");
        if (root.is_object())
            return MindmapBlock{node(root, 1)};
        break;
    }
    case Kind::divider:
        return DividerBlock{};
    case Kind::unknown:
        break;
    }
    return UnknownBlock{};
}

QList<ContentBlock> parseBlocks(const Json& value, bool topLevel) {
    QList<ContentBlock> out;
    if (!value.is_array())
        return out;
    out.reserve(static_cast<qsizetype>(value.size()));
    // Items that are not objects are skipped, whereas unusable objects stay as UnknownBlock, so
    // the result can be shorter than the array.
    for (const Json& item : value)
        if (item.is_object())
            out.append(parseBlock(item, topLevel));
    return out;
}

} // namespace

ChartAxis ChartAxis::fromJson(const Json& value) {
    const Json& map = asMapRef(value);
    ChartAxis a;
    a.label = text(map, "label");
    a.unit = text(map, "unit");
    a.min = asDouble(field(map, "min"));
    a.max = asDouble(field(map, "max"));
    // A step of zero or below becomes none; min and max are passed on as read.
    a.step = positive(asDouble(field(map, "step")));
    return a;
}

QString ChartAxis::title() const {
    if (unit.isEmpty())
        return label;
    // Label "Time" with unit "s" gives "Time (s)".
    return label + QStringLiteral(" (") + unit + QLatin1Char(')');
}

QList<ContentBlock> ContentBlock::listFromJson(const Json& value) {
    return parseBlocks(value, true);
}

// Defined here, where the block list they hold is complete.
bool ExampleBlock::operator==(const ExampleBlock&) const = default;
bool MindNode::operator==(const MindNode&) const = default;

} // namespace orva::models
