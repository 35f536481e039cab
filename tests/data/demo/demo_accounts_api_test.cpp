// Sign-in, registration, the device profile, Google, password reset and the profile on the
// demo backend, read back through the app's user records.
#include "demo_backend_fixture.h"

#include "core/json/json_coercion.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using namespace std::chrono_literals;
using core::ApiErrorCode;

// Messages are compared as whole texts, so a change of wording in the demo backend has to be
// repeated here.
const QString kEmailInvalid = QStringLiteral("البريد الإلكتروني غير صالح.");
const QString kStreamRequired = QStringLiteral("اختر شعبتك في هذه السنة الدراسية.");

// Builds a request that touches the school year and stream alone. An empty optional means "leave
// as it is"; removing the stream needs `clearStream`, because an empty `stream` cannot express it.
UpdateMeRequest place(std::optional<qint64> year, std::optional<qint64> stream,
                      bool clearStream = false) {
    return UpdateMeRequest{std::nullopt, year, stream, clearStream, std::nullopt};
}

UpdateMeRequest language(const char* locale) {
    return UpdateMeRequest{std::nullopt, std::nullopt, std::nullopt, false,
                           QString::fromLatin1(locale)};
}

class DemoAccountsApiTest : public DemoBackendFixture {
protected:
    // Reads the stored records directly instead of asking the API, so a test can tell what was
    // really saved.
    QList<Json> users() const { return core::asMapList(stored(DemoStore::usersKey)); }
    // Gives a null value when no record has the id. The default of 0 lets records without an id be
    // passed over, as the tests look for ids from 1 up.
    Json user(qint64 id) const {
        for (const Json& record : users())
            if (record.value("id", 0) == id)
                return record;
        return Json();
    }
    std::optional<qint64> session() const { return m_prefs.getInt(DemoStore::sessionKey); }
    // Keeps the order in which the exception holds its fields, so comparing the list also checks
    // the order in which errors are reported.
    static QStringList fields(const core::ApiException& error) {
        QStringList names;
        for (const auto& [name, messages] : error.fieldErrors())
            names.append(name);
        return names;
    }
    // A record without the key gives false. The key must not hold null: value() falls back to the
    // default for a missing key, but throws on a value of the wrong type.
    static bool salted(const Json& record) {
        return QString::fromStdString(record.value("password_hash", std::string()))
            .startsWith(u"pbkdf2_sha256$");
    }
    // Default settings, used for the expected addresses and texts; they have to agree with those
    // the fixture's backend runs on.
    const DemoAccountSettings settings{};
};

// The address is checked first, so the first row reports "email" although its password is empty
// too. An empty password is a field error, while a five-character one is refused as wrong
// credentials without naming a field. The disabled address is recognised after trimming and
// lower-casing.
TEST_F(DemoAccountsApiTest, SignInChecksInOrderAndStoresNothingWhenRefused) {
    const struct {
        const char* email;
        const char* password;
        ApiErrorCode code;
        int status;
        const char* field; // "" when none
    } cases[] = {
        {"not-an-email", "", ApiErrorCode::validationFailed, 422, "email"},
        {"pupil@example.com", "", ApiErrorCode::validationFailed, 422, "password"},
        {"  DISABLED@example.com", "secret12", ApiErrorCode::accountDisabled, 403, ""},
        {"pupil@example.com", "nope-entry-xyz", ApiErrorCode::invalidCredentials, 422, ""},
        {"pupil@example.com", "12345", ApiErrorCode::invalidCredentials, 422, ""},
    };
    // Guards the literal in the third row: if the setting changed, that row would no longer test a
    // disabled account.
    ASSERT_EQ(settings.disabledEmail, "disabled@example.com");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email + std::string(" / ") + c.password);
        const auto error = failure(api().login(c.email, c.password));
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.status(), c.status);
        // Looks at the first character of `field`: an empty string means that no field error is
        // expected.
        EXPECT_EQ(fields(error), *c.field ? QStringList{c.field} : QStringList{});
    }
    // Signing in can create accounts, so it matters that a refused attempt leaves neither a record
    // nor a session.
    EXPECT_TRUE(users().isEmpty());
    EXPECT_FALSE(session());
}

