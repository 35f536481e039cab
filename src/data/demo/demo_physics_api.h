#pragma once
// The offline backend: plays the service over the seeded content and local accounts kept in
// the preference store. Nothing is read until the first call. Operations not played yet
// answer notFound, like a service without that route.

#include "core/network/api_exception.h"
#include "data/demo/demo_auth.h"
#include "data/demo/demo_controls.h"
#include "data/not_found_physics_api.h"

#include <functional>
#include <memory>

namespace orva::core {
class AssetBundle;
class LocalStore;
class TimeSource;
} // namespace orva::core

namespace orva::data {

class DemoFrame;

struct DemoPhysicsApiDependencies {
    QString appVersion;
    // Source of the seed; none: the application's root bundle.
    std::shared_ptr<const core::AssetBundle> bundle;
    // "Now" and the timers of the fixed latency; none: the system clock.
    core::TimeSource* clock = nullptr;
    // The interface language ("ar", "fr" or "en"), asked once per call.
    std::function<QString()> localeCode;
    // Told of a maintenance failure, with its message.
    std::function<void(std::optional<QString>)> onMaintenance;
    // Told when an authenticated operation finds the session gone.
    std::function<QCoro::Task<void>(core::ApiException)> onSessionEnded;
    core::LocalStore* localStore = nullptr; // required; holds every piece of demo state
    DemoAccountSettings accounts;
    // The video service's image host of lesson thumbnails.
    QString videoImageHost = QStringLiteral("https://img.youtube.com");
};

class DemoPhysicsApi final : public NotFoundPhysicsApi {
public:
    explicit DemoPhysicsApi(DemoPhysicsApiDependencies dependencies);
    ~DemoPhysicsApi() override;

    // The reset handle of the settings screen; lives as long as this backend.
    DemoControls& controls();
    DemoFrame& frame() { return *m_frame; }

    Task<void> reportUsage(qint64 seconds, bool newSession) override;
    Task<AppConfigData> appConfig() override;
    Task<QList<Subject>> mySubjects() override;
    Task<void> forgetOffline(OfflineItemKind kind, qint64 id,
                             std::optional<qint64> lessonId) override;

    // Accounts.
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

    // Curriculum.
    Task<QList<SchoolYear>> years() override;
    Task<YearDetail> year(qint64 id, std::optional<qint64> streamId) override;
    Task<QList<UnitSummary>> yearUnits(qint64 id, std::optional<qint64> streamId) override;
    Task<QList<LessonListItem>> unitLessons(qint64 id) override;
    Task<QList<SummaryListItem>> unitSummaries(qint64 id) override;
    Task<SummaryDetail> lessonSummary(qint64 lessonId) override;
    Task<SummaryDetail> summary(qint64 id) override;
    Task<LessonProgress> saveLessonProgress(qint64 lessonId, LessonProgressUpdate update) override;

    // Quiz lists and pages.
    Task<QList<QuizListItem>> quizzes(QuizzesFilter filter) override;
    Task<QList<QuizListItem>> unitQuizzes(qint64 id) override;
    Task<UnitDetail> unit(qint64 id) override;
    Task<LessonDetail> lesson(qint64 id) override;

    // Quiz papers, checks, submissions and the attempt history.
    Task<Quiz> quiz(qint64 id) override;
    Task<QuestionVerdict> checkQuizAnswer(qint64 quizId, qint64 questionId,
                                          QuizAnswer answer) override;
    Task<QuestionVerdict> checkQuestion(qint64 questionId, QuizAnswer answer) override;
    Task<QuizAttemptResult> submitQuiz(qint64 id, QuizSubmission submission) override;
    Task<Paginated<QuizAttemptSummary>>
    quizAttempts(qint64 page, std::optional<qint64> quizId = std::nullopt,
                 std::optional<QString> source = std::nullopt) override;
    Task<QuizAttemptResult> quizAttempt(qint64 id) override;

    // Practice.
    Task<DailyChallenge> dailyChallenge() override;
    Task<MistakesSet> mistakes(std::optional<qint64> unitId = std::nullopt,
                               qint64 limit = 10) override;
    Task<QuizAttemptResult> submitPractice(PracticeSubmission submission) override;

    // Flashcards and reviews.
    Task<ReviewsHub> reviews(std::optional<qint64> schoolYearId = std::nullopt) override;
    Task<QList<Flashcard>> flashcards(bool dueOnly,
                                      std::optional<qint64> unitId = std::nullopt) override;
    Task<FlashcardReviewState> reviewFlashcard(qint64 id, FlashcardGrade grade,
                                               QDateTime reviewedAt) override;

    // Exercises and exams.
    Task<QList<ExerciseListItem>> unitExercises(qint64 id) override;
    Task<QList<ExerciseListItem>> lessonExercises(qint64 lessonId) override;
    Task<ExerciseDetail> exercise(qint64 id) override;
    Task<ExerciseSolution> exerciseSolution(qint64 id) override;
    Task<ExerciseProgress> setExerciseStatus(qint64 id, ExerciseStatus status) override;
    Task<QList<ExamListEntry>> exams(ExamsFilter filter) override;
    Task<QList<ExamListEntry>> unitExams(qint64 id) override;
    Task<Exam> exam(qint64 id) override;
    Task<ExamSeries> examSeries(qint64 id) override;

    // Documents.
    Task<QString> lessonHtml(qint64 id) override;
    Task<PdfSource> lessonDocument(qint64 documentId) override;
    Task<PdfSource> summaryPdf(qint64 id) override;
    Task<PdfSource> examFile(qint64 id) override;
    Task<PdfSource> examSolutionFile(qint64 id) override;

    // Virtual lab.
    Task<QList<ExperimentSummary>> experiments(std::optional<qint64> schoolYearId,
                                               std::optional<QString> category,
                                               std::optional<qint64> streamId) override;
    Task<ExperimentDetail> experiment(QString slug) override;
    Task<bool> saveLabRun(QString slug, LabRunUpload upload) override;

    // Home, library, favourites, notifications and search.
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

private:
    class Controls final : public DemoControls {
    public:
        explicit Controls(DemoFrame& frame)
            : m_frame(&frame) {}
        QCoro::Task<> resetDemoData() override;

    private:
        DemoFrame* m_frame;
    };

    std::unique_ptr<DemoFrame> m_frame;
    Controls m_controls;
};

} // namespace orva::data
