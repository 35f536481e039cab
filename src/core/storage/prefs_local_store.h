#pragma once
// The preference store: every entry in memory, persisted as one JSON file that is replaced
// atomically. Writes made in one turn of the event loop share one file write.

#include "core/async/shared_future.h"
#include "core/storage/local_store.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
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

private:
    using Value = std::variant<QString, bool, qint64>;

    template <class T> std::optional<T> get(const QString& key) const;
    QCoro::Task<> put(QString key, Value value);
    SharedFuture<void> scheduleSave();
    void saveNow();
    QByteArray serialize() const;
    void load();

    std::optional<QString> m_path;
    QHash<QString, Value> m_values;
    // The write that will carry every change made since the last one, until it runs.
    std::optional<SharedPromise<void>> m_pendingSave;
    QObject m_context; // posts the write to the event loop; its calls end with the store
};

} // namespace orva::core
