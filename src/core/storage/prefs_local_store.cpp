/*
 * Answers reads from a hash in memory and saves the whole hash after a change. A change goes
 * through put or remove to scheduleSave, which queues saveNow; that hands a snapshot to a worker
 * thread, and the worker queues finishWrite back on the event loop. One write runs at a time, and
 * changes made meanwhile share the next one. The members belong to the store's thread: the worker
 * uses its own copies, the shared outcome and m_context to post back.
 */
#include "core/storage/prefs_local_store.h"

#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"
#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"
#include "core/storage/safe_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <system_error>

namespace orva::core {

namespace {
// Key order means nothing in this file, and a sorted map keeps loading and saving of many
// keys O(n log n) where the order-keeping JSON type searches linearly.
using FileJson = nlohmann::json;
} // namespace

PrefsLocalStore::PrefsLocalStore() = default;

PrefsLocalStore::PrefsLocalStore(QString filePath)
    : m_path(std::move(filePath)) {
    load();
}

PrefsLocalStore::~PrefsLocalStore() {
    // The write under way ends first (its queued end goes with m_context), then what is
    // pending is written here.
    if (m_writing) {
        // The join comes before anything else: it makes the worker's outcome readable here, and it
        // keeps the worker's older snapshot from replacing the file after the newer values are
        // saved below.
        m_writing->worker.join();
        Writing done = std::move(*m_writing);
        m_writing.reset();
        if (*done.outcome)
            done.promise.setError(*done.outcome);
        else
            done.promise.setValue();
    }
    if (m_pendingSave)
        savePendingHere();
}

std::unique_ptr<PrefsLocalStore> PrefsLocalStore::open(const AppDirs& dirs) {
    const std::optional<QString> support = dirs.supportNow();
    if (!support) {
        qDebug() << "[storage] no support folder; preferences last for this run only";
        return std::make_unique<PrefsLocalStore>();
    }
    return std::make_unique<PrefsLocalStore>(QDir(*support).filePath(fileName));
}

void PrefsLocalStore::load() {
    const QFileInfo info(*m_path);
    // Temporaries of writes cut short in an earlier run; nothing else writes this file yet.
    const QStringList leftovers = info.dir().entryList({info.fileName() + QStringLiteral(".*.tmp")},
                                                       QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        deleteFileQuietly(info.dir().filePath(name));

    QFile file(*m_path);
    if (!file.exists())
        return;
    QString reason;
    // A link at this name is refused, and the store then starts empty as it does for a missing
    // file.
    if (!openNoFollow(file, QIODevice::ReadOnly, &reason)) {
        qDebug() << "[storage] preferences unreadable:" << reason;
        return;
    }
    const QByteArray bytes = file.readAll();
    const FileJson root = parseJsonBytes<FileJson>(bytes);
    // Valid JSON that is no object, such as [1], counts as damaged too.
    if (!root.is_object()) {
        qDebug() << "[storage] preferences damaged; starting empty";
        return;
    }
    m_values.reserve(static_cast<qsizetype>(root.size()));
    // Fractions, nulls, arrays and nested objects match no branch and are skipped; the next save,
    // made from m_values, drops them from the file.
    for (const auto& [key, value] : root.items()) {
        const QString name = toQString(key);
        if (value.is_string())
            m_values.insert(name, toQString(value.get_ref<const std::string&>()));
        else if (value.is_boolean())
            m_values.insert(name, value.get<bool>());
        else if (value.is_number_unsigned()) {
            // The parser gives non-negative integers as unsigned, so this test must come before
            // is_number_integer, which also accepts them. 9223372036854775807 is kept;
            // 9223372036854775808 does not fit qint64 and is skipped.
            if (value.get<quint64>() <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
                m_values.insert(name, static_cast<qint64>(value.get<quint64>()));
        } else if (value.is_number_integer())
            m_values.insert(name, value.get<qint64>());
    }
}

QByteArray PrefsLocalStore::serialize(const Values& values) {
    FileJson root = FileJson::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        FileJson& slot = root[toStdString(it.key())];
        std::visit(
            [&slot](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, QString>)
                    slot = toStdString(v);
                else
                    slot = v;
            },
            *it);
    }
    // Invalid UTF-8 becomes the replacement character; with the default handler dump would throw
    // and the whole save would fail.
    const std::string text = root.dump(-1, ' ', false, FileJson::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

template <class T> std::optional<T> PrefsLocalStore::get(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    // The type must match exactly: after setBool on a key, getInt on it gives nullopt, as if the
    // key were missing.
    if (const T* value = std::get_if<T>(&*it))
        return *value;
    return std::nullopt;
}

std::optional<QString> PrefsLocalStore::getString(const QString& key) const {
    return get<QString>(key);
}

std::optional<bool> PrefsLocalStore::getBool(const QString& key) const {
    return get<bool>(key);
}

std::optional<qint64> PrefsLocalStore::getInt(const QString& key) const {
    return get<qint64>(key);
}

QCoro::Task<> PrefsLocalStore::setString(QString key, QString value) {
    return put(std::move(key), std::move(value));
}

QCoro::Task<> PrefsLocalStore::setBool(QString key, bool value) {
    return put(std::move(key), value);
}

QCoro::Task<> PrefsLocalStore::setInt(QString key, qint64 value) {
    return put(std::move(key), value);
}

QCoro::Task<> PrefsLocalStore::put(QString key, Value value) {
    // Memory changes first, so getters see the new value at once; the task completes only when the
    // file holds it, and throws if the write fails.
    m_values.insert(key, std::move(value));
    co_await scheduleSave();
}

QCoro::Task<> PrefsLocalStore::remove(QString key) {
    // Removing a missing key changes nothing, so no file write is started.
    if (m_values.remove(key) == 0)
        co_return;
    co_await scheduleSave();
}

// The order of the result is that of the hash and therefore unspecified.
QStringList PrefsLocalStore::keysWithPrefix(const QString& prefix) const {
    QStringList keys;
    for (auto it = m_values.keyBegin(); it != m_values.keyEnd(); ++it)
        if (it->startsWith(prefix))
            keys.append(*it);
    return keys;
}

SharedFuture<void> PrefsLocalStore::scheduleSave() {
    if (!m_path)
        return SharedFuture<void>::ready();
    // Three setters called in one turn give one write: the first creates the promise and queues
    // saveNow, the other two get the same future. During a running write m_pendingSave is empty
    // again, so a new change opens a new promise, which finishWrite picks up.
    if (!m_pendingSave) {
        m_pendingSave.emplace();
        QMetaObject::invokeMethod(
            &m_context, [this] { saveNow(); }, Qt::QueuedConnection);
    }
    return m_pendingSave->future();
}

void PrefsLocalStore::write(const QString& path, const Values& values) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, serialize(values));
}

void PrefsLocalStore::savePendingHere() {
    // Moved out and cleared before it is resolved, so that code resumed by the result can schedule
    // a new save.
    SharedPromise<void> promise = std::move(*m_pendingSave);
    m_pendingSave.reset();
    try {
        write(*m_path, m_values);
        promise.setValue();
    } catch (...) {
        promise.setError(std::current_exception());
    }
}

void PrefsLocalStore::saveNow() {
    // Nothing may be pending any more if finishWrite has already started that save; if a write is
    // running, finishWrite calls this again when it ends.
    if (!m_pendingSave || m_writing)
        return;
    // Shared, because the worker fills it while the Writing that also refers to it is created and
    // moved on this thread.
    auto outcome = std::make_shared<std::exception_ptr>();
    std::thread worker;
    try {
        // The values as they are now: a shared copy, detached by the next change here.
        worker = std::thread([this, outcome, path = *m_path, values = m_values] {
            // An exception that left the thread function would end the process, so it is carried
            // back in outcome.
            try {
                write(path, values);
            } catch (...) {
                *outcome = std::current_exception();
            }
            // The destructor joins this thread before m_context goes.
            QMetaObject::invokeMethod(
                &m_context, [this] { finishWrite(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: written here.
        savePendingHere();
        return;
    }
    // The worker may be done before this line, but its finishWrite is only queued and cannot run
    // until control is back in the event loop, when m_writing is set.
    m_writing.emplace(Writing{std::move(*m_pendingSave), std::move(outcome), std::move(worker)});
    m_pendingSave.reset();
}

void PrefsLocalStore::finishWrite() {
    if (!m_writing)
        return;
    // Posting finishWrite was the worker's last step, so this join hardly waits.
    m_writing->worker.join();
    Writing done = std::move(*m_writing);
    // Must be empty before saveNow, which otherwise returns without starting the next write.
    m_writing.reset();
    // Changes made meanwhile go out next.
    saveNow();
    // The promise is resolved last and from a local, so nothing here touches the store once its
    // waiters may run.
    if (*done.outcome)
        done.promise.setError(*done.outcome);
    else
        done.promise.setValue();
}

} // namespace orva::core
