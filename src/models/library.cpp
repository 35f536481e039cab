/*
 * Turns JSON objects into the library's statistics, its lists and the favourites. The overview
 * readers hand each nested object or list to the record that knows its format, while a favourite
 * is put together from two levels, the outer row and its nested item. One table of type names
 * serves both reading and writing.
 */
#include "models/library.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

constexpr std::array<WireName<FavoriteType>, 6> favoriteTypes{{
    {FavoriteType::lesson, u"lesson"},
    {FavoriteType::summary, u"summary"},
    {FavoriteType::exercise, u"exercise"},
    {FavoriteType::exam, u"exam"},
    {FavoriteType::experiment, u"experiment"},
    {FavoriteType::quiz, u"quiz"},
}};

} // namespace

std::optional<FavoriteType> favoriteTypeFromWire(const std::optional<QString>& text) {
    return lookupWire(favoriteTypes, text);
}

QString wire(FavoriteType type) {
    return wireOf(favoriteTypes, type);
}

LibraryStats LibraryStats::fromJson(const Json& json) {
    LibraryStats s;
    s.lessonsCompleted = integer(json, "lessons_completed");
    s.lessonsTotal = integer(json, "lessons_total");
    s.quizzesTaken = integer(json, "quizzes_taken");
    s.averagePercent = asDouble(field(json, "average_percent"));
    s.labRuns = integer(json, "lab_runs");
    s.streak = Streak::fromJson(asMapRef(field(json, "streak")));
    return s;
}

LibraryData LibraryData::fromJson(const Json& json) {
    LibraryData d;
    d.stats = LibraryStats::fromJson(asMapRef(field(json, "stats")));
    d.continueLearning = parseList(field(json, "continue_learning"), &ContinueLearning::fromJson);
    d.recentAttempts = parseList(field(json, "recent_attempts"), &QuizAttemptSummary::fromJson);
    d.labRuns = parseList(field(json, "lab_runs"), &LabRunSummary::fromJson);
    return d;
}

std::optional<FavoriteItem> FavoriteItem::tryParse(const Json& json) {
    const auto type = favoriteTypeFromWire(optText(json, "type"));
    // A row with an unlisted type ends here, before its item is looked at.
    if (!type)
        return std::nullopt;
    const Json& item = asMapRef(field(json, "item"));
    FavoriteItem f;
    f.type = *type;
    // The row's id wins over the item's, but the title below takes the opposite order. Row id 7
    // with item id 3 gives 7.
    f.id = optInteger(json, "id").value_or(integer(item, "id"));
    f.title = optText(item, "title").value_or(text(json, "title"));
    f.subtitle = optText(item, "subtitle");
    // The subtitle falls through three sources: the item's own, its lesson's title, then its
    // unit's title. An item with both a lesson and a unit title shows the lesson's.
    if (!f.subtitle)
        f.subtitle = optText(field(item, "lesson"), "title");
    if (!f.subtitle)
        f.subtitle = optText(field(item, "unit"), "title");
    f.slug = optText(item, "slug");
    f.item = jsonCopy(item);
    return f;
}

} // namespace orva::models
