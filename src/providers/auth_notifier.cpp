/*
 * Holds the pupil's session and runs what changes it: restoring it at start, signing in, editing
 * the profile and ending it. Sign-in routes hand an action to signIn, which stores the token and
 * user before it publishes them; ending a session goes through cleanup, which clears local data
 * before it publishes. A generation counter ties these together: start, sign-in and session end
 * advance it, and a start or background check compares its own token after awaiting to learn
 * whether it has been overtaken. Methods that use the notifier after an await hold retain()
 * meanwhile.
 */
#include "providers/auth_notifier.h"

#include "core/json/json.h"
#include "core/media/bounded_byte_cache.h"
#include "core/storage/json_cache.h"
#include "core/storage/local_store.h"
#include "core/storage/offline_housekeeping.h"
#include "core/storage/secure_store.h"
#include "data/download_manager.h"
#include "data/google/google_sign_in_gateway.h"
#include "data/outbox.h"
#include "data/physics_api.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/device_accounts_notifier.h"

#include <QDebug>

#include <utility>
#include <vector>

namespace orva::providers {

using core::ApiErrorCode;
using core::ApiException;
using models::AppUser;
using models::AuthResult;

const state::NotifierProvider<AuthNotifier> authProvider;

namespace {

// The prefix of every saved quiz draft (quizzes and the daily challenge).
const QString quizDraftPrefix = QStringLiteral("quiz.draft.");

QCoro::Task<void> removeQuizDrafts(std::shared_ptr<core::LocalStore> store) {
    // The keys are listed once up front, so removing entries does not disturb the loop.
    const QStringList keys = store->keysWithPrefix(quizDraftPrefix);
    for (const QString& key : keys)
        co_await store->remove(key);
}

using Step = std::pair<const char*, std::function<QCoro::Task<void>()>>;

// Runs the steps in order, each waited for; a failed step is logged and the next one runs.
QCoro::Task<void> runSteps(std::vector<Step> steps) {
    // `steps` is held by value in this coroutine, so each closure outlives the task it started.
    for (auto& [name, step] : steps) {
        try {
            auto task = step();
            co_await std::move(task);
        } catch (const std::exception& e) {
            qDebug() << "[auth] session clean-up step failed:" << name << e.what();
        } catch (...) {
            qDebug() << "[auth] session clean-up step failed:" << name;
        }
    }
}

// Gives the client id from the app configuration, waiting for the fetch if it is still running.
// Without a configuration the result is none; a container that has gone is reported as disposed.
QCoro::Task<std::optional<QString>> serverClientIdOf(state::ContainerHandle graph) {
    state::ProviderContainer* container = graph.get();
    if (!container)
        throw state::ProviderDisposedError();
    const auto config = container->future(appConfigProvider);
    const std::optional<models::AppConfigData> data = co_await config;
    co_return data ? data->google.serverClientId : std::nullopt;
}

} // namespace

const state::Provider<std::shared_ptr<data::GoogleAuthGateway>>
    googleAuthGatewayProvider([](state::Ref& ref) -> std::shared_ptr<data::GoogleAuthGateway> {
        // A sign-in still running when the container goes finds it gone.
        return std::make_shared<data::GoogleSignInGateway>(
            [graph = ref.container().handle()] { return serverClientIdOf(graph); });
    });

// --- state -------------------------------------------------------------------------------

const AuthState* AuthNotifier::current() const {
    // Null stands for unmounted, failed or not loaded yet, so callers need one check only. Fetch
    // the pointer again after each await, because a publish in between replaces the state.
    if (!mounted())
        return nullptr;
    const auto& value = state();
    return value.hasError() ? nullptr : value.valueOrNull();
}

void AuthNotifier::publish(AuthState next) {
    setData(std::move(next));
}

std::shared_ptr<data::PhysicsApi> AuthNotifier::api() {
    return ref().read(physicsApiProvider);
}

std::shared_ptr<data::GoogleAuthGateway> AuthNotifier::googleGateway() {
    return ref().read(googleAuthGatewayProvider);
}

// --- restore -----------------------------------------------------------------------------

QCoro::Task<AuthState> AuthNotifier::build(state::Ref& ref) {
    // Advancing makes checks begun under an earlier generation stale. The token is compared again
    // after the awaits below, since a sign-in or session end can run during any of them.
    const auto generation = m_generation.advance();
    // A session end or sign-in that ran while the start awaited has the last word.
    const auto superseded = [this, generation] { return !m_generation.isCurrent(generation); };
    const auto secure = ref.read(secureStoreProvider);
    const std::optional<QString> token = co_await secure->readToken();
    if (superseded())
        co_return co_await laterState();
    // An empty token counts as no token. Work left on the device then has no session to belong to,
    // so it is dropped before the signed-out state appears.
    if (!token || token->isEmpty()) {
        co_await forgetUnsentWork();
        if (superseded())
            co_return co_await laterState();
        co_return AuthSignedOut{};
    }

    std::optional<AppUser> stored;
    if (const auto json = co_await secure->readUserJson())
        stored = AppUser::fromJson(*json);
    if (superseded())
        co_return co_await laterState();
    // A token without a usable user, such as one with id 0, cannot be shown at once, so the start
    // waits for the service to name the account.
    if (!stored || stored->id < 1) {
        const auto backend = ref.read(physicsApiProvider);
        std::optional<ApiException> ended;
        try {
            AppUser user = co_await backend->me();
            if (superseded())
                co_return co_await laterState();
            co_await secure->writeUserJson(user.toJson());
            co_return AuthSignedIn{std::move(user)};
        } catch (const ApiException& e) {
            // Only codes that end a session clear it. Others, such as a network failure, make the
            // start itself fail and leave the stored token in place for another try.
            if (!endsSession(e.code()))
                throw;
            // Kept for use after the handler, because co_await is not allowed inside a catch
            // block.
            ended = e;
        }
        co_await endSession(*ended);
        co_return AuthSignedOut{*ended};
    }
    // The stored user is shown without waiting for the network; the background check then
    // refreshes it or ends the session.
    revalidateInBackground(generation, *stored);
    co_return AuthSignedIn{*stored};
}

// The state published by the operation that superseded a running start.
QCoro::Task<AuthState> AuthNotifier::laterState() {
    // A session end still cleaning up has not published yet, so it is awaited before the state is
    // read.
    if (const auto end = m_pendingEnd.running())
        co_await *end;
    if (const AuthState* now = current())
        co_return *now;
    co_return AuthSignedOut{};
}

// Nothing queued or drafted may be sent under the next pupil's account.
QCoro::Task<void> AuthNotifier::forgetUnsentWork() {
    const auto self = retain();
    std::vector<Step> steps{
        {"outbox", [this] { return ref().read(outboxProvider)->clear(); }},
        {"quiz drafts", [this] { return removeQuizDrafts(ref().read(localStoreProvider)); }},
    };
    co_await runSteps(std::move(steps));
}

// The lambda captures nothing and takes everything as parameters: parameters are copied into the
// coroutine's frame, while captures would die with the temporary lambda at its first suspension.
// The returned task is dropped, so the coroutine runs on by itself; `keep` holds the notifier
// alive, and failures are caught here because nobody awaits them.
void AuthNotifier::revalidateInBackground(core::Generation::Token generation, AppUser user) {
    // Starts once the build has published its state, so the answer can update it.
    [](std::shared_ptr<state::NotifierBase> keep, AuthNotifier* self,
       core::SharedFuture<AuthState> built, core::Generation::Token generation,
       AppUser user) -> QCoro::Task<void> {
        try {
            co_await built;
            auto check = self->revalidate(generation, std::move(user));
            co_await std::move(check);
        } catch (const std::exception& e) {
            qDebug() << "[auth] background check failed:" << e.what();
        } catch (...) {
        }
        keep.reset();
    }(retain(), this, future(), generation, std::move(user));
}

// Asks the service who is signed in and applies the answer only while `generation` is still
// current. Success refreshes the user, a session-ending code runs the clean-up, and a network
// failure or timeout keeps the user but marks the state. Any other service error leaves the state
// as it is.
QCoro::Task<void> AuthNotifier::revalidate(core::Generation::Token generation, AppUser user) {
    const auto self = retain();
    const auto backend = api();
    std::optional<ApiException> failure;
    try {
        AppUser answer = co_await backend->me();
        if (!mounted() || !m_generation.isCurrent(generation))
            co_return;
        const auto secure = ref().read(secureStoreProvider);
        co_await secure->writeUserJson(answer.toJson());
        // Checked again because the write also suspends; without this, a session that ended
        // meanwhile could be published as signed in.
        if (!m_generation.isCurrent(generation))
            co_return;
        const AuthState* now = current();
        const AuthSignedIn* in = now ? signedIn(*now) : nullptr;
        // The same account must still be shown. isNewUser is carried over, and the last field goes
        // back to false, undoing the mark a failed check sets below.
        if (in && in->user.id == answer.id)
            publish(AuthSignedIn{std::move(answer), in->isNewUser, false});
    } catch (const ApiException& e) {
        failure = e;
    }
    if (!failure || !mounted() || !m_generation.isCurrent(generation))
        co_return;
    if (endsSession(failure->code())) {
        co_await endSession(*failure);
    } else if (failure->code() == ApiErrorCode::network ||
               failure->code() == ApiErrorCode::timeout) {
        const AuthState* now = current();
        const AuthSignedIn* in = now ? signedIn(*now) : nullptr;
        if (in && in->user.id == user.id)
            publish(AuthSignedIn{in->user, in->isNewUser, true});
    }
}

// Runs the same check on demand. It borrows the current generation instead of advancing it, so a
// later sign-in or session end still overrides it. Does nothing when no one is signed in.
QCoro::Task<void> AuthNotifier::recheck() {
    const auto self = retain();
    const AuthState* now = current();
    const AuthSignedIn* in = now ? signedIn(*now) : nullptr;
    if (!in)
        co_return;
    auto check = revalidate(m_generation.current(), in->user);
    co_await std::move(check);
}

// --- sign-in -----------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::signIn(Action action, bool google) {
    // The shared path of the sign-in routes: `action` makes the request, and `google` is recorded
    // with the remembered account. Publishing comes last, so listeners see a signed-in state only
    // after the token, user and account record are written.
    const auto self = retain();
    try {
        const auto backend = api();
        const auto secure = ref().read(secureStoreProvider);
        AuthResult result = co_await action(*backend);
        // The token goes first: if the app stops before the user is written, the next start finds
        // a token without a user and asks the service for it.
        co_await secure->writeToken(result.token);
        co_await secure->writeUserJson(result.user.toJson());
        auto record = ref().notifierHandle(deviceAccountsProvider)->record(result.user, google);
        co_await std::move(record);
        // No await lies between this and the publish, so a start that finds itself overtaken also
        // finds the new state.
        m_generation.advance();
        m_lastResult = result;
        publish(AuthSignedIn{result.user, result.isNewUser, false});
    } catch (...) {
        // A failure at any step above shows as signed out, without a reason in the state; the
        // caller gets the reason as the exception.
        publish(AuthSignedOut{});
        throw;
    }
}

