#pragma once
// The typed key-value store of preferences and small local records, and the builders of
// keys that carry an id.

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {

// A key holds one value of one type; a read of another type sees nothing. Reads are served
// from memory and see every earlier write, also one not yet persisted. A write completes
// once stored; a failure to store is thrown to its caller.
class LocalStore {
public:
    virtual ~LocalStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    // The stored text parsed as JSON; none for a missing key, another type, an empty text or
    // text that is not valid JSON.
    std::optional<Json> getJson(const QString& key) const;

    virtual QCoro::Task<> setString(QString key, QString value) = 0;
    virtual QCoro::Task<> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<> setInt(QString key, qint64 value) = 0;
    // Stores the value's JSON text.
    QCoro::Task<> setJson(QString key, Json value);
    // Removing a missing key is no failure.
    virtual QCoro::Task<> remove(QString key) = 0;

    // Every stored key starting with `prefix` (case matters), in no particular order.
    virtual QStringList keysWithPrefix(const QString& prefix) const = 0;
};

struct StoreKeys {
    static QString quizDraft(qint64 quizId);
    static QString dailyDraft(const QString& date);
    static QString unitOffline(qint64 userId, qint64 unitId);
    static QString reviewMarks(qint64 userId);
    static QString plannerTasks(qint64 userId);
    static QString bookMarks(qint64 userId, const QString& documentKey);
    static QString lessonPage(qint64 lessonId);
    static QString softUpdateSeen(const QString& version);
};

} // namespace orva::core
