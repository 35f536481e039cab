#pragma once
// The local accounts of the demo backend: the user records, the signed-in user, the password
// digests and the settings that govern sign-in.

#include "core/json/json.h"
#include "core/network/api_exception.h"
#include "data/demo/demo_password.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace orva::core {
class Clock;
}

namespace orva::models {
struct DeviceLoginRequest;
struct RegisterRequest;
struct UpdateMeRequest;
} // namespace orva::models

namespace orva::data {

class DemoSeed;
class DemoStore;

struct DemoAccountSettings {
    // E-mail sign-in always refuses this password as wrong credentials.
    QString refusedPassword = QStringLiteral("nope-entry-xyz");
    // The addresses are compared with the trimmed lower-case input, so they are lower case.
    QString disabledEmail = QStringLiteral("disabled@example.com");
    QString takenEmail = QStringLiteral("taken@example.com");
    QString googleAccountEmail = QStringLiteral("google.pupil@example.com");
    QString acceptedResetCode = QStringLiteral("740918");
    QString expiredResetCode = QStringLiteral("828282");
    // The sample number the device sign-in shows with a refused phone.
    QString samplePhone = QStringLiteral("0555123456");
    DemoPasswordSettings passwords{};
};

// The outcome of a sign-in: the signed-in record and whether the call created it (and, for
// Google, linked the provider to an existing account).
struct DemoSignIn {
    bool created = false;
    bool linked = false;
    Json record;
};

// Built outside the coroutines: GCC 12 mishandles a braced temporary in co_return.
DemoSignIn signedIn(bool created, bool linked, Json record);

class DemoAccounts {
public:
    // `digests` (when given, outliving the accounts) supplies the digests and checks, collecting
    // the work a call started ahead; without it they are computed here.
    DemoAccounts(DemoStore& store, const core::Clock& clock, DemoAccountSettings settings = {},
                 DemoDigests* digests = nullptr);

    DemoStore& store() const { return *m_store; }
    const DemoAccountSettings& settings() const { return m_settings; }
    QDateTime now() const; // UTC

    // Replaces every plain-text "password" left by older versions with a digest; writes
    // nothing when there is none.
    QCoro::Task<> hashLegacyPasswords();

    // The signed-in user's record; throws ApiException unauthenticated (401) when nobody is
    // signed in or the session's account has gone.
    Json current() const;
    // The current record's id, 0 when unreadable; throws like current().
    qint64 currentId() const;

    // Sign-in. Each checks everything before its first write, so a refusal stores nothing;
    // each success sets the session to the signed-in record.
    QCoro::Task<DemoSignIn> login(QString email, QString password);
    QCoro::Task<Json> registerAccount(models::RegisterRequest request);
    QCoro::Task<DemoSignIn> device(models::DeviceLoginRequest request);
    QCoro::Task<DemoSignIn> google();
    QCoro::Task<> logout();
    // "couy-aezlg-<id>": handed out, never read back (the session decides who is signed in).
    static QString tokenFor(qint64 id);

    // Password reset with the fixed codes, and the signed-in user's profile.
    static constexpr std::chrono::seconds resendDelay{60};
    std::chrono::seconds forgot(const QString& email) const;
    void verify(const QString& email, const QString& code) const;
    QCoro::Task<DemoSignIn> reset(QString email, QString code, QString password,
                                  QString confirmation);
    QCoro::Task<Json> update(const DemoSeed& seed, models::UpdateMeRequest request);
    QCoro::Task<> changePassword(std::optional<QString> currentPassword, QString password,
                                 QString confirmation);
    QCoro::Task<> deleteCurrent(std::optional<QString> password);

    // validationFailed (422) with the fields in order; the message is the first one.
    static core::ApiException fieldErrors(const core::FieldErrors& errors);
    static core::ApiException fieldError(const QString& field, const QString& message);

    // A copy with a fresh digest of `password` and no plain text; saves nothing.
    Json withPassword(const Json& record, const QString& password) const;
    // A copy without "password".
    static Json withoutPlaintext(const Json& record);
    // False when no password is given or the record holds no digest.
    bool passwordMatches(const Json& record, const std::optional<QString>& password) const;

private:
    QCoro::Task<Json> create(QString email, bool emailVerified, QString name,
                             std::optional<QString> password, QStringList providers);
    // Stamps "last_login_at", saves the record and signs it in.
    QCoro::Task<Json> touch(Json record);
    void requireEmail(const QString& email) const;
    void checkCode(const QString& code) const;
    // The policy message for `password`, then the confirmation check, into `errors`.
    static void checkNewPassword(const QString& password, const QString& confirmation,
                                 core::FieldErrors& errors);

    DemoStore* m_store;
    const core::Clock* m_clock;
    DemoAccountSettings m_settings;
    DemoDigests* m_digests;
};

namespace demo_auth_detail {

// Accounts written before the flag existed had a password.
bool hasPassword(const Json& record);

inline void add(core::FieldErrors& errors, const QString& field, const QString& message) {
    errors.append({field, QStringList{message}});
}

} // namespace demo_auth_detail

} // namespace orva::data