QCoro::Task<void> AuthNotifier::login(QString email, QString password) {
    auto run =
        signIn([email, password](data::PhysicsApi& api) { return api.login(email, password); });
    co_await std::move(run);
}

QCoro::Task<void> AuthNotifier::registerAccount(models::RegisterRequest request) {
    auto run = signIn([request](data::PhysicsApi& api) { return api.registerAccount(request); });
    co_await std::move(run);
}

QCoro::Task<void> AuthNotifier::loginWithDevice(models::DeviceLoginRequest request) {
    auto run = signIn([request](data::PhysicsApi& api) { return api.loginWithDevice(request); });
    co_await std::move(run);
}

QCoro::Task<void> AuthNotifier::signInWithGoogleIdToken(QString idToken) {
    auto run =
        signIn([idToken](data::PhysicsApi& api) { return api.loginWithGoogle(idToken); }, true);
    co_await std::move(run);
}

// Returns false when the gateway gives no credential, which leaves the state untouched, and true
// once signed in. Errors from either stage are thrown after signed-out has been published.
QCoro::Task<bool> AuthNotifier::signInWithGoogle() {
    const auto self = retain();
    const auto gateway = googleGateway();
    std::optional<data::GoogleCredential> credential;
    try {
        credential = co_await gateway->signIn();
    } catch (...) {
        publish(AuthSignedOut{});
        throw;
    }
    if (!credential)
        co_return false;
    std::optional<ApiException> rejected;
    try {
        auto run = signInWithGoogleIdToken(credential->idToken);
        co_await std::move(run);
    } catch (const ApiException& e) {
        // Only a token the service rejects leads to the gateway sign-out below; after a network
        // failure, say, the chosen account is kept.
        if (e.code() != ApiErrorCode::googleTokenInvalid)
            throw;
        rejected = e;
    }
    if (rejected) {
        // Let the pupil pick the account afresh next time.
        co_await gateway->signOut();
        throw *rejected;
    }
    co_return true;
}

