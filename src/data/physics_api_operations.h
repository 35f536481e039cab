#pragma once
// Every PhysicsApi operation as X(result, name, (parameters), (arguments)), for the classes
// that give all of them the same kind of body: forwarding, not-found, the tests' recorder.
// PhysicsApi itself stays written out, with its comments and default arguments. The compiler
// holds this list to it: an entry that does not match is no override, and a missing entry
// leaves the classes that expand it abstract (each asserts it is not).

#include "data/physics_api.h"

// clang-format off
#define ORVA_PHYSICS_API_OPERATIONS(X) \
    X(AuthResult, login, (QString email, QString password), (email, password)) \
    X(AuthResult, registerAccount, (RegisterRequest request), (request)) \
    X(AuthResult, loginWithDevice, (DeviceLoginRequest request), (request)) \
    X(AuthResult, loginWithGoogle, (QString idToken), (idToken)) \
    X(std::chrono::seconds, forgotPassword, (QString email), (email)) \
    X(void, verifyResetCode, (QString email, QString code), (email, code)) \
    X(AuthResult, resetPassword, (QString email, QString code, QString password, QString confirmation), (email, code, password, confirmation)) \
    X(void, logout, (), ()) \
    X(void, logoutAll, (), ()) \
    X(AppUser, me, (), ()) \
    X(AppUser, updateMe, (UpdateMeRequest request), (request)) \
    X(void, changePassword, (std::optional<QString> currentPassword, QString password, QString confirmation), (currentPassword, password, confirmation)) \
    X(void, deleteAccount, (std::optional<QString> password), (password)) \
    X(QList<Subject>, mySubjects, (), ()) \
    X(AppConfigData, appConfig, (), ()) \
    X(void, reportUsage, (qint64 seconds, bool newSession), (seconds, newSession)) \
    X(QList<SchoolYear>, years, (), ()) \
    X(YearDetail, year, (qint64 id, std::optional<qint64> streamId), (id, streamId)) \
    X(QList<UnitSummary>, yearUnits, (qint64 id, std::optional<qint64> streamId), (id, streamId)) \
    X(UnitDetail, unit, (qint64 id), (id)) \
    X(QList<LessonListItem>, unitLessons, (qint64 id), (id)) \
    X(QList<SummaryListItem>, unitSummaries, (qint64 id), (id)) \
    X(QList<ExerciseListItem>, unitExercises, (qint64 id), (id)) \
    X(QList<ExamListEntry>, unitExams, (qint64 id), (id)) \
    X(QList<QuizListItem>, unitQuizzes, (qint64 id), (id)) \
    X(LessonDetail, lesson, (qint64 id), (id)) \
    X(QString, lessonHtml, (qint64 id), (id)) \
    X(SummaryDetail, lessonSummary, (qint64 lessonId), (lessonId)) \
    X(QList<ExerciseListItem>, lessonExercises, (qint64 lessonId), (lessonId)) \
    X(LessonProgress, saveLessonProgress, (qint64 lessonId, LessonProgressUpdate update), (lessonId, update)) \
    X(PdfSource, lessonDocument, (qint64 documentId), (documentId)) \
    X(SummaryDetail, summary, (qint64 id), (id)) \
    X(PdfSource, summaryPdf, (qint64 id), (id)) \
    X(ExerciseDetail, exercise, (qint64 id), (id)) \
    X(ExerciseSolution, exerciseSolution, (qint64 id), (id)) \
    X(ExerciseProgress, setExerciseStatus, (qint64 id, ExerciseStatus status), (id, status)) \
    X(QList<ExamListEntry>, exams, (ExamsFilter filter), (filter)) \
    X(Exam, exam, (qint64 id), (id)) \
    X(ExamSeries, examSeries, (qint64 id), (id)) \
    X(PdfSource, examFile, (qint64 id), (id)) \
    X(PdfSource, examSolutionFile, (qint64 id), (id)) \
    X(QList<QuizListItem>, quizzes, (QuizzesFilter filter), (filter)) \
    X(Quiz, quiz, (qint64 id), (id)) \
    X(QuizAttemptResult, submitQuiz, (qint64 id, QuizSubmission submission), (id, submission)) \
    X(QuestionVerdict, checkQuizAnswer, (qint64 quizId, qint64 questionId, QuizAnswer answer), (quizId, questionId, answer)) \
    X(QuestionVerdict, checkQuestion, (qint64 questionId, QuizAnswer answer), (questionId, answer)) \
    X(Paginated<QuizAttemptSummary>, quizAttempts, (qint64 page, std::optional<qint64> quizId, std::optional<QString> source), (page, quizId, source)) \
    X(QuizAttemptResult, quizAttempt, (qint64 id), (id)) \
    X(DailyChallenge, dailyChallenge, (), ()) \
    X(MistakesSet, mistakes, (std::optional<qint64> unitId, qint64 limit), (unitId, limit)) \
    X(QuizAttemptResult, submitPractice, (PracticeSubmission submission), (submission)) \
    X(ReviewsHub, reviews, (std::optional<qint64> schoolYearId), (schoolYearId)) \
    X(QList<Flashcard>, flashcards, (bool dueOnly, std::optional<qint64> unitId), (dueOnly, unitId)) \
    X(FlashcardReviewState, reviewFlashcard, (qint64 id, FlashcardGrade grade, QDateTime reviewedAt), (id, grade, reviewedAt)) \
    X(QList<ExperimentSummary>, experiments, (std::optional<qint64> schoolYearId, std::optional<QString> category, std::optional<qint64> streamId), (schoolYearId, category, streamId)) \
    X(ExperimentDetail, experiment, (QString slug), (slug)) \
    X(bool, saveLabRun, (QString slug, LabRunUpload upload), (slug, upload)) \
    X(HomeData, home, (), ()) \
    X(LibraryData, library, (), ()) \
    X(QList<FavoriteItem>, favorites, (std::optional<FavoriteType> type), (type)) \
    X(void, addFavorite, (FavoriteType type, qint64 id), (type, id)) \
    X(void, removeFavorite, (FavoriteType type, qint64 id), (type, id)) \
    X(Paginated<AppNotification>, notifications, (qint64 page), (page)) \
    X(qint64, unreadNotificationsCount, (), ()) \
    X(void, markNotificationRead, (qint64 id), (id)) \
    X(void, markAllNotificationsRead, (), ()) \
    X(QList<SearchHit>, search, (QString query, std::optional<SearchType> type), (query, type)) \
    X(void, forgetOffline, (OfflineItemKind kind, qint64 id, std::optional<qint64> lessonId), (kind, id, lessonId))
// clang-format on

// Declares one operation as an override, for use inside a class.
#define ORVA_PHYSICS_API_OVERRIDE(Result, name, params, args) Task<Result> name params override;
