// Sign-in, password reset and the profile, played over the demo accounts.
#include "core/json/json_coercion.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "models/model_json.h"

namespace orva::data {

using namespace demo_json;

namespace {

// The product is 7,776,000 seconds. The LL suffix keeps the arithmetic in 64 bits, and authResult
// adds the result to the context's now to give expires_at.
constexpr qint64 kTokenLifetimeSeconds = 90LL * 24 * 60 * 60;

// The service's sign-in answer; every sign-in has just set the session.
AuthResult authResult(DemoFrame& frame, const Json& record, bool isNewUser,
                      std::optional<bool> linked = std::nullopt) {
    // The context must be taken here, after the sign-in has been awaited, so that the user is
    // rendered under the session just opened. One taken before the sign-in would describe whoever
    // was signed in earlier.
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    // A record without a readable integer id gets the token for id 0 instead of failing.
    Json json = {
        {"token", text(DemoAccounts::tokenFor(core::asInt(core::field(record, "id")).value_or(0)))},
        {"expires_at", text(models::isoUtc(context.now.addSecs(kTokenLifetimeSeconds)))},
        {"is_new_user", isNewUser},
    };
    // Left out altogether when the caller gave no value, so the parser can tell "does not apply"
    // from false. Only googleBody passes one.
    if (linked)
        json["linked"] = *linked;
    json["user"] = resources.userJson(record);
    return AuthResult::fromJson(json);
}

// Takes its own context on each call, so a body that has just changed the record must call this
// after awaiting the change, as updateMeBody does.
AppUser userOf(DemoFrame& frame, const Json& record) {
    const DemoContext context = frame.context();
    return AppUser::fromJson(frame.resources(context).userJson(record));
}

// The password work a call will ask for, started on a worker before its latency; the handle
// travels with the call and drops what it did not use. `password` is checked against `record`'s
// digest when both are given; `fresh` is digested anew.
using Started = std::shared_ptr<void>;
// Called by the public methods before they hand over to run, so the digest work overlaps the
// simulated latency instead of adding to it. Both kinds of work are optional: a login to a current
// account only checks, a registration only digests, and a password change does both.
Started startPasswordWork(DemoFrame& frame, const std::optional<Json>& record,
                          const std::optional<QString>& password,
                          const std::optional<QString>& fresh) {
    // Stays empty unless there is a record, a non-empty password and a stored digest to compare
    // with. A record without password_hash therefore starts no check, and the verdict is left to
    // the account method that runs later.
    std::optional<DemoPasswordCheck> check;
    if (record && password && !password->isEmpty())
        if (const auto stored = core::asString(core::field(*record, "password_hash")))
            check = DemoPasswordCheck{*stored, core::read::text(*record, "email"), *password};
    // An empty new password counts as none, so no worker time is spent on text that is not worth
    // digesting.
    const bool wanted = fresh && !fresh->isEmpty();
    return frame.digests().start(wanted ? fresh : std::nullopt, std::move(check));
}

// Read when the public method is called, before the latency; the body looks at the session again
// for itself. None when nobody is signed in or when the stored id no longer has a user, and
// startPasswordWork then makes no check.
std::optional<Json> sessionRecord(DemoFrame& frame) {
    const auto id = frame.store().sessionUserId();
    return id ? frame.store().user(*id) : std::nullopt;
}

// "is_new_user" says whether this call made the account, whichever way it came in.
Task<AuthResult> loginBody(DemoFrame& frame, QString email, QString password, Started) {
    // The address goes on as it was typed. The trimmed, lower-case form made in
    // DemoPhysicsApi::login serves only to find the record for the early digest work.
    const DemoSignIn signIn = co_await frame.accounts().login(email, password);
    co_return authResult(frame, signIn.record, signIn.created);
}

// The unnamed Started parameter is taken by value so that the coroutine holds the handle for as
// long as the body lives. The other arguments are values for the same reason: they must survive
// the suspension at co_await, while the frame is only referenced and must outlive the task.
Task<AuthResult> registerBody(DemoFrame& frame, RegisterRequest request, Started) {
    const Json record = co_await frame.accounts().registerAccount(request);
    co_return authResult(frame, record, true);
}

// Takes no Started handle, since a device sign-in carries no password to digest.
Task<AuthResult> deviceBody(DemoFrame& frame, DeviceLoginRequest request) {
    const DemoSignIn signIn = co_await frame.accounts().device(request);
    co_return authResult(frame, signIn.record, signIn.created);
}

// The only sign-in that reports "linked", which it copies from the account layer's answer.
Task<AuthResult> googleBody(DemoFrame& frame) {
    const DemoSignIn signIn = co_await frame.accounts().google();
    co_return authResult(frame, signIn.record, signIn.created, signIn.linked);
}

// forgot is called without an await. Because co_return makes this a coroutine, anything it throws
// still reaches the caller through the task.
Task<std::chrono::seconds> forgotBody(DemoFrame& frame, QString email) {
    co_return frame.accounts().forgot(email);
}

// The bare co_return is what makes this a coroutine; without it the function would have to build
// and return a Task itself.
Task<void> verifyBody(DemoFrame& frame, QString email, QString code) {
    frame.accounts().verify(email, code);
    co_return;
}

// A successful reset also signs the pupil in, so it answers with a token and user just as
// loginBody does.
Task<AuthResult> resetBody(DemoFrame& frame, QString email, QString code, QString password,
                           QString confirmation, Started) {
    const DemoSignIn signIn = co_await frame.accounts().reset(email, code, password, confirmation);
    co_return authResult(frame, signIn.record, signIn.created);
}

// Shared by logout and logoutAll.
Task<void> logoutBody(DemoFrame& frame) {
    co_await frame.accounts().logout();
}

// The current account is looked up when the body runs, not when me() is called, so a session
// change during the latency is seen.
Task<AppUser> meBody(DemoFrame& frame) {
    co_return userOf(frame, frame.accounts().current());
}

// The record returned by update is the one rendered, so the answer shows the new values without
// another lookup.
Task<AppUser> updateMeBody(DemoFrame& frame, UpdateMeRequest request) {
    const Json record = co_await frame.accounts().update(frame.seed(), request);
    co_return userOf(frame, record);
}

// The optional current password is passed on even when it is missing; whether that is acceptable
// is decided by the account method, not here.
Task<void> changePasswordBody(DemoFrame& frame, std::optional<QString> currentPassword,
                              QString password, QString confirmation, Started) {
    co_await frame.accounts().changePassword(currentPassword, password, confirmation);
}

Task<void> deleteAccountBody(DemoFrame& frame, std::optional<QString> password, Started) {
    co_await frame.accounts().deleteCurrent(password);
}

} // namespace

// The steps must keep this order: find the record, start the digest work, then call run. Starting
// the work inside the body would put its cost after the latency.
Task<AuthResult> DemoPhysicsApi::login(QString email, QString password) {
    // An account of that address is checked; a new one, or one of the older digest form, gets
    // a new digest.
    const auto record = m_frame->store().userByEmail(email.trimmed().toLower());
    const auto stored =
        record ? core::asString(core::field(*record, "password_hash")) : std::nullopt;
    // Three cases: no record gives true, a record with an older digest gives true, and a record
    // with a current digest gives false. A record with no digest at all also gives false, since
    // there is nothing to upgrade.
    const bool fresh = !record || (stored && isLegacyDemoPasswordDigest(*stored));
    // For an older digest the same password is used twice, once to check the stored value and once
    // to make its replacement.
    Started started = startPasswordWork(*m_frame, record, password,
                                        fresh ? std::optional<QString>(password) : std::nullopt);
    return m_frame->run(false, &loginBody, email, password, started);
}

// Only a new digest is started; no record is passed because there is no stored one to check
// against.
Task<AuthResult> DemoPhysicsApi::registerAccount(RegisterRequest request) {
    Started started = startPasswordWork(*m_frame, std::nullopt, std::nullopt, request.password);
    return m_frame->run(false, &registerBody, request, started);
}

Task<AuthResult> DemoPhysicsApi::loginWithDevice(DeviceLoginRequest request) {
    return m_frame->run(false, &deviceBody, request);
}

Task<AuthResult> DemoPhysicsApi::loginWithGoogle(QString) {
    return m_frame->run(false, &googleBody); // the token is not read
}

Task<std::chrono::seconds> DemoPhysicsApi::forgotPassword(QString email) {
    return m_frame->run(false, &forgotBody, email);
}

Task<void> DemoPhysicsApi::verifyResetCode(QString email, QString code) {
    return m_frame->run(false, &verifyBody, email, code);
}

// The emailed code stands in for the old password, so just the new one is digested and nothing is
// checked early.
Task<AuthResult> DemoPhysicsApi::resetPassword(QString email, QString code, QString password,
                                               QString confirmation) {
    Started started = startPasswordWork(*m_frame, std::nullopt, std::nullopt, password);
    return m_frame->run(false, &resetBody, email, code, password, confirmation, started);
}

Task<void> DemoPhysicsApi::logout() {
    return m_frame->run(false, &logoutBody);
}

// The demo store keeps a single session user, so leaving every device comes down to the same body
// as logout.
Task<void> DemoPhysicsApi::logoutAll() {
    return m_frame->run(false, &logoutBody);
}

Task<AppUser> DemoPhysicsApi::me() {
    return m_frame->run(true, &meBody);
}

Task<AppUser> DemoPhysicsApi::updateMe(UpdateMeRequest request) {
    return m_frame->run(true, &updateMeBody, request);
}

// Starts both kinds of work: the current password against the session's record and a digest of the
// new one. With no current password only the second is started.
Task<void> DemoPhysicsApi::changePassword(std::optional<QString> currentPassword, QString password,
                                          QString confirmation) {
    Started started =
        startPasswordWork(*m_frame, sessionRecord(*m_frame), currentPassword, password);
    return m_frame->run(true, &changePasswordBody, currentPassword, password, confirmation,
                        started);
}

// The password is only checked here, as a deleted account needs no new digest.
Task<void> DemoPhysicsApi::deleteAccount(std::optional<QString> password) {
    Started started = startPasswordWork(*m_frame, sessionRecord(*m_frame), password, std::nullopt);
    return m_frame->run(true, &deleteAccountBody, password, started);
}

} // namespace orva::data
