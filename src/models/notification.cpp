/*
 * Reads one inbox notification and resolves the place it points to. The target stays raw JSON
 * until link() interprets it.
 */
#include "models/notification.h"

#include "models/model_json.h"

namespace orva::models {

AppNotification AppNotification::fromJson(const Json& json) {
    AppNotification n;
    n.id = integer(json, "id");
    n.type = optText(json, "type").value_or(QStringLiteral("system"));
    n.title = text(json, "title");
    n.body = optText(json, "body");
    // The nested target counts only when the top-level one is missing or null.
    const Json* target = &field(json, "target");
    if (target->is_null())
        target = &field(asMapRef(field(json, "data")), "target");
    // A top-level target of another kind, such as a text, leaves none; the nested one is not
    // tried.
    if (target->is_object())
        n.target = jsonCopy(*target);
    n.publishedAt = instant(json, "published_at");
    // The read time is only the fallback for is_read.
    n.isRead = flag(json, "is_read", instant(json, "read_at").has_value());
    return n;
}

AppLink AppNotification::link() const {
    return target ? AppLink::fromJson(*target, 0) : AppLink(NoLink{});
}

} // namespace orva::models