TEST_F(DemoAccountsApiTest, SignInCreatesUnknownAddressesAndChecksKnownOnes) {
    // An unknown address makes the account: this call created it, so it is new.
    const AuthResult created = settle(api().login(" New.Pupil@Example.COM ", "123456"));
    EXPECT_TRUE(created.isNewUser);
    EXPECT_EQ(created.token, "couy-aezlg-1");
    EXPECT_EQ(created.user.id, 1);
    EXPECT_EQ(created.user.name, "new.pupil");
    EXPECT_EQ(created.user.email, "new.pupil@example.com");
    EXPECT_FALSE(created.user.emailVerified);
    EXPECT_TRUE(created.user.hasPassword);
    EXPECT_EQ(created.user.locale, "ar");
    EXPECT_TRUE(salted(user(1)));
    EXPECT_EQ(session(), 1);

    settle(api().logout());
    // A snapshot taken before the clock moves. With an hour in between, a refused sign-in that
    // still updated the login time would make the records differ.
    const Json before = user(1);
    m_clock.advance(1h);
    const auto wrong = failure(api().login("new.pupil@example.com", "654321"));
    EXPECT_EQ(wrong.code(), ApiErrorCode::invalidCredentials);
    EXPECT_EQ(user(1), before);
    EXPECT_FALSE(session());

    const AuthResult again = settle(api().login("NEW.pupil@example.com", "123456"));
    EXPECT_FALSE(again.isNewUser);
    // The token belongs to the account and not to the sign-in, so signing out and in again gives
    // the same one.
    EXPECT_EQ(again.token, created.token);
    // Compared in whole seconds, which leaves fractions of a second out of the check.
    EXPECT_EQ(again.user.lastLoginAt->toSecsSinceEpoch(), m_clock.now().toSecsSinceEpoch());
    EXPECT_NE(user(1)["last_login_at"], before["last_login_at"]);
    EXPECT_EQ(session(), 1);
}

TEST_F(DemoAccountsApiTest, OlderDigestsAndPlainPasswordsBecomeSalted) {
    // Built with the backend's own helper and salt prefix, so the record looks like one saved in
    // the older format.
    const QString legacy = legacyDemoPasswordDigest("old@example.com", "Secret 12",
                                                    settings.passwords.legacySaltPrefix);
    storeJson(
        DemoStore::usersKey,
        Json::array({Json{{"id", 1},
                          {"email", "old@example.com"},
                          {"password_hash", legacy.toStdString()},
                          {"has_password", true}},
                     Json{{"id", 2}, {"email", "plain@example.com"}, {"password", "pw1234"}}}));
    // Matches the highest id seeded above, as if both accounts had been created in the normal way.
    storeJson(DemoStore::sequenceKey, Json{{"users", 2}});

    // The migration at preparation salts the plain password.
    settle(api().years());
    EXPECT_TRUE(salted(user(2)));
    EXPECT_FALSE(user(2).contains("password"));
    // A digest cannot be turned back into a password, so preparation must leave this one alone. It
    // can be replaced only when the user types the password.
    EXPECT_EQ(user(1)["password_hash"], legacy.toStdString());

    // A sign-in with the older digest rewrites it while the password is at hand.
    EXPECT_FALSE(settle(api().login("old@example.com", "Secret 12")).isNewUser);
    EXPECT_TRUE(salted(user(1)));
    // This second sign-in is checked against the new salted hash and shows that the rewrite kept
    // the password valid.
    EXPECT_EQ(settle(api().login("old@example.com", "Secret 12")).user.id, 1);
    EXPECT_EQ(settle(api().login("plain@example.com", "pw1234")).user.id, 2);
}

