/*
 * Checks how demo accounts store and verify passwords, from the bare digest functions up to whole
 * account records. The first tests compare digests with fixed known values and feed in damaged
 * ones. The DemoDigests tests start work ahead and then collect it by making the same request
 * again, so they depend on the handle from start() staying alive until then. The last group runs
 * DemoAccounts over a recording store, seeding raw JSON and looking both at the records that come
 * back and at whether anything was written.
 */
#include "data/demo/demo_auth.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_password.h"
#include "data/demo/demo_store.h"
#include "providers/recording_local_store.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::data;
using orva::test::runTask;

namespace {

// Digests of "kilo-vantrebe-mock|pupil@example.com|" + password, made by another tool.
const QString kLegacySecret1 =
    QStringLiteral("bf6f7e74b449c129206bc98bce9ff5f058a654efe4e3cfd9a39aa7b268d6ba0b");
const QString kLegacyArabic =
    QStringLiteral("ba6dfae0b8fd04864df935b17ec924562cacda0683269713d4744de29b59aa89");
// PBKDF2-HMAC-SHA256 of "Secret 1", salt "0123456789abcdef", 1000 rounds, made by another tool.
const QString kPbkdf2Secret1 = QStringLiteral(
    "pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=");

// Only the round count is lowered, to keep the tests quick. The rest stays at its defaults, so the
// older digests are still checked with the prefix they were made with.
DemoPasswordSettings fastDigests() {
    DemoPasswordSettings settings;
    settings.iterations = 1000;
    return settings;
}

TEST(DemoPasswordTest, Sha256AndTheOlderDigestMatchKnownValues) {
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QString prefix = DemoPasswordSettings{}.legacySaltPrefix;
    // The name is 18 characters long and the bar after it makes 19, so the prefix brings its own
    // separator.
    EXPECT_EQ(prefix.size(), 19);
    EXPECT_EQ(legacyDemoPasswordDigest("pupil@example.com", "Secret 1", prefix), kLegacySecret1);
    // The address is trimmed and lowercased before hashing, so stray spaces, a tab or capitals
    // lead to the same digest.
    EXPECT_EQ(legacyDemoPasswordDigest(" Pupil@EXAMPLE.com\t", "Secret 1", prefix), kLegacySecret1);
    // A password outside ASCII pins the text encoding that goes into the hash: other bytes would
    // give another digest.
    EXPECT_EQ(legacyDemoPasswordDigest("pupil@example.com", QString::fromUtf8("كلمة123"), prefix),
              kLegacyArabic);
}

TEST(DemoPasswordTest, MatchesBothFormsAndNeverTrimsThePassword) {
    const auto settings = fastDigests();
    for (const QString& stored : {kLegacySecret1, kPbkdf2Secret1}) {
        // Thirteen characters are just enough for the label "pbkdf2_sha256"; for the older form
        // they show the first hex digits. Either way a failure tells which form it came from.
        SCOPED_TRACE(stored.left(13).toStdString());
        EXPECT_TRUE(demoPasswordMatches(stored, "pupil@example.com", "Secret 1", settings));
        // The address is normalised but the password is not: one trailing space or one changed
        // capital has to fail.
        EXPECT_FALSE(demoPasswordMatches(stored, "pupil@example.com", "Secret 1 ", settings));
        EXPECT_FALSE(demoPasswordMatches(stored, "pupil@example.com", "secret 1", settings));
    }
    // The older form is bound to the address; the new one is not.
    EXPECT_TRUE(demoPasswordMatches(kLegacySecret1, " PUPIL@example.com", "Secret 1", settings));
    EXPECT_FALSE(demoPasswordMatches(kLegacySecret1, "other@example.com", "Secret 1", settings));
    EXPECT_TRUE(demoPasswordMatches(kPbkdf2Secret1, "other@example.com", "Secret 1", settings));
}

TEST(DemoPasswordTest, NewDigestsAreSaltedAndCheckable) {
    const auto settings = fastDigests();
    const QString first = demoPasswordDigest("Secret 1", settings);
    const QString second = demoPasswordDigest("Secret 1", settings);
    // Each digest draws its own salt, so equal passwords give different strings. The salt travels
    // inside the string, which is why both can still be checked below.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("pbkdf2_sha256$1000$"));
    EXPECT_FALSE(first.contains("Secret"));
    // The address can be left empty here because the new form does not take it into the hash.
    EXPECT_TRUE(demoPasswordMatches(first, "", "Secret 1", settings));
    EXPECT_TRUE(demoPasswordMatches(second, "", "Secret 1", settings));
    EXPECT_FALSE(demoPasswordMatches(first, "", "Secret 2", settings));
    // An empty password is a password like any other.
    EXPECT_TRUE(demoPasswordMatches(demoPasswordDigest("", settings), "", "", settings));
}

TEST(DemoPasswordTest, DamagedDigestsNeverMatch) {
    // Nearly every entry breaks one rule: capital hex digits, 63 digits instead of 64, no hash
    // field, another algorithm name, a round count of zero, below zero or far too high, an empty
    // salt, a salt that is not Base64, and a hash of 12 bytes where SHA-256 gives 32. The count of
    // 2000000000 has to be turned down before hashing begins, or this test would run for a very
    // long time.
    const char* damaged[] = {
        "",
        "BF6F7E74B449C129206BC98BCE9FF5F058A654EFE4E3CFD9A39AA7B268D6BA0B",
        "bf6f7e74b449c129206bc98bce9ff5f058a654efe4e3cfd9a39aa7b268d6ba0",
        "pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==",
        "pbkdf2_sha1$1000$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=",
        "pbkdf2_sha256$0$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=",
        "pbkdf2_sha256$-5$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=",
        // One element split over two lines: the parentheses tell the compiler it is meant.
        ("pbkdf2_sha256$2000000000$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d+"
         "MJZwxgEGzFWpdEEjZE2wTqZmbU="),
        "pbkdf2_sha256$1000$$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=",
        "pbkdf2_sha256$1000$MDEy!!!$mSCurjHfCkpC1B1d+MJZwxgEGzFWpdEEjZE2wTqZmbU=",
        "pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$mSCurjHfCkpC1B1d",
    };
    for (const char* stored : damaged) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(demoPasswordMatches(QString::fromLatin1(stored), "pupil@example.com",
                                         "Secret 1", fastDigests()));
    }
}

