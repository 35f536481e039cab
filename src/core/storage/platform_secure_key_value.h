#pragma once
// The platform's secret service (through qtkeychain) behind SecureKeyValue.

#include "core/storage/secure_key_value.h"
#include "core/time/clock.h"

#include <QStringList>

#include <memory>

namespace orva::core {

class PlatformSecureKeyValue final : public SecureKeyValue {
public:
    // `service` names this application's entries; `keys` are every key it uses, since the
    // platform cannot list them for deleteAll.
    PlatformSecureKeyValue(QString service, QStringList keys);

    // Whether this build can reach a platform secret service at all.
    static bool isBuiltIn();

    // The platform's storage when its secret service answers a probe within `timeout`;
    // otherwise an in-memory store for this run (never a plain-text file), with one diagnostic
    // line.
    static QCoro::Task<std::unique_ptr<SecureKeyValue>>
    open(QString service, QStringList keys, TimerSource& timers, Millis timeout = Millis(3000));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;
    QCoro::Task<> deleteAll() override;

private:
    QString m_service;
    QStringList m_keys;
};

} // namespace orva::core