TEST_F(DemoAccountsApiTest, RegistrationCollectsErrorsAndRefusesTakenAddresses) {
    // The values are name, address, password and confirmation. " A " is one character after
    // trimming and "short7a" has seven, one too few; the two passwords agree, so no confirmation
    // error is added.
    const auto all = failure(api().registerAccount({" A ", "bad", "short7a", "short7a"}));
    EXPECT_EQ(all.code(), ApiErrorCode::validationFailed);
    EXPECT_EQ(fields(all), (QStringList{"name", "email", "password"}));
    // With several errors, the overall message is that of the first field.
    EXPECT_EQ(all.message(), QStringLiteral("الاسم قصير جدًا."));
    // Both passwords meet the policy, which leaves the difference between them as the sole error.
    EXPECT_EQ(failure(api().registerAccount({"Amina", "a@b.cd", "abcdefg1", "abcdefg2"}))
                  .fieldError(u"password_confirmation"),
              QStringLiteral("كلمتا المرور غير متطابقتين."));
    EXPECT_TRUE(users().isEmpty());

    const AuthResult registered =
        settle(api().registerAccount({" Amina ", "Amina@Example.com ", "abcdefg1", "abcdefg1"}));
    EXPECT_TRUE(registered.isNewUser);
    EXPECT_EQ(registered.user.name, "Amina");
    EXPECT_EQ(registered.user.email, "amina@example.com");
    EXPECT_TRUE(salted(user(registered.user.id)));

    // The first address is taken by the account just made, whatever its letter case. The second is
    // taken by configuration and has no record, which is why the count below is still 1.
    for (const QString& taken : {QStringLiteral("AMINA@example.com"), settings.takenEmail}) {
        SCOPED_TRACE(taken.toStdString());
        EXPECT_EQ(failure(api().registerAccount({"Other", taken, "abcdefg1", "abcdefg1"}))
                      .fieldError(u"email"),
                  QStringLiteral("هذا البريد مسجّل مسبقًا."));
    }
    EXPECT_EQ(users().size(), 1);
}

TEST_F(DemoAccountsApiTest, DeviceProfileChecksThenServesTheInstallation) {
    const auto device = [](std::optional<QString> name, std::optional<QDate> born,
                           std::optional<QString> phone) {
        // The struct has the phone before the birth date, while the lambda takes the date first to
        // read like the form; the arguments are reordered here.
        return DeviceLoginRequest{std::move(name), std::move(phone), born};
    };
    const struct {
        DeviceLoginRequest request;
        QStringList fields;
    } refused[] = {
        {device("  ", QDate(2008, 5, 4), "0"), {"name"}}, // an empty name fails alone
        {device("A", std::nullopt, "0123"), {"name", "birth_date", "phone"}},
        {device("Amina", QDate(2025, 6, 1), std::nullopt), {"birth_date"}}, // not before now
        {device("Amina", QDate(1939, 12, 31), std::nullopt), {"birth_date"}},
        {device("Amina", QDate(2008, 5, 4), "+213 0551234567"), {"phone"}}, // 0 after prefix
        {device("Amina", QDate(2008, 5, 4), "05512345"), {"phone"}},        // 7 digits
    };
    // Fixes the boundary for birth dates. A call moves the clock on by the latency before the
    // check runs, so the clock is set back by that amount in each round and the check sees exactly
    // midnight. A birth date of 2025-06-01 then equals "now" and must be refused.
    const QDateTime midnight(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.fields.join(u',').toStdString());
        m_clock.setNow(midnight.addMSecs(-DemoFrame::latency.count())); // runs at midnight
        EXPECT_EQ(fields(failure(api().loginWithDevice(c.request))), c.fields);
    }
    EXPECT_TRUE(users().isEmpty());
    EXPECT_EQ(failure(api().loginWithDevice(device("Amina", QDate(2008, 5, 4), "12")))
                  .fieldError(u"phone"),
              QStringLiteral("رقم الهاتف غير صحيح. مثال: ") + settings.samplePhone);

    // Separators are dropped from the phone number: "055 12-34.(567)" becomes "0551234567". The
    // name is trimmed.
    const AuthResult first =
        settle(api().loginWithDevice(device(" Amina ", QDate(2008, 5, 4), "055 12-34.(567)")));
    EXPECT_TRUE(first.isNewUser);
    EXPECT_TRUE(first.user.isDeviceAccount);
    EXPECT_FALSE(first.user.hasPassword);
    EXPECT_EQ(first.user.phone, "0551234567");
    EXPECT_EQ(first.user.birthDate, QDate(2008, 5, 4));
    EXPECT_EQ(first.user.name, "Amina");

    // This request has no birth date, which was an error above. It succeeds because the
    // installation already has its account, which is returned without those checks and without
    // taking the new name.
    const AuthResult second = settle(api().loginWithDevice(device("Other", std::nullopt, "x")));
    EXPECT_FALSE(second.isNewUser);
    EXPECT_EQ(second.user.id, first.user.id);
    EXPECT_EQ(users().size(), 1);
}

