// The sign-in state machine through its provider: sign-in outcomes, the background check,
// the one shared session end and what it clears.
#include "auth_test_support.h"

#include "core/media/bounded_byte_cache.h"
#include "core/run_task.h"
#include "core/storage/json_cache.h"
#include "data/download_manager.h"
#include "data/outbox.h"
#include "providers/device_accounts_notifier.h"
#include "providers/session_providers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::providers;
using core::ApiErrorCode;
using core::ApiException;
using test::launch;
using test::runTask;

namespace {

// The fixture base is built before the container, so the fakes exist when overrides() hands them
// over, and the container is destroyed before them.
struct AuthNotifierTest : ::testing::Test, test::auth::AuthFixture {
    state::ProviderContainer container{overrides(), &clock};

    state::NotifierHandle<AuthNotifier> auth() { return container.notifierHandle(authProvider); }
    // Waits for the first build of the provider to finish, whereas now() reads the present state
    // and needs one that holds a value.
    AuthState settled() { return runTask(container.future(authProvider).task()); }
    AuthState now() { return container.read(authProvider).requireValue(); }

    // The start is allowed to finish first, so the state seen afterwards comes from the login and
    // not from a start still running.
    void signIn(qint64 id, bool isNewUser = false) {
        api->answer("login", test::auth::authResult(id, isNewUser));
        settled();
        runTask(auth()->login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
    }
    // The content does not matter, since the tests only look at whether the key is still there.
    void seed(const QString& key) { runTask(store->setString(key, QStringLiteral("x"))); }
};

// The session must be stored before the provider is first read, because that read starts the build
// that restores it. Calling settled(), now() or auth() earlier would start it from an empty store.
struct RestoreTest : AuthNotifierTest {
    // A null argument writes nothing, which differs from an empty token: that one is stored as it
    // is.
    void storeSession(std::optional<QString> token, std::optional<models::AppUser> user) {
        if (token)
            runTask(secure->writeToken(*token));
        if (user)
            runTask(secure->writeUserJson(user->toJson()));
    }
    std::optional<qint64> storedUserId() {
        const auto json = runTask(secure->readUserJson());
        return json ? std::optional(models::AppUser::fromJson(*json).id) : std::nullopt;
    }
};

TEST_F(RestoreTest, NoTokenOrAnEmptyOneStartsSignedOutWithoutACall) {
    for (const std::optional<QString>& token :
         {std::optional<QString>(), std::optional(QString())}) {
        // Each case needs its own stores and container, because the build that restores a session
        // would otherwise be left over from the case before.
        test::auth::AuthFixture fresh;
        if (token)
            runTask(fresh.secure->writeToken(*token));
        // A user is stored in both cases, so the test shows that the token alone decides whether
        // there is a session to restore.
        runTask(fresh.secure->writeUserJson(test::auth::pupil(3).toJson()));
        state::ProviderContainer c(fresh.overrides(), &fresh.clock);
        EXPECT_EQ(runTask(c.future(authProvider).task()), AuthState(AuthSignedOut{}));
        EXPECT_TRUE(fresh.api->calls.isEmpty());
    }
}

TEST_F(RestoreTest, AStoredUserWithoutAnIdIsAskedFor) {
    // Id 0 counts as no id, so the stored user cannot be shown and the start waits for the
    // server's answer, which then replaces it in the store.
    storeSession(QStringLiteral("tok"), test::auth::pupil(0));
    api->answer("me", test::auth::pupil(4));
    EXPECT_EQ(settled(), AuthState(AuthSignedIn{test::auth::pupil(4)}));
    EXPECT_EQ(storedUserId(), 4);
}

TEST_F(RestoreTest, ASessionEndingAnswerAtStartCleansUpAndOtherFailuresFailTheBuild) {
    storeSession(QStringLiteral("tok"), std::nullopt);
    // The reason travels inside the signed-out state, so the check below compares the whole
    // exception and not just the kind of state.
    const ApiException ended(ApiErrorCode::deviceMismatch, {.status = 403});
    api->failure = ended;
    EXPECT_EQ(settled(), AuthState(AuthSignedOut{ended}));
    EXPECT_EQ(runTask(secure->readToken()), std::nullopt);

    test::auth::AuthFixture other;
    runTask(other.secure->writeToken(QStringLiteral("tok")));
    other.api->failure = ApiException(ApiErrorCode::serverError, {.status = 500});
    state::ProviderContainer c(other.overrides(), &other.clock);
    // The task is launched and inspected, not simply run, because it is expected to end with an
    // error.
    auto build = launch(c.future(authProvider).task());
    EXPECT_EQ(build->errorAs<ApiException>()->code(), ApiErrorCode::serverError);
    EXPECT_TRUE(c.read(authProvider).hasError());
    // A failed build reads as no user, so code that only asks for the user does not meet the
    // error.
    EXPECT_EQ(c.read(currentUserProvider), std::nullopt);
    EXPECT_EQ(runTask(other.secure->readToken()), QStringLiteral("tok")); // nothing cleared
}

TEST_F(RestoreTest, AStoredSessionIsSignedInAtOnceAndALateCheckAfterSignOutIsDropped) {
    storeSession(QStringLiteral("tok"), test::auth::pupil(7));
    // The gate holds back the answer to "me" until setValue(), which lets the test act while the
    // check is under way.
    api->meGate.emplace();
    api->answer("me", test::auth::pupil(7, QStringLiteral("Late")));
    // The stored user is shown while the check is still held, so the start does not wait for the
    // network.
    EXPECT_EQ(settled(), AuthState(AuthSignedIn{test::auth::pupil(7)}));
    EXPECT_EQ(api->calls, QStringList{"me()"});

    runTask(auth()->signOut());
    // The answer arrives only after the sign-out. It must neither sign user 7 in again nor write
    // the user back to the store.
    api->meGate->setValue();
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
    EXPECT_EQ(storedUserId(), std::nullopt);
}

TEST_F(RestoreTest, ASessionEndDuringTheStartHasTheLastWord) {
    storeSession(QStringLiteral("stale"), models::AppUser{}); // no id: the start asks "/me"
    api->answer("me", test::auth::pupil(4));
    api->meGate.emplace();
    // This read starts the build, which is now stuck on the held "me" call.
    EXPECT_TRUE(container.read(authProvider).isLoading());

    const ApiException reason(ApiErrorCode::unauthenticated, {.status = 401});
    // The session end begins while the start still waits for user 4, so the two compete for the
    // final state.
    auto end = launch(auth()->endSession(reason));
    api->meGate->setValue();
    EXPECT_TRUE(end->done);
    // Even the future of the start yields the signed-out state with its reason, not the user from
    // the late answer.
    EXPECT_EQ(settled(), AuthState(AuthSignedOut{reason}));
    EXPECT_EQ(now(), AuthState(AuthSignedOut{reason}));
    EXPECT_EQ(storedUserId(), std::nullopt); // the late answer is not stored again
}

TEST_F(RestoreTest, TheBackgroundCheckRefreshesTheStoredUser) {
    storeSession(QStringLiteral("tok"), test::auth::pupil(7));
    api->meGate.emplace();
    api->answer("me", test::auth::pupil(7, QStringLiteral("Fresh")));
    // Holding the answer makes both steps visible: first the stored user, then the fresh one once
    // the gate opens.
    EXPECT_EQ(settled(), AuthState(AuthSignedIn{test::auth::pupil(7)}));
    api->meGate->setValue();
    EXPECT_EQ(now(), AuthState(AuthSignedIn{test::auth::pupil(7, QStringLiteral("Fresh"))}));
    // The new name must reach the store as well, or the next start would show the old one again.
    const auto json = runTask(secure->readUserJson());
    EXPECT_EQ(models::AppUser::fromJson(*json).name, QStringLiteral("Fresh"));
}

TEST_F(AuthNotifierTest, AStartWithoutATokenSignsOutAndForgetsWorkLeftUnsent) {
    // One key belongs to a session and one is a device setting; only the first may disappear.
    for (const QString& key : {core::StoreKeys::quizDraft(3), QStringLiteral("app.locale")})
        seed(key);
    runTask(container.read(outboxProvider)
                ->enqueue(data::OutboxEntry::create("/lessons/1/progress", Json::object(),
                                                    clock.now(), std::nullopt, 4)));

    // The user can be asked for before the start has settled and is simply empty then.
    EXPECT_EQ(container.read(currentUserProvider), std::nullopt);
    EXPECT_EQ(settled(), AuthState(AuthSignedOut{}));
    EXPECT_TRUE(api->calls.isEmpty());
    EXPECT_TRUE(store->keysWithPrefix("quiz.draft.").isEmpty());
    EXPECT_TRUE(store->getString("app.locale"));
    EXPECT_TRUE(container.read(outboxProvider)->entries().isEmpty());
}

// The answer to a sign-in supplies the state, the stored token and the remembered account
// together, so all three are checked after one login.
TEST_F(AuthNotifierTest, SignInFollowsTheAnswerAndAFailedOneSignsOut) {
    signIn(7, true);
    const AuthState state = now();
    const auto* in = signedIn(state);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->user.id, 7);
    EXPECT_TRUE(in->isNewUser);
    EXPECT_FALSE(in->offline);
    ASSERT_TRUE(auth()->lastResult());
    EXPECT_EQ(auth()->lastResult()->token, QStringLiteral("token-7"));
    EXPECT_EQ(runTask(secure->readToken()), QStringLiteral("token-7"));
    EXPECT_EQ(container.read(sessionUserIdProvider), 7);
    ASSERT_EQ(container.read(deviceAccountsProvider).size(), 1);
    EXPECT_EQ(container.read(deviceAccountsProvider).first().email,
              QStringLiteral("pupil7@example.com"));

