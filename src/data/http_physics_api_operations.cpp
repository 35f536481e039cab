// Each PhysicsApi operation of HttpPhysicsApi mapped onto the service: method, path, query
// or body, flags, caching and the reading of the answer.
#include "core/config/app_config.h"
#include "core/json/json_coercion.h"
#include "core/network/api_paths.h"
#include "core/network/envelope.h"
#include "core/storage/json_cache.h"
#include "data/http_physics_api.h"
#include "models/model_json.h"

namespace orva::data {

using core::ApiErrorCode;
using core::ApiException;
using core::ApiPaths;
using core::dataList;
using core::dataMap;
using std::optional;

namespace {

// Passed by name to awaited calls: GCC 12 can destroy a temporary in their arguments twice.
const HttpPhysicsApi::Query noQuery;
// Shared by the reads that opt out of caching with no other setting: profile, daily challenge,
// mistakes, notifications and search. appConfig and unreadNotificationsCount build their own
// options because they also set flags or a timeout.
const GetOptions uncached{.cached = false};

// Turns an optional id into an optional query value: 12 becomes "12", and an absent id stays
// nullopt rather than becoming "0" or an empty string. Query entries can therefore be listed
// unconditionally, with nullopt marking a filter the caller did not set.
optional<QString> number(optional<qint64> value) {
    return value ? optional(QString::number(*value)) : std::nullopt;
}

// Every row goes through T::fromJson with no skipping, so an exception from one row loses the
// whole list. The experiments and favorites operations use tryParse instead and drop the rows they
// cannot read.
template <class T> QList<T> listOf(const Json& body) {
    QList<T> out;
    for (const Json& row : dataList(body))
        out.append(T::fromJson(row));
    return out;
}

template <class T> Paginated<T> pageOf(const Json& body) {
    Paginated<T> page;
    page.items = listOf<T>(body);
    // The items must be filled first, because their number is handed to pageMeta together with the
    // body.
    page.meta = core::pageMeta(body, int(page.items.size()));
    return page;
}

// For the two password reset steps that do not yet sign anyone in, forgotPassword and
// verifyResetCode.
const core::RequestFlags noAuth{.noAuth = true};
// Used by signIn alone, so password login, registration, device login, Google login and password
// reset all go out with the same pair of flags.
const core::RequestFlags signInOptions{.noAuth = true, .skipSessionEnd = true};
// For logout and logoutAll, which set this flag but not noAuth, since they act on the account that
// is signed in.
const core::RequestFlags skipSessionEnd{.skipSessionEnd = true};

// Takes the body by value so that a caller can move it in and get the extended object back.
// Without a device id the key is left out altogether, not sent as null.
Json withDevice(Json body, const optional<QString>& deviceId) {
    if (deviceId)
        body["device_id"] = *deviceId;
    return body;
}

} // namespace

// Accounts and sign-in.

Task<AuthResult> HttpPhysicsApi::signIn(QString path, Json body) {
    // The common last step of each operation that yields an AuthResult. It adds the device id to
    // the body, which the callers leave out, and it does not wrap itself in call: the callers
    // already run it inside theirs, and a new sign-in route has to do the same.
    const Json answer =
        co_await post(path, withDevice(std::move(body), co_await device()), signInOptions);
    co_return AuthResult::fromJson(dataMap(answer));
}

// The pattern for the operations below. This function is not a coroutine, so its parameters are
// gone once it returns the task; the lambda captures them by copy for that reason, and capturing
// by reference would leave them dangling. The lambda is a coroutine that reads its captures from
// the closure object, not from its own frame, so call has to keep that closure alive until the
// task ends.
Task<AuthResult> HttpPhysicsApi::login(QString email, QString password) {
    return call([=, this]() -> Task<AuthResult> {
        // Only the email is trimmed. Spaces at the ends of a password may belong to it, so it is
        // sent exactly as typed.
        Json body = {{"email", email.trimmed()},
                     {"password", password},
                     {"device_name", core::AppConfig::deviceName()}};
        co_return co_await signIn(QStringLiteral("/auth/login"), std::move(body));
    });
}

Task<AuthResult> HttpPhysicsApi::registerAccount(RegisterRequest request) {
    return call([=, this]() -> Task<AuthResult> {
        // The request builds its own body and is given the device name as an argument, so only the
        // device id is left for signIn to add.
        co_return co_await signIn(QStringLiteral("/auth/register"),
                                  request.toJson(core::AppConfig::deviceName()));
    });
}

Task<AuthResult> HttpPhysicsApi::loginWithDevice(DeviceLoginRequest request) {
    return call([=, this]() -> Task<AuthResult> {
        co_return co_await signIn(QStringLiteral("/auth/device"),
                                  request.toJson(core::AppConfig::deviceName()));
    });
}

Task<AuthResult> HttpPhysicsApi::loginWithGoogle(QString idToken) {
    return call([=, this]() -> Task<AuthResult> {
        Json body = {{"id_token", idToken}, {"device_name", core::AppConfig::deviceName()}};
        co_return co_await signIn(QStringLiteral("/auth/google"), std::move(body));
    });
}

Task<std::chrono::seconds> HttpPhysicsApi::forgotPassword(QString email) {
    return call([=, this]() -> Task<std::chrono::seconds> {
        const Json body = Json{{"email", email.trimmed()}};
        const Json answer = co_await post(QStringLiteral("/auth/password/forgot"), body, noAuth);
        // The wait before another code may be asked for. A missing, unreadable or negative value
        // gives 60 seconds, while zero is accepted as it is: 45 gives 45 s, 0 gives 0 s and -5
        // gives 60 s.
        const optional<qint64> after = core::asInt(core::field(dataMap(answer), "resend_after"));
        co_return std::chrono::seconds(after && *after >= 0 ? *after : 60);
    });
}

Task<void> HttpPhysicsApi::verifyResetCode(QString email, QString code) {
    return call([=, this]() -> Task<void> {
        // Email and code are trimmed here just as in resetPassword, so the same typed input
        // reaches both steps in the same form.
        const Json body = Json{{"email", email.trimmed()}, {"code", code.trimmed()}};
        co_await post(QStringLiteral("/auth/password/verify"), body, noAuth);
    });
}

Task<AuthResult> HttpPhysicsApi::resetPassword(QString email, QString code, QString password,
                                               QString confirmation) {
    return call([=, this]() -> Task<AuthResult> {
        // The code is sent again along with the new password, as nothing from verifyResetCode is
        // kept here. Password and confirmation are passed on without being compared. The request
        // goes through signIn, so a successful reset also hands back an AuthResult and needs no
        // separate login.
        Json body = {{"email", email.trimmed()},
                     {"code", code.trimmed()},
                     {"password", password},
                     {"password_confirmation", confirmation},
                     {"device_name", core::AppConfig::deviceName()}};
        co_return co_await signIn(QStringLiteral("/auth/password/reset"), std::move(body));
    });
}

Task<void> HttpPhysicsApi::logout() {
    return call([this]() -> Task<void> {
        // The post has no body. Nothing local is cleared in this operation, so dropping the stored
        // session is left to the code around it.
        co_await post(QStringLiteral("/auth/logout"), std::nullopt, skipSessionEnd);
    });
}

Task<void> HttpPhysicsApi::logoutAll() {
    return call([this]() -> Task<void> {
        co_await post(QStringLiteral("/auth/logout-all"), std::nullopt, skipSessionEnd);
    });
}

// Profile, subjects, configuration and usage.

Task<AppUser> HttpPhysicsApi::me() {
    return call([this]() -> Task<AppUser> {
        co_return AppUser::fromJson(
            dataMap(co_await get(QStringLiteral("/me"), noQuery, uncached)));
    });
}

Task<AppUser> HttpPhysicsApi::updateMe(UpdateMeRequest request) {
    return call([=, this]() -> Task<AppUser> {
        // The answer to the patch is read as a full AppUser, the same way as in me, so the caller
        // can replace its copy without a second read.
        co_return AppUser::fromJson(dataMap(co_await patchMe(request.toJson())));
    });
}

Task<void> HttpPhysicsApi::changePassword(optional<QString> currentPassword, QString password,
                                          QString confirmation) {
    return call([=, this]() -> Task<void> {
        // The current password is optional, and its key is absent when the caller has none to
        // give. Starting from an explicit object keeps the body an object whichever keys follow.
        Json body = Json::object();
        if (currentPassword)
            body["current_password"] = *currentPassword;
        body["password"] = password;
        body["password_confirmation"] = confirmation;
        co_await post(QStringLiteral("/me/password"), std::move(body));
    });
}

Task<void> HttpPhysicsApi::deleteAccount(optional<QString> password) {
    return call([=, this]() -> Task<void> {
        // Exactly one of two proofs is sent: the password if the caller passed one, otherwise the
        // fixed word DELETE under "confirm". The test is for presence, not content, so a password
        // that is present but empty still goes out as "password" and does not switch to the
        // confirm form.
        const Json body = password ? Json{{"password", *password}} : Json{{"confirm", "DELETE"}};
        co_await del(QStringLiteral("/me"), body);
    });
}

Task<QList<Subject>> HttpPhysicsApi::mySubjects() {
    return call([this]() -> Task<QList<Subject>> {
        co_return listOf<Subject>(co_await get(QStringLiteral("/me/subjects")));
    });
}

Task<AppConfigData> HttpPhysicsApi::appConfig() {
    return call([this]() -> Task<AppConfigData> {
        // This read works without a signed-in user, is not retried and waits at most 3000 ms to
        // receive, so an unreachable service shows up as an error soon and the caller has to be
        // ready to go on without the configuration.
        const GetOptions options{.cached = false,
                                 .flags = {.noAuth = true, .noRetry = true},
                                 .receiveTimeout = core::Millis(3000)};
        const Json answer = co_await get(QStringLiteral("/app-config"), noQuery, options);
        co_return AppConfigData::fromJson(dataMap(answer));
    });
}

Task<void> HttpPhysicsApi::reportUsage(qint64 seconds, bool newSession) {
    return call([=, this]() -> Task<void> {
        // Sent with a plain post rather than postOrQueue, so nothing is put aside here when it
        // fails; a caller that wants those seconds counted must add them to a later report.
        const Json body = Json{{"seconds", seconds}, {"new_session", newSession}};
        co_await post(QStringLiteral("/me/usage"), body);
    });
}

// Curriculum.

Task<QList<SchoolYear>> HttpPhysicsApi::years() {
    return call([this]() -> Task<QList<SchoolYear>> {
        co_return listOf<SchoolYear>(co_await get(QStringLiteral("/years")));
    });
}

Task<YearDetail> HttpPhysicsApi::year(qint64 id, optional<qint64> streamId) {
    return call([=, this]() -> Task<YearDetail> {
        // With no stream chosen the entry holds nullopt. yearUnits builds the same query for the
        // same pair of ids.
        const Query query = {{QStringLiteral("stream_id"), number(streamId)}};
        co_return YearDetail::fromJson(dataMap(co_await get(ApiPaths::year(id), query)));
    });
}

Task<QList<UnitSummary>> HttpPhysicsApi::yearUnits(qint64 id, optional<qint64> streamId) {
    return call([=, this]() -> Task<QList<UnitSummary>> {
        const Query query = {{QStringLiteral("stream_id"), number(streamId)}};
        co_return listOf<UnitSummary>(co_await get(ApiPaths::yearUnits(id), query));
    });
}

Task<UnitDetail> HttpPhysicsApi::unit(qint64 id) {
    return call([=, this]() -> Task<UnitDetail> {
        co_return UnitDetail::fromJson(dataMap(co_await get(ApiPaths::unit(id))));
    });
}

Task<QList<LessonListItem>> HttpPhysicsApi::unitLessons(qint64 id) {
    return call([=, this]() -> Task<QList<LessonListItem>> {
        co_return listOf<LessonListItem>(co_await get(ApiPaths::unitLessons(id)));
    });
}

Task<QList<SummaryListItem>> HttpPhysicsApi::unitSummaries(qint64 id) {
    return call([=, this]() -> Task<QList<SummaryListItem>> {
        co_return listOf<SummaryListItem>(co_await get(ApiPaths::unitSummaries(id)));
    });
}

Task<QList<ExerciseListItem>> HttpPhysicsApi::unitExercises(qint64 id) {
    return call([=, this]() -> Task<QList<ExerciseListItem>> {
        co_return listOf<ExerciseListItem>(co_await get(ApiPaths::unitExercises(id)));
    });
}

Task<QList<ExamListEntry>> HttpPhysicsApi::unitExams(qint64 id) {
    return call([=, this]() -> Task<QList<ExamListEntry>> {
        co_return listOf<ExamListEntry>(co_await get(ApiPaths::unitExams(id)));
    });
}

Task<QList<QuizListItem>> HttpPhysicsApi::unitQuizzes(qint64 id) {
    return call([=, this]() -> Task<QList<QuizListItem>> {
        co_return listOf<QuizListItem>(co_await get(ApiPaths::unitQuizzes(id)));
    });
}

// Lessons, summaries and documents.

Task<LessonDetail> HttpPhysicsApi::lesson(qint64 id) {
    return call([=, this]() -> Task<LessonDetail> {
        co_return LessonDetail::fromJson(dataMap(co_await get(ApiPaths::lesson(id))));
    });
}

// The page is HTML, not an enveloped JSON answer, so this goes through sendRaw and does by hand
// what get does for the other reads: it builds the cache key, stores a good answer and falls back
// to the stored copy when the service cannot be reached.
Task<QString> HttpPhysicsApi::lessonHtml(qint64 id) {
    return call([=, this]() -> Task<QString> {
        const QString path = ApiPaths::lessonHtml(id);
        // One key serves both the write after a good answer and the read after a failure; if the
        // two differed, the stored page would never be found.
        const QString key = readKey(path, {});
        // Must be read before the first co_await. It records the state of the cache when the
        // request starts, and keep receives it with the page; read after the answer, it would hide
        // a change made to the cache in the meantime.
        const qint64 generation = m_deps.cache->generation();
        core::HttpRequest request = core::HttpRequest::get(path);
        request.headers.set("Accept", "text/html");
        // C++ does not allow co_await inside a catch handler, and the fallback has to await the
        // cache. The exception is therefore copied out here and dealt with after the try block.
        optional<ApiException> failure;
        try {
            // A JSON answer leaves before keep is reached, so it yields an empty string and does
            // not replace a page stored earlier.
            const core::HttpResponse response = co_await sendRaw(std::move(request));
            // A JSON answer is not the page.
            if (response.headers.value("content-type").value_or("").contains("json"))
                co_return QString();
            const QString text = response.text();
            // The cache holds Json, so the text is wrapped as an object with the one key "html".
            // The fallback below reads that same key, and the two must change together.
            Json page = {{"html", text}};
            co_await keep(key, response, std::move(page), generation);
            co_return text;
        } catch (const ApiException& e) {
            failure = e;
        }
        // Only a failure to reach the service may be answered from the cache. Any other code, such
        // as notFound, is a real reply and is thrown even if an old copy of the page is stored.
        if (failure->code() == ApiErrorCode::network || failure->code() == ApiErrorCode::timeout) {
            if (const optional<Json> stored = co_await m_deps.cache->read(key)) {
                // A stored entry without a string under "html" counts as no entry, and control
                // falls through to the throw.
                if (const Json& html = core::field(*stored, "html"); html.is_string())
                    co_return core::toQString(html.get_ref<const std::string&>());
            }
        }
        // The caller gets the failure of the request itself, not one about the missing cache
        // entry. The optional is sure to be filled here, as each path through the try block that
        // does not throw returns.
        throw *failure;
    });
}

Task<SummaryDetail> HttpPhysicsApi::lessonSummary(qint64 lessonId) {
    return call([=, this]() -> Task<SummaryDetail> {
        co_return SummaryDetail::fromJson(dataMap(co_await get(ApiPaths::lessonSummary(lessonId))));
    });
}

Task<QList<ExerciseListItem>> HttpPhysicsApi::lessonExercises(qint64 lessonId) {
    return call([=, this]() -> Task<QList<ExerciseListItem>> {
        co_return listOf<ExerciseListItem>(co_await get(ApiPaths::lessonExercises(lessonId)));
    });
}

Task<LessonProgress> HttpPhysicsApi::saveLessonProgress(qint64 lessonId,
                                                        LessonProgressUpdate update) {
    return call([=, this]() -> Task<LessonProgress> {
        // Lesson 12 gives the key "progress:12". Every save for that lesson uses the same key, and
        // mergeProgressBodies is passed along to combine bodies that share it.
        const optional<Json> answer = co_await postOrQueue(
            ApiPaths::lessonProgress(lessonId), update.toJson(),
            QStringLiteral("progress:") + QString::number(lessonId), mergeProgressBodies);
        // No answer means the update has not been confirmed by the service. The progress is then
        // made from the update itself with the current time, so the caller gets a usable value in
        // both cases and cannot tell them apart by an exception.
        if (!answer)
            co_return update.asProgress(lessonId, now());
        co_return LessonProgress::fromJson(dataMap(*answer), lessonId);
    });
}

Task<PdfSource> HttpPhysicsApi::lessonDocument(qint64 documentId) {
    // Unlike most lambdas here this one is not a coroutine: it forms the path at once and returns
    // the task made by pdf. The other file operations, summaryPdf, examFile and examSolutionFile,
    // work the same way.
    return call([=, this]() { return pdf(ApiPaths::lessonDocumentFile(documentId)); });
}

Task<SummaryDetail> HttpPhysicsApi::summary(qint64 id) {
    return call([=, this]() -> Task<SummaryDetail> {
        co_return SummaryDetail::fromJson(dataMap(co_await get(ApiPaths::summary(id))));
    });
}

Task<PdfSource> HttpPhysicsApi::summaryPdf(qint64 id) {
    return call([=, this]() { return pdf(ApiPaths::summaryPdf(id)); });
}

// Exercises and exams.

Task<ExerciseDetail> HttpPhysicsApi::exercise(qint64 id) {
    return call([=, this]() -> Task<ExerciseDetail> {
        co_return ExerciseDetail::fromJson(dataMap(co_await get(ApiPaths::exercise(id))));
    });
}

Task<ExerciseSolution> HttpPhysicsApi::exerciseSolution(qint64 id) {
    return call([=, this]() -> Task<ExerciseSolution> {
        // The id is passed next to the data, so the solution can be tied to its exercise without
        // relying on the answer to repeat it.
        co_return ExerciseSolution::fromJson(dataMap(co_await get(ApiPaths::exerciseSolution(id))),
                                             id);
    });
}

Task<ExerciseProgress> HttpPhysicsApi::setExerciseStatus(qint64 id, ExerciseStatus status) {
    return call([=, this]() -> Task<ExerciseProgress> {
        const Json body = Json{{"status", wire(status)}};
        // A status change needs a live answer: it uses post, not the queued path of
        // saveLessonProgress, so a failure reaches the caller and no provisional progress is made
        // up.
        const Json answer = co_await post(ApiPaths::exerciseStatus(id), body);
        co_return ExerciseProgress::fromJson(dataMap(answer), id);
    });
}

Task<QList<ExamListEntry>> HttpPhysicsApi::exams(ExamsFilter filter) {
    return call([=, this]() -> Task<QList<ExamListEntry>> {
        // The three ids pass through number, while type is already optional text and goes in
        // unchanged. Filters that are not set stay in the list as nullopt.
        const Query query = {{QStringLiteral("school_year_id"), number(filter.schoolYearId)},
                             {QStringLiteral("unit_id"), number(filter.unitId)},
                             {QStringLiteral("type"), filter.type},
                             {QStringLiteral("series_id"), number(filter.seriesId)}};
        co_return listOf<ExamListEntry>(co_await get(QStringLiteral("/exams"), query));
    });
}

Task<Exam> HttpPhysicsApi::exam(qint64 id) {
    return call([=, this]() -> Task<Exam> {
        co_return Exam::fromJson(dataMap(co_await get(ApiPaths::exam(id))));
    });
}

Task<ExamSeries> HttpPhysicsApi::examSeries(qint64 id) {
    return call([=, this]() -> Task<ExamSeries> {
        co_return ExamSeries::fromJson(dataMap(co_await get(ApiPaths::examSeries(id))));
    });
}

Task<PdfSource> HttpPhysicsApi::examFile(qint64 id) {
    return call([=, this]() { return pdf(ApiPaths::examFile(id)); });
}

Task<PdfSource> HttpPhysicsApi::examSolutionFile(qint64 id) {
    return call([=, this]() { return pdf(ApiPaths::examSolutionFile(id)); });
}

// Quizzes and practice.

Task<QList<QuizListItem>> HttpPhysicsApi::quizzes(QuizzesFilter filter) {
    return call([=, this]() -> Task<QList<QuizListItem>> {
        const Query query = {{QStringLiteral("lesson_id"), number(filter.lessonId)},
                             {QStringLiteral("unit_id"), number(filter.unitId)},
                             {QStringLiteral("school_year_id"), number(filter.schoolYearId)}};
        co_return listOf<QuizListItem>(co_await get(QStringLiteral("/quizzes"), query));
    });
}

Task<Quiz> HttpPhysicsApi::quiz(qint64 id) {
    return call([=, this]() -> Task<Quiz> {
        co_return Quiz::fromJson(dataMap(co_await get(ApiPaths::quiz(id))));
    });
}

Task<QuizAttemptResult> HttpPhysicsApi::submitQuiz(qint64 id, QuizSubmission submission) {
    return call([=, this]() -> Task<QuizAttemptResult> {
        // The result exists only in the answer of the service, so there is no queued form of this
        // call; on failure the caller still holds the submission and decides whether to send it
        // again.
        co_return QuizAttemptResult::fromJson(
            dataMap(co_await post(ApiPaths::quizSubmit(id), submission.toJson())));
    });
}

Task<QuestionVerdict> HttpPhysicsApi::checkQuizAnswer(qint64 quizId, qint64 questionId,
                                                      QuizAnswer answer) {
    return call([=, this]() -> Task<QuestionVerdict> {
        // Here the quiz is in the path and the question in the body. checkQuestion below has no
        // quiz, so its question id moves into the path and the body carries the answer alone.
        const Json body = {{"question_id", questionId}, {"answer", answer.toJson()}};
        co_return QuestionVerdict::fromJson(
            dataMap(co_await post(ApiPaths::quizCheck(quizId), body)));
    });
}

Task<QuestionVerdict> HttpPhysicsApi::checkQuestion(qint64 questionId, QuizAnswer answer) {
    return call([=, this]() -> Task<QuestionVerdict> {
        const Json body = {{"answer", answer.toJson()}};
        co_return QuestionVerdict::fromJson(
            dataMap(co_await post(ApiPaths::questionCheck(questionId), body)));
    });
}

Task<Paginated<QuizAttemptSummary>>
HttpPhysicsApi::quizAttempts(qint64 page, optional<qint64> quizId, optional<QString> source) {
    return call([=, this]() -> Task<Paginated<QuizAttemptSummary>> {
        // The page is sent on every call, whereas quiz_id and source narrow the list only when
        // set. The value goes out as given, with no check that it is a positive number.
        const Query query = {{QStringLiteral("page"), QString::number(page)},
                             {QStringLiteral("quiz_id"), number(quizId)},
                             {QStringLiteral("source"), source}};
        co_return pageOf<QuizAttemptSummary>(co_await get(QStringLiteral("/quiz-attempts"), query));
    });
}

Task<QuizAttemptResult> HttpPhysicsApi::quizAttempt(qint64 id) {
    return call([=, this]() -> Task<QuizAttemptResult> {
        co_return QuizAttemptResult::fromJson(dataMap(co_await get(ApiPaths::quizAttempt(id))));
    });
}

Task<DailyChallenge> HttpPhysicsApi::dailyChallenge() {
    return call([this]() -> Task<DailyChallenge> {
        co_return DailyChallenge::fromJson(
            dataMap(co_await get(QStringLiteral("/challenges/daily"), noQuery, uncached)));
    });
}

Task<MistakesSet> HttpPhysicsApi::mistakes(optional<qint64> unitId, qint64 limit) {
    return call([=, this]() -> Task<MistakesSet> {
        // The limit is passed on without a bound of its own, so the caller picks a sensible value.
        const Query query = {{QStringLiteral("unit_id"), number(unitId)},
                             {QStringLiteral("limit"), QString::number(limit)}};
        co_return MistakesSet::fromJson(
            dataMap(co_await get(QStringLiteral("/practice/mistakes"), query, uncached)));
    });
}

Task<QuizAttemptResult> HttpPhysicsApi::submitPractice(PracticeSubmission submission) {
    return call([=, this]() -> Task<QuizAttemptResult> {
        co_return QuizAttemptResult::fromJson(
            dataMap(co_await post(QStringLiteral("/practice/submit"), submission.toJson())));
    });
}

// Flashcards and reviews.

Task<ReviewsHub> HttpPhysicsApi::reviews(optional<qint64> schoolYearId) {
    return call([=, this]() -> Task<ReviewsHub> {
        const Query query = {{QStringLiteral("school_year_id"), number(schoolYearId)}};
        co_return ReviewsHub::fromJson(dataMap(co_await get(QStringLiteral("/reviews"), query)));
    });
}

Task<QList<Flashcard>> HttpPhysicsApi::flashcards(bool dueOnly, optional<qint64> unitId) {
    return call([=, this]() -> Task<QList<Flashcard>> {
        // The due filter is either "1" or absent. With dueOnly false nothing is sent in its place,
        // so "0" never appears as a value.
        const Query query = {
            {QStringLiteral("unit_id"), number(unitId)},
            {QStringLiteral("due"), dueOnly ? optional(QStringLiteral("1")) : std::nullopt}};
        co_return listOf<Flashcard>(co_await get(QStringLiteral("/flashcards"), query));
    });
}

Task<FlashcardReviewState> HttpPhysicsApi::reviewFlashcard(qint64 id, FlashcardGrade grade,
                                                           QDateTime reviewedAt) {
    return call([=, this]() -> Task<FlashcardReviewState> {
        // The time of the review travels in the body, in UTC, so a review delivered later still
        // tells when the card was graded rather than when it arrived.
        const Json body = {{"grade", models::wire(grade)}, {"reviewed_at", isoUtc(reviewedAt)}};
        // No key or merge function is given, in contrast to saveLessonProgress: two reviews of one
        // card are separate events, and folding them together would lose a grade.
        const optional<Json> answer = co_await postOrQueue(ApiPaths::flashcardReview(id), body);
        // Without an answer the next review date is not known yet, so a pending state for this
        // card is returned.
        if (!answer)
            co_return FlashcardReviewState::pendingFor(id);
        const Json data = dataMap(*answer);
        // The state may sit under "review" or be the data object itself; both {"review": {...}}
        // and the bare fields are read. The data is held in a named variable because review can
        // refer into it.
        const Json& review = core::field(data, "review");
        co_return FlashcardReviewState::fromJson(review.is_object() ? review : data, id);
    });
}

// Virtual lab.

Task<QList<ExperimentSummary>> HttpPhysicsApi::experiments(optional<qint64> schoolYearId,
                                                           optional<QString> category,
                                                           optional<qint64> streamId) {
    return call([=, this]() -> Task<QList<ExperimentSummary>> {
        const Query query = {{QStringLiteral("category"), category},
                             {QStringLiteral("school_year_id"), number(schoolYearId)},
                             {QStringLiteral("stream_id"), number(streamId)}};
        const Json answer = co_await get(QStringLiteral("/lab/experiments"), query);
        QList<ExperimentSummary> out;
        // A row that does not parse is left out and the rest are kept, so the list can be shorter
        // than the one sent, or empty, without an error.
        for (const Json& row : dataList(answer)) {
            if (auto parsed = ExperimentSummary::tryParse(row))
                out.append(std::move(*parsed));
        }
        co_return out;
    });
}

Task<ExperimentDetail> HttpPhysicsApi::experiment(QString slug) {
    return call([=, this]() -> Task<ExperimentDetail> {
        const Json answer = co_await get(ApiPaths::labExperiment(slug));
        // An experiment that arrives but cannot be parsed is reported as notFound, so the caller
        // handles it like one that does not exist.
        if (auto detail = ExperimentDetail::tryParse(dataMap(answer)))
            co_return std::move(*detail);
        throw ApiException(ApiErrorCode::notFound);
    });
}

Task<bool> HttpPhysicsApi::saveLabRun(QString slug, LabRunUpload upload) {
    return call([=, this]() -> Task<bool> {
        const optional<Json> answer =
            co_await postOrQueue(ApiPaths::labRuns(slug), upload.toJson());
        // True means the service answered; false means the run was left with postOrQueue and is
        // not confirmed yet. Callers should not read false as a lost run.
        co_return answer.has_value();
    });
}

// Home, library, favourites, notifications and search.

Task<HomeData> HttpPhysicsApi::home() {
    return call([this]() -> Task<HomeData> {
        co_return HomeData::fromJson(dataMap(co_await get(QStringLiteral("/home"))));
    });
}

Task<LibraryData> HttpPhysicsApi::library() {
    return call([this]() -> Task<LibraryData> {
        co_return LibraryData::fromJson(dataMap(co_await get(QStringLiteral("/library"))));
    });
}

Task<QList<FavoriteItem>> HttpPhysicsApi::favorites(optional<FavoriteType> type) {
    return call([=, this]() -> Task<QList<FavoriteItem>> {
        // Pages are gathered one after another from page 1, 50 rows asked for each time, up to 20
        // pages. That bounds the loop even if the answers keep announcing more pages, and it caps
        // the result at about 1000 favourites. A failure on any page ends the whole call, with no
        // partial list.
        constexpr int maxPages = 20;
        QList<FavoriteItem> all;
        for (int page = 1;; ++page) {
            const Query query = {
                {QStringLiteral("type"), type ? optional(wire(*type)) : std::nullopt},
                {QStringLiteral("page"), QString::number(page)},
                {QStringLiteral("per_page"), QStringLiteral("50")}};
            const Json answer = co_await get(QStringLiteral("/favorites"), query);
            // Accepts both a bare array and an object with the rows under "data". Rows that
            // FavoriteItem::tryParse rejects are skipped.
            const Json& rows = answer.is_array() ? answer : core::field(answer, "data");
            all.append(parseListSkipping(rows, &FavoriteItem::tryParse));
            const core::PageMeta meta = core::pageMeta(answer, int(all.size()));
            // The page numbers reported in the answer decide first: with a last page of 3, the
            // requests are 1, 2 and 3. The local counter is the second stop.
            if (meta.page >= meta.lastPage || page >= maxPages)
                break;
        }
        co_return all;
    });
}

Task<void> HttpPhysicsApi::addFavorite(FavoriteType type, qint64 id) {
    return call([=, this]() -> Task<void> {
        const Json body = Json{{"type", wire(type)}, {"id", id}};
        co_await post(QStringLiteral("/favorites"), body);
    });
}

Task<void> HttpPhysicsApi::removeFavorite(FavoriteType type, qint64 id) {
    return call([=, this]() -> Task<void> {
        // Type and id are both part of the path, so the request carries no body, whereas
        // addFavorite sends the same pair as JSON.
        co_await del(ApiPaths::favorite(wire(type), id), std::nullopt);
    });
}

Task<Paginated<AppNotification>> HttpPhysicsApi::notifications(qint64 page) {
    return call([=, this]() -> Task<Paginated<AppNotification>> {
        const Query query = {{QStringLiteral("page"), QString::number(page)}};
        co_return pageOf<AppNotification>(
            co_await get(QStringLiteral("/notifications"), query, uncached));
    });
}

Task<qint64> HttpPhysicsApi::unreadNotificationsCount() {
    return call([this]() -> Task<qint64> {
        // A failed count is not retried; a caller that asks again at intervals gets a fresh value
        // with its next call.
        const GetOptions options{.cached = false, .flags = {.noRetry = true}};
        const Json answer =
            co_await get(QStringLiteral("/notifications/unread-count"), noQuery, options);
        co_return core::read::integer(dataMap(answer), "count");
    });
}

Task<void> HttpPhysicsApi::markNotificationRead(qint64 id) {
    return call(
        [=, this]() -> Task<void> { co_await post(ApiPaths::notificationRead(id), std::nullopt); });
}

Task<void> HttpPhysicsApi::markAllNotificationsRead() {
    return call([this]() -> Task<void> {
        co_await post(QStringLiteral("/notifications/read-all"), std::nullopt);
    });
}

Task<QList<SearchHit>> HttpPhysicsApi::search(QString text, optional<SearchType> type) {
    return call([=, this]() -> Task<QList<SearchHit>> {
        // SearchType::unknown has no meaning as a filter, so it is treated like no type at all and
        // the search covers every type. The text is trimmed but not checked, and an empty one is
        // still sent.
        const bool known = type && *type != SearchType::unknown;
        const Query query = {
            {QStringLiteral("q"), text.trimmed()},
            {QStringLiteral("type"), known ? optional(wire(*type)) : std::nullopt}};
        co_return listOf<SearchHit>(co_await get(QStringLiteral("/search"), query, uncached));
    });
}

} // namespace orva::data