TEST_F(DemoAccountsApiTest, GoogleNeverTakesOverAnAccountWithItsOwnPassword) {
    const QString google = settings.googleAccountEmail;
    signIn(google, "secret12"); // an e-mail account at the Google address
    settle(api().logout());
    // The record as it stands with a password. It is compared after the refusal and then reused as
    // the base for the account that may be linked.
    const Json before = user(1);
    const auto refused = failure(api().loginWithGoogle("token"));
    EXPECT_EQ(refused.code(), ApiErrorCode::invalidCredentials);
    EXPECT_EQ(refused.status(), 422);
    EXPECT_EQ(user(1), before);
    EXPECT_FALSE(session());
    // The value is an optional<bool>, so this tests that the flag was never written; a stored
    // false would count as true here.
    EXPECT_FALSE(m_prefs.getBool(DemoStore::googleSeenKey));

    // A password-less account is linked; one that lists Google signs in.
    Json linkable = before;
    // The password is the one thing removed, so the different outcome below comes from that alone.
    linkable["password_hash"] = nullptr;
    linkable["has_password"] = false;
    storeJson(DemoStore::usersKey, Json::array({linkable}));
    const AuthResult linked = settle(api().loginWithGoogle("token"));
    // Linking attaches Google to the existing account: it is not new, but its address now counts
    // as verified.
    EXPECT_TRUE(linked.linked);
    EXPECT_FALSE(linked.isNewUser);
    EXPECT_TRUE(linked.user.emailVerified);
    EXPECT_EQ(linked.user.providers, QStringList{"google"});
    const AuthResult again = settle(api().loginWithGoogle("token"));
    // The account now lists Google, so this is a plain sign-in and nothing is linked again.
    EXPECT_FALSE(again.linked);
    EXPECT_EQ(again.user.id, 1);
}

TEST_F(DemoAccountsApiTest, GoogleCreatesItsAccountAsNew) {
    const AuthResult first = settle(api().loginWithGoogle("ignored"));
    EXPECT_TRUE(first.isNewUser);
    EXPECT_FALSE(first.linked);
    EXPECT_EQ(first.user.email, settings.googleAccountEmail);
    EXPECT_TRUE(first.user.emailVerified);
    EXPECT_FALSE(first.user.hasPassword);
    EXPECT_EQ(first.user.providers, QStringList{"google"});
    // The second call finds the account made by the first.
    EXPECT_FALSE(settle(api().loginWithGoogle("ignored")).isNewUser);
    // A password-less account cannot sign in with a password.
    EXPECT_EQ(failure(api().login(settings.googleAccountEmail, "anything1")).code(),
              ApiErrorCode::invalidCredentials);
}

