#pragma once
// A backend for tests: every operation records "name(arguments)" and answers the value set for
// its name (a default value otherwise), or throws `failure` (every operation) or the failure set
// for its name.

#include "core/network/api_exception.h"
#include "data/physics_api.h"

#include <QHash>
#include <QStringList>

#include <any>

namespace orva::test {

using namespace orva::data;

class FakePhysicsApi : public PhysicsApi {
public:
    QStringList calls;
    QHash<QString, std::any> results;
    std::optional<core::ApiException> failure;
    QHash<QString, core::ApiException> failures; // by operation name

    template <class T> void answer(const QString& name, T value) {
        results.insert(name, std::move(value));
    }

    // clang-format off
#define ORVA_FAKE_OP(Ret, name, params, ...)                                                      \
    Task<Ret> name params override { return reply<Ret>(#name, describe(__VA_ARGS__)); }

    ORVA_FAKE_OP(AuthResult, login, (QString email, QString password), email, password)
    ORVA_FAKE_OP(AuthResult, registerAccount, (RegisterRequest), )
    ORVA_FAKE_OP(AuthResult, loginWithDevice, (DeviceLoginRequest), )
    ORVA_FAKE_OP(AuthResult, loginWithGoogle, (QString idToken), idToken)
    ORVA_FAKE_OP(std::chrono::seconds, forgotPassword, (QString email), email)
    ORVA_FAKE_OP(void, verifyResetCode, (QString email, QString code), email, code)
    ORVA_FAKE_OP(AuthResult, resetPassword, (QString e, QString c, QString p, QString pc), e, c, p, pc)
    ORVA_FAKE_OP(void, logout, (), )
    ORVA_FAKE_OP(void, logoutAll, (), )
    ORVA_FAKE_OP(AppUser, me, (), )
    ORVA_FAKE_OP(AppUser, updateMe, (UpdateMeRequest), )
    ORVA_FAKE_OP(void, changePassword, (std::optional<QString> c, QString p, QString pc), c, p, pc)
    ORVA_FAKE_OP(void, deleteAccount, (std::optional<QString> p), p)
    ORVA_FAKE_OP(QList<Subject>, mySubjects, (), )
    ORVA_FAKE_OP(AppConfigData, appConfig, (), )
    ORVA_FAKE_OP(void, reportUsage, (qint64 seconds, bool newSession), seconds, newSession)
    ORVA_FAKE_OP(QList<SchoolYear>, years, (), )
    ORVA_FAKE_OP(YearDetail, year, (qint64 id, std::optional<qint64> stream), id, stream)
    ORVA_FAKE_OP(QList<UnitSummary>, yearUnits, (qint64 id, std::optional<qint64> stream), id, stream)
    ORVA_FAKE_OP(UnitDetail, unit, (qint64 id), id)
    ORVA_FAKE_OP(QList<LessonListItem>, unitLessons, (qint64 id), id)
    ORVA_FAKE_OP(QList<SummaryListItem>, unitSummaries, (qint64 id), id)
    ORVA_FAKE_OP(QList<ExerciseListItem>, unitExercises, (qint64 id), id)
    ORVA_FAKE_OP(QList<ExamListEntry>, unitExams, (qint64 id), id)
    ORVA_FAKE_OP(QList<QuizListItem>, unitQuizzes, (qint64 id), id)
    ORVA_FAKE_OP(LessonDetail, lesson, (qint64 id), id)
    ORVA_FAKE_OP(QString, lessonHtml, (qint64 id), id)
    ORVA_FAKE_OP(SummaryDetail, lessonSummary, (qint64 id), id)
    ORVA_FAKE_OP(QList<ExerciseListItem>, lessonExercises, (qint64 id), id)
    ORVA_FAKE_OP(LessonProgress, saveLessonProgress, (qint64 id, LessonProgressUpdate u), id, u.progressPercent, u.completed)
    ORVA_FAKE_OP(PdfSource, lessonDocument, (qint64 id), id)
    ORVA_FAKE_OP(SummaryDetail, summary, (qint64 id), id)
    ORVA_FAKE_OP(PdfSource, summaryPdf, (qint64 id), id)
    ORVA_FAKE_OP(ExerciseDetail, exercise, (qint64 id), id)
    ORVA_FAKE_OP(ExerciseSolution, exerciseSolution, (qint64 id), id)
    ORVA_FAKE_OP(ExerciseProgress, setExerciseStatus, (qint64 id, ExerciseStatus s), id, wire(s))
    ORVA_FAKE_OP(QList<ExamListEntry>, exams, (ExamsFilter f), f.schoolYearId, f.seriesId, f.type, f.unitId)
    ORVA_FAKE_OP(Exam, exam, (qint64 id), id)
    ORVA_FAKE_OP(ExamSeries, examSeries, (qint64 id), id)
    ORVA_FAKE_OP(PdfSource, examFile, (qint64 id), id)
    ORVA_FAKE_OP(PdfSource, examSolutionFile, (qint64 id), id)
    ORVA_FAKE_OP(QList<QuizListItem>, quizzes, (QuizzesFilter f), f.lessonId, f.schoolYearId, f.unitId)
    ORVA_FAKE_OP(Quiz, quiz, (qint64 id), id)
    ORVA_FAKE_OP(QuizAttemptResult, submitQuiz, (qint64 id, QuizSubmission s), id, s.durationSeconds)
    ORVA_FAKE_OP(QuestionVerdict, checkQuizAnswer, (qint64 quizId, qint64 questionId, QuizAnswer), quizId, questionId)
    ORVA_FAKE_OP(QuestionVerdict, checkQuestion, (qint64 questionId, QuizAnswer), questionId)
    ORVA_FAKE_OP(Paginated<QuizAttemptSummary>, quizAttempts, (qint64 page, std::optional<qint64> quizId, std::optional<QString> source), page, quizId, source)
    ORVA_FAKE_OP(QuizAttemptResult, quizAttempt, (qint64 id), id)
    ORVA_FAKE_OP(DailyChallenge, dailyChallenge, (), )
    ORVA_FAKE_OP(MistakesSet, mistakes, (std::optional<qint64> unitId, qint64 limit), unitId, limit)
    ORVA_FAKE_OP(QuizAttemptResult, submitPractice, (PracticeSubmission s), wire(s.source), s.durationSeconds)
    ORVA_FAKE_OP(ReviewsHub, reviews, (std::optional<qint64> year), year)
    ORVA_FAKE_OP(QList<Flashcard>, flashcards, (bool dueOnly, std::optional<qint64> unitId), dueOnly, unitId)
    ORVA_FAKE_OP(FlashcardReviewState, reviewFlashcard, (qint64 id, FlashcardGrade g, QDateTime at), id, wire(g), at.toString(Qt::ISODate))
    ORVA_FAKE_OP(QList<ExperimentSummary>, experiments, (std::optional<qint64> year, std::optional<QString> category, std::optional<qint64> stream), year, category, stream)
    ORVA_FAKE_OP(ExperimentDetail, experiment, (QString slug), slug)
    ORVA_FAKE_OP(bool, saveLabRun, (QString slug, LabRunUpload u), slug, u.durationSeconds)
    ORVA_FAKE_OP(HomeData, home, (), )
    ORVA_FAKE_OP(LibraryData, library, (), )
    ORVA_FAKE_OP(QList<FavoriteItem>, favorites, (std::optional<FavoriteType> type), type ? wire(*type) : QStringLiteral("none"))
    ORVA_FAKE_OP(void, addFavorite, (FavoriteType type, qint64 id), wire(type), id)
    ORVA_FAKE_OP(void, removeFavorite, (FavoriteType type, qint64 id), wire(type), id)
    ORVA_FAKE_OP(Paginated<AppNotification>, notifications, (qint64 page), page)
    ORVA_FAKE_OP(qint64, unreadNotificationsCount, (), )
    ORVA_FAKE_OP(void, markNotificationRead, (qint64 id), id)
    ORVA_FAKE_OP(void, markAllNotificationsRead, (), )
    ORVA_FAKE_OP(QList<SearchHit>, search, (QString query, std::optional<SearchType>), query)
    ORVA_FAKE_OP(void, forgetOffline, (OfflineItemKind, qint64 id, std::optional<qint64> lessonId), id, lessonId)
#undef ORVA_FAKE_OP
    // clang-format on

private:
    static QString text(const QString& v) {
        return v;
    }
    static QString text(qint64 v) {
        return QString::number(v);
    }
    static QString text(bool v) {
        return v ? QStringLiteral("true") : QStringLiteral("false");
    }
    template <class T> static QString text(const std::optional<T>& v) {
        return v ? text(*v) : QStringLiteral("none");
    }
    template <class... A> static QString describe(const A&... args) {
        QStringList parts;
        (parts.append(text(args)), ...);
        return parts.join(QLatin1Char(','));
    }

    template <class T> Task<T> reply(const char* name, QString arguments) {
        const QString op = QString::fromLatin1(name);
        calls.append(op + QLatin1Char('(') + arguments + QLatin1Char(')'));
        if (failure)
            throw *failure;
        if (const auto it = failures.constFind(op); it != failures.constEnd())
            throw *it;
        if constexpr (!std::is_void_v<T>) {
            const auto it = results.constFind(op);
            co_return it == results.constEnd() ? T{} : std::any_cast<T>(*it);
        } else {
            co_return;
        }
    }
};

} // namespace orva::test
