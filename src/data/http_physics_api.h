#pragma once
// PhysicsApi over the remote JSON service: every operation under runApi, GET answers cached
// for offline reading and served from the cache when the service cannot be reached, three
// writes queued in the outbox while offline.

#include "core/network/http_types.h"
#include "core/network/run_api.h"
#include "core/time/clock.h"
#include "data/outbox.h"
#include "data/physics_api.h"

#include <QHash>

#include <functional>
#include <memory>

namespace orva::core {
class ApiClient;
class JsonCache;
} // namespace orva::core

namespace orva::data {

// How a GET of the backend is made.
struct GetOptions {
    bool cached = true; // stored for offline reading, served from the store when offline
    core::RequestFlags flags{};
    std::optional<core::Millis> receiveTimeout{};
};

class HttpPhysicsApi final : public PhysicsApi {
public:
    // Query values in request order; a none value is left out of request and cache key.
    using Query = QList<std::pair<QString, std::optional<QString>>>;

    struct Dependencies {
        core::ApiClient* client = nullptr; // required
        core::JsonCache* cache = nullptr;  // required
        Outbox* outbox = nullptr;          // required
        // Braced, so that a designated initializer may leave them out.
        std::function<QCoro::Task<std::optional<QString>>()> readToken{};
        std::function<void(bool online)> onNetwork{};
        std::function<void(std::optional<QString> message)> onMaintenance{};
        std::function<QCoro::Task<std::optional<QString>>()> deviceId{};
        const core::Clock* clock = nullptr; // the system clock when none
        // The signed-in pupil, stamped on queued writes.
        std::function<std::optional<qint64>()> userId{};
    };

    explicit HttpPhysicsApi(Dependencies dependencies);

    // Sends one queued write as it was recorded; failures as ApiException.
    static QCoro::Task<void> sendOutboxEntry(core::ApiClient& client, OutboxEntry entry);
    // Replays the queue for the pupil `signedIn` gives now (nothing when none). The client
    // sends with the token stored at the time of each request, so an entry leaves only while
    // its own pupil is signed in; at the first one that is not, the flush stops as if
    // cancelled. The number of entries sent.
    static QCoro::Task<int> flushOutbox(std::shared_ptr<Outbox> outbox,
                                        std::shared_ptr<core::ApiClient> client,
                                        std::function<std::optional<qint64>()> signedIn);

    // May an answer be kept for offline reading.
    static bool keepsOffline(const core::HttpResponse& response, const Json& body);
    // The cache key of a path and query: "path?name=value&..." with names sorted.
    static QString cacheKey(const QString& path, const core::QueryItems& query);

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
    template <class Body> auto call(Body body) -> std::invoke_result_t<Body&>;
    void reportMaintenance(const core::ApiException& e) const;

    Task<core::HttpResponse> sendRaw(core::HttpRequest request);
    Task<Json> send(core::HttpRequest request);
    Task<Json> get(QString path, Query query = {}, GetOptions options = GetOptions());
    Task<Json> post(QString path, std::optional<Json> body, core::RequestFlags flags = {});
    Task<Json> patchMe(Json body);
    Task<Json> del(QString path, std::optional<Json> body);
    Task<PdfSource> pdf(QString path);
    Task<std::optional<QString>> device();
    // A write that is queued in the outbox when the service cannot be reached: gives the
    // answer's body, or none when queued.
    Task<std::optional<Json>> postOrQueue(QString path, Json body,
                                          std::optional<QString> coalesceKey = std::nullopt,
                                          Outbox::Merge merge = {});
    // The send of a write whose turn has come.
    // `session` is the outbox's generation when the write was made.
    Task<std::optional<Json>> postOrQueueNow(QString path, Json body, QDateTime made,
                                             quint64 session, std::optional<qint64> userId,
                                             std::optional<QString> coalesceKey,
                                             Outbox::Merge merge);
    Task<AuthResult> signIn(QString path, Json body);
    QString readKey(const QString& path, const core::QueryItems& query) const;
    Task<void> keep(QString key, core::HttpResponse response, Json body, qint64 generation);
    QDateTime now() const;

    Dependencies m_deps;
    // When the newest delivered save of each coalesced thing was made, by pupil and key: an
    // older save whose answer fails later must not be replayed over it.
    QHash<QString, QDateTime> m_delivered;
};

// Runs an operation's body under runApi; a maintenance failure is reported before it is
// passed on.
template <class Body> auto HttpPhysicsApi::call(Body body) -> std::invoke_result_t<Body&> {
    using T = typename std::invoke_result_t<Body&>::value_type;
    std::optional<core::ApiException> failure;
    try {
        // Made outside the co_await: GCC 12 destroys closure temporaries there too early.
        auto running = core::runApi(std::move(body));
        if constexpr (std::is_void_v<T>) {
            co_await std::move(running);
            co_return;
        } else {
            co_return co_await std::move(running);
        }
    } catch (const core::ApiException& e) {
        failure = e;
    }
    reportMaintenance(*failure);
    throw *failure;
}

} // namespace orva::data
