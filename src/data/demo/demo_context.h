#pragma once
// What one demo call works on: the seed, the store, the accounts, the moment and the
// signed-in pupil, with the pupil's records read from the store at most once per call. A
// write made during the call is not seen through the same context.

#include "core/json/json.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::data {

class DemoAccounts;
class DemoSeed;
class DemoStore;

class DemoContext {
public:
    DemoContext(const DemoSeed& seed, DemoStore& store, DemoAccounts& accounts, QDateTime now,
                qint64 userId, QString locale);

    const DemoSeed& seed;
    DemoStore& store;
    DemoAccounts& accounts;
    const QDateTime now; // UTC
    const qint64 userId;
    const QString locale;

    // The pupil's records, read on first use.
    const Json& progress() const;
    const Json& exerciseStatus() const;
    const QList<Json>& favorites() const;
    const QSet<QString>& favoriteKeys() const; // "<type>:<id>"
    const QList<Json>& attempts() const;
    const Json& questionStats() const;
    const Json& flashcardStates() const;
    const QList<Json>& labRuns() const;
    const Json& notificationReads() const;
    const QStringList& activityDays() const;

    // Evaluated at each use.
    std::optional<Json> user() const;
    std::optional<qint64> userYearId() const;
    QString today() const; // the UTC+1 date, "yyyy-MM-dd"
    bool isFavorite(const QString& type, qint64 id) const;

private:
    const Json& readMap(std::optional<Json>& slot, const char* kind) const;
    const QList<Json>& readList(std::optional<QList<Json>>& slot, const char* kind) const;

    mutable std::optional<Json> m_progress, m_exerciseStatus, m_questionStats, m_flashcardStates,
        m_notificationReads;
    mutable std::optional<QList<Json>> m_favorites, m_attempts, m_labRuns;
    mutable std::optional<QSet<QString>> m_favoriteKeys;
    mutable std::optional<QStringList> m_activityDays;
};

} // namespace orva::data
