/*
 * Reads summaries from JSON at three depths: the list row, the page with its content blocks, and a
 * reference that carries no data. The page reader runs the row reader first and then adds to its
 * result.
 */
#include "models/summary.h"

#include "models/model_json.h"

namespace orva::models {

SummaryKind summaryKindFromWire(const std::optional<QString>& text) {
    return text && *text == u"mindmap" ? SummaryKind::mindmap : SummaryKind::summary;
}

SummaryListItem SummaryListItem::fromJson(const Json& json) {
    SummaryListItem s;
    s.id = integer(json, "id");
    s.unitId = integer(json, "unit_id");
    s.lessonId = optInteger(json, "lesson_id");
    s.kind = summaryKindFromWire(optText(json, "kind"));
    s.title = text(json, "title");
    // An explicit "has_pdf" wins here; only without it does a non-null "pdf_url" decide.
    s.hasPdf = flag(json, "has_pdf", !field(json, "pdf_url").is_null());
    s.isFavorite = flag(json, "is_favorite");
    s.isDownloadable = flag(json, "is_downloadable", true);
    s.updatedAt = instant(json, "updated_at");
    s.unit = UnitRef::maybe(field(json, "unit"));
    s.lesson = LessonRef::maybe(field(json, "lesson"));
    return s;
}

SummaryDetail SummaryDetail::fromJson(const Json& json) {
    SummaryDetail d;
    static_cast<SummaryListItem&>(d) = SummaryListItem::fromJson(json);
    // With "has_pdf" false and a "pdf_url" text, the row says false but the page says true.
    d.hasPdf = d.hasPdf || optText(json, "pdf_url").has_value();
    d.blocks = ContentBlock::listFromJson(field(json, "blocks"));
    return d;
}

std::optional<MindmapBlock> SummaryDetail::mindmap() const {
    for (const ContentBlock& block : blocks)
        if (const auto* m = std::get_if<MindmapBlock>(&block))
            return *m;
    return std::nullopt;
}

// The object's content is ignored, because maybe() has already turned its presence into the
// answer.
SummaryRefData SummaryRefData::fromJson(const Json&) {
    return {};
}

std::optional<SummaryRefData> SummaryRefData::maybe(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

} // namespace orva::models
