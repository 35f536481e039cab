#pragma once
// The preference store: every entry in memory, persisted as one JSON file that is replaced
// atomically. Writes made in one turn of the event loop share one file write, which runs on a
// worker thread: a write waits for the disk (fsync), which must not hold up the UI.

#include "core/async/shared_future.h"
#include "core/storage/local_store.h"

#include <QHash>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

namespace orva::core {

class AppDirs;

class PrefsLocalStore final : public LocalStore {
public:
    static inline const QString fileName = QStringLiteral("preferences.json");

    // Kept in memory only (tests, or no support folder).
    PrefsLocalStore();
    // Loads `filePath`; a missing file gives an empty store, and so does a damaged one (with a
    // diagnostic line; it is replaced at the next write).
    explicit PrefsLocalStore(QString filePath);
    // Writes still pending are stored before the store goes.
    ~PrefsLocalStore() override;
    PrefsLocalStore(const PrefsLocalStore&) = delete;
    PrefsLocalStore& operator=(const PrefsLocalStore&) = delete;

    // The store of the application: "preferences.json" in the support folder.
    static std::unique_ptr<PrefsLocalStore> open(const AppDirs& dirs);

    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setInt(QString key, qint64 value) override;
    QCoro::Task<> remove(QString key) override;
    QStringList keysWithPrefix(const QString& prefix) const override;

    std::optional<QString> filePath() const { return m_path; }
    // Whether a write of the file is under way or waits for the event loop.
    bool isWriting() const { return m_writing || m_pendingSave; }

private:
    using Value = std::variant<QString, bool, qint64>;
    using Values = QHash<QString, Value>;
    struct Writing {
        SharedPromise<void> promise;
        std::shared_ptr<std::exception_ptr> outcome; // set by the worker before it ends
        std::thread worker;
    };

    template <class T> std::optional<T> get(const QString& key) const;
    QCoro::Task<> put(QString key, Value value);
    SharedFuture<void> scheduleSave();
    // Starts the pending write on a worker unless one is under way (it follows that one).
    void saveNow();
    void finishWrite();
    void savePendingHere(); // on this thread (closing, or no thread to be had)
    static void write(const QString& path, const Values& values);
    static QByteArray serialize(const Values& values);
    void load();

    std::optional<QString> m_path;
    Values m_values;
    // The write that will carry every change made since the last one, until it starts.
    std::optional<SharedPromise<void>> m_pendingSave;
    std::optional<Writing> m_writing; // the write under way
    QObject m_context; // posts the write to the event loop; its calls end with the store
};

} // namespace orva::core
