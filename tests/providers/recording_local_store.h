#pragma once
// A memory preference store that records every write, can run a check at the moment a write
// starts, and can be told to fail its writes.

#include "core/async/shared_future.h"
#include "core/storage/prefs_local_store.h"

#include <QList>
#include <QPair>

#include <functional>
#include <stdexcept>
#include <variant>

namespace orva::test {

class RecordingLocalStore final : public core::LocalStore {
public:
    using Value = std::variant<QString, bool, qint64>;

    QList<QPair<QString, Value>> writes;
    std::function<void(const QString& key)> onWrite; // runs as a write starts
    bool failWrites = false;
    // While set, a write lands at once but its task waits for this.
    std::optional<core::SharedFuture<void>> holdWrites;

    std::optional<QString> getString(const QString& key) const override {
        return m_inner.getString(key);
    }
    std::optional<bool> getBool(const QString& key) const override { return m_inner.getBool(key); }
    std::optional<qint64> getInt(const QString& key) const override { return m_inner.getInt(key); }
    QCoro::Task<> setString(QString key, QString value) override {
        return put(std::move(key), std::move(value));
    }
    QCoro::Task<> setBool(QString key, bool value) override { return put(std::move(key), value); }
    QCoro::Task<> setInt(QString key, qint64 value) override { return put(std::move(key), value); }
    QCoro::Task<> remove(QString key) override { return m_inner.remove(std::move(key)); }
    QStringList keysWithPrefix(const QString& prefix) const override {
        return m_inner.keysWithPrefix(prefix);
    }

    // Seeds a value without recording it.
    void seed(const QString& key, Value value) {
        std::visit([&](auto v) { putInner(key, v); }, value);
    }

private:
    QCoro::Task<> put(QString key, Value value) {
        if (onWrite)
            onWrite(key);
        writes.append({key, value});
        if (failWrites)
            throw std::runtime_error("disk full");
        seed(key, value);
        if (holdWrites) {
            const core::SharedFuture<void> held = *holdWrites;
            co_await held;
        }
    }
    void putInner(const QString& key, const QString& v) { (void)m_inner.setString(key, v); }
    void putInner(const QString& key, bool v) { (void)m_inner.setBool(key, v); }
    void putInner(const QString& key, qint64 v) { (void)m_inner.setInt(key, v); }

    core::PrefsLocalStore m_inner;
};

} // namespace orva::test
