/*
 * Declares the application's data operations as one abstract class of asynchronous calls. A caller
 * awaits the Task it gets back: the value arrives as its result and a failure as an exception, so
 * a void operation that ends normally has succeeded. Arguments are taken by value, which lets an
 * implementation written as a coroutine keep them across its suspensions. The two filter structs
 * bundle optional criteria and can serve as hash keys. A changed signature here needs the same
 * change in ORVA_PHYSICS_API_OPERATIONS.
 */
#pragma once
// The one interface through which the application reaches its data. Every operation fails
// with ApiException only.

#include "core/media/pdf_source.h"
#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/download.h"
#include "models/exam.h"
#include "models/exercise.h"
#include "models/experiment.h"
#include "models/flashcard.h"
#include "models/home.h"
#include "models/lab_run.h"
#include "models/lesson.h"
#include "models/library.h"
#include "models/notification.h"
#include "models/paginated.h"
#include "models/practice_set.h"
#include "models/quiz.h"
#include "models/quiz_answer.h"
#include "models/quiz_attempt.h"
#include "models/quiz_question.h"
#include "models/quiz_submission.h"
#include "models/quiz_verdict.h"
#include "models/search_hit.h"
#include "models/subject.h"
#include "models/summary.h"
#include "models/user.h"

#include <QDateTime>
#include <QHashFunctions>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace orva::data {

using namespace orva::models;
using core::PdfSource;

// Criteria for exams(); a field left unset differs from one set to 0, both in comparison and in
// the hash. Equality is defaulted and takes in a new field by itself, but qHash() lists its fields
// by hand. A field missing there would still give correct lookups, only with more collisions.
struct ExamsFilter {
    std::optional<qint64> schoolYearId;
    std::optional<qint64> seriesId;
    // Held as plain text, so comparison is exact and case counts: "a" and "A" make two different
    // filters.
    std::optional<QString> type; // an exam type's wire text
    std::optional<qint64> unitId;
    bool operator==(const ExamsFilter&) const = default;
};
// Must stay in step with operator==: two equal filters have to give the same hash for the same
// seed, or a lookup in a hash container misses.
size_t qHash(const ExamsFilter& filter, size_t seed = 0);

// Criteria for quizzes(). The three ids are hashed in a fixed chain, lesson, then year, then unit,
// so lesson 5 alone and unit 5 alone enter at different steps rather than as the same input.
struct QuizzesFilter {
    std::optional<qint64> lessonId;
    std::optional<qint64> schoolYearId;
    std::optional<qint64> unitId;
    bool operator==(const QuizzesFilter&) const = default;
};
size_t qHash(const QuizzesFilter& filter, size_t seed = 0);

// ORVA_PHYSICS_API_OVERRIDE writes this short name unqualified, so it must be visible wherever
// that macro is expanded.
template <class T> using Task = QCoro::Task<T>;

// Default arguments belong to the static type of the call. They apply when calling through
// PhysicsApi, while overrides declared by ORVA_PHYSICS_API_OVERRIDE carry none, so a call on such
// a class itself must pass each argument.
class PhysicsApi {
public:
    // Virtual, so that an implementation can be destroyed through a PhysicsApi pointer.
    virtual ~PhysicsApi() = default;

    // Accounts and sign-in.
    virtual Task<AuthResult> login(QString email, QString password) = 0;
    virtual Task<AuthResult> registerAccount(RegisterRequest request) = 0;
    virtual Task<AuthResult> loginWithDevice(DeviceLoginRequest request) = 0;
    virtual Task<AuthResult> loginWithGoogle(QString idToken) = 0;
    // How long before another reset code may be asked for.
    virtual Task<std::chrono::seconds> forgotPassword(QString email) = 0;
    // Gives no token or result to carry on with: resetPassword() takes the same email and code
    // again.
    virtual Task<void> verifyResetCode(QString email, QString code) = 0;
    // Ends in an AuthResult, the same type the sign-in calls give.
    virtual Task<AuthResult> resetPassword(QString email, QString code, QString password,
                                           QString confirmation) = 0;
    virtual Task<void> logout() = 0;
    virtual Task<void> logoutAll() = 0;

    // Profile, subjects and configuration.
    virtual Task<AppUser> me() = 0;
    virtual Task<AppUser> updateMe(UpdateMeRequest request) = 0;
    // The current password is optional but has no default, so a caller without one must pass
    // std::nullopt explicitly.
    virtual Task<void> changePassword(std::optional<QString> currentPassword, QString password,
                                      QString confirmation) = 0;
    virtual Task<void> deleteAccount(std::optional<QString> password) = 0;
    virtual Task<QList<Subject>> mySubjects() = 0;
    virtual Task<AppConfigData> appConfig() = 0;
    virtual Task<void> reportUsage(qint64 seconds, bool newSession) = 0;

    // Curriculum.
    virtual Task<QList<SchoolYear>> years() = 0;
    virtual Task<YearDetail> year(qint64 id, std::optional<qint64> streamId = std::nullopt) = 0;
    virtual Task<QList<UnitSummary>> yearUnits(qint64 id,
                                               std::optional<qint64> streamId = std::nullopt) = 0;
    virtual Task<UnitDetail> unit(qint64 id) = 0;
    virtual Task<QList<LessonListItem>> unitLessons(qint64 id) = 0;
    virtual Task<QList<SummaryListItem>> unitSummaries(qint64 id) = 0;
    virtual Task<QList<ExerciseListItem>> unitExercises(qint64 id) = 0;
    virtual Task<QList<ExamListEntry>> unitExams(qint64 id) = 0;
    virtual Task<QList<QuizListItem>> unitQuizzes(qint64 id) = 0;

