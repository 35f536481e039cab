#pragma once
// The secure key-value storage of secrets, and its in-memory stand-in.

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace orva::core {

// The storage reports that it cannot serve the request.
class SecurePlatformException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecureKeyValue {
public:
    virtual ~SecureKeyValue() = default;
    // Each may throw SecurePlatformException.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Deleting a missing key is no failure.
    virtual QCoro::Task<> deleteKey(QString key) = 0;
    // Removes every key of this application.
    virtual QCoro::Task<> deleteAll() = 0;
};

// For tests and for machines without a secret service: secrets live for the run only and are
// never written to a file.
class MemorySecureKeyValue : public SecureKeyValue {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;
    QCoro::Task<> deleteAll() override;

    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

} // namespace orva::core
