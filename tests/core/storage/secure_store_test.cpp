/*
 * Exercises the store that keeps the session token, the user JSON and the device id, on top of a
 * fake backend whose operations can be counted, held back or made to fail. Tests seed the backend
 * and the plain legacy preferences directly, call the store, then look into both again. The token
 * is cached in the store object, so a second store over the same backend stands for another run.
 * Failures of the token or user may wipe the whole backend, while an unreadable device id does
 * not.
 */
#include "core/async/cancel_scope.h"
#include "core/run_task.h"
#include "core/storage/fake_secure_key_value.h"
#include "core/storage/platform_secure_key_value.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using orva::test::FakeSecureKeyValue;
using orva::test::runTask;

namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    FakeSecureKeyValue backend;
    PrefsLocalStore legacy;
    // Declared last so that it is built after, and destroyed before, the two stores it is given.
    SecureStore store{backend, &legacy};

    void putSecure(const QString& key, const QString& value) {
        // The qualified call runs the base class's write directly, past any override in the fake,
        // so seeding does not depend on the failures a test has set up.
        runTask(backend.MemorySecureKeyValue::write(key, value));
    }
    // Looks into the backend's map instead of calling read, so that checking a value does not
    // change the read count.
    std::optional<QString> secure(const QString& key) const {
        const auto it = backend.values().constFind(key);
        return it == backend.values().constEnd() ? std::nullopt : std::optional(*it);
    }
};

} // namespace

TEST_F(SecureStoreTest, PlainTokenMovesIntoSecureStorage) {
    runTask(legacy.setString(QStringLiteral("auth.token"), QStringLiteral("plain")));
    // With no secure token the plain one is returned, written under the secure key and removed
    // from the preferences.
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("plain"));
    EXPECT_EQ(secure(QStringLiteral("orva.token")), QStringLiteral("plain"));
    EXPECT_FALSE(legacy.getString(QStringLiteral("auth.token")));
    // Cached for the run.
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("plain"));
    EXPECT_EQ(backend.reads, 1);
}

TEST_F(SecureStoreTest, SecureTokenWinsOverAPlainCopy) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("secure"));
    runTask(legacy.setString(QStringLiteral("auth.token"), QStringLiteral("plain")));
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("secure"));
    EXPECT_EQ(secure(QStringLiteral("orva.token")), QStringLiteral("secure"));
    // The plain copy is removed even though it was not used; otherwise an outdated token would
    // stay readable in the preferences.
    EXPECT_FALSE(legacy.getString(QStringLiteral("auth.token")));
}

TEST_F(SecureStoreTest, ConcurrentReadsShareOneStorageRead) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("t"));
    // While the gate is set, a read stays suspended in the backend until openGate.
    backend.gate.emplace();
    // The calls start running before anyone waits for them. The first reaches the backend, and the
    // other two join it instead of starting reads of their own.
    auto a = store.readToken();
    auto b = store.readToken();
    auto c = store.readToken();
    EXPECT_EQ(backend.reads, 1);
    backend.openGate();
    EXPECT_EQ(runTask(std::move(a)), QStringLiteral("t"));
    EXPECT_EQ(runTask(std::move(b)), QStringLiteral("t"));
    EXPECT_EQ(runTask(std::move(c)), QStringLiteral("t"));
    EXPECT_EQ(backend.reads, 1);
}

TEST_F(SecureStoreTest, AFailedReadIsTriedAgainByTheNextCall) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("t"));
    backend.throwOtherOnRead = true;
    EXPECT_THROW(runTask(store.readToken()), std::runtime_error);
    // The failure is not cached, and this kind of error does not wipe: the retry still finds "t".
    // The count of 2 is the failed read plus the retry.
    backend.throwOtherOnRead = false;
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("t"));
    EXPECT_EQ(backend.reads, 2);
}

TEST_F(SecureStoreTest, ClearSessionAnswersNoneWithoutReading) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("t"));
    putSecure(QStringLiteral("orva.user"), QStringLiteral("{}"));
    putSecure(QStringLiteral("orva.device_id"), QStringLiteral("uuid:x"));
    runTask(legacy.setString(QStringLiteral("auth.user"), QStringLiteral("{}")));
    runTask(store.clearSession());
    // clearSession records "no token" in the cache, so this is answered without touching the
    // backend.
    EXPECT_FALSE(runTask(store.readToken()));
    EXPECT_EQ(backend.reads, 0);
    EXPECT_FALSE(secure(QStringLiteral("orva.token")));
    EXPECT_FALSE(secure(QStringLiteral("orva.user")));
    // The device id belongs to the installation and not to the session, so it survives a normal
    // clear.
    EXPECT_EQ(secure(QStringLiteral("orva.device_id")), QStringLiteral("uuid:x"));
    EXPECT_FALSE(legacy.getString(QStringLiteral("auth.user")));

    // A delete the platform refuses wipes everything instead.
    backend.failDeleting = true;
    // Only the device id is left at this point, so an empty backend shows that the fallback
    // removes it as well.
    runTask(store.clearSession());
    EXPECT_TRUE(backend.values().isEmpty());
}

