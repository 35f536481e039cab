#pragma once
// The backend as the application sees it: every operation goes to the wrapped backend and
// comes back unchanged (its result or its error). On the way, titles that reads return are
// remembered, and each successful write of study activity adds one event to the activity
// journal. Journaling never fails an operation.

#include "data/activity_journal.h"
#include "data/forwarding_physics_api.h"

#include <QHash>

#include <memory>

namespace orva::data {

class JournalingPhysicsApi final : public ForwardingPhysicsApi {
public:
    struct Remembered {
        QString title;
        std::optional<QString> subtitle;
        bool operator==(const Remembered&) const = default;
    };

    JournalingPhysicsApi(std::shared_ptr<PhysicsApi> inner,
                         std::shared_ptr<ActivityJournal> journal);

    const std::shared_ptr<ActivityJournal> journal;

    // What is remembered under "unit:<id>", "lesson:<id>", "exercise:<id>", "quiz:<id>" or
    // "lab:<slug>".
    std::optional<Remembered> remembered(const QString& key) const;

    // Reads that remember titles.
    Task<YearDetail> year(qint64 id, std::optional<qint64> streamId) override;
    Task<QList<UnitSummary>> yearUnits(qint64 id, std::optional<qint64> streamId) override;
    Task<UnitDetail> unit(qint64 id) override;
    Task<QList<LessonListItem>> unitLessons(qint64 id) override;
    Task<QList<ExerciseListItem>> unitExercises(qint64 id) override;
    Task<QList<QuizListItem>> unitQuizzes(qint64 id) override;
    Task<LessonDetail> lesson(qint64 id) override;
    Task<QList<ExerciseListItem>> lessonExercises(qint64 lessonId) override;
    Task<ExerciseDetail> exercise(qint64 id) override;
    Task<QList<QuizListItem>> quizzes(QuizzesFilter filter) override;
    Task<Quiz> quiz(qint64 id) override;
    Task<ReviewsHub> reviews(std::optional<qint64> schoolYearId) override;
    Task<QList<Flashcard>> flashcards(bool dueOnly, std::optional<qint64> unitId) override;
    Task<QList<ExperimentSummary>> experiments(std::optional<qint64> schoolYearId,
                                               std::optional<QString> category,
                                               std::optional<qint64> streamId) override;
    Task<ExperimentDetail> experiment(QString slug) override;
    Task<HomeData> home() override;
    Task<LibraryData> library() override;

    // Writes that record an event.
    Task<LessonProgress> saveLessonProgress(qint64 lessonId, LessonProgressUpdate update) override;
    Task<ExerciseProgress> setExerciseStatus(qint64 id, ExerciseStatus status) override;
    Task<QuizAttemptResult> submitQuiz(qint64 id, QuizSubmission submission) override;
    Task<QuizAttemptResult> submitPractice(PracticeSubmission submission) override;
    Task<FlashcardReviewState> reviewFlashcard(qint64 id, FlashcardGrade grade,
                                               QDateTime reviewedAt) override;
    Task<bool> saveLabRun(QString slug, LabRunUpload upload) override;

private:
    struct Pending {
        JournalEventType type;
        JournalEventFields fields;
    };

    void remember(const QString& key, const QString& title,
                  const std::optional<QString>& subtitle = std::nullopt);
    std::optional<QString> unitTitle(qint64 unitId) const;
    void rememberUnits(const QList<UnitSummary>& units);
    void rememberExercises(const QList<ExerciseListItem>& exercises);
    void rememberQuizzes(const QList<QuizListItem>& quizzes);
    // Title and subtitle of a remembered entry, or neither.
    void fillFrom(JournalEventFields& fields, const QString& key, bool withSubtitle = true) const;
    Pending quizEvent(qint64 quizId, const QuizAttemptResult& result) const;
    Pending lessonEvent(qint64 lessonId, const LessonProgressUpdate& update,
                        const LessonProgress& saved) const;
    Pending flashcardEvent(qint64 cardId, const QDateTime& reviewedAt) const;
    // Records the event; nothing it throws reaches the caller.
    Task<void> record(std::optional<Pending> pending);

    QHash<QString, Remembered> m_titles;
    QHash<qint64, qint64> m_cardUnits;
};

} // namespace orva::data
