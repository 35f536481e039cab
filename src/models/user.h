#pragma once
// The signed-in learner with the school-year and stream references, the answer of every
// sign-in, and the bodies of the registration, device sign-in and profile-change requests.

#include "core/json/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::models {

struct YearRef {
    qint64 id = 0;
    QString slug;
    QString name;
    QString shortName;

    static YearRef fromJson(const Json& json);
    // The reference when the value is an object, else none.
    static std::optional<YearRef> maybe(const Json& value);
    Json toJson() const;

    bool operator==(const YearRef&) const = default;
};

struct StreamRef {
    qint64 id = 0;
    QString slug;
    QString name;

    static StreamRef fromJson(const Json& json);
    static std::optional<StreamRef> maybe(const Json& value);
    Json toJson() const;

    bool operator==(const StreamRef&) const = default;
};

struct AppUser {
    qint64 id = 0;
    QString name;
    QString email;
    bool emailVerified = false;
    std::optional<QString> avatarUrl;
    bool hasPassword = true;
    QStringList providers; // linked sign-in providers, such as "google"
    std::optional<qint64> schoolYearId;
    std::optional<qint64> streamId;
    std::optional<YearRef> schoolYear;
    std::optional<StreamRef> stream;
    QString locale = QStringLiteral("ar");
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastLoginAt;
    bool isDeviceAccount = true;
    std::optional<QString> phone;
    std::optional<QDate> birthDate;

    static AppUser fromJson(const Json& json);
    // Every key, missing values as null; read back by fromJson to the same user.
    Json toJson() const;

    // The first word of the trimmed name; empty for a blank name.
    QString firstName() const;
    bool hasGoogle() const { return providers.contains(QStringLiteral("google")); }

    bool operator==(const AppUser&) const = default;
};

struct AuthResult {
    QString token;
    AppUser user;
    bool isNewUser = false;
    bool linked = false; // a Google sign-in was linked to an existing account

    static AuthResult fromJson(const Json& json);
};

struct RegisterRequest {
    QString name;
    QString email;
    QString password;
    QString passwordConfirmation;

    // Name and email trimmed; passwords as entered.
    Json toJson(const QString& deviceName) const;
};

// Every field is optional; an empty request is valid.
struct DeviceLoginRequest {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QDate> birthDate;

    Json toJson(const QString& deviceName) const;
    // YYYY-MM-DD from the date's own calendar fields.
    static QString ymd(const QDate& date);
};

struct UpdateMeRequest {
    std::optional<QString> name;
    std::optional<qint64> schoolYearId;
    std::optional<qint64> streamId;
    bool clearStream = false; // remove the stream: "stream_id": null
    std::optional<QString> locale;

    Json toJson() const;
};

} // namespace orva::models
