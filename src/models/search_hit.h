#pragma once
// One search result and the place it opens.

#include "core/json/json_fwd.h"
#include "models/app_link.h"

#include <QString>

#include <optional>

namespace orva::models {

enum class SearchType { unit, lesson, summary, exercise, exam, experiment, unknown };

// Exactly the member name; unknown for any other text and for none.
SearchType searchTypeFromWire(const std::optional<QString>& text);
QString wire(SearchType type);

struct SearchHit {
    SearchType type = SearchType::unknown;
    qint64 id = 0;
    std::optional<QString> slug; // the address key of an experiment
    std::optional<QString> kind; // "mindmap" marks a summary hit that is a mind map
    QString title;
    std::optional<QString> subtitle;
    std::optional<qint64> schoolYearId;

    static SearchHit fromJson(const Json& json);
    AppLink link() const;
};

} // namespace orva::models
