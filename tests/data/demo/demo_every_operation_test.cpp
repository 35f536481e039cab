/*
 * Calls each operation of the physics API on a freshly filled demo store and checks that the demo
 * backend plays it itself. One macro list of operations drives both halves: while compiling, each
 * name must be a member of the demo class, and at run time each name must have been called. The
 * calls go through outcome(), which notes the name and the error code, if there was one. Their
 * order follows a user's life, from registering through reading and saving to deleting the
 * account, since later calls rely on what earlier ones stored. At the end, not found is accepted
 * only for the operations listed there.
 */
#include "data/physics_api_operations.h"
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// Every operation is the demo's own: one inherited from the not-found base would name that
// base as its class.
template <class M> struct MemberOf;
// Matches a pointer to a non-const member function and extracts its class. An operation declared
// const would match nothing and fail to compile.
template <class R, class C, class... A> struct MemberOf<R (C::*)(A...)> { using type = C; };
// The list passes four arguments for each operation, but only the name is used here. #name puts it
// into the message, so a failed build says which operation is absent.
#define ORVA_DEMO_OWNS(result, name, parameters, arguments)                                        \
    static_assert(std::is_same_v<MemberOf<decltype(&DemoPhysicsApi::name)>::type, DemoPhysicsApi>, \
                  #name " is not played by the demo backend");
// Expands to one static_assert per operation, so adding an operation to the list without
// implementing it in the demo backend stops the build.
ORVA_PHYSICS_API_OPERATIONS(ORVA_DEMO_OWNS)
#undef ORVA_DEMO_OWNS

class DemoEveryOperationTest : public DemoBackendFixture {
protected:
    // The failure code of a call, none when it succeeded.
    template <class T> std::optional<ApiErrorCode> outcome(const char* name, QCoro::Task<T> task) {
        // Noted before the task is waited for, so an operation that fails still counts as called.
        m_called.insert(name);
        try {
            // Only ApiException is turned into an outcome. Any other exception leaves this
            // function and fails the test.
            settle(std::move(task));
            return std::nullopt;
        } catch (const core::ApiException& e) {
            m_codes[name] = e.code();
            return e.code();
        }
    }
    // Names are typed by hand at each call and compared with the operation names from the list, so
    // they must be spelled exactly like the methods.
    std::set<std::string> m_called;
    // Holds one code per name. When an operation is called twice, a later failure replaces the
    // earlier code, but a later success does not clear it.
    std::map<std::string, ApiErrorCode> m_codes;
};

TEST_F(DemoEveryOperationTest, EveryOperationAnswersOnAFreshStore) {
    auto& a = api();
    const QString email = QStringLiteral("every@example.com");
    const QString password = QStringLiteral("secret12");
    // Registration comes first because the store is fresh: the login that follows uses this email
    // and password.
    outcome("registerAccount", a.registerAccount(RegisterRequest{QStringLiteral("Every One"), email,
                                                                 password, password}));
    outcome("login", a.login(email, password));
    outcome("me", a.me());
    outcome("updateMe", a.updateMe(UpdateMeRequest{std::nullopt, 1, 1, false, std::nullopt}));
    outcome("mySubjects", a.mySubjects());
    outcome("appConfig", a.appConfig());
    outcome("reportUsage", a.reportUsage(30, true));
    outcome("years", a.years());
    outcome("year", a.year(1, std::nullopt));
    outcome("yearUnits", a.yearUnits(1, std::nullopt));
    outcome("unit", a.unit(1));
    outcome("unitLessons", a.unitLessons(1));
    outcome("unitSummaries", a.unitSummaries(1));
    outcome("unitExercises", a.unitExercises(1));
    outcome("unitExams", a.unitExams(1));
    outcome("unitQuizzes", a.unitQuizzes(1));
    outcome("lesson", a.lesson(1));
    outcome("lessonHtml", a.lessonHtml(1));
    outcome("lessonSummary", a.lessonSummary(1));
    outcome("lessonExercises", a.lessonExercises(1));
    outcome("saveLessonProgress", a.saveLessonProgress(1, percentUpdate(40)));
    outcome("lessonDocument", a.lessonDocument(1));
    outcome("summary", a.summary(2));
    outcome("summaryPdf", a.summaryPdf(2));
    outcome("exercise", a.exercise(1));
    outcome("exerciseSolution", a.exerciseSolution(1)); // the fixture's exercises have none
    outcome("setExerciseStatus", a.setExerciseStatus(1, ExerciseStatus::solved));
    outcome("exams", a.exams(ExamsFilter{1, std::nullopt, QStringLiteral("prep"), std::nullopt}));
    outcome("exam", a.exam(1));
    outcome("examSeries", a.examSeries(1)); // no series in the fixture
    outcome("examFile", a.examFile(1));     // no files in the fixture
    outcome("examSolutionFile", a.examSolutionFile(1));
    outcome("quizzes", a.quizzes(QuizzesFilter{}));
    outcome("quiz", a.quiz(1));
    // The answer need not be right or even suit the question: only a not found result is judged at
    // the end.
    outcome("checkQuizAnswer", a.checkQuizAnswer(1, 1, QuizAnswer(BoolAnswer{true})));
    outcome("checkQuestion", a.checkQuestion(1, QuizAnswer(BoolAnswer{true})));
    // Has to come before quizAttempt(1). That call may not answer not found, and on a fresh store
    // attempt 1 exists only once a quiz has been submitted.
    outcome("submitQuiz", a.submitQuiz(1, QuizSubmission{}));
    outcome("quizAttempts", a.quizAttempts(1));
    outcome("quizAttempt", a.quizAttempt(1));
    outcome("dailyChallenge", a.dailyChallenge());
    outcome("mistakes", a.mistakes());
    outcome("submitPractice", a.submitPractice(PracticeSubmission{}));
    outcome("reviews", a.reviews());
    outcome("flashcards", a.flashcards(false));
    outcome("reviewFlashcard", a.reviewFlashcard(1, FlashcardGrade::good, m_clock.now())); // none
    outcome("experiments", a.experiments(1, std::nullopt, std::nullopt));
    outcome("experiment", a.experiment(QStringLiteral("snell")));
    outcome("saveLabRun", a.saveLabRun(QStringLiteral("snell"), LabRunUpload{}));
    outcome("home", a.home());
    outcome("library", a.library());
    // Added, listed, then removed, so that the list and the removal have an entry to work on.
    outcome("addFavorite", a.addFavorite(FavoriteType::lesson, 1));
    outcome("favorites", a.favorites(std::nullopt));
    outcome("removeFavorite", a.removeFavorite(FavoriteType::lesson, 1));
    outcome("notifications", a.notifications(1));
    outcome("unreadNotificationsCount", a.unreadNotificationsCount());
    outcome("markNotificationRead", a.markNotificationRead(1)); // none in the fixture
    outcome("markAllNotificationsRead", a.markAllNotificationsRead());
    outcome("search", a.search(QStringLiteral("light"), std::nullopt));
    outcome("forgetOffline", a.forgetOffline(OfflineItemKind::lesson, 1, std::nullopt));
    // The password changes while the session is still open. After logoutAll ends it, the next
    // login has to use the new password.
    outcome("changePassword",
            a.changePassword(password, QStringLiteral("secret34"), QStringLiteral("secret34")));
    outcome("logoutAll", a.logoutAll());
    outcome("login", a.login(email, QStringLiteral("secret34")));
    outcome("logout", a.logout());
    outcome("forgotPassword", a.forgotPassword(email));
    // The code is a fixed guess, so this call and the reset after it may be refused. That is
    // accepted here, as only not found counts against an operation.
    outcome("verifyResetCode", a.verifyResetCode(email, QStringLiteral("000000")));
    outcome("resetPassword", a.resetPassword(email, QStringLiteral("000000"), password, password));
    outcome("loginWithDevice", a.loginWithDevice(DeviceLoginRequest{}));
    outcome("loginWithGoogle", a.loginWithGoogle(QStringLiteral("token")));
    // Deleting comes last, so that no other call runs against an account that is gone.
    outcome("deleteAccount", a.deleteAccount(std::nullopt));

    // Counted from the list rather than written as a number, so the check follows the list as it
    // grows.
    std::size_t operations = 0;
#define ORVA_DEMO_COUNT(result, name, parameters, arguments)                                       \
    ++operations;                                                                                  \
    EXPECT_TRUE(m_called.count(#name)) << #name " was not called";
    // Here the same list expands to statements in the test body, one count and one check per
    // operation. The set then has to be of equal size: a misspelled name in a call above would
    // show up both as an operation not called and as an extra entry. The repeated login counts
    // once.
    ORVA_PHYSICS_API_OPERATIONS(ORVA_DEMO_COUNT)
#undef ORVA_DEMO_COUNT
    EXPECT_EQ(m_called.size(), operations);

    // Not found only where the fixture has no such item, or the demo has no such document.
    const std::map<std::string, ApiErrorCode> expected{
        {"lessonHtml", ApiErrorCode::notFound},
        {"lessonDocument", ApiErrorCode::notFound},
        {"exerciseSolution", ApiErrorCode::notFound},
        {"examSeries", ApiErrorCode::notFound},
        {"examFile", ApiErrorCode::notFound},
        {"examSolutionFile", ApiErrorCode::notFound},
        {"markNotificationRead", ApiErrorCode::notFound},
        {"reviewFlashcard", ApiErrorCode::notFound}};
    // Runs over the recorded failures only. The map permits not found for its names and does not
    // demand it, so an operation that starts to succeed needs no change here.
    for (const auto& [name, code] : m_codes) {
        if (code != ApiErrorCode::notFound)
            continue; // refused for its input (a wrong code, an empty paper), not for lack of code
        EXPECT_TRUE(expected.count(name)) << name << " answered not found";
    }
}

} // namespace
} // namespace orva::data::test
