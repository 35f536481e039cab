// Password reset with the fixed codes, and the signed-in user's profile, password and deletion.
#include "core/json/json_coercion.h"
#include "data/demo/demo_auth.h"
#include "data/demo/demo_seed.h"
#include "data/demo/demo_store.h"
#include "models/user.h"

namespace orva::data {

namespace {

using core::ApiErrorCode;
using core::ApiException;

// One message covers three cases in update(): an unknown stream, no known year to compare with,
// and a stream of another year.
const QString kStreamNotOfYear = QStringLiteral("الشعبة لا تنتمي إلى السنة المختارة.");

using demo_auth_detail::add;
bool hasField(const core::FieldErrors& errors, const QString& field) {
    // The errors are an ordered list of pairs, not a map, so the lookup walks it.
    for (const auto& [name, messages] : errors)
        if (name == field)
            return true;
    return false;
}

using demo_auth_detail::hasPassword;
} // namespace

void DemoAccounts::checkCode(const QString& code) const {
    // Both fixed codes are compared after trimming, so spaces around a pasted code do no harm. A
    // code that is neither of them is reported as invalid.
    const QString trimmed = code.trimmed();
    if (trimmed == m_settings.acceptedResetCode)
        return;
    if (trimmed == m_settings.expiredResetCode)
        throw ApiException(ApiErrorCode::otpExpired, {.status = 422});
    throw ApiException(ApiErrorCode::otpInvalid, {.status = 422});
}

std::chrono::seconds DemoAccounts::forgot(const QString& email) const {
    // Only the form of the address is checked. No account is looked up, so an unknown address gets
    // the same delay as a known one.
    requireEmail(email.trimmed().toLower());
    return resendDelay;
}

void DemoAccounts::verify(const QString& email, const QString& code) const {
    // Writes nothing and leaves no mark that the code was accepted, which is why reset() checks
    // address and code again.
    requireEmail(email.trimmed().toLower());
    checkCode(code);
}

QCoro::Task<DemoSignIn> DemoAccounts::reset(QString email, QString code, QString password,
                                            QString confirmation) {
    const QString e = email.trimmed().toLower();
    requireEmail(e);
    checkCode(code);
    core::FieldErrors errors;
    // Address and code have thrown on their own by now; the password errors are gathered, then
    // thrown together, before the disabled address is refused and before the store is touched.
    checkNewPassword(password, confirmation, errors);
    if (!errors.isEmpty())
        throw fieldErrors(errors);
    if (e == m_settings.disabledEmail)
        throw ApiException(ApiErrorCode::accountDisabled, {.status = 403});
    const auto found = m_store->userByEmail(e);
    if (!found) {
        // An unknown address gets a new account instead of an error. Its e-mail counts as verified
        // because the code was accepted, and its name is the part before the "@".
        Json record = co_await create(e, true, e.section(u'@', 0, 0), password, QStringList());
        co_return signedIn(true, false, std::move(record));
    }
    Json record = withPassword(*found, password);
    // The accepted code also verifies the address of an existing account. Digest and flag are
    // still only in the local copy here; touch() saves both and signs the user in.
    record["email_verified"] = true;
    Json touched = co_await touch(std::move(record));
    co_return signedIn(false, false, std::move(touched));
}

QCoro::Task<Json> DemoAccounts::update(const DemoSeed& seed, models::UpdateMeRequest request) {
    const Json record = current();
    // Changes go into the copy while the stored values stay readable in the original. Any error
    // throws before the save, so a request is applied whole or not at all.
    Json copy = record;
    core::FieldErrors errors;

    if (request.name) {
        const QString name = request.name->trimmed();
        // Counts code points, not UTF-16 units: a single emoji stored as a surrogate pair has
        // length 1 here and is refused.
        if (name.toUcs4().size() >= 2)
            copy["name"] = core::toStdString(name);
        else
            add(errors, QStringLiteral("name"), QStringLiteral("الاسم قصير جدًا."));
    }
    // A requested stream is judged against the year the user will have afterwards: the one in this
    // request if given, else the stored one.
    const std::optional<qint64> year = request.schoolYearId
                                           ? request.schoolYearId
                                           : core::asInt(core::field(record, "school_year_id"));
    if (request.schoolYearId) {
        if (!seed.year(*request.schoolYearId))
            add(errors, QStringLiteral("school_year_id"),
                QStringLiteral("السنة الدراسية المختارة غير موجودة."));
        // Set even when the year was just found unknown; the error already recorded keeps the copy
        // from being saved.
        copy["school_year_id"] = *request.schoolYearId;
    }
    // The order of the branches decides: a stream id wins over clearStream, and the stored stream
    // is looked at only when the year alone is sent.
    if (request.streamId) {
        const SeedStream* stream = seed.stream(*request.streamId);
        if (!stream || !year || stream->schoolYearId != *year)
            add(errors, QStringLiteral("stream_id"), kStreamNotOfYear);
        else
            copy["stream_id"] = *request.streamId;
    } else if (request.clearStream) {
        copy["stream_id"] = nullptr;
    } else if (request.schoolYearId) {
        // A new year keeps the old stream only if it belongs to that year. Moving from year 2 with
        // a stream of year 2 to year 3 clears the stream, and the check below then asks for a new
        // one if year 3 has streams.
        const auto kept = core::asInt(core::field(record, "stream_id"));
        const SeedStream* stream = kept ? seed.stream(*kept) : nullptr;
        if (!stream || stream->schoolYearId != *request.schoolYearId)
            copy["stream_id"] = nullptr;
    }
    const bool changesPlace = request.schoolYearId || request.streamId || request.clearStream;
    // Runs only when year or stream is being changed, so a user with no stream yet can still
    // change name or language. It is skipped after a year or stream error, which would otherwise
    // bring a second, misleading message.
    if (changesPlace && !hasField(errors, QStringLiteral("school_year_id")) &&
        !hasField(errors, QStringLiteral("stream_id"))) {
        const auto copyYear = core::asInt(core::field(copy, "school_year_id"));
        const SeedYear* seedYear = copyYear ? seed.year(*copyYear) : nullptr;
        const bool noStream = !core::asInt(core::field(copy, "stream_id"));
        if (seedYear && !seedYear->streams.isEmpty() && noStream)
            add(errors, QStringLiteral("stream_id"),
                QStringLiteral("اختر شعبتك في هذه السنة الدراسية."));
    }
    if (request.locale) {
        static const QStringList known{QStringLiteral("ar"), QStringLiteral("fr"),
                                       QStringLiteral("en")};
        if (known.contains(*request.locale))
            copy["locale"] = core::toStdString(*request.locale);
        else
            add(errors, QStringLiteral("locale"), QStringLiteral("اللغة المختارة غير مدعومة."));
    }
    if (!errors.isEmpty())
        throw fieldErrors(errors);
    co_await m_store->saveUser(copy);
    co_return copy;
}

QCoro::Task<> DemoAccounts::changePassword(std::optional<QString> currentPassword, QString password,
                                           QString confirmation) {
    const Json record = current();
    core::FieldErrors errors;
    // An account without a password has nothing to confirm, so it can set its first one here;
    // withPassword() then turns its has_password flag on.
    if (hasPassword(record) && !passwordMatches(record, currentPassword))
        add(errors, QStringLiteral("current_password"),
            QStringLiteral("كلمة المرور الحالية غير صحيحة."));
    checkNewPassword(password, confirmation, errors);
    if (!errors.isEmpty())
        throw fieldErrors(errors);
    co_await m_store->saveUser(withPassword(record, password));
}

QCoro::Task<> DemoAccounts::deleteCurrent(std::optional<QString> password) {
    const Json record = current();
    if (hasPassword(record)) {
        // A missing password fails this check too, since passwordMatches() answers false when none
        // is given.
        if (!passwordMatches(record, password))
            throw fieldError(QStringLiteral("password"), QStringLiteral("كلمة المرور غير صحيحة."));
    } else if (password && *password != u"DELETE") {
        throw fieldError(QStringLiteral("confirm"),
                         QStringLiteral("اكتب DELETE لتأكيد حذف الحساب."));
    }
    co_await m_store->deleteUser(core::asInt(core::field(record, "id")).value_or(0));
}

} // namespace orva::data
