/*
 * Reads a subject and its per-stream coefficients from JSON and writes the subject back. The two
 * directions are not symmetric: after a round trip the streams are gone.
 */
#include "models/subject.h"

#include "core/json/json.h"
#include "models/model_json.h"

namespace orva::models {

SubjectStream SubjectStream::fromJson(const Json& json) {
    return SubjectStream{integer(json, "stream_id"), optInteger(json, "coefficient")};
}

Subject Subject::fromJson(const Json& json) {
    Subject s;
    s.id = integer(json, "id");
    s.slug = text(json, "slug");
    s.name = text(json, "name");
    // The name has to be read before this, since it stands in for a missing short name. toJson
    // then writes that copy as "short_name", so the fallback becomes an ordinary value for the
    // next reader.
    s.shortName = optText(json, "short_name").value_or(s.name);
    s.icon = optText(json, "icon");
    s.palette = optText(json, "palette").value_or(QStringLiteral("blue"));
    s.hasLab = flag(json, "has_lab");
    s.sortOrder = integer(json, "sort_order");
    s.coefficient = optInteger(json, "coefficient");
    s.isHidden = flag(json, "is_hidden");
    s.streams = parseList(field(json, "streams"), &SubjectStream::fromJson);
    return s;
}

Json Subject::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["slug"] = slug;
    out["name"] = name;
    out["short_name"] = shortName;
    out["icon"] = icon;
    out["palette"] = palette;
    out["has_lab"] = hasLab;
    out["sort_order"] = sortOrder;
    out["coefficient"] = coefficient;
    out["is_hidden"] = isHidden;
    return out;
}

} // namespace orva::models
