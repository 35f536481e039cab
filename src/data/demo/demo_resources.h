#pragma once
// The demo backend's answers in the service's JSON shape, built over one call's context. Only
// reads: the seed, the context's records and the store through the context.

#include "core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::grading {
class UnitTable;
}

namespace orva::data {

class DemoContext;
struct SeedExercise;
struct SeedExperiment;
struct SeedLesson;
struct SeedQuiz;
struct SeedStream;
struct SeedSummary;
struct SeedUnit;
struct SeedYear;

class DemoResources {
public:
    DemoResources(const DemoContext& context, const grading::UnitTable& unitTable,
                  QString videoImageHost);

    const DemoContext& context() const { return *m_context; }
    const grading::UnitTable& unitTable() const { return *m_unitTable; }

    // Accounts.
    Json userJson(const Json& record) const;

    // References (null for an absent or unknown id).
    static Json yearRef(const SeedYear& year);
    Json yearRefOf(std::optional<qint64> id) const;
    static Json streamRef(const SeedStream& stream);
    Json streamRefOf(std::optional<qint64> id) const;
    static Json unitRef(const SeedUnit& unit);
    Json unitRefOf(std::optional<qint64> id) const;
    static Json lessonRef(const SeedLesson& lesson);
    Json lessonRefOf(std::optional<qint64> id) const;
    static Json summaryRef(const SeedSummary& summary);

    // Curriculum.
    static bool unitInStream(const SeedUnit& unit, std::optional<qint64> streamId);
    QList<const SeedUnit*> unitsOfYear(qint64 yearId, std::optional<qint64> streamId) const;
    QList<const SeedLesson*> lessonsOfUnit(qint64 unitId) const;
    QList<const SeedSummary*> summariesOfUnit(qint64 unitId) const;
    Json yearJson(const SeedYear& year, std::optional<qint64> streamId) const;
    Json unitSummaryJson(const SeedUnit& unit) const;
    Json lessonSummaryJson(const SeedLesson& lesson) const;
    Json lessonProgressJson(qint64 lessonId) const;
    Json summaryItemJson(const SeedSummary& summary) const;
    Json summaryJson(const SeedSummary& summary) const;

    // Pages.
    Json unitJson(const SeedUnit& unit) const;
    Json lessonJson(const SeedLesson& lesson) const;

    // Quizzes.
    QList<const SeedQuiz*> quizzesOfUnit(qint64 unitId) const;
    QList<Json> attemptsOfQuiz(qint64 quizId) const;
    Json quizSummaryJson(const SeedQuiz& quiz) const;
    Json quizProgressJson(qint64 quizId) const;
    static Json quizRef(const SeedQuiz& quiz);

    // The exercises and experiments a lesson page lists.
    QList<const SeedExercise*> exercisesOfLesson(qint64 lessonId) const;
    QList<const SeedUnit*> experimentUnits(const SeedExperiment& experiment,
                                           std::optional<qint64> streamId,
                                           std::optional<qint64> yearId) const;
    Json experimentSummaryJson(const SeedExperiment& experiment,
                               std::optional<qint64> streamId = std::nullopt,
                               std::optional<qint64> yearId = std::nullopt) const;

private:
    Json progressOf(qint64 lessonId) const;
    std::optional<QString> lessonThumbnail(const SeedLesson& lesson) const;
    QString videoThumbnail(const QString& videoId) const;

    const DemoContext* m_context;
    const grading::UnitTable* m_unitTable;
    QString m_videoImageHost;
};

} // namespace orva::data