TEST_F(DemoAccountsApiTest, ResetCodesAndTheResetOrder) {
    EXPECT_EQ(failure(api().forgotPassword("nope")).fieldError(u"email"), kEmailInvalid);
    // An address without an account gets the normal answer, a wait of 60 s before another code, so
    // the reply does not tell whether the account exists.
    EXPECT_EQ(settle(api().forgotPassword("nobody@example.com")), 60s);
    EXPECT_EQ(failure(api().verifyResetCode("a@b.cd", "828282")).code(), ApiErrorCode::otpExpired);
    EXPECT_EQ(failure(api().verifyResetCode("a@b.cd", "123456")).code(), ApiErrorCode::otpInvalid);
    // The code is trimmed before it is compared. Accepting it neither uses it up nor ties it to an
    // account: the same code is used again below.
    settle(api().verifyResetCode("a@b.cd", " 740918 "));

    // The first three rows also carry the unusable passwords "x" and "y", which go unreported: the
    // address is checked first, then the code, and the password only after both. The fourth row
    // has matching passwords without a digit, and the fifth has valid ones that differ.
    const struct {
        const char* email;
        const char* code;
        const char* password;
        const char* confirmation;
        ApiErrorCode expected;
        const char* field;
    } cases[] = {
        {"bad", "828282", "x", "y", ApiErrorCode::validationFailed, "email"},
        {"a@b.cd", "828282", "x", "y", ApiErrorCode::otpExpired, ""},
        {"a@b.cd", "000000", "x", "y", ApiErrorCode::otpInvalid, ""},
        {"a@b.cd", "740918", "abcdefgh", "abcdefgh", ApiErrorCode::validationFailed, "password"},
        {"a@b.cd", "740918", "abcdefg1", "abcdefg2", ApiErrorCode::validationFailed,
         "password_confirmation"},
        {"disabled@example.com", "740918", "abcdefg1", "abcdefg1", ApiErrorCode::accountDisabled,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email + std::string(" ") + c.code);
        const auto error =
            failure(api().resetPassword(c.email, c.code, c.password, c.confirmation));
        EXPECT_EQ(error.code(), c.expected);
        EXPECT_EQ(fields(error), *c.field ? QStringList{c.field} : QStringList{});
    }
    // A reset can create an account, so the refused ones must have left none behind.
    EXPECT_TRUE(users().isEmpty());

    // An unknown address gets a verified account, signed in and new.
    const AuthResult created =
        settle(api().resetPassword("Nadia@b.cd", "740918", "abcdefg1", "abcdefg1"));
    EXPECT_TRUE(created.isNewUser);
    // Whoever enters the code is taken to have received it at that address, so the address is
    // verified from the start, unlike in an account made by signing in.
    EXPECT_TRUE(created.user.emailVerified);
    EXPECT_EQ(created.user.name, "nadia");
    EXPECT_EQ(session(), created.user.id);

    // An existing one: the old password goes, the new one works.
    settle(api().logout());
    const AuthResult reset =
        settle(api().resetPassword("nadia@b.cd", "740918", "newpass12", "newpass12"));
    EXPECT_FALSE(reset.isNewUser);
    EXPECT_TRUE(salted(user(created.user.id)));
    EXPECT_EQ(failure(api().login("nadia@b.cd", "abcdefg1")).code(),
              ApiErrorCode::invalidCredentials);
    EXPECT_EQ(settle(api().login("nadia@b.cd", "newpass12")).user.id, created.user.id);
}

TEST_F(DemoAccountsApiTest, ProfileChangesKeepTheStreamRules) {
    const qint64 id = signIn();
    // Year 1 has streams, so the year and a stream of it are sent together.
    AppUser me = settle(api().updateMe(place(1, 1)));
    EXPECT_EQ(me.schoolYearId, 1);
    // Stops the test before the optional is dereferenced in the next line.
    ASSERT_TRUE(me.schoolYear);
    EXPECT_EQ(me.schoolYear->shortName, "1AS");
    ASSERT_TRUE(me.stream);
    EXPECT_EQ(me.stream->name, "Sciences");

    // The same year keeps a stream of it; clearing it where the year has streams is refused.
    EXPECT_EQ(settle(api().updateMe(place(1, std::nullopt))).streamId, 1);
    // Sends no year, so the request is judged against the stored year 1, which requires a stream.
    const auto cleared = failure(api().updateMe(place(std::nullopt, std::nullopt, true)));
    EXPECT_EQ(fields(cleared), QStringList{"stream_id"});
    EXPECT_EQ(cleared.message(), kStreamRequired);
    // Another year with streams: the old stream goes, so one must be chosen.
    EXPECT_EQ(failure(api().updateMe(place(3, std::nullopt))).fieldError(u"stream_id"),
              kStreamRequired);
    // Unknown year plus a stream: both fields, the year's message first.
    const auto unknown = failure(api().updateMe(place(99, 1)));
    // No stream can belong to a year that does not exist, so stream 1 is refused here although it
    // was valid with year 1.
    EXPECT_EQ(fields(unknown), (QStringList{"school_year_id", "stream_id"}));
    EXPECT_EQ(unknown.message(), QStringLiteral("السنة الدراسية المختارة غير موجودة."));
    EXPECT_EQ(failure(api().updateMe(language("de"))).fieldError(u"locale"),
              QStringLiteral("اللغة المختارة غير مدعومة."));
    // Read back after four refusals, among them one that tried to clear the stream and two that
    // named another year.
    EXPECT_EQ(settle(api().me()).streamId, 1); // nothing refused was stored

    // A year without streams clears the stream.
    me = settle(api().updateMe(
        UpdateMeRequest{std::nullopt, 2, std::nullopt, false, QStringLiteral("fr")}));
    // The request set the locale along with the year, and did not ask for the stream to be
    // cleared; that follows from the year.
    EXPECT_EQ(me.schoolYearId, 2);
    EXPECT_EQ(me.streamId, std::nullopt);
    EXPECT_EQ(me.locale, "fr");
    EXPECT_EQ(user(id)["stream_id"], nullptr);
}

