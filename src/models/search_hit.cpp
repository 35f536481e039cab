/*
 * Turns a search result from JSON into a typed hit, and the hit into the link it opens. Both
 * directions of the type text go through one table, so a new type needs an entry there as well as
 * in the enumeration.
 */
#include "models/search_hit.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// `unknown` is left out: it is never matched by a text.
constexpr std::array<WireName<SearchType>, 6> searchTypes{{
    {SearchType::unit, u"unit"},
    {SearchType::lesson, u"lesson"},
    {SearchType::summary, u"summary"},
    {SearchType::exercise, u"exercise"},
    {SearchType::exam, u"exam"},
    {SearchType::experiment, u"experiment"},
}};

} // namespace

SearchType searchTypeFromWire(const std::optional<QString>& text) {
    return lookupWire(searchTypes, text).value_or(SearchType::unknown);
}

QString wire(SearchType type) {
    // The table has no entry for this member, so without the branch the text would come back
    // empty.
    if (type == SearchType::unknown)
        return QStringLiteral("unknown");
    return wireOf(searchTypes, type);
}

SearchHit SearchHit::fromJson(const Json& json) {
    SearchHit h;
    h.type = searchTypeFromWire(optText(json, "type"));
    h.id = integer(json, "id");
    h.slug = optText(json, "slug");
    h.kind = optText(json, "kind");
    h.title = text(json, "title");
    h.subtitle = optText(json, "subtitle");
    h.schoolYearId = optInteger(json, "school_year_id");
    return h;
}

AppLink SearchHit::link() const {
    // Only the pair counts: a lesson hit of kind "mindmap" still passes "lesson".
    const bool mindmap = type == SearchType::summary && kind == QStringLiteral("mindmap");
    return AppLink::fromSearchHit(id, slug, title,
                                  mindmap ? QStringLiteral("mindmap") : wire(type));
}

} // namespace orva::models
