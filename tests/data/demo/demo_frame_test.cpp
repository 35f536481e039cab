// The demo backend's frame: the one-time preparation, the call pipeline on virtual time, the
// session end, the subject gate and the activity days.
#include "demo_backend_fixture.h"

#include "grading/unit_table.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using namespace std::chrono_literals;
using core::ApiErrorCode;
using ::orva::test::launch;
using ::orva::test::runTask;

// The call's outcome without its value.
template <class T> QCoro::Task<bool> done(QCoro::Task<T> task) {
    // Awaiting drops the value but lets an exception through, so a failed operation still shows up
    // as the launched call's error.
    co_await std::move(task);
    co_return true;
}

// Adds fingerprint helpers to the shared fixture. Time in these tests moves only on the virtual
// clock, so a launched call stays pending until the test advances it or destroys the backend.
class DemoFrameTest : public DemoBackendFixture {
protected:
    int fingerprintWrites() const {
        int n = 0;
        // Each recorded write is a pair whose first part is the key; the comparison adds 1 for a
        // match and 0 otherwise.
        for (const auto& write : m_prefs.writes)
            n += write.first == DemoStore::fingerprintKey;
        return n;
    }
    // The expected value comes from a loaded seed, not from the preferences the tests compare it
    // with.
    QString seedFingerprint() { return load().seed.fingerprint(); }
};

// Users stored without a fingerprint count as data to keep: the preparation adds the fingerprint
// and leaves the one account in place.
TEST_F(DemoFrameTest, AFreshStoreGetsTheFingerprintAndKeepsItsData) {
    storeJson(DemoStore::usersKey, Json::parse(R"([{"id": 1, "email": "a@b.cd"}])"));
    // Two first calls at once share one preparation.
    auto first = launch(api().years());
    // Launched before the clock moves, so both calls are pending together and one advance by the
    // latency finishes both. A preparation per call would show as two fingerprint writes.
    auto second = launch(api().years());
    m_clock.advance(DemoFrame::latency);
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(first->value->size(), 3);
    EXPECT_EQ(fingerprintWrites(), 1);
    EXPECT_EQ(m_prefs.getString(DemoStore::fingerprintKey), seedFingerprint());
    EXPECT_EQ(stored(DemoStore::usersKey).size(), 1);
}

// The first call reads the seed while its latency runs, off the caller's frame (the window's
// first frame waited for it): nothing is prepared when the call starts, all of it by the end
// of the latency.
TEST_F(DemoFrameTest, TheFirstCallPreparesDuringItsLatency) {
    auto first = launch(api().years());
    EXPECT_FALSE(m_prefs.getString(DemoStore::fingerprintKey).has_value());
    m_clock.advance(DemoFrame::latency);
    ASSERT_TRUE(first->done);
    ASSERT_FALSE(first->error);
    EXPECT_EQ(first->value->size(), 3);
    EXPECT_EQ(m_prefs.getString(DemoStore::fingerprintKey), seedFingerprint());
}