// Work started ahead gives what the same call on the spot gives, and is used only for its input.
TEST(DemoDigestsTest, StartedWorkGivesTheAnswersOfTheSpotAndOnlyForItsInput) {
    // One stored digest and the password tried against it; matches is the answer expected when the
    // started check is collected.
    struct Case {
        const char* name;
        QString stored;
        QString password;
        bool matches;
    };
    const Case cases[] = {
        {"new form, right password", kPbkdf2Secret1, "Secret 1", true},
        {"new form, wrong password", kPbkdf2Secret1, "Secret 2", false},
        {"older form, right password", kLegacySecret1, "Secret 1", true},
        {"older form, wrong password", kLegacySecret1, "secret 1", false},
        {"damaged digest", "pbkdf2_sha256$1000$$x", "Secret 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so pending() counts only the work of that case.
        DemoDigests digests(fastDigests());
        const DemoPasswordCheck check{c.stored, "pupil@example.com", c.password};
        // The handle needs a name: work that was not collected is dropped with its handle, so a
        // discarded result would leave nothing to collect below.
        const auto started = digests.start(QStringLiteral("Fresh 9"), check);
        // Another password or digest is not what was started: answered on the spot, and the
        // started work stays for its own caller.
        EXPECT_FALSE(digests.matches({c.stored, "pupil@example.com", c.password + "x"}));
        const QString other = digests.digest("Other 9");
        EXPECT_TRUE(demoPasswordMatches(other, "", "Other 9", fastDigests()));
        // The same three values as in start(), so this call takes the started check instead of
        // computing a new one.
        EXPECT_EQ(digests.matches(check), c.matches);
        const QString fresh = digests.digest("Fresh 9");
        EXPECT_TRUE(fresh.startsWith("pbkdf2_sha256$1000$"));
        EXPECT_TRUE(demoPasswordMatches(fresh, "", "Fresh 9", fastDigests()));
        EXPECT_FALSE(demoPasswordMatches(fresh, "", "Fresh 8", fastDigests()));
        // start() queued two pieces, a digest and a check. Both have been collected by now, and
        // the requests for other input left nothing behind.
        EXPECT_EQ(digests.pending(), 0);
        // Collected once: the next digest of the same password has a salt of its own.
        EXPECT_NE(digests.digest("Fresh 9"), fresh);
    }
}

TEST(DemoDigestsTest, WorkACallDidNotCollectGoesWithItsHandle) {
    DemoDigests digests(fastDigests());
    auto first = digests.start(QStringLiteral("One 1"),
                               DemoPasswordCheck{kPbkdf2Secret1, "", QStringLiteral("Secret 1")});
    auto second = digests.start(QStringLiteral("Two 2"));
    // The first call started a digest and a check, the second only a digest: 2 + 1 = 3. Dropping
    // the first handle therefore leaves 1.
    EXPECT_EQ(digests.pending(), 3);
    first.reset();
    EXPECT_EQ(digests.pending(), 1);
    // Asked for after its call ended: done on the spot, with the same answer.
    EXPECT_TRUE(digests.matches({kPbkdf2Secret1, "", QStringLiteral("Secret 1")}));
    EXPECT_TRUE(demoPasswordMatches(digests.digest("One 1"), "", "One 1", fastDigests()));
    second.reset();
    EXPECT_EQ(digests.pending(), 0);
    // A handle that outlives the digests does nothing when it goes.
    std::shared_ptr<void> late;
    {
        // This object ends at the closing brace while late still holds its handle, so letting go
        // of the handle must not reach back into it.
        DemoDigests gone(fastDigests());
        late = gone.start(QStringLiteral("Three 3"));
    }
    late.reset();
}

// Members are built in the order they are declared, and each needs the ones above it: the store
// takes prefs, and accounts takes the store and the clock. Keep that order when adding members.
class DemoAccountsTest : public ::testing::Test {
protected:
    orva::test::RecordingLocalStore prefs;
    DemoStore store{prefs};
    core::ManualClock clock;
    DemoAccounts accounts{store, clock, DemoAccountSettings{.passwords = fastDigests()}};

    // Puts the text straight under the users key, past DemoStore, so records of odd shapes can be
    // planted. Seeding is not recorded in prefs.writes, which the tests below count on.
    void seedUsers(const char* json) { prefs.seed(DemoStore::usersKey, QString::fromUtf8(json)); }
};

TEST_F(DemoAccountsTest, MigrationReplacesPlainTextPasswordsByDigests) {
    // Four cases: a plain text password, no password key at all, a null password beside an
    // existing digest, and a password stored as a number in a record without an address.
    seedUsers(R"([
        {"id":1,"email":"a@b.c","password":"pw-one","has_password":false},
        {"id":2,"email":"g@b.c","password_hash":null,"has_password":false},
        {"id":3,"email":"n@b.c","password":null,"password_hash":"x","has_password":true},
        {"id":4,"password":1234}])");
    runTask(accounts.hashLegacyPasswords());

    const QList<Json> users = store.users();
    ASSERT_EQ(users.size(), 4);
    for (const Json& user : users)
        EXPECT_FALSE(user.contains("password")) << user.dump();
    EXPECT_TRUE(accounts.passwordMatches(users[0], QStringLiteral("pw-one")));
    // The seed said false; the flag is set together with the new digest.
    EXPECT_EQ(users[0].at("has_password"), true);
    EXPECT_EQ(users[0].at("id"), 1); // other keys untouched
    // There was no password key to replace, so this record comes through unchanged.
    EXPECT_EQ(users[1], Json::parse(R"({"id":2,"email":"g@b.c","password_hash":null,
                                        "has_password":false})"));
    // The null password wins over the digest "x", which becomes null, while has_password keeps its
    // old value.
    EXPECT_EQ(users[2], Json::parse(R"({"id":3,"email":"n@b.c","password_hash":null,
                                        "has_password":true})"));
    // The number 1234 is taken as the text "1234" before it is hashed.
    EXPECT_TRUE(accounts.passwordMatches(users[3], QStringLiteral("1234")));

    // After the first run no record has a password key left, so running the migration again must
    // not touch the store.
    prefs.writes.clear();
    runTask(accounts.hashLegacyPasswords());
    EXPECT_TRUE(prefs.writes.isEmpty());
}

