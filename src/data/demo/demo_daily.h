#pragma once
// The daily challenge's draw and the mistakes set: the pure draws, and the reads of a pupil's
// attempts and question statistics they start from.

#include "core/json/json.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace orva::data {

class DemoContext;
class DemoResources;
class DemoSeed;
struct SeedQuestion;

class DemoDaily {
public:
    struct PoolEntry {
        QString difficulty;
        qint64 id = 0;
    };
    struct MistakeEntry {
        QDateTime lastAnsweredAt;
        qint64 questionId = 0;
    };

    // The ids of one pupil's pick of a day: easy, then medium, then hard; questions met in the
    // recent days only when every other one is used.
    static QList<qint64> pick(const QString& date, qint64 size, const QList<PoolEntry>& pool,
                              const QSet<qint64>& recentIds, qint64 userId);
    // "easy", "medium" or "hard"; anything else counts as medium.
    static QString diff(const PoolEntry& entry);
    // The first `limit` ids, newest answer first, and the number of entries.
    static std::pair<QList<qint64>, qint64> mistakes(QList<MistakeEntry> entries, qint64 limit);

    // Over a call's context.
    static bool isMistake(const DemoContext& context, const SeedQuestion& question);
    static QList<PoolEntry> pool(const DemoSeed& seed, qint64 yearId);
    static QList<qint64> ids(const DemoContext& context, qint64 yearId, const QString& date);
    // The daily attempt of that day, if any.
    static std::optional<Json> attemptOf(const QList<Json>& attempts, const QString& date);
    // Today's state; `ids` stands for today's pick when given.
    static Json state(const DemoResources& resources,
                      const std::optional<QList<qint64>>& ids = std::nullopt);
    // The state shown while another subject is active.
    static Json placeholder(const DemoContext& context);
};

} // namespace orva::data