// The backend goes while calls wait out their latency: they fail at once, and nothing of them
// is left waiting to touch it later.
TEST_F(DemoFrameTest, CallsWaitingWhenTheBackendGoesEndWithIt) {
    auto years = launch(api().years());
    auto me = launch(api().me());
    // Makes sure the call is really pending; a call that had already finished would prove nothing
    // about the reset below.
    ASSERT_FALSE(years->done);
    // The clock is not advanced after this, so only the destruction of the backend can have
    // completed the calls.
    m_api.reset();
    ASSERT_TRUE(years->done && me->done);
    EXPECT_TRUE(years->error && me->error);
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

TEST_F(DemoFrameTest, NewContentAfterACompleteLoadWipesEveryDemoKey) {
    // Any value other than the seed's own fingerprint marks the stored data as belonging to other
    // content.
    m_prefs.seed(DemoStore::fingerprintKey, QStringLiteral("deadbeef"));
    storeJson(DemoStore::usersKey, Json::parse(R"([{"id": 1}])"));
    m_prefs.seed(DemoStore::sessionKey, qint64(1));
    storeJson(QStringLiteral("demo.progress.1"), Json::object());
    // This key lies outside the "demo." prefix, so it must survive the wipe with its value 1.
    m_prefs.seed(QStringLiteral("app.subject"), qint64(1));

    const auto error = failure(api().me()); // the session went with the wipe
    EXPECT_EQ(error.code(), ApiErrorCode::unauthenticated);
    // The fingerprint is the one demo key left, and it now holds the seed's value instead of the
    // old one, so the next start finds matching content and has no reason to wipe.
    EXPECT_EQ(m_prefs.keysWithPrefix(QStringLiteral("demo.")),
              QStringList{DemoStore::fingerprintKey});
    EXPECT_EQ(m_prefs.getString(DemoStore::fingerprintKey), seedFingerprint());
    EXPECT_EQ(m_prefs.getInt(QStringLiteral("app.subject")), 1);
}

// A seed that loads only in part gives no sound fingerprint to compare, so a differing stored one
// must not trigger the wipe. The cases break either the manifest itself or a file that it lists.
TEST_F(DemoFrameTest, AnIncompleteLoadWipesNothingAndStoresNoFingerprint) {
    const auto put = [](const QString& root, const char* key, const QByteArray& bytes) {
        QFile file(QDir(root).filePath(QString::fromLatin1(key)));
        // ASSERT_TRUE returns from the enclosing function, here only the lambda, which therefore
        // has to return void. The test itself would go on after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const auto drop = [](const QString& root, const char* key) {
        QFile::remove(QDir(root).filePath(QString::fromLatin1(key)));
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
    } cases[] = {
        {"no manifest", [&](const QString& r) { drop(r, "assets/demo/manifest.json"); }},
        {"manifest not JSON",
         [&](const QString& r) { put(r, "assets/demo/manifest.json", "{files: ["); }},
        {"a listed file missing", [&](const QString& r) { drop(r, "assets/demo/units/u2.json"); }},
        {"a listed file not JSON",
         [&](const QString& r) { put(r, "assets/demo/exams.json", "[1,"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the files that the previous case damaged, so each case has exactly one defect.
        writeSeed();
        c.damage(rootPath());
        m_prefs.seed(DemoStore::fingerprintKey, QStringLiteral("deadbeef"));
        storeJson(DemoStore::usersKey, Json::parse(R"([{"id": 1}])"));
        // Cleared after the setup, so the count below covers only what the new backend writes.
        m_prefs.writes.clear();
        // The preparation happens once per backend, so each case needs a new one to read the
        // damaged files.
        m_api = makeApi();

        // settle() throws when the call fails, as the next test relies on, so this also requires
        // years() to answer in spite of the damage.
        settle(api().years());
        EXPECT_EQ(fingerprintWrites(), 0);
        EXPECT_EQ(m_prefs.getString(DemoStore::fingerprintKey), "deadbeef");
        EXPECT_EQ(stored(DemoStore::usersKey).size(), 1);
    }
}

// The same backend is used from start to end. Its success after two failures shows that a failed
// preparation is tried again by the next call instead of being remembered.
TEST_F(DemoFrameTest, AFailedPreparationIsNotKept) {
    m_prefs.failWrites = true; // the fingerprint cannot be stored
    EXPECT_THROW(settle(api().years()), std::runtime_error);
    // The reset prepares first as well, so it meets the same failing write.
    EXPECT_THROW(runTask(api().controls().resetDemoData()), std::runtime_error);

    m_prefs.failWrites = false;
    EXPECT_EQ(settle(api().years()).size(), 3);
    EXPECT_EQ(m_prefs.getString(DemoStore::fingerprintKey), seedFingerprint());
    // The unit table is the seed's units document.
    ASSERT_EQ(api().frame().unitTable().units().size(), 1);
    EXPECT_EQ(api().frame().unitTable().units()[0].symbol, "m");
}

TEST_F(DemoFrameTest, ResetBeforeAnyCallPreparesAndKeepsAccounts) {
    const qint64 id = signIn();
    storeJson(DemoStore::userKey("progress", id), Json::parse(R"({"1": {}})"));
    storeJson(DemoStore::userKey("attempts", id), Json::array());
    // The sign-in has prepared the old backend. A new one makes the reset below the first thing to
    // need the preparation, while the stored account and session carry over.
    m_api = makeApi();

    runTask(api().controls().resetDemoData());
    EXPECT_FALSE(m_prefs.getJson(DemoStore::userKey("progress", id)));
    EXPECT_FALSE(m_prefs.getJson(DemoStore::userKey("attempts", id)));
    // me() needs both the session and the account it points to, so getting the same id back covers
    // both.
    EXPECT_EQ(settle(api().me()).id, id); // account and session stay
}

// Only the first case meets an unprepared backend, the later ones a prepared one. The time must be
// the same for all, so the preparation may not add to the latency.
TEST_F(DemoFrameTest, EveryOperationButForgetOfflineTakesThePreparationAndTheLatency) {
    signIn();
    m_api = makeApi(); // not prepared yet
    const struct {
        const char* name;
        // The operations return different types; done() turns each into a bool task so that one
        // function type can hold them all.
        std::function<std::shared_ptr<::orva::test::Launched<bool>>(DemoPhysicsApi&)> start;
    } cases[] = {
        {"years", [](DemoPhysicsApi& a) { return launch(done(a.years())); }},
        {"me", [](DemoPhysicsApi& a) { return launch(done(a.me())); }},
        {"login", [](DemoPhysicsApi& a) { return launch(done(a.login("a@b.cd", "secret12"))); }},
        {"unit", [](DemoPhysicsApi& a) { return launch(done(a.unit(1))); }},
        {"quizzes", [](DemoPhysicsApi& a) { return launch(done(a.quizzes(QuizzesFilter{}))); }},
        {"reportUsage", [](DemoPhysicsApi& a) { return launch(done(a.reportUsage(60, true))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = c.start(api());
        // Pins the latency from both sides: still pending after 249 ms, finished at 249 + 1 = 250
        // ms.
        m_clock.advance(249ms);
        EXPECT_FALSE(call->done);
        m_clock.advance(1ms);
        EXPECT_TRUE(call->done);
        EXPECT_FALSE(call->error);
    }
    // A new backend again, and the clock is not advanced: forgetOffline has to finish at once even
    // as the very first call.
    m_api = makeApi();
    auto forget = launch(done(api().forgetOffline(OfflineItemKind::lesson, 1, std::nullopt)));
    EXPECT_TRUE(forget->done);
}

TEST_F(DemoFrameTest, FailuresLeaveAsApiExceptions) {
    // Signing in completes the preparation, so the failing write below belongs to saving the
    // progress and not to the fingerprint.
    signIn();
    // Not an ApiException: unknown, with the failure as its cause.
    m_prefs.failWrites = true;
    const auto unknown = failure(api().saveLessonProgress(1, percentUpdate(10)));
    EXPECT_EQ(unknown.code(), ApiErrorCode::unknown);
    ASSERT_TRUE(unknown.cause());
    EXPECT_THROW(std::rethrow_exception(unknown.cause()), std::runtime_error);
    m_prefs.failWrites = false;

    // Maintenance is told with its message.
    m_prefs.onWrite = [](const QString&) {
        throw core::ApiException(ApiErrorCode::maintenance, {.message = QStringLiteral("soon")});
    };
    // An ApiException thrown inside the operation keeps its code instead of being wrapped as
    // unknown. It is reported through the maintenance handler and does not end the session.
    EXPECT_EQ(failure(api().saveLessonProgress(1, percentUpdate(10))).code(),
              ApiErrorCode::maintenance);
    ASSERT_EQ(m_maintenance.size(), 1u);
    EXPECT_EQ(m_maintenance[0], "soon");
    EXPECT_TRUE(m_sessionEnds.empty());
}

TEST_F(DemoFrameTest, AGoneSessionEndsTheAppSessionOnceForOverlappingCalls) {
    // Prepares the backend with a call that needs no session. Nobody is signed in, so the two
    // calls below fail for lack of one.
    settle(api().years());
    // Holds the session-end handler open, so the first failing call waits inside it while the
    // second one fails.
    m_holdSessionEnd.emplace();
    auto first = launch(api().me());
    auto second = launch(api().unit(1));
    m_clock.advance(DemoFrame::latency);
    // The second failure arrives while the first is being told: it is not told again.
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(second->done);
    // The second call does not wait for the handler: it ends with its own 401 while the first is
    // still held.
    EXPECT_EQ(second->errorAs<core::ApiException>()->status(), 401);
    ASSERT_EQ(m_sessionEnds.size(), 1u);
    EXPECT_EQ(m_sessionEnds[0].code(), ApiErrorCode::unauthenticated);

    m_holdSessionEnd->setValue();
    ASSERT_TRUE(first->done);
    EXPECT_EQ(first->errorAs<core::ApiException>()->code(), ApiErrorCode::unauthenticated);

    // Later, a new failure is told again.
    m_holdSessionEnd.reset();
    // The suppression lasts only while a session end is being told, so this failure brings the
    // count from 1 to 2.
    failure(api().year(1, std::nullopt));
    EXPECT_EQ(m_sessionEnds.size(), 2u);
}

// Covers failures and successes alike: the two sign-in operations fail with accountDisabled, while
// logout and years succeed with nobody signed in. None of them may reach the session-end handler.
TEST_F(DemoFrameTest, OperationsWithoutASessionNeverEndIt) {
    // A disabled account is a session-ending code, but not for the sign-in operations.
    const QString disabled = DemoAccountSettings{}.disabledEmail;
    EXPECT_EQ(failure(api().login(disabled, "secret12")).code(), ApiErrorCode::accountDisabled);
    EXPECT_EQ(failure(api().resetPassword(disabled, "740918", "abcdefg1", "abcdefg1")).code(),
              ApiErrorCode::accountDisabled);
    settle(api().logout());
    settle(api().years());
    EXPECT_TRUE(m_sessionEnds.empty());
}

// No active subject and the physics subject, id 1, both leave the lists whole; only another id
// empties them. The year's name and streams are still answered when gated, while its units and
// both counts drop to nothing.
TEST_F(DemoFrameTest, AnotherSubjectEmptiesTheGatedLists) {
    signIn();
    const struct {
        std::optional<qint64> active;
        bool gated;
    } cases[] = {{std::nullopt, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active.value_or(0));
        core::setCurrentSubjectId(c.active);
        const YearDetail year = settle(api().year(1, std::nullopt));
        EXPECT_EQ(year.year.name, "First");
        EXPECT_EQ(year.year.streams.size(), 2);
        EXPECT_EQ(year.units.size(), c.gated ? 0 : 3);
        EXPECT_EQ(year.year.unitsCount, c.gated ? 0 : 3);
        EXPECT_EQ(year.year.lessonsCount, c.gated ? 0 : 4);
        EXPECT_EQ(settle(api().yearUnits(1, 1)).size(), c.gated ? 0 : 2);
        EXPECT_EQ(settle(api().quizzes(QuizzesFilter{std::nullopt, 1, std::nullopt})).size(),
                  c.gated ? 0 : 3);
        // A lesson filter is answered as usual; unit pages are never gated.
        EXPECT_EQ(settle(api().quizzes(QuizzesFilter{1, std::nullopt, std::nullopt})).size(), 1);
        EXPECT_EQ(settle(api().unitLessons(1)).size(), 3);
        // The gate checks the stream first.
        EXPECT_EQ(failure(api().yearUnits(1, 3)).fieldError(u"stream_id"),
                  "الشعبة لا تنتمي إلى السنة المختارة.");
    }
    // Gated without a filter: answered before the signed-in check.
    settle(api().logout());
    core::setCurrentSubjectId(2);
    EXPECT_TRUE(settle(api().quizzes(QuizzesFilter{})).isEmpty());
    EXPECT_TRUE(m_sessionEnds.empty());
}

// The physics id is normally found by its slug among the subjects. With no such entry it falls
// back to 1, so active subject 1 is open and 2 is gated.
TEST_F(DemoFrameTest, WithoutAPhysicsSubjectThePhysicsIdIsOne) {
    Json years = Json::parse(kDemoYears);
    years["subjects"] = Json::parse(R"([{"slug": "chemistry"}, {"slug": "maths"}])");
    // Written before the sign-in, because the first call reads the seed and later changes to the
    // files would not be seen.
    writeFile("school_years.json", years);
    signIn();
    core::setCurrentSubjectId(1);
    EXPECT_FALSE(api().frame().otherSubject());
    EXPECT_EQ(settle(api().yearUnits(1, std::nullopt)).size(), 3);
    core::setCurrentSubjectId(2);
    EXPECT_TRUE(api().frame().otherSubject());
    EXPECT_TRUE(settle(api().yearUnits(1, std::nullopt)).isEmpty());
}

TEST_F(DemoFrameTest, ActivityDaysFollowTheUtcPlusOneCalendar) {
    const qint64 id = signIn();
    const auto touchAt = [this](const char* iso) {
        m_clock.setNow(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
        // Calls touch() directly, so no latency shifts the time just set. The context is taken
        // after the clock is moved.
        runTask(api().frame().touch(api().frame().context()));
    };
    // In UTC+1 these are 09:00 and 23:59 on the 10th and 00:30 on the 11th, so three touches give
    // two days and a repeated day is stored once.
    touchAt("2025-03-10T08:00:00Z");
    touchAt("2025-03-10T22:59:00Z"); // the same local day
    touchAt("2025-03-10T23:30:00Z"); // already the 11th at UTC+1
    EXPECT_EQ(stored(DemoStore::userKey("activity_days", id)),
              Json::parse(R"(["2025-03-10", "2025-03-11"])"));
}

} // namespace
} // namespace orva::data::test
