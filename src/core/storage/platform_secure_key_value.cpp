/*
 * Turns each request into one qtkeychain job: makeJob prepares it, run starts it and waits, and
 * the caller then reads the job's error and result. open decides once, by a probe, between this
 * storage and the in-memory one. A service that fails later does not switch stores; the failure
 * reaches the caller as SecurePlatformException. In a build without qtkeychain, open gives the
 * memory store, and read, write and deleteKey throw.
 */
#include "core/storage/platform_secure_key_value.h"

#include "core/time/delay.h"

#include <QDebug>

#ifdef ORVA_HAVE_QTKEYCHAIN
#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>
#endif

namespace orva::core {

namespace {

std::unique_ptr<SecureKeyValue> memoryStore(const QString& reason) {
    qDebug().noquote() << "[storage] no secret service (" + reason +
                              "); secrets are kept in memory for this run";
    return std::make_unique<MemorySecureKeyValue>();
}

#ifdef ORVA_HAVE_QTKEYCHAIN

// The awaiting coroutine may resume from inside the job's own finished signal, so the job is
// deleted from the event loop and not while it is still emitting.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <class J> using JobPtr = std::unique_ptr<J, JobDeleter>;

template <class J> JobPtr<J> makeJob(const QString& service, const QString& key) {
    JobPtr<J> job(new J(service));
    // Callers read error() and the data after run has returned, so the job must outlive its
    // finished signal; JobPtr owns it instead.
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a plain-text file
    job->setKey(key);
    return job;
}

// Starts the job and completes when it has finished, successfully or not.
QCoro::Task<> run(QKeychain::Job* job) {
    auto finished = qCoro(job, &QKeychain::Job::finished); // listening before the start
    job->start();
    co_await finished;
}

[[noreturn]] void fail(const QKeychain::Job& job) {
    throw SecurePlatformException(job.errorString().toStdString());
}

// Any answer but an error, for a key that need not exist, means the service works.
QCoro::Task<std::optional<QString>> probe(QString service) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, QStringLiteral("orva.probe"));
    co_await run(job.get());
    // Here nullopt means a working service and a string says why it is not usable.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job->errorString();
}

#endif

} // namespace

PlatformSecureKeyValue::PlatformSecureKeyValue(QString service, QStringList keys)
    : m_service(std::move(service))
    , m_keys(std::move(keys)) {}

bool PlatformSecureKeyValue::isBuiltIn() {
#ifdef ORVA_HAVE_QTKEYCHAIN
    return true;
#else
    return false;
#endif
}

QCoro::Task<std::unique_ptr<SecureKeyValue>> PlatformSecureKeyValue::open(QString service,
                                                                          QStringList keys,
                                                                          TimerSource& timers,
                                                                          Millis timeout) {
#ifdef ORVA_HAVE_QTKEYCHAIN
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // With no bus address the probe is skipped, so the start does not wait for the timeout.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        co_return memoryStore(QStringLiteral("no session bus"));
#endif
    // Stays empty only if the probe ends in time without an error text; an error text or a timeout
    // fills it and selects the memory store.
    std::optional<QString> problem;
    try {
        problem = co_await withTimeout(timers, timeout, probe(service));
    } catch (const TimeoutError&) {
        problem = QStringLiteral("no answer");
    }
    if (problem)
        co_return memoryStore(*problem);
    co_return std::make_unique<PlatformSecureKeyValue>(std::move(service), std::move(keys));
#else
    Q_UNUSED(service)
    Q_UNUSED(keys)
    Q_UNUSED(timers)
    Q_UNUSED(timeout)
    co_return memoryStore(QStringLiteral("not built in"));
#endif
}

QCoro::Task<std::optional<QString>> PlatformSecureKeyValue::read(QString key) {
#ifdef ORVA_HAVE_QTKEYCHAIN
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
#else
    Q_UNUSED(key)
    throw SecurePlatformException("no secret service in this build");
    // Not reached, but co_return makes this body a coroutine: the exception is then stored in the
    // task and thrown at co_await, not at the call.
    co_return std::nullopt;
#endif
}

QCoro::Task<> PlatformSecureKeyValue::write(QString key, QString value) {
#ifdef ORVA_HAVE_QTKEYCHAIN
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail(*job);
#else
    Q_UNUSED(key)
    Q_UNUSED(value)
    throw SecurePlatformException("no secret service in this build");
    co_return;
#endif
}

QCoro::Task<> PlatformSecureKeyValue::deleteKey(QString key) {
#ifdef ORVA_HAVE_QTKEYCHAIN
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // A missing entry counts as deleted, which deleteAll needs because it tries each listed key
    // whether or not it was ever written.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
#else
    Q_UNUSED(key)
    throw SecurePlatformException("no secret service in this build");
    co_return;
#endif
}

QCoro::Task<> PlatformSecureKeyValue::deleteAll() {
    std::exception_ptr firstError;
    for (const QString& key : m_keys) {
        // One refused key must not keep the others: with keys a, b and c and a failure at a, b and
        // c are still deleted, then a's error is thrown. A key absent from m_keys stays stored.
        try {
            co_await deleteKey(key);
        } catch (const SecurePlatformException&) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace orva::core