TEST_F(DemoAccountsTest, MigrationWritesNothingWithoutPlainTextPasswords) {
    seedUsers(R"([{"id":1,"password_hash":null},"junk"])");
    runTask(accounts.hashLegacyPasswords());
    EXPECT_TRUE(prefs.writes.isEmpty());
    // Compared as raw text, so even a rewrite with the same content but other spacing or key order
    // would show. The entry that is not an object stays too.
    EXPECT_EQ(prefs.getString(DemoStore::usersKey), R"([{"id":1,"password_hash":null},"junk"])");
}

TEST_F(DemoAccountsTest, CurrentUserNeedsASessionWithALivingRecord) {
    // Both ways of asking for the user have to fail: a 401 with neither a message nor field errors
    // from current(), and the same exception type from currentId().
    const auto expectUnauthenticated = [&] {
        try {
            accounts.current();
            ADD_FAILURE() << "no failure";
        } catch (const core::ApiException& e) {
            EXPECT_EQ(e.code(), core::ApiErrorCode::unauthenticated);
            EXPECT_EQ(e.status(), 401);
            EXPECT_FALSE(e.message());
            EXPECT_TRUE(e.fieldErrors().isEmpty());
        }
        EXPECT_THROW(accounts.currentId(), core::ApiException);
    };
    // The ids come as text, as a number and as text that is no number. Session 7 has to find the
    // record whose id is "7".
    seedUsers(R"([{"id":"7","name":"A"},{"id":8},{"id":"x"}])");
    {
        SCOPED_TRACE("nobody signed in");
        expectUnauthenticated();
    }
    runTask(store.setSession(7));
    EXPECT_EQ(accounts.current().at("name"), "A");
    EXPECT_EQ(accounts.currentId(), 7);

    runTask(store.deleteUser(8));
    // Written past the store after the record was deleted, so the session names an account that no
    // longer exists.
    prefs.seed(DemoStore::sessionKey, qint64(8));
    {
        SCOPED_TRACE("session of a deleted account");
        expectUnauthenticated();
    }
}