QCoro::Task<std::chrono::seconds> AuthNotifier::requestPasswordReset(QString email) {
    const auto self = retain();
    const auto backend = api();
    co_return co_await backend->forgotPassword(email);
}

QCoro::Task<void> AuthNotifier::verifyResetCode(QString email, QString code) {
    const auto self = retain();
    const auto backend = api();
    co_await backend->verifyResetCode(email, code);
}

// Unlike the two reset steps before it, this one goes through signIn, so a successful reset also
// signs the pupil in.
QCoro::Task<void> AuthNotifier::resetPassword(QString email, QString code, QString password,
                                              QString confirmation) {
    auto run = signIn([=](data::PhysicsApi& api) {
        return api.resetPassword(email, code, password, confirmation);
    });
    co_await std::move(run);
}

// --- profile -----------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::setUser(AppUser user) {
    const auto self = retain();
    const auto secure = ref().read(secureStoreProvider);
    co_await secure->writeUserJson(user.toJson());
    // The sign-in screen lists the remembered account under the name of now.
    auto rename = ref().notifierHandle(deviceAccountsProvider)->rename(user);
    co_await std::move(rename);
    // Read only after the awaits: if the pupil signed out during them, the updated user is not
    // published.
    const AuthState* now = current();
    if (const AuthSignedIn* in = now ? signedIn(*now) : nullptr)
        publish(AuthSignedIn{std::move(user), in->isNewUser, false});
}

