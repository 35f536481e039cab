#pragma once
// The local accounts of the demo backend: the user records, the signed-in user, the password
// digests and the settings that govern sign-in.

#include "core/json/json.h"
#include "data/demo/demo_password.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {
class Clock;
}

namespace orva::data {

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
    DemoPasswordSettings passwords{};
};

class DemoAccounts {
public:
    DemoAccounts(DemoStore& store, const core::Clock& clock, DemoAccountSettings settings = {});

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

    // A copy with a fresh digest of `password` and no plain text; saves nothing.
    Json withPassword(const Json& record, const QString& password) const;
    // A copy without "password".
    static Json withoutPlaintext(const Json& record);
    // False when no password is given or the record holds no digest.
    bool passwordMatches(const Json& record, const std::optional<QString>& password) const;

private:
    DemoStore* m_store;
    const core::Clock* m_clock;
    DemoAccountSettings m_settings;
};

} // namespace orva::data
