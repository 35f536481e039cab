/*
 * Checks the list of accounts remembered on a device, both as a stored list and as single entries.
 * The store keeps the list as JSON text under one preferences key, newest first, and its changing
 * calls return tasks that runTask drives to their resulting list. Tests also write to that key
 * directly, either to plant damaged content or to find out whether a call rewrote it. Addresses
 * are compared after trimming and lower-casing, so the expectations use the normalised form
 * whatever the input looked like.
 */
#include "core/device/device_accounts.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using orva::test::runTask;

namespace {

// Times are minutes past 07:00 UTC on one fixed day, so a larger minute is a later use.
QDateTime at(int minute, int ms = 0) {
    return QDateTime(QDate(2025, 1, 9), QTime(7, minute, 0, ms), Qt::UTC);
}

DeviceAccount account(const QString& email, const QString& name = {}, int minute = 0) {
    return DeviceAccount{email, name, false, at(minute)};
}

QStringList emails(const QList<DeviceAccount>& accounts) {
    QStringList out;
    for (const auto& a : accounts)
        out.append(a.email);
    return out;
}

class DeviceAccountsStoreTest : public ::testing::Test {
protected:
    // The store is built from prefs, so prefs has to be declared first: members are constructed in
    // declaration order and destroyed in reverse.
    PrefsLocalStore prefs;
    DeviceAccountsStore store{prefs};
};

} // namespace

TEST_F(DeviceAccountsStoreTest, KeepsTheFiveNewestAndMovesARepeatedEmailToTheFront) {
    // The counter is both the address number and the minute, so p6 is the newest and recording it
    // pushes p1 out.
    for (int i = 1; i <= 6; ++i)
        runTask(store.record(account(QStringLiteral("p%1@school.ma").arg(i), {}, i)));
    EXPECT_EQ(emails(store.read()), (QStringList{"p6@school.ma", "p5@school.ma", "p4@school.ma",
                                                 "p3@school.ma", "p2@school.ma"}));

    // The padded, mixed-case address matches the stored p3. That entry moves from fourth place to
    // the front, the count stays at five, and p2 is therefore not dropped.
    const auto list = runTask(store.record(
        DeviceAccount{QStringLiteral("  P3@School.MA "), QStringLiteral(" Sara "), true, at(30)}));
    EXPECT_EQ(emails(list), (QStringList{"p3@school.ma", "p6@school.ma", "p5@school.ma",
                                         "p4@school.ma", "p2@school.ma"}));
    // The repeated record replaces the whole entry: trimmed name, Google flag and time all come
    // from the new one.
    EXPECT_EQ(list.first(), (DeviceAccount{QStringLiteral("p3@school.ma"), QStringLiteral("Sara"),
                                           true, at(30)}));
    EXPECT_EQ(store.read(), list);

    // An empty e-mail records nothing.
    EXPECT_EQ(runTask(store.record(account(QStringLiteral("  ")))), list);
}

TEST_F(DeviceAccountsStoreTest, RemoveWritesOnlyWhenSomethingWasDropped) {
    runTask(store.record(account(QStringLiteral("a@x.ma"))));
    runTask(store.record(account(QStringLiteral("b@x.ma"))));
    // A trailing blank is legal JSON whitespace, so the list still parses, but writing the list
    // out again would lose it. If the blank survives, nothing was written.
    const QString before = *prefs.getString(DeviceAccountsStore::storeKey);
    runTask(prefs.setString(DeviceAccountsStore::storeKey, before + QStringLiteral(" ")));
    EXPECT_EQ(runTask(store.remove(QStringLiteral("nobody@x.ma"))).size(), 2);
    EXPECT_EQ(prefs.getString(DeviceAccountsStore::storeKey), before + QStringLiteral(" "));
    // This time an entry matches, again after trimming and lower-casing, so the shorter list is
    // returned and saved.
    EXPECT_EQ(emails(runTask(store.remove(QStringLiteral(" A@X.MA")))), QStringList{"b@x.ma"});
    EXPECT_EQ(emails(store.read()), QStringList{"b@x.ma"});
}