TEST_F(DemoAccountsApiTest, PasswordChangeAndDeletion) {
    const qint64 pupil = signIn();
    // The new password and its confirmation are valid, so the current password is the one thing to
    // complain about.
    EXPECT_EQ(failure(api().changePassword(QStringLiteral("wrong1"), "abcdefg1", "abcdefg1"))
                  .fieldError(u"current_password"),
              QStringLiteral("كلمة المرور الحالية غير صحيحة."));
    settle(api().changePassword(QStringLiteral("secret12"), "abcdefg1", "abcdefg1"));
    EXPECT_TRUE(salted(user(pupil)));

    // Gives the pupil a record of each per-user kind, so that the deletion has something to
    // remove. Subjects are stored under a key built by a separate function and are added on their
    // own.
    for (const QString& kind : DemoStore::perUserKinds())
        storeJson(DemoStore::userKey(kind, pupil), Json::object());
    storeJson(DemoStore::subjectsKey(pupil), Json::array({1}));
    // The old password is refused, which also shows that the change took effect. The account must
    // still be there afterwards.
    EXPECT_EQ(failure(api().deleteAccount(QStringLiteral("secret12"))).fieldError(u"password"),
              QStringLiteral("كلمة المرور غير صحيحة."));
    EXPECT_EQ(users().size(), 1);
    settle(api().deleteAccount(QStringLiteral("abcdefg1")));
    EXPECT_TRUE(users().isEmpty());
    // The pupil is the first account in an empty store and has id 1, so ".1" picks out the keys
    // that belong to it; none may be left.
    EXPECT_TRUE(
        m_prefs.keysWithPrefix(QStringLiteral("demo.")).filter(QStringLiteral(".1")).isEmpty());
    EXPECT_FALSE(session());
    // Deleting the account also ended its session, so there is no current user to return.
    EXPECT_EQ(failure(api().me()).code(), ApiErrorCode::unauthenticated);

    // A password-less account needs no current password and confirms deletion with "DELETE".
    const qint64 google = settle(api().loginWithGoogle("t")).user.id;
    // The comparison is case-sensitive: "delete" is not accepted, and the error is filed under
    // "confirm" instead of "password".
    EXPECT_EQ(failure(api().deleteAccount(QStringLiteral("delete"))).fieldError(u"confirm"),
              QStringLiteral("اكتب DELETE لتأكيد حذف الحساب."));
    settle(api().deleteAccount(std::nullopt));
    EXPECT_TRUE(users().isEmpty());
    const qint64 again = settle(api().loginWithGoogle("t")).user.id;
    // Ids are not used again after a deletion, so a new account cannot pick up data kept under the
    // old id.
    EXPECT_NE(again, google);
    // An account without a password has none to prove, so the first one is set without giving a
    // current password.
    settle(api().changePassword(std::nullopt, "abcdefg1", "abcdefg1"));
    EXPECT_TRUE(settle(api().me()).hasPassword);
    settle(api().logout());
    // The address now works with a password too and leads to the same account, not to a second
    // one.
    EXPECT_EQ(settle(api().login(settings.googleAccountEmail, "abcdefg1")).user.id, again);
}

} // namespace
} // namespace orva::data::test
