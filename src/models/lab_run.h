#pragma once
// Runs of lab experiments: the run the application uploads and a past run as the library
// lists it.

#include "core/json/json.h"
#include "models/lab_category.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orva::models {

struct LabRunUpload {
    Json params = Json::object();  // parameter key to number, bool or text
    Json results = Json::object(); // "finished": true for a run that reached its end
    qint64 durationSeconds = 0;    // whole seconds of play

    // Only the JSON boolean true counts.
    bool finished() const;
    // "params", "results", "duration_seconds" (never negative).
    Json toJson() const;
};

struct LabRunSummary {
    qint64 id = 0;
    qint64 experimentId = 0;
    QString slug;
    QString title;
    std::optional<LabCategory> category; // none for an unknown category; the run is kept
    qint64 durationSeconds = 0;
    bool finished = false;
    std::optional<QDateTime> createdAt;

    static LabRunSummary fromJson(const Json& json);
};

} // namespace orva::models
