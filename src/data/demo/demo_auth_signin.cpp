// The sign-in paths of the demo accounts: e-mail, registration, the device profile, Google and
// sign-out.
#include "core/json/json_coercion.h"
#include "core/validation/validators.h"
#include "data/demo/demo_auth.h"
#include "data/demo/demo_store.h"
#include "models/model_json.h"
#include "models/user.h"

#include <QRegularExpression>

namespace orva::data {

namespace {

using core::ApiErrorCode;
using core::ApiException;

const QString kEmailInvalid = QStringLiteral("البريد الإلكتروني غير صالح.");
const QString kPasswordRequired = QStringLiteral("كلمة المرور مطلوبة.");
const QString kNameTooShort = QStringLiteral("الاسم قصير جدًا.");
const QString kEmailTaken = QStringLiteral("هذا البريد مسجّل مسبقًا.");
const QString kPasswordsDiffer = QStringLiteral("كلمتا المرور غير متطابقتين.");
const QString kDeviceNameMissing = QStringLiteral("اكتب اسمك لإنشاء حسابك على هذا الجهاز.");
const QString kBirthDateMissing = QStringLiteral("أدخل تاريخ ميلادك.");
const QString kBirthDateInvalid = QStringLiteral("تاريخ الميلاد غير صحيح.");
const QString kPhoneInvalid = QStringLiteral("رقم الهاتف غير صحيح. مثال: ");
const QString kGoogleName = QStringLiteral("أورفا");
// Serves both as the provider list of a new Google account and, through first(), as the name
// looked for in existing ones.
const QStringList kGoogleOnly{QStringLiteral("google")};

bool isEmail(const QString& address) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    return pattern.match(address).hasMatch();
}

qsizetype codePoints(const QString& text) {
    return text.toUcs4().size();
}

QString normalEmail(const QString& address) {
    return address.trimmed().toLower();
}

QString localPart(const QString& email) {
    return email.section(u'@', 0, 0);
}

ApiException invalidCredentials() {
    return ApiException(ApiErrorCode::invalidCredentials, {.status = 422});
}

ApiException accountDisabled() {
    return ApiException(ApiErrorCode::accountDisabled, {.status = 403});
}

using demo_auth_detail::add;
using demo_auth_detail::hasPassword;
} // namespace

DemoSignIn signedIn(bool created, bool linked, Json record) {
    DemoSignIn result;
    result.created = created;
    result.linked = linked;
    result.record = std::move(record);
    return result;
}

ApiException DemoAccounts::fieldErrors(const core::FieldErrors& errors) {
    // The first message of the first field becomes the message of the whole exception, so the
    // order in which callers add errors decides what is shown. With no errors the message stays
    // unset.
    std::optional<QString> message;
    if (!errors.isEmpty() && !errors.first().second.isEmpty())
        message = errors.first().second.first();
    return ApiException(ApiErrorCode::validationFailed,
                        {.message = message, .status = 422, .fieldErrors = errors});
}

ApiException DemoAccounts::fieldError(const QString& field, const QString& message) {
    return fieldErrors({{field, QStringList{message}}});
}

void DemoAccounts::requireEmail(const QString& email) const {
    if (!isEmail(email))
        throw fieldError(QStringLiteral("email"), kEmailInvalid);
}

void DemoAccounts::checkNewPassword(const QString& password, const QString& confirmation,
                                    core::FieldErrors& errors) {
    const QString field = QStringLiteral("password");
    // Adds at most one error. The confirmation is compared only once the password meets the
    // policy, so a weak password is not also reported as differing.
    if (const auto breach = core::passwordPolicyError(password)) {
        switch (*breach) {
        case core::ValidationError::passwordNeedsLetter:
            add(errors, field, QStringLiteral("كلمة المرور يجب أن تحتوي على حرف واحد على الأقل."));
            break;
        case core::ValidationError::passwordNeedsDigit:
            add(errors, field, QStringLiteral("كلمة المرور يجب أن تحتوي على رقم واحد على الأقل."));
            break;
        default:
            add(errors, field, QStringLiteral("كلمة المرور 8 أحرف على الأقل، مع حرف ورقم."));
            break;
        }
    } else if (password != confirmation) {
        add(errors, QStringLiteral("password_confirmation"), kPasswordsDiffer);
    }
}

QString DemoAccounts::tokenFor(qint64 id) {
    return QStringLiteral("couy-aezlg-") + QString::number(id);
}

