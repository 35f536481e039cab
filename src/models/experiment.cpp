/*
 * Reads lab experiments and drops what the application cannot place. The summary reader decides
 * whether a record is accepted, by its category, and the detail reader runs it first and gives up
 * when it does. Linked units are parsed one by one through a reader that can also refuse.
 */
#include "models/experiment.h"

#include "models/model_json.h"

namespace orva::models {

std::optional<LabUnitLink> LabUnitLink::tryParse(const Json& json) {
    const auto id = optInteger(json, "id");
    if (!id)
        return std::nullopt;
    // Only the id is required; a missing school year does not reject the link.
    return LabUnitLink{*id, integer(json, "school_year_id")};
}

std::optional<ExperimentSummary> ExperimentSummary::tryParse(const Json& json) {
    const auto categoryText = optText(json, "category");
    // Category names match exactly, so "Optics" is refused just like a missing category.
    const auto category = categoryText ? tryParseLabCategory(*categoryText) : std::nullopt;
    if (!category)
        return std::nullopt;
    ExperimentSummary e;
    e.id = integer(json, "id");
    e.slug = text(json, "slug");
    e.category = *category;
    e.title = text(json, "title");
    e.subtitle = optText(json, "subtitle");
    e.thumbnailUrl = optText(json, "thumbnail_url");
    e.schoolYearId = optInteger(json, "school_year_id");
    e.unitId = optInteger(json, "unit_id");
    e.lessonId = optInteger(json, "lesson_id");
    e.units = parseListSkipping(field(json, "units"), &LabUnitLink::tryParse);
    // Converted to the enum and back to text, so the stored string is a member name that
    // `difficultyLevel()` can read again.
    e.difficulty = memberName(difficultyFromWire(optText(json, "difficulty")));
    e.estimatedMinutes = optInteger(json, "estimated_minutes");
    e.isFavorite = flag(json, "is_favorite");
    e.runsCount = integer(json, "runs_count");
    e.lastRunAt = instant(json, "last_run_at");
    e.sortOrder = integer(json, "sort_order");
    return e;
}

bool ExperimentSummary::isLinkedTo(qint64 unit) const {
    // An empty optional never equals a number, so no separate check is needed.
    if (unitId == unit)
        return true;
    for (const LabUnitLink& link : units)
        if (link.id == unit)
            return true;
    return false;
}

ExperimentQuizRef ExperimentQuizRef::fromJson(const Json& json) {
    return ExperimentQuizRef{integer(json, "id")};
}

std::optional<ExperimentDetail> ExperimentDetail::tryParse(const Json& json) {
    auto summary = ExperimentSummary::tryParse(json);
    if (!summary)
        return std::nullopt;
    ExperimentDetail d;
    // Assigns only the inherited part; `summary` is moved from and must not be read afterwards.
    static_cast<ExperimentSummary&>(d) = std::move(*summary);
    d.description = optText(json, "description");
    d.objective = optText(json, "objective");
    d.steps = stringList(field(json, "steps"));
    d.theory = ContentBlock::listFromJson(field(json, "theory"));
    if (const Json& params = field(json, "default_params"); params.is_object()) {
        for (auto it = params.begin(); it != params.end(); ++it) {
            const Json& value = it.value();
            // Only scalars are kept: from {"mass": 2, "range": [0, 5]} just `mass` survives. Nulls
            // are dropped too.
            if (value.is_number() || value.is_boolean() || value.is_string())
                d.defaultParams[it.key()] = value;
        }
    }
    if (const Json& quiz = field(json, "quiz"); quiz.is_object())
        d.quiz = ExperimentQuizRef::fromJson(quiz);
    return d;
}

} // namespace orva::models