TEST_F(DemoAccountsTest, PasswordHelpers) {
    const Json record = Json::parse(
        R"({"id":1,"email":"Pupil@Example.com","password":"old","password_hash":null,"has_password":false})");
    const Json withPassword = accounts.withPassword(record, "Secret 1");
    EXPECT_FALSE(withPassword.contains("password"));
    EXPECT_EQ(withPassword.at("has_password"), true);
    EXPECT_TRUE(accounts.passwordMatches(withPassword, QStringLiteral("Secret 1")));
    // A missing password is refused even though the record has a digest.
    EXPECT_FALSE(accounts.passwordMatches(withPassword, std::nullopt));
    EXPECT_TRUE(record.contains("password")); // a copy

    // Records of the older form still sign in.
    Json legacy = Json::parse(R"({"email":"pupil@example.com"})");
    // This form includes the address in the hash, so the check also depends on the email in the
    // record.
    legacy["password_hash"] = core::toStdString(kLegacySecret1);
    EXPECT_TRUE(accounts.passwordMatches(legacy, QStringLiteral("Secret 1")));

    // No digest: the Google and device accounts never match.
    for (const char* json : {R"({"email":"","password_hash":null})", R"({"id":3})"}) {
        // An empty password must not count as equal to a missing digest.
        EXPECT_FALSE(accounts.passwordMatches(Json::parse(json), QStringLiteral("")));
        EXPECT_FALSE(accounts.passwordMatches(Json::parse(json), QStringLiteral("Secret 1")));
    }
}

} // namespace
