#pragma once
// The backend as the application sees it: every operation goes to the wrapped backend and
// comes back unchanged (its result or its error). On the way, titles that reads return are
// remembered, and each successful write of study activity adds one event to the activity
// journal. Journaling never fails an operation.

#include "data/activity_journal.h"
#include "data/physics_api.h"

#include <QHash>

#include <memory>

namespace orva::data {

class JournalingPhysicsApi final : public PhysicsApi {
public:
    struct Remembered {
        QString title;
        std::optional<QString> subtitle;
        bool operator==(const Remembered&) const = default;
    };

    JournalingPhysicsApi(std::shared_ptr<PhysicsApi> inner,
                         std::shared_ptr<ActivityJournal> journal);

    const std::shared_ptr<PhysicsApi> inner;
    const std::shared_ptr<ActivityJournal> journal;

    // What is remembered under "unit:<id>", "lesson:<id>", "exercise:<id>", "quiz:<id>" or
    // "lab:<slug>".
    std::optional<Remembered> remembered(const QString& key) const;

    Task<AuthResult> login(QString email, QString password) override;
    Task<AuthResult> registerAccount(RegisterRequest request) override;
    Task<AuthResult> loginWithDevice(DeviceLoginRequest request) override;
    Task<AuthResult> loginWithGoogle(QString idToken) override;
    Task<std::chrono::seconds> forgotPassword(QString email) override;
    Task<void> verifyResetCode(QString email, QString code) override;
    Task<AuthResult> resetPassword(QString email, QString code, QString password,
                                   QString confirmation) override;
    Task<void> logout() override;
    Task<void> logoutAll() override;

    Task<AppUser> me() override;
    Task<AppUser> updateMe(UpdateMeRequest request) override;
    Task<void> changePassword(std::optional<QString> currentPassword, QString password,
                              QString confirmation) override;
    Task<void> deleteAccount(std::optional<QString> password) override;
    Task<QList<Subject>> mySubjects() override;
    Task<AppConfigData> appConfig() override;
    Task<void> reportUsage(qint64 seconds, bool newSession) override;

    Task<QList<SchoolYear>> years() override;
    Task<YearDetail> year(qint64 id, std::optional<qint64> streamId) override;
    Task<QList<UnitSummary>> yearUnits(qint64 id, std::optional<qint64> streamId) override;
    Task<UnitDetail> unit(qint64 id) override;
    Task<QList<LessonListItem>> unitLessons(qint64 id) override;
    Task<QList<SummaryListItem>> unitSummaries(qint64 id) override;
    Task<QList<ExerciseListItem>> unitExercises(qint64 id) override;
    Task<QList<ExamListEntry>> unitExams(qint64 id) override;
    Task<QList<QuizListItem>> unitQuizzes(qint64 id) override;

    Task<LessonDetail> lesson(qint64 id) override;
    Task<QString> lessonHtml(qint64 id) override;
    Task<SummaryDetail> lessonSummary(qint64 lessonId) override;
    Task<QList<ExerciseListItem>> lessonExercises(qint64 lessonId) override;
    Task<LessonProgress> saveLessonProgress(qint64 lessonId, LessonProgressUpdate update) override;
    Task<PdfSource> lessonDocument(qint64 documentId) override;
    Task<SummaryDetail> summary(qint64 id) override;
    Task<PdfSource> summaryPdf(qint64 id) override;

    Task<ExerciseDetail> exercise(qint64 id) override;
    Task<ExerciseSolution> exerciseSolution(qint64 id) override;
    Task<ExerciseProgress> setExerciseStatus(qint64 id, ExerciseStatus status) override;
    Task<QList<ExamListEntry>> exams(ExamsFilter filter) override;
    Task<Exam> exam(qint64 id) override;
    Task<ExamSeries> examSeries(qint64 id) override;
    Task<PdfSource> examFile(qint64 id) override;
    Task<PdfSource> examSolutionFile(qint64 id) override;

    Task<QList<QuizListItem>> quizzes(QuizzesFilter filter) override;
    Task<Quiz> quiz(qint64 id) override;
    Task<QuizAttemptResult> submitQuiz(qint64 id, QuizSubmission submission) override;
    Task<QuestionVerdict> checkQuizAnswer(qint64 quizId, qint64 questionId,
                                          QuizAnswer answer) override;
    Task<QuestionVerdict> checkQuestion(qint64 questionId, QuizAnswer answer) override;
    Task<Paginated<QuizAttemptSummary>> quizAttempts(qint64 page, std::optional<qint64> quizId,
                                                     std::optional<QString> source) override;
    Task<QuizAttemptResult> quizAttempt(qint64 id) override;
    Task<DailyChallenge> dailyChallenge() override;
    Task<MistakesSet> mistakes(std::optional<qint64> unitId, qint64 limit) override;
    Task<QuizAttemptResult> submitPractice(PracticeSubmission submission) override;

    Task<ReviewsHub> reviews(std::optional<qint64> schoolYearId) override;
    Task<QList<Flashcard>> flashcards(bool dueOnly, std::optional<qint64> unitId) override;
    Task<FlashcardReviewState> reviewFlashcard(qint64 id, FlashcardGrade grade,
                                               QDateTime reviewedAt) override;

    Task<QList<ExperimentSummary>> experiments(std::optional<qint64> schoolYearId,
                                               std::optional<QString> category,
                                               std::optional<qint64> streamId) override;
    Task<ExperimentDetail> experiment(QString slug) override;
    Task<bool> saveLabRun(QString slug, LabRunUpload upload) override;

    Task<HomeData> home() override;
    Task<LibraryData> library() override;
    Task<QList<FavoriteItem>> favorites(std::optional<FavoriteType> type) override;
    Task<void> addFavorite(FavoriteType type, qint64 id) override;
    Task<void> removeFavorite(FavoriteType type, qint64 id) override;
    Task<Paginated<AppNotification>> notifications(qint64 page) override;
    Task<qint64> unreadNotificationsCount() override;
    Task<void> markNotificationRead(qint64 id) override;
    Task<void> markAllNotificationsRead() override;
    Task<QList<SearchHit>> search(QString query, std::optional<SearchType> type) override;

    Task<void> forgetOffline(OfflineItemKind kind, qint64 id,
                             std::optional<qint64> lessonId) override;

private:
    struct Pending {
        JournalEventType type;
        JournalEventFields fields;
    };

    void remember(const QString& key, const QString& title,
                  const std::optional<QString>& subtitle = std::nullopt);
    std::optional<QString> unitTitle(qint64 unitId) const;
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
