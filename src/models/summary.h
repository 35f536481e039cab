#pragma once
// A unit's summaries and mind maps: the row, the page with its blocks, and the bare
// reference a lesson page holds to its summary.

#include "core/json/json_fwd.h"
#include "models/content_block.h"
#include "models/curriculum.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

enum class SummaryKind { summary, mindmap };

// Exactly "mindmap" is mindmap; anything else, and none, is summary.
SummaryKind summaryKindFromWire(const std::optional<QString>& text);

struct SummaryListItem {
    qint64 id = 0;
    qint64 unitId = 0;
    std::optional<qint64> lessonId;
    SummaryKind kind = SummaryKind::summary;
    QString title;
    bool hasPdf = false;
    bool isFavorite = false;
    bool isDownloadable = true;
    std::optional<QDateTime> updatedAt;
    std::optional<UnitRef> unit;
    std::optional<LessonRef> lesson;

    static SummaryListItem fromJson(const Json& json);
};

struct SummaryDetail : SummaryListItem {
    QList<ContentBlock> blocks;

    // hasPdf is also true whenever "pdf_url" is set, whatever "has_pdf" says.
    static SummaryDetail fromJson(const Json& json);
    // The first mind-map block, or none.
    std::optional<MindmapBlock> mindmap() const;
};

// Only its presence counts.
struct SummaryRefData {
    static SummaryRefData fromJson(const Json& json);
    static std::optional<SummaryRefData> maybe(const Json& value);
    bool operator==(const SummaryRefData&) const = default;
};

} // namespace orva::models
