/*
 * Keeps the secrets in a hash that goes with the object; each call finishes without suspending,
 * and reading a missing or deleted key gives nullopt.
 */
#include "core/storage/secure_key_value.h"

namespace orva::core {

QCoro::Task<std::optional<QString>> MemorySecureKeyValue::read(QString key) {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecureKeyValue::write(QString key, QString value) {
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureKeyValue::deleteKey(QString key) {
    m_values.remove(key);
    co_return;
}

QCoro::Task<> MemorySecureKeyValue::deleteAll() {
    m_values.clear();
    co_return;
}

} // namespace orva::core
