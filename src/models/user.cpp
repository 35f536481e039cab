/*
 * Maps the signed-in user, the sign-in answer and the request bodies to and from JSON. Reading is
 * lenient: several fields accept two key spellings, and some missing values are derived from
 * others read earlier, so the order of lines in AppUser::fromJson matters. Writing uses a single
 * spelling per field. The user is written with nulls for missing values, while the device sign-in
 * and profile-change bodies leave unset fields out.
 */
#include "models/user.h"

#include "core/json/json.h"
#include "models/model_json.h"

namespace orva::models {

namespace {

// A plain day reads as that day; a zoned time as its day in UTC.
std::optional<QDate> calendarDate(const Json& value) {
    const auto text = asString(value);
    if (!text)
        return std::nullopt;
    // Text that does not parse as an ISO date gives no date rather than an error.
    const auto parsed = core::parseIsoDate(*text);
    if (!parsed)
        return std::nullopt;
    return parsed->date();
}

} // namespace

YearRef YearRef::fromJson(const Json& json) {
    YearRef y;
    y.id = integer(json, "id");
    y.slug = text(json, "slug");
    y.name = text(json, "name");
    // Either spelling is read, but toJson writes only "short_name". With neither, the short name
    // stays empty; it does not fall back to the name.
    if (const Json* shortName = firstOfRef(json, {"short_name", "shortName"}))
        y.shortName = asString(*shortName).value_or(QString());
    return y;
}

std::optional<YearRef> YearRef::maybe(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

Json YearRef::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["slug"] = slug;
    out["name"] = name;
    out["short_name"] = shortName;
    return out;
}

StreamRef StreamRef::fromJson(const Json& json) {
    return StreamRef{integer(json, "id"), text(json, "slug"), text(json, "name")};
}

std::optional<StreamRef> StreamRef::maybe(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

Json StreamRef::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["slug"] = slug;
    out["name"] = name;
    return out;
}

AppUser AppUser::fromJson(const Json& json) {
    AppUser u;
    u.id = integer(json, "id");
    u.name = text(json, "name");
    u.email = text(json, "email");
    // Only a real boolean counts; otherwise the verification time decides.
    if (const Json& verified = field(json, "email_verified"); verified.is_boolean())
        u.emailVerified = verified.get<bool>();
    else
        u.emailVerified = !field(json, "email_verified_at").is_null();
    u.avatarUrl = optText(json, "avatar_url");
    u.hasPassword = flag(json, "has_password", true);
    if (const Json* providers = firstOfRef(json, {"providers", "social_providers"}))
        u.providers = stringList(*providers);
    if (const Json* year = firstOfRef(json, {"school_year", "year"}))
        u.schoolYear = YearRef::maybe(*year);
    u.stream = StreamRef::maybe(field(json, "stream"));
    // The explicit id is tried first and the embedded reference only fills a gap, so schoolYear
    // must already be read. A "school_year" with id 3 and no id key gives 3; with "school_year_id"
    // 5 the result is 5, and schoolYear still holds 3.
    if (const Json* yearId = firstOfRef(json, {"school_year_id", "year_id"}))
        u.schoolYearId = asInt(*yearId);
    if (!u.schoolYearId && u.schoolYear)
        u.schoolYearId = u.schoolYear->id;
    u.streamId = optInteger(json, "stream_id");
    // Same rule as for the school year: the embedded stream's id counts only when "stream_id" gave
    // none.
    if (!u.streamId && u.stream)
        u.streamId = u.stream->id;
    u.locale = optText(json, "locale").value_or(QStringLiteral("ar"));
    u.createdAt = instant(json, "created_at");
    u.lastLoginAt = instant(json, "last_login_at");
    // Without the flag, a blank email marks a device account, so the email must be read before
    // this line. An email of spaces only counts as blank.
    u.isDeviceAccount = flag(json, "is_device_account", u.email.trimmed().isEmpty());
    u.phone = optText(json, "phone");
    u.birthDate = calendarDate(field(json, "birth_date"));
    return u;
}

Json AppUser::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    out["email"] = email;
    out["email_verified"] = emailVerified;
    out["avatar_url"] = avatarUrl;
    out["has_password"] = hasPassword;
    out["providers"] = providers;
    out["locale"] = locale;
    out["school_year_id"] = schoolYearId;
    out["stream_id"] = streamId;
    // A default-constructed Json is null, which YearRef::maybe reads back as no reference.
    out["school_year"] = schoolYear ? schoolYear->toJson() : Json();
    out["stream"] = stream ? stream->toJson() : Json();
    out["created_at"] = isoUtcOrNull(createdAt);
    out["last_login_at"] = isoUtcOrNull(lastLoginAt);
    out["is_device_account"] = isDeviceAccount;
    out["phone"] = phone;
    // Wrapping the text in std::optional gives both branches of the conditional a common type; the
    // date uses the same format as the device sign-in body.
    out["birth_date"] =
        birthDate ? std::optional(DeviceLoginRequest::ymd(*birthDate)) : std::nullopt;
    return out;
}

// Trimming first keeps leading spaces from ending the scan at once: "  ab cd" becomes "ab cd" and
// gives "ab". A name without inner spaces is returned whole.
QString AppUser::firstName() const {
    const QString trimmed = name.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed.at(end).isSpace())
        ++end;
    return trimmed.left(end);
}

AuthResult AuthResult::fromJson(const Json& json) {
    AuthResult r;
    r.token = text(json, "token");
    // The user inside the answer goes through the same reader as a user on its own, so the derived
    // ids and the "ar" locale default apply here too.
    r.user = AppUser::fromJson(asMapRef(field(json, "user")));
    r.isNewUser = flag(json, "is_new_user");
    r.linked = flag(json, "linked");
    return r;
}

Json RegisterRequest::toJson(const QString& deviceName) const {
    Json out = Json::object();
    out["name"] = name.trimmed();
    out["email"] = email.trimmed();
    out["password"] = password;
    out["password_confirmation"] = passwordConfirmation;
    out["device_name"] = deviceName;
    return out;
}

Json DeviceLoginRequest::toJson(const QString& deviceName) const {
    Json out = Json::object();
    out["device_name"] = deviceName;
    if (name)
        out["name"] = name->trimmed();
    // A phone of spaces only is left out, whereas a name that is set is sent even if trimming
    // empties it.
    if (phone && !phone->trimmed().isEmpty())
        out["phone"] = phone->trimmed();
    if (birthDate)
        out["birth_date"] = ymd(*birthDate);
    return out;
}

QString DeviceLoginRequest::ymd(const QDate& date) {
    const QChar zero(u'0');
    // Each arg() fills the lowest-numbered marker still open, so the order year, month, day must
    // match the pattern. 7 March 2009 gives "2009-03-07".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero);
}

// An absent key and a null differ here: unset fields are omitted, and only clearStream sends a
// null.
Json UpdateMeRequest::toJson() const {
    Json out = Json::object();
    if (name)
        out["name"] = name->trimmed();
    if (schoolYearId)
        out["school_year_id"] = *schoolYearId;
    // A stream id takes precedence over clearStream: with streamId 4 and clearStream true, 4 is
    // sent.
    if (streamId)
        out["stream_id"] = *streamId;
    else if (clearStream)
        out["stream_id"] = nullptr;
    if (locale)
        out["locale"] = *locale;
    return out;
}

} // namespace orva::models
