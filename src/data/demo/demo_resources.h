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

namespace orva::models {
struct QuizAnswer;
}

namespace orva::data {

class DemoContext;
struct SeedExam;
struct SeedExamSeries;
struct SeedExercise;
struct SeedExperiment;
struct SeedFlashcard;
struct SeedLesson;
struct SeedNotification;
struct SeedQuestion;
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

    // Quiz papers: shuffled per pupil and attempt by the seed text, never with an answer key.
    QString quizSeedText(const SeedQuiz& quiz) const;
    Json quizJson(const SeedQuiz& quiz) const;
    Json questionJson(const SeedQuestion& question, const QString& seedText, bool shuffle = true,
                      bool withOrigin = false) const;
    Json servedPayload(const SeedQuestion& question, const QString& seedText, bool shuffle,
                       bool shuffleOptions) const;
    // A starting value that is not already correct; null without a minimum.
    static Json sliderInitial(const Json& payload, const Json& key, const QString& seedText);

    // Grading one answer (none: unanswered) with the seed's key. An answer of a kind the
    // question does not take counts as none.
    struct Graded {
        bool answered = false;
        Json entry;                // question_id, answer, score_fraction, points_earned, correct
        std::optional<Json> marks; // the grader's detail
    };
    Graded grade(const SeedQuestion& question,
                 const std::optional<models::QuizAnswer>& answer) const;
    // The verdict of a stored entry; revealed, its marks come from grading the entry's answer.
    Json resultJson(const SeedQuestion& question, const Json& entry, bool reveal) const;
    // The revealed verdict of an answer just graded, with the marks of that grade.
    Json resultJson(const SeedQuestion& question, const Graded& graded) const;
    // The title of a practice attempt in the call's language.
    QString virtualTitle(const QString& source) const;

    // Flashcards.
    QList<const SeedFlashcard*> flashcardsOfUnit(qint64 unitId) const;
    std::optional<Json> reviewStateOf(qint64 cardId) const;
    bool isDue(qint64 cardId) const;
    Json flashcardJson(const SeedFlashcard& card) const;
    Json deckJson(const SeedUnit& unit) const;

    // The exercises and experiments a lesson page lists.
    QList<const SeedExercise*> exercisesOfLesson(qint64 lessonId) const;
    QList<const SeedUnit*> experimentUnits(const SeedExperiment& experiment,
                                           std::optional<qint64> streamId,
                                           std::optional<qint64> yearId) const;
    Json experimentSummaryJson(const SeedExperiment& experiment,
                               std::optional<qint64> streamId = std::nullopt,
                               std::optional<qint64> yearId = std::nullopt) const;

    // Exercises and exams.
    Json exerciseSummaryJson(const SeedExercise& exercise) const;
    Json exerciseProgressJson(qint64 exerciseId) const;
    Json exerciseJson(const SeedExercise& exercise) const;
    Json examSummaryJson(const SeedExam& exam) const;
    Json examJson(const SeedExam& exam) const;
    Json examSeriesRowJson(const SeedExamSeries& series) const;
    QList<const SeedExam*> examsOfSeries(qint64 seriesId) const;
    Json examSeriesJson(const SeedExamSeries& series) const;

    // Home, library and favourites.
    QString greeting(const QString& name) const;
    Json streakJson() const;
    QList<const SeedLesson*> startedLessons() const;
    Json continueLearningJson(const SeedLesson& lesson) const;
    QList<Json> favoritesJson() const;
    std::optional<Json> favoriteJson(const Json& entry) const;
    static double round2(double x);

    // The lab.
    Json experimentJson(const SeedExperiment& experiment) const;
    Json completedParams(const SeedExperiment& experiment) const;
    Json labRunSummaryJson(const Json& run) const;
    static QString categoryName(const QString& category);

    // Notifications: those of the last 90 days, newest first; the read state is the pupil's.
    QList<const SeedNotification*> visibleNotifications() const;
    Json notificationJson(const SeedNotification& notification) const;
    qint64 unreadCount() const;

private:
    Json verdictJson(const SeedQuestion& question, const Json& entry) const;
    Json revealJson(const SeedQuestion& question, const Json& answer, Json marks) const;
    Json progressOf(qint64 lessonId) const;
    std::optional<QString> lessonThumbnail(const SeedLesson& lesson) const;
    QString videoThumbnail(const QString& videoId) const;

    const DemoContext* m_context;
    const grading::UnitTable* m_unitTable;
    QString m_videoImageHost;
};

} // namespace orva::data