QCoro::Task<void> AuthNotifier::updateProfile(models::UpdateMeRequest change) {
    const auto self = retain();
    // A change with no field set sends no request. clearStream counts as a change by itself, since
    // an absent streamId means only that the stream is not being set.
    if (!change.name && !change.schoolYearId && !change.streamId && !change.clearStream &&
        !change.locale)
        co_return;
    const auto backend = api();
    AppUser user = co_await backend->updateMe(std::move(change));
    co_await setUser(std::move(user));
}

// A service error is swallowed and the known user stays, so callers cannot tell from the result
// whether anything was refreshed.
QCoro::Task<void> AuthNotifier::refreshUser() {
    const auto self = retain();
    try {
        const auto backend = api();
        AppUser user = co_await backend->me();
        co_await setUser(std::move(user));
    } catch (const ApiException&) {
    }
}

QCoro::Task<void> AuthNotifier::changePassword(std::optional<QString> currentPassword,
                                               QString password, QString confirmation) {
    const auto self = retain();
    const auto backend = api();
    co_await backend->changePassword(std::move(currentPassword), std::move(password),
                                     std::move(confirmation));
    // The password is already changed here, so a service error in the refresh does not make the
    // change look failed.
    co_await refreshUser();
}

// --- session end -------------------------------------------------------------------------

