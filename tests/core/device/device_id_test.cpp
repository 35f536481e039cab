/*
 * Checks how the device id is obtained: a usable stored id is kept, otherwise a new one is
 * generated and saved. The service reads through SecureStore from a fake backend whose counters,
 * gate and failure switches let the tests see and steer each access. Once resolved, the id is held
 * in the service, so later calls do not touch the storage again.
 */
#include "core/device/device_id.h"
#include "core/device/device_id_format.h"
#include "core/run_task.h"
#include "core/storage/fake_secure_key_value.h"
#include "core/storage/secure_store.h"

#include <gtest/gtest.h>

using namespace orva::core;
using orva::test::FakeSecureKeyValue;
using orva::test::runTask;

namespace {

class DeviceIdServiceTest : public ::testing::Test {
protected:
    // Each member is built on the one before it, so this order must stay.
    FakeSecureKeyValue backend;
    SecureStore store{backend, nullptr};
    DeviceIdService service{store};

    void putStored(const QString& id) {
        // The qualified call bypasses any override in the fake, so planting a value does not add
        // to the write count that the tests check.
        runTask(backend.MemorySecureKeyValue::write(QStringLiteral("orva.device_id"), id));
    }
    QString stored() const { return backend.values().value(QStringLiteral("orva.device_id")); }
};

} // namespace

TEST_F(DeviceIdServiceTest, KeepsAWellFormedStoredId) {
    putStored(QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
    EXPECT_EQ(runTask(service.resolve()),
              QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
    EXPECT_EQ(backend.writes, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(runTask(service.resolve()),
                  QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
    // Three calls cost one read, because the second and third are answered from memory.
    EXPECT_EQ(backend.reads, 1);
}

TEST_F(DeviceIdServiceTest, ReplacesWebUpperCaseMissingOrForeignIds) {
    // The web id passes the format check but is still replaced here. The empty string covers the
    // case of no usable value.
    for (const QString& old : {QStringLiteral("web:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"),
                               QStringLiteral("uuid:0F8E3A52-1B7C-4D2E-9A6F-3C5B7D9E1F20"),
                               QStringLiteral("garbage"), QString()}) {
        putStored(old);
        // A service that has resolved keeps its id and would ignore the next planted value, so
        // each round needs a new one.
        DeviceIdService fresh(store);
        const QString id = runTask(fresh.resolve());
        EXPECT_TRUE(id.startsWith(QStringLiteral("uuid:"))) << old.toStdString();
        EXPECT_TRUE(DeviceIdFormat::isValid(id));
        EXPECT_NE(id, old);
        EXPECT_EQ(stored(), id);
    }
}

TEST_F(DeviceIdServiceTest, ConcurrentResolvesShareOneId) {
    // The gate holds the first read back, so the second call arrives while the first is still
    // pending and has to join it. Two separate runs could generate two different ids.
    backend.gate.emplace();
    auto a = service.resolve();
    auto b = service.resolve();
    EXPECT_EQ(backend.reads, 1);
    backend.openGate();
    const QString first = runTask(std::move(a));
    EXPECT_EQ(runTask(std::move(b)), first);
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(backend.writes, 1);
}

TEST_F(DeviceIdServiceTest, SurvivesAStorageThatCannotReadOrWrite) {
    // Neither failure reaches the caller: a new id is generated and used although it cannot be
    // saved.
    backend.failReading = {QStringLiteral("orva.device_id")};
    backend.failWriting = {QStringLiteral("orva.device_id")};
    const QString id = runTask(service.resolve());
    EXPECT_TRUE(DeviceIdFormat::isValid(id));
    EXPECT_EQ(runTask(service.resolve()), id); // held for the run
}

TEST_F(DeviceIdServiceTest, AFailedResolutionIsTriedAgain) {
    putStored(QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
    // This error is passed on, unlike the read failure above. No id may be kept from the failed
    // attempt, so the next call reads again and finds the stored one.
    backend.throwOtherOnRead = true;
    EXPECT_THROW(runTask(service.resolve()), std::runtime_error);
    EXPECT_FALSE(service.current());
    backend.throwOtherOnRead = false;
    EXPECT_EQ(runTask(service.resolve()),
              QStringLiteral("uuid:0f8e3a52-1b7c-4d2e-9a6f-3c5b7d9e1f20"));
}