QCoro::Task<Json> DemoAccounts::create(QString email, bool emailVerified, QString name,
                                       std::optional<QString> password, QStringList providers) {
    // The local name hides the method, hence this->. One reading of the clock fills both time
    // stamps, so a new account has equal created_at and last_login_at.
    const QString now = models::isoUtc(this->now());
    const qint64 id = co_await m_store->nextId(QStringLiteral("users"));
    Json list = Json::array();
    for (const QString& provider : std::as_const(providers))
        list.push_back(core::toStdString(provider));
    // Starts without a digest. When a password is given, withPassword() below replaces the null;
    // otherwise the null stays and has_password is false.
    Json record = {
        {"id", id},
        {"name", core::toStdString(name)},
        {"email", core::toStdString(email)},
        {"password_hash", nullptr},
        {"has_password", password.has_value()},
        {"providers", std::move(list)},
        {"email_verified", emailVerified},
        {"avatar_url", nullptr},
        {"school_year_id", nullptr},
        {"stream_id", nullptr},
        {"locale", "ar"},
        {"created_at", core::toStdString(now)},
        {"last_login_at", core::toStdString(now)},
    };
    if (password)
        record = withPassword(record, *password); // salted: never the older unsalted form
    // The record is stored before the session points to it, because current() refuses a session
    // whose user it cannot find. Callers need not sign the user in themselves.
    co_await m_store->saveUser(record);
    co_await m_store->setSession(id);
    co_return record;
}

QCoro::Task<Json> DemoAccounts::touch(Json record) {
    // Callers pass the record with their own changes already made, such as a new digest or
    // provider list, and this one save stores them together with the time stamp.
    record["last_login_at"] = core::toStdString(models::isoUtc(now()));
    co_await m_store->saveUser(record);
    co_await m_store->setSession(core::asInt(core::field(record, "id")).value_or(0));
    co_return record;
}

QCoro::Task<DemoSignIn> DemoAccounts::login(QString email, QString password) {
    const QString e = normalEmail(email);
    requireEmail(e);
    if (password.isEmpty())
        throw fieldError(QStringLiteral("password"), kPasswordRequired);
    // The disabled address is refused before any password is judged, so it gets the same 403
    // whether the password is right or wrong.
    if (e == m_settings.disabledEmail)
        throw accountDisabled();
    // Decided before the lookup, so these passwords are refused for unknown addresses too and
    // cannot open a new account. Five characters fail, six go on.
    if (password == m_settings.refusedPassword || codePoints(password) < 6)
        throw invalidCredentials();
    const auto found = m_store->userByEmail(e);
    if (!found) {
        // An unknown address signs up on the spot with the typed password. The e-mail stays
        // unverified, and the result is marked as created.
        Json record = co_await create(e, false, localPart(e), password, QStringList());
        co_return signedIn(true, false, std::move(record));
    }
    if (!passwordMatches(*found, password))
        throw invalidCredentials();
    Json record = *found;
    // A digest of the older unsalted form is replaced while the password is at hand.
    const auto stored = core::asString(core::field(record, "password_hash"));
    // Done only after the password has matched, so the new digest is surely made from the right
    // one. touch() below saves it.
    if (stored && isLegacyDemoPasswordDigest(*stored))
        record = withPassword(record, password);
    Json touched = co_await touch(std::move(record));
    co_return signedIn(false, false, std::move(touched));
}

QCoro::Task<Json> DemoAccounts::registerAccount(models::RegisterRequest request) {
    const QString e = normalEmail(request.email);
    const QString name = request.name.trimmed();
    core::FieldErrors errors;
    // The name, the address and the password are all examined before throwing, so a form with
    // three faults gets three messages at once. The order here is the order of the fields.
    if (codePoints(name) < 2)
        add(errors, QStringLiteral("name"), kNameTooShort);
    if (!isEmail(e))
        add(errors, QStringLiteral("email"), kEmailInvalid);
    else if (e == m_settings.takenEmail || m_store->userByEmail(e))
        add(errors, QStringLiteral("email"), kEmailTaken);
    checkNewPassword(request.password, request.passwordConfirmation, errors);
    if (!errors.isEmpty())
        throw fieldErrors(errors);
    co_return co_await create(e, false, name, request.password, QStringList());
}