    // A failure set on the fake stays in force for later calls until it is reset.
    api->failure = ApiException(ApiErrorCode::invalidCredentials, {.status = 422});
    auto failed = launch(auth()->login(QStringLiteral("a@b.c"), QStringLiteral("bad")));
    ASSERT_TRUE(failed->done);
    EXPECT_EQ(failed->errorAs<ApiException>()->code(), ApiErrorCode::invalidCredentials);
    // User 7 was signed in before this attempt, so a failed login replaces the old session too.
    // The error goes to the caller, and the state carries no reason.
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
    EXPECT_EQ(container.read(currentUserProvider), std::nullopt);
}

TEST_F(AuthNotifierTest, ProfileChangesKeepIsNewUserAndAnEmptyChangeSendsNothing) {
    signIn(7, true);
    // The login has left its own call in the list, so it is emptied to show that an empty change
    // adds none.
    api->calls.clear();
    runTask(auth()->updateProfile({}));
    EXPECT_TRUE(api->calls.isEmpty());

    auto renamed = test::auth::pupil(7, QStringLiteral("Sara B"));
    api->answer("updateMe", renamed);
    models::UpdateMeRequest change;
    change.name = QStringLiteral("Sara B");
    runTask(auth()->updateProfile(change));
    // The values after the user are isNewUser and offline. The server's answer replaces only the
    // user, and the new-user mark from the sign-in stays.
    EXPECT_EQ(now(), AuthState(AuthSignedIn{renamed, true, false}));
    ASSERT_EQ(container.read(deviceAccountsProvider).size(), 1); // remembered under the new name
    EXPECT_EQ(container.read(deviceAccountsProvider).first().name, QStringLiteral("Sara B"));

    // A failing refresh is swallowed and changes nothing.
    api->failure = ApiException(ApiErrorCode::serverError, {.status = 500});
    // runTask would pass an exception on to the test, so coming back normally is part of the
    // check.
    runTask(auth()->refreshUser());
    EXPECT_EQ(now(), AuthState(AuthSignedIn{renamed, true, false}));
}

TEST_F(AuthNotifierTest, BackgroundCheckOutcomes) {
    signIn(7, true);
    // Unreachable: still signed in, marked offline; an answer brings it back online.
    api->failure = ApiException(ApiErrorCode::network);
    runTask(auth()->recheck());
    // The last true is the offline mark. Losing the network keeps both the user and the new-user
    // mark.
    EXPECT_EQ(now(), AuthState(AuthSignedIn{test::auth::pupil(7), true, true}));
    // The failure is removed first, because the fake would otherwise go on failing and the
    // prepared answer would not be used.
    api->failure.reset();
    api->answer("me", test::auth::pupil(7, QStringLiteral("Renamed")));
    runTask(auth()->recheck());
    EXPECT_EQ(now(), AuthState(AuthSignedIn{test::auth::pupil(7, QStringLiteral("Renamed")), true,
                                            false}));

    // Another non-ending code changes nothing; a session-ending one ends with it.
    api->failure = ApiException(ApiErrorCode::forbidden, {.status = 403});
    // Both this failure and the next have status 403, so the error code decides whether the
    // session ends, not the status.
    runTask(auth()->recheck());
    EXPECT_TRUE(signedIn(now()));
    api->failure = ApiException(ApiErrorCode::accountDisabled, {.status = 403});
    runTask(auth()->recheck());
    EXPECT_EQ(now(), AuthState(AuthSignedOut{*api->failure}));
    // The kept sign-in result goes with the session, so its token cannot be picked up after the
    // end.
    EXPECT_FALSE(auth()->lastResult());
}

TEST_F(AuthNotifierTest, ConcurrentSessionEndsShareOneCleanupAndKeepTheFirstReason) {
    signIn(7);
    // The gate stops the clean-up halfway, at the Google sign-out, so the later calls are sure to
    // find it still running.
    google->signOutGate.emplace();
    const ApiException first(ApiErrorCode::unauthenticated, {.status = 401});
    auto a = launch(auth()->endSession(first));
    auto b = launch(auth()->endSession(ApiException(ApiErrorCode::deviceMismatch)));
    auto c = launch(auth()->endSession());
    // The callers that joined wait for the shared clean-up too; returning early would let them go
    // on while session data is still there.
    EXPECT_FALSE(a->done || b->done || c->done);
    google->signOutGate->setValue();
    EXPECT_TRUE(a->done && b->done && c->done);
    EXPECT_EQ(google->signOuts, 1);
    // The second call brought another reason and the third none, but neither overwrites the first.
    EXPECT_EQ(now(), AuthState(AuthSignedOut{first}));

    // A later end is a new clean-up.
    runTask(auth()->endSession());
    // The shared run is given up once it has finished. If it were kept, this call would return at
    // once and the count would stay at 1.
    EXPECT_EQ(google->signOuts, 2);
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
}

TEST_F(AuthNotifierTest, SignOutOfflineClearsEveryLocalTraceOfTheSessionButKeepsSettings) {
    signIn(7);
    const auto cache = container.read(jsonCacheProvider);
    runTask(cache->write(QStringLiteral("/me/home"), Json::object({{"a", 1}})));
    // Proves that the entry can be read before the sign-out, so that finding nothing afterwards
    // means it was removed.
    ASSERT_TRUE(runTask(cache->read(QStringLiteral("/me/home"))));
    QDir().mkpath(root.filePath("support/lesson_pages/12"));
    seed(data::DownloadManager::manifestKey);
    // This cache is reached through a free function and not through the container, so a new
    // container does not empty it and the sign-out has to.
    core::imageByteCache().put(QStringLiteral("/storage/a.png"), QByteArray(10, 'x'));
    for (const QString& key :
         {core::StoreKeys::quizDraft(12), core::StoreKeys::dailyDraft("2026-12-14"),
          QStringLiteral("app.locale"), QStringLiteral("app.theme_mode"),
          QStringLiteral("quiz.settings")})
        seed(key);
    const auto outbox = container.read(outboxProvider);
    runTask(outbox->enqueue(data::OutboxEntry::create("/lessons/1/progress", Json::object(),
                                                      clock.now(), std::nullopt, 7)));
    ASSERT_EQ(outbox->entries().size(), 1);

    // With the server unreachable, the local clean-up must still run to its end and the sign-out
    // must not fail.
    api->failure = ApiException(ApiErrorCode::network);
    runTask(auth()->signOut());

    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
    EXPECT_EQ(runTask(secure->readToken()), std::nullopt);
    EXPECT_EQ(runTask(secure->readUserJson()), std::nullopt);
    EXPECT_EQ(runTask(cache->read(QStringLiteral("/me/home"))), std::nullopt);
    // The whole folder is gone, not just the page stored inside it.
    EXPECT_FALSE(QDir(root.filePath("support/lesson_pages")).exists());
    EXPECT_FALSE(store->getString(data::DownloadManager::manifestKey));
    EXPECT_EQ(core::imageByteCache().size(), 0);
    EXPECT_EQ(google->signOuts, 1);
    EXPECT_TRUE(store->keysWithPrefix("quiz.draft.").isEmpty());
    // These belong to the device and not to the user, so they outlive the session, even
    // "quiz.settings", which shares its first word with the deleted drafts.
    for (const char* kept : {"app.locale", "app.theme_mode", "quiz.settings"})
        EXPECT_TRUE(store->getString(kept)) << kept;
    EXPECT_TRUE(outbox->entries().isEmpty());
    EXPECT_EQ(container.read(deviceAccountsProvider).size(), 1); // remembered accounts stay
}

TEST_F(AuthNotifierTest, GoogleSignIn) {
    settled();
    // Cancelled: false, nothing changes.
    EXPECT_FALSE(runTask(auth()->signInWithGoogle()));
    // Without a credential from the gateway there is nothing to send, so the server is not called.
    EXPECT_EQ(api->calls, QStringList());

    // The gateway's token is what the server gets, as the recorded call shows, and the account is
    // remembered as a Google one.
    google->credential = data::GoogleCredential{QStringLiteral("id-tok")};
    api->answer("loginWithGoogle", test::auth::authResult(9));
    EXPECT_TRUE(runTask(auth()->signInWithGoogle()));
    EXPECT_EQ(api->calls.last(), QStringLiteral("loginWithGoogle(id-tok)"));
    EXPECT_TRUE(container.read(deviceAccountsProvider).first().google);

    // A rejected token signs the gateway out before the error reaches the caller.
    api->failure = ApiException(ApiErrorCode::googleTokenInvalid, {.status = 401});
    // The count is taken first because only the difference matters: the rejected attempt must add
    // exactly one sign-out.
    const int signOuts = google->signOuts;
    auto rejected = launch(auth()->signInWithGoogle());
    EXPECT_EQ(rejected->errorAs<ApiException>()->code(), ApiErrorCode::googleTokenInvalid);
    EXPECT_EQ(google->signOuts, signOuts + 1);
    // User 9 was signed in until now, so a rejected token ends the earlier session as a failed
    // password login does.
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));

    // A failing gateway signs out too.
    api->failure.reset();
    // Signing in again makes the last check meaningful, since the state was already signed out.
    signIn(9);
    google->signInFailure = ApiException(ApiErrorCode::googleConfig);
    auto broken = launch(auth()->signInWithGoogle());
    EXPECT_EQ(broken->errorAs<ApiException>()->code(), ApiErrorCode::googleConfig);
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
}

TEST_F(AuthNotifierTest, DeleteAccount) {
    signIn(7);
    // A refused deletion leaves the session and the remembered account alone, unlike a failed
    // login, which signs out.
    api->failure = ApiException(ApiErrorCode::invalidCredentials, {.status = 422});
    auto refused = launch(auth()->deleteAccount(QStringLiteral("bad")));
    EXPECT_TRUE(refused->errorAs<ApiException>());
    EXPECT_TRUE(signedIn(now()));
    EXPECT_EQ(container.read(deviceAccountsProvider).size(), 1);

    // Without this reset the second attempt would be refused as well.
    api->failure.reset();
    runTask(auth()->deleteAccount(std::nullopt));
    EXPECT_EQ(now(), AuthState(AuthSignedOut{}));
    // A sign-out keeps the remembered account, but a deletion removes it, as the account no longer
    // exists.
    EXPECT_TRUE(container.read(deviceAccountsProvider).isEmpty());
    // Deleting also disconnects the Google gateway, which the fake counts apart from its
    // sign-outs.
    EXPECT_EQ(google->disconnects, 1);
}

} // namespace