QCoro::Task<void> AuthNotifier::signOut(bool everywhere) {
    // The service is told before the clean-up removes the stored session. If that request fails,
    // for example offline, the local session ends all the same.
    const auto self = retain();
    try {
        const auto backend = api();
        if (everywhere)
            co_await backend->logoutAll();
        else
            co_await backend->logout();
    } catch (const std::exception& e) {
        qDebug() << "[auth] sign-out not confirmed by the service:" << e.what();
    }
    co_await endSession();
}

QCoro::Task<void> AuthNotifier::deleteAccount(std::optional<QString> password) {
    // The email is copied now because the session end drops the user, and the remembered account
    // is removed by email after the request.
    const auto self = retain();
    const AuthState* now = current();
    const AuthSignedIn* in = now ? signedIn(*now) : nullptr;
    const QString email = in ? in->user.email : QString();

    const auto backend = api();
    // A refusal, such as for a wrong password, is thrown from here with the session and local data
    // untouched.
    co_await backend->deleteAccount(std::move(password));
    if (!email.isEmpty())
        co_await ref().notifierHandle(deviceAccountsProvider)->remove(email);
    try {
        const auto gateway = googleGateway();
        co_await gateway->disconnect();
    } catch (...) {
    }
    co_await endSession();
}

QCoro::Task<void> AuthNotifier::endSession(const ApiException& reason) {
    co_await endSessionWith(reason);
}

QCoro::Task<void> AuthNotifier::endSession() {
    co_await endSessionWith(std::nullopt);
}

// Overlapping calls wait for the one clean-up that m_pendingEnd holds, and the state carries the
// reason of the call that started it. The closure refers to this frame's `reason`, which cleanup
// takes over by value.
QCoro::Task<void> AuthNotifier::endSessionWith(std::optional<ApiException> reason) {
    const auto self = retain();
    const core::SharedFuture<void> pending =
        m_pendingEnd.join([this, &reason] { return cleanup(std::move(reason)); });
    co_await pending;
}

QCoro::Task<void> AuthNotifier::cleanup(std::optional<ApiException> reason) {
    const auto self = retain();
    // Advanced before the first await, so a start or background check in flight sees itself
    // overtaken and does not publish the old user after the clean-up.
    m_generation.advance();
    m_lastResult.reset();

    // The stored session goes first, so an app closed midway does not start signed in again. Each
    // closure reads its provider only when its turn comes, so a failing read costs that step
    // alone.
    std::vector<Step> steps{
        {"stored session", [this] { return ref().read(secureStoreProvider)->clearSession(); }},
        {"response cache", [this] { return ref().read(jsonCacheProvider)->clear(); }},
        {"leftover folders", [this] { return ref().read(offlineHousekeepingProvider)->run(); }},
        {"outbox", [this] { return ref().read(outboxProvider)->clear(); }},
        {"saved documents", [this] { return ref().read(downloadManagerProvider)->clearAll(); }},
        {"image bytes",
         []() -> QCoro::Task<void> {
             core::imageByteCache().clear();
             co_return;
         }},
        {"quiz drafts", [this] { return removeQuizDrafts(ref().read(localStoreProvider)); }},
        {"google sign-in", [this] { return googleGateway()->signOut(); }},
    };
    co_await runSteps(std::move(steps));

    // The container may have gone during the steps, and then there is no state left to publish to.
    if (!mounted())
        co_return;
    try {
        reloadSavedDocumentsAfterSessionEnd(ref());
    } catch (const std::exception& e) {
        qDebug() << "[auth] saved documents not reloaded:" << e.what();
    }
    // Published last, and also after failed steps: listeners that react to signed-out find that
    // each step has had its turn.
    publish(AuthSignedOut{std::move(reason)});
}

} // namespace orva::providers