TEST_F(SecureStoreTest, UnreadableStorageIsWipedAndGivesNone) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("t"));
    putSecure(QStringLiteral("orva.device_id"), QStringLiteral("uuid:x"));
    backend.failReading = {QStringLiteral("orva.token"), QStringLiteral("orva.user")};
    EXPECT_FALSE(runTask(store.readToken()));
    EXPECT_EQ(backend.wipes, 1);
    // One unreadable key costs all of them: the device id goes too, although nothing tried to read
    // it.
    EXPECT_TRUE(backend.values().isEmpty());

    // The same on the user: the token cache is reset with the wipe.
    SecureStore other(backend, &legacy);
    // This leaves "fresh" in the cache of the new store. Without the reset, the last read would
    // return a token that the wipe has already removed from storage.
    runTask(other.writeToken(QStringLiteral("fresh")));
    EXPECT_FALSE(runTask(other.readUserJson()));
    EXPECT_FALSE(runTask(other.readToken()));
}

TEST_F(SecureStoreTest, ClearingWhileTheFirstReadRunsIsNotUndoneByIt) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("old"));
    runTask(legacy.setString(QStringLiteral("auth.token"), QStringLiteral("plain")));
    backend.gate.emplace();
    // This read is suspended before it has its answer, so the clear below overtakes it. Once
    // released, it must not return "old", put it back into the cache or move the plain token into
    // secure storage.
    auto reading = store.readToken();
    runTask(store.clearSession());
    backend.openGate();
    EXPECT_FALSE(runTask(std::move(reading)));
    EXPECT_FALSE(runTask(store.readToken()));
    EXPECT_FALSE(secure(QStringLiteral("orva.token")));
}

// The platform answers after the store has gone (its owner ended while a read was on its
// way): the waiting call ends there, whether the answer is a value or a failure, and nothing
// of the store is touched (the failure would otherwise wipe through it).
TEST(SecureStoreEnd, AnAnswerAfterTheStoreIsGoneEndsTheCall) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the read fails" : "the read answers");
        FakeSecureKeyValue backend;
        backend.gate.emplace();
        if (failing)
            backend.failReading.insert(SecureStore::tokenKey);
        // The legacy store is optional: a null pointer is accepted.
        auto store = std::make_unique<SecureStore>(backend, nullptr);
        // runTask would wait for the result, leaving no moment to destroy the store. launch starts
        // the call and hands back an object whose state can be inspected while the read is held.
        auto reading = orva::test::launch(store->readToken());
        ASSERT_FALSE(reading->done);
        store.reset();
        backend.openGate();
        ASSERT_TRUE(reading->done);
        // Both passes end with the same error: neither the value nor the backend's own failure
        // reaches the caller.
        EXPECT_TRUE(reading->errorAs<CancelledError>());
        EXPECT_EQ(backend.wipes, 0);
    }
}

TEST_F(SecureStoreTest, WriteTokenRetriesOnceAfterAWipe) {
    putSecure(QStringLiteral("orva.device_id"), QStringLiteral("uuid:x"));
    backend.failWriting = {QStringLiteral("orva.token")};
    // Just the first write fails. The store wipes the backend and tries again, which succeeds but
    // costs the device id.
    backend.writeFailuresLeft = 1;
    runTask(store.writeToken(QStringLiteral("t1")));
    EXPECT_EQ(secure(QStringLiteral("orva.token")), QStringLiteral("t1"));
    EXPECT_EQ(backend.wipes, 1);
    EXPECT_FALSE(secure(QStringLiteral("orva.device_id")));

    // Now the retry fails as well, and that second failure is passed on to the caller.
    backend.writeFailuresLeft = -1;
    EXPECT_THROW(runTask(store.writeToken(QStringLiteral("t2"))), SecurePlatformException);
    // The cache answers here, as no write of "t2" reached the backend.
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("t2")); // the run keeps it
}

