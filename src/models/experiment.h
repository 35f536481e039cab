#pragma once
// Virtual-lab experiments as the service sends them: the row with its linked units and the
// page with its guide, theory, parameter defaults and quiz.

#include "core/json/json.h"
#include "models/content_block.h"
#include "models/curriculum.h"
#include "models/lab_category.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::models {

struct LabUnitLink {
    qint64 id = 0;
    qint64 schoolYearId = 0;

    // None without an id.
    static std::optional<LabUnitLink> tryParse(const Json& json);
    bool operator==(const LabUnitLink&) const = default;
};

struct ExperimentSummary {
    qint64 id = 0;
    QString slug;
    LabCategory category = LabCategory::mechanics;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> thumbnailUrl;
    std::optional<qint64> schoolYearId;
    std::optional<qint64> unitId; // the main unit
    std::optional<qint64> lessonId;
    QList<LabUnitLink> units;
    QString difficulty = QStringLiteral("medium"); // "easy", "medium" or "hard"
    std::optional<qint64> estimatedMinutes;
    bool isFavorite = false;
    qint64 runsCount = 0;
    std::optional<QDateTime> lastRunAt;
    qint64 sortOrder = 0;

    // None when the category is not one of the six.
    static std::optional<ExperimentSummary> tryParse(const Json& json);

    Difficulty difficultyLevel() const { return difficultyFromWire(difficulty); }
    bool isLinkedTo(qint64 unit) const;
    bool operator==(const ExperimentSummary&) const = default;
};

struct ExperimentQuizRef {
    qint64 id = 0;

    static ExperimentQuizRef fromJson(const Json& json);
};

struct ExperimentDetail : ExperimentSummary {
    std::optional<QString> description;
    std::optional<QString> objective;
    QStringList steps;
    QList<ContentBlock> theory;
    // Parameter key to a number, bool or text, in the order sent; applied to a new run.
    Json defaultParams = Json::object();
    std::optional<ExperimentQuizRef> quiz;

    // None when the category is not one of the six.
    static std::optional<ExperimentDetail> tryParse(const Json& json);
};

} // namespace orva::models