    // Lessons and summaries.
    virtual Task<LessonDetail> lesson(qint64 id) = 0;
    // Empty when the answer is not text.
    virtual Task<QString> lessonHtml(qint64 id) = 0;
    // Takes the lesson's id, whereas summary() takes the summary's own; both ids are qint64, so
    // the compiler will not catch a mix-up.
    virtual Task<SummaryDetail> lessonSummary(qint64 lessonId) = 0;
    virtual Task<QList<ExerciseListItem>> lessonExercises(qint64 lessonId) = 0;
    virtual Task<LessonProgress> saveLessonProgress(qint64 lessonId,
                                                    LessonProgressUpdate update) = 0;
    // Takes the id of the document, not of the lesson it belongs to.
    virtual Task<PdfSource> lessonDocument(qint64 documentId) = 0;
    virtual Task<SummaryDetail> summary(qint64 id) = 0;
    virtual Task<PdfSource> summaryPdf(qint64 id) = 0;

    // Exercises and exams.
    virtual Task<ExerciseDetail> exercise(qint64 id) = 0;
    virtual Task<ExerciseSolution> exerciseSolution(qint64 id) = 0;
    virtual Task<ExerciseProgress> setExerciseStatus(qint64 id, ExerciseStatus status) = 0;
    virtual Task<QList<ExamListEntry>> exams(ExamsFilter filter) = 0;
    virtual Task<Exam> exam(qint64 id) = 0;
    virtual Task<ExamSeries> examSeries(qint64 id) = 0;
    virtual Task<PdfSource> examFile(qint64 id) = 0;
    virtual Task<PdfSource> examSolutionFile(qint64 id) = 0;

    // Quizzes and practice.
    virtual Task<QList<QuizListItem>> quizzes(QuizzesFilter filter) = 0;
    virtual Task<Quiz> quiz(qint64 id) = 0;
    virtual Task<QuizAttemptResult> submitQuiz(qint64 id, QuizSubmission submission) = 0;
    // Judges one answer within a quiz; checkQuestion() does so by question id alone. The quiz id
    // comes first, and swapping the two ids still compiles.
    virtual Task<QuestionVerdict> checkQuizAnswer(qint64 quizId, qint64 questionId,
                                                  QuizAnswer answer) = 0;
    virtual Task<QuestionVerdict> checkQuestion(qint64 questionId, QuizAnswer answer) = 0;
    virtual Task<Paginated<QuizAttemptSummary>>
    quizAttempts(qint64 page, std::optional<qint64> quizId = std::nullopt,
                 std::optional<QString> source = std::nullopt) = 0;
    virtual Task<QuizAttemptResult> quizAttempt(qint64 id) = 0;
    virtual Task<DailyChallenge> dailyChallenge() = 0;
    virtual Task<MistakesSet> mistakes(std::optional<qint64> unitId = std::nullopt,
                                       qint64 limit = 10) = 0;
    virtual Task<QuizAttemptResult> submitPractice(PracticeSubmission submission) = 0;

    // Flashcards and reviews.
    virtual Task<ReviewsHub> reviews(std::optional<qint64> schoolYearId = std::nullopt) = 0;
    // The choice between due cards and the wider set has no default, so each caller states it.
    virtual Task<QList<Flashcard>> flashcards(bool dueOnly,
                                              std::optional<qint64> unitId = std::nullopt) = 0;
    // The caller supplies the time of the review, so it need not be the time the request is sent.
    virtual Task<FlashcardReviewState> reviewFlashcard(qint64 id, FlashcardGrade grade,
                                                       QDateTime reviewedAt) = 0;

    // Virtual lab.
    virtual Task<QList<ExperimentSummary>>
    experiments(std::optional<qint64> schoolYearId = std::nullopt,
                std::optional<QString> category = std::nullopt,
                std::optional<qint64> streamId = std::nullopt) = 0;
    // Experiments are addressed by slug, as in saveLabRun(), not by a numeric id.
    virtual Task<ExperimentDetail> experiment(QString slug) = 0;
    // True when stored, false when queued for later sending.
    virtual Task<bool> saveLabRun(QString slug, LabRunUpload upload) = 0;

    // Home, library, favourites, notifications and search.
    virtual Task<HomeData> home() = 0;
    virtual Task<LibraryData> library() = 0;
    virtual Task<QList<FavoriteItem>>
    favorites(std::optional<FavoriteType> type = std::nullopt) = 0;
    // An id is meaningful only together with its type; removeFavorite() takes the same pair.
    virtual Task<void> addFavorite(FavoriteType type, qint64 id) = 0;
    virtual Task<void> removeFavorite(FavoriteType type, qint64 id) = 0;
    virtual Task<Paginated<AppNotification>> notifications(qint64 page = 1) = 0;
    virtual Task<qint64> unreadNotificationsCount() = 0;
    virtual Task<void> markNotificationRead(qint64 id) = 0;
    virtual Task<void> markAllNotificationsRead() = 0;
    virtual Task<QList<SearchHit>> search(QString query,
                                          std::optional<SearchType> type = std::nullopt) = 0;

    // Offline copies: forgets what is kept for reading one item offline. Never fails.
    virtual Task<void> forgetOffline(OfflineItemKind kind, qint64 id,
                                     std::optional<qint64> lessonId = std::nullopt) = 0;
};

} // namespace orva::data