TEST_F(DeviceAccountsStoreTest, RenameKeepsThePlaceAndTheRestAndWritesOnlyOnAChange) {
    runTask(store.record(account(QStringLiteral("a@x.ma"), QStringLiteral("Sara"), 1)));
    runTask(store.record(account(QStringLiteral("b@x.ma"), QStringLiteral("Omar"), 2)));
    const auto list = runTask(store.rename(QStringLiteral(" A@X.MA"), QStringLiteral(" Sara B ")));
    EXPECT_EQ(emails(list), (QStringList{"b@x.ma", "a@x.ma"}));
    EXPECT_EQ(list[1], account(QStringLiteral("a@x.ma"), QStringLiteral("Sara B"), 1));
    EXPECT_EQ(store.read(), list);

    const QString before = *prefs.getString(DeviceAccountsStore::storeKey);
    runTask(prefs.setString(DeviceAccountsStore::storeKey, before + QStringLiteral(" ")));
    // Neither call may write: the first gives the name already stored, the second an unknown
    // address.
    runTask(store.rename(QStringLiteral("a@x.ma"), QStringLiteral("Sara B")));
    runTask(store.rename(QStringLiteral("nobody@x.ma"), QStringLiteral("Nobody")));
    EXPECT_EQ(prefs.getString(DeviceAccountsStore::storeKey), before + QStringLiteral(" "));
}

TEST_F(DeviceAccountsStoreTest, ReadSkipsWhatItCannotUse) {
    // Lower-casing makes the second item a duplicate, and the earlier one wins. The bare text, the
    // address without an at sign and the object without an address are skipped. Six usable
    // accounts remain, so the limit of five cuts f.
    runTask(prefs.setString(DeviceAccountsStore::storeKey, QStringLiteral(R"([
        {"email": "A@x.ma", "name": "first"},
        {"email": "a@x.ma", "name": "duplicate"},
        "not an object", {"email": "no-at-sign"}, {"name": "no e-mail"},
        {"email": "b@x.ma"}, {"email": "c@x.ma"}, {"email": "d@x.ma"}, {"email": "e@x.ma"},
        {"email": "f@x.ma"}])")));
    const auto accounts = store.read();
    EXPECT_EQ(emails(accounts), (QStringList{"a@x.ma", "b@x.ma", "c@x.ma", "d@x.ma", "e@x.ma"}));
    EXPECT_EQ(accounts.first().name, QStringLiteral("first"));

    // A valid object at the top level is not a list, and the cut-off text further down does not
    // parse. Both read as an empty list.
    runTask(
        prefs.setString(DeviceAccountsStore::storeKey, QStringLiteral("{\"email\":\"a@x.ma\"}")));
    EXPECT_TRUE(store.read().isEmpty());
    runTask(prefs.setString(DeviceAccountsStore::storeKey, QStringLiteral("[{")));
    EXPECT_TRUE(store.read().isEmpty());
}

TEST(DeviceAccountTest, JsonAndDisplayName) {
    const auto parsed =
        DeviceAccount::tryParse(Json{{"email", " Sara@X.ma "},
                                     {"name", " Sara B "},
                                     {"google", "true"},
                                     {"last_used_at", "2025-01-09T08:05:00.120+01:00"}});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (DeviceAccount{QStringLiteral("sara@x.ma"), QStringLiteral("Sara B"), true,
                                      at(5, 120)}));
    // Comparing the dumped text also fixes the key order and the UTC form with milliseconds.
    EXPECT_EQ(
        parsed->toJson().dump(),
        R"({"email":"sara@x.ma","name":"Sara B","google":true,"last_used_at":"2025-01-09T07:05:00.120Z"})");

    // An unreadable time does not reject the account. It leaves lastUsedAt unset, and toJson then
    // omits the key, while an empty name is still written.
    const auto bare =
        DeviceAccount::tryParse(Json{{"email", "a@b"}, {"last_used_at", "yesterday"}});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->lastUsedAt);
    EXPECT_FALSE(bare->google);
    EXPECT_EQ(bare->toJson().dump(), R"({"email":"a@b","name":"","google":false})");
    EXPECT_FALSE(DeviceAccount::tryParse(Json{{"email", ""}}));
    EXPECT_FALSE(DeviceAccount::tryParse(Json::array()));

    EXPECT_EQ((DeviceAccount{"sara@x.ma", "Sara", false, {}}).displayName(),
              QStringLiteral("Sara"));
    // Without a name the part before the at sign is shown. When that part is empty too, the whole
    // address is used.
    EXPECT_EQ((DeviceAccount{"sara@x.ma", "", false, {}}).displayName(), QStringLiteral("sara"));
    EXPECT_EQ((DeviceAccount{"@x.ma", "", false, {}}).displayName(), QStringLiteral("@x.ma"));
}
