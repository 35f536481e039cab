#pragma once
// A secure storage for tests: counts calls, fails on request with platform errors, and can
// hold reads until the test lets them through.

#include "core/async/shared_future.h"
#include "core/storage/secure_key_value.h"

#include <QSet>

#include <optional>
#include <stdexcept>

namespace orva::test {

class FakeSecureKeyValue : public core::MemorySecureKeyValue {
public:
    int reads = 0;
    int writes = 0;
    int deletes = 0;
    int wipes = 0;
    QSet<QString> failReading;  // keys whose read reports a platform error
    QSet<QString> failWriting;  // keys whose write reports a platform error
    int writeFailuresLeft = -1; // with failWriting: how many more failures (-1: always)
    bool failDeleting = false;
    bool throwOtherOnRead = false;                 // a failure that is not the platform's
    std::optional<core::SharedPromise<void>> gate; // reads wait until it is settled

    void openGate() {
        if (gate)
            gate->setValue();
    }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        if (gate)
            co_await gate->future();
        if (throwOtherOnRead)
            throw std::runtime_error("not a platform error");
        if (failReading.contains(key))
            throw core::SecurePlatformException("cannot read");
        co_return co_await MemorySecureKeyValue::read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        ++writes;
        if (failWriting.contains(key) && writeFailuresLeft != 0) {
            if (writeFailuresLeft > 0)
                --writeFailuresLeft;
            throw core::SecurePlatformException("cannot write");
        }
        co_await MemorySecureKeyValue::write(key, value);
    }
    QCoro::Task<> deleteKey(QString key) override {
        ++deletes;
        if (failDeleting)
            throw core::SecurePlatformException("cannot delete");
        co_await MemorySecureKeyValue::deleteKey(key);
    }
    QCoro::Task<> deleteAll() override {
        ++wipes;
        co_await MemorySecureKeyValue::deleteAll();
    }
};

} // namespace orva::test