QCoro::Task<DemoSignIn> DemoAccounts::device(models::DeviceLoginRequest request) {
    // One device account serves the installation.
    std::optional<Json> existing;
    const QList<Json> records = m_store->users();
    for (const Json& record : records) {
        if (core::asBool(core::field(record, "is_device_account"))) {
            // Copied out of the list, so it can be moved into touch() afterwards. The first
            // flagged record wins.
            existing = record;
            break;
        }
    }
    // With an account already there, the name, birth date and phone in the request are neither
    // checked nor stored.
    if (existing) {
        Json touched = co_await touch(std::move(*existing));
        co_return signedIn(false, false, std::move(touched));
    }
    // A missing name is reported alone, before the other fields are looked at. A name of one
    // letter is instead gathered with their errors.
    const QString name = request.name.value_or(QString()).trimmed();
    if (name.isEmpty())
        throw fieldError(QStringLiteral("name"), kDeviceNameMissing);
    core::FieldErrors errors;
    if (codePoints(name) < 2)
        add(errors, QStringLiteral("name"), kNameTooShort);
    if (!request.birthDate) {
        add(errors, QStringLiteral("birth_date"), kBirthDateMissing);
    } else {
        // Midnight UTC of the birth date must lie before the present moment, so tomorrow's date is
        // refused. The year 1940 is still accepted, 1939 is not.
        const QDateTime born(*request.birthDate, QTime(0, 0), Qt::UTC);
        if (!(born < now()) || request.birthDate->year() < 1940)
            add(errors, QStringLiteral("birth_date"), kBirthDateInvalid);
    }
    QString phone = request.phone.value_or(QString());
    static const QRegularExpression noise(QStringLiteral(R"([\s\-().])"));
    // Spaces, hyphens, dots and parentheses go before the match, and the stripped text is what
    // gets stored. "0555 12-34-56" becomes "0555123456": the prefix 0, then 5, then the eight
    // digits 55123456. "+2130555123456" fails, as a 0 may not follow the prefix.
    phone.remove(noise);
    static const QRegularExpression phonePattern(
        QStringLiteral(R"(^(?:0|\+213|00213)[1-9][0-9]{7,8}$)"));
    // The phone is optional: one left out, or made up of separators alone, passes and is stored as
    // null.
    if (!phone.isEmpty() && !phonePattern.match(phone).hasMatch())
        add(errors, QStringLiteral("phone"), kPhoneInvalid + m_settings.samplePhone);
    if (!errors.isEmpty())
        throw fieldErrors(errors);

    // create() has already saved the record and signed it in, but without the device fields, so
    // they are added and saved a second time. The is_device_account flag is what the loop above
    // looks for at the next sign-in.
    Json record = co_await create(QString(), false, name, std::nullopt, QStringList());
    record["is_device_account"] = true;
    record["phone"] = phone.isEmpty() ? Json(nullptr) : Json(core::toStdString(phone));
    record["birth_date"] = core::toStdString(models::DeviceLoginRequest::ymd(*request.birthDate));
    co_await m_store->saveUser(record);
    co_return signedIn(true, false, std::move(record));
}

QCoro::Task<DemoSignIn> DemoAccounts::google() {
    const auto found = m_store->userByEmail(m_settings.googleAccountEmail);
    const QStringList providers =
        found ? models::stringList(core::field(*found, "providers")) : QStringList();
    // True only for an existing account that does not list Google yet. It drives the refusal
    // below, the provider update and the flag in the result.
    const bool linked = found && !providers.contains(kGoogleOnly.first());
    // Linking Google to an account that has its own password would let anyone holding the
    // Google account take it over; the service refuses it, and so does the demo.
    if (linked && hasPassword(*found))
        throw invalidCredentials();
    // Comes after the refusal, so a refused link writes nothing to the store.
    co_await m_store->setGoogleSeen();
    if (!found) {
        Json record = co_await create(m_settings.googleAccountEmail, true, kGoogleName,
                                      std::nullopt, kGoogleOnly);
        // New whenever this call made the record, also after an earlier Google account went.
        co_return signedIn(true, false, std::move(record));
    }
    Json record = *found;
    if (linked) {
        // The known providers keep their order and Google is added at the end. An account that
        // already lists it skips this, so the name is not entered twice.
        Json list = Json::array();
        for (const QString& provider : providers)
            list.push_back(core::toStdString(provider));
        list.push_back(core::toStdString(kGoogleOnly.first()));
        record["providers"] = std::move(list);
    }
    // Set on each Google sign-in to an existing account, not only when linking, so an address
    // registered by e-mail becomes verified here.
    record["email_verified"] = true;
    Json touched = co_await touch(std::move(record));
    co_return signedIn(false, linked, std::move(touched));
}

QCoro::Task<> DemoAccounts::logout() {
    // Only the session is cleared; the user records stay. Until the next sign-in current() throws
    // 401, and so do the profile calls that start with it.
    co_await m_store->setSession(std::nullopt);
}

} // namespace orva::data
