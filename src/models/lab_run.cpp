/*
 * Prepares a finished or abandoned lab run for upload and reads past runs back. The upload is
 * normalised while it is written, so the members may hold odd values until then.
 */
#include "models/lab_run.h"

#include "models/model_json.h"

#include <algorithm>

namespace orva::models {

bool LabRunUpload::finished() const {
    const Json& value = field(results, "finished");
    // The type check comes first because `get<bool>` fails on other types; 1 and "true" count as
    // not finished.
    return value.is_boolean() && value.get<bool>();
}

Json LabRunUpload::toJson() const {
    Json out = Json::object();
    // Anything but an object is sent as {}, so both keys always hold objects.
    out["params"] = params.is_object() ? params : Json::object();
    out["results"] = results.is_object() ? results : Json::object();
    out["duration_seconds"] = std::max<qint64>(durationSeconds, 0);
    return out;
}

LabRunSummary LabRunSummary::fromJson(const Json& json) {
    LabRunSummary r;
    r.id = integer(json, "id");
    r.experimentId = integer(json, "experiment_id");
    r.slug = text(json, "slug");
    r.title = text(json, "title");
    // An unknown name only leaves the category empty, unlike an experiment, which is refused.
    if (const auto name = optText(json, "category"))
        r.category = tryParseLabCategory(*name);
    r.durationSeconds = integer(json, "duration_seconds");
    r.finished = flag(json, "finished");
    r.createdAt = instant(json, "created_at");
    return r;
}

} // namespace orva::models