TEST_F(SecureStoreTest, UserJson) {
    EXPECT_FALSE(runTask(store.readUserJson()));

    runTask(store.writeUserJson(Json{{"id", 4}, {"name", "سارة"}}));
    EXPECT_EQ(runTask(store.readUserJson()), (Json{{"id", 4}, {"name", "سارة"}}));

    // The user JSON is not cached as the token is: a value put in behind the store is seen by the
    // next read.
    putSecure(QStringLiteral("orva.user"), QStringLiteral("[1]"));
    // An array is valid JSON but not an object, so it counts as no user without being deleted.
    EXPECT_FALSE(runTask(store.readUserJson()));
    EXPECT_EQ(secure(QStringLiteral("orva.user")), QStringLiteral("[1]")); // left in place

    putSecure(QStringLiteral("orva.user"), QStringLiteral("{broken"));
    runTask(legacy.setString(QStringLiteral("auth.user"), QStringLiteral("{\"id\":1}")));
    // Text that cannot be parsed removes both copies. The readable plain copy is not used in its
    // place.
    EXPECT_FALSE(runTask(store.readUserJson()));
    EXPECT_FALSE(secure(QStringLiteral("orva.user")));
    EXPECT_FALSE(legacy.getString(QStringLiteral("auth.user")));

    // A plain copy moves in when the secure one is missing.
    runTask(legacy.setString(QStringLiteral("auth.user"), QStringLiteral("{\"id\":2}")));
    EXPECT_EQ(runTask(store.readUserJson()), (Json{{"id", 2}}));
    EXPECT_EQ(secure(QStringLiteral("orva.user")), QStringLiteral("{\"id\":2}"));
    EXPECT_FALSE(legacy.getString(QStringLiteral("auth.user")));

    // A refused write of the user is ignored.
    backend.failWriting = {QStringLiteral("orva.user")};
    // runTask would rethrow an exception from the task, so simply reaching the end is the check.
    runTask(store.writeUserJson(Json{{"id", 3}}));
}

TEST_F(SecureStoreTest, DeviceId) {
    EXPECT_FALSE(runTask(store.readDeviceId()));
    putSecure(QStringLiteral("orva.device_id"), QString());
    // A stored empty string counts as no device id.
    EXPECT_FALSE(runTask(store.readDeviceId()));
    EXPECT_TRUE(runTask(store.writeDeviceId(QStringLiteral("uuid:1"))));
    EXPECT_EQ(runTask(store.readDeviceId()), QStringLiteral("uuid:1"));
    backend.failReading = {QStringLiteral("orva.device_id")};
    // Unlike the token, an unreadable device id just gives none and leaves the rest of the storage
    // alone.
    EXPECT_FALSE(runTask(store.readDeviceId()));
    EXPECT_EQ(backend.wipes, 0);
    backend.failWriting = {QStringLiteral("orva.device_id")};
    EXPECT_FALSE(runTask(store.writeDeviceId(QStringLiteral("uuid:2"))));
}

TEST_F(SecureStoreTest, FirstStartClearsTheSessionBeforeAnyTokenRead) {
    putSecure(QStringLiteral("orva.token"), QStringLiteral("left by an earlier installation"));
    // The missing "app.installed" flag marks a first start. Secure storage can outlive the
    // preferences, so a token found then may belong to an earlier installation.
    EXPECT_TRUE(runTask(clearSessionOnFirstStart(store, legacy)));
    EXPECT_EQ(legacy.getBool(QStringLiteral("app.installed")), true);
    EXPECT_FALSE(runTask(store.readToken()));
    EXPECT_EQ(backend.reads, 0);

    runTask(store.writeToken(QStringLiteral("t")));
    // A new store over the same backend and preferences has an empty cache, like the next start of
    // the application. The flag is set by now, so the token stays.
    SecureStore nextRun(backend, &legacy);
    EXPECT_FALSE(runTask(clearSessionOnFirstStart(nextRun, legacy)));
    EXPECT_EQ(runTask(nextRun.readToken()), QStringLiteral("t"));
}

TEST(PlatformSecureKeyValueTest, OpensAWorkingStoreEvenWithoutASecretService) {
    // On a machine without a secret service this is the in-memory store; either way it works.
    ManualClock clock;
    // Removed before opening, so that the in-memory store checked below is the one chosen. The
    // variable is gone for the whole process.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    auto opened = runTask(
        PlatformSecureKeyValue::open(QStringLiteral("orva.test"), SecureStore::keys(), clock));
    ASSERT_TRUE(opened);
    EXPECT_NE(dynamic_cast<MemorySecureKeyValue*>(opened.get()), nullptr);
    runTask(opened->write(QStringLiteral("orva.token"), QStringLiteral("t")));
    EXPECT_EQ(runTask(opened->read(QStringLiteral("orva.token"))), QStringLiteral("t"));
    runTask(opened->deleteAll());
    EXPECT_FALSE(runTask(opened->read(QStringLiteral("orva.token"))));
}
