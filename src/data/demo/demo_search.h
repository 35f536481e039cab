#pragma once
// The demo's search: every word of a query, after Arabic normalisation, found in an item's
// title and subtitle; ranked with the pupil's school year first; at most 30 hits.

#include "core/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::data {

class DemoSeed;

struct DemoSearchEntry {
    QString type; // "unit", "lesson", "summary", "exercise", "exam" or "experiment"
    qint64 id = 0;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> slug;
    std::optional<QString> kind;
    std::optional<qint64> schoolYearId;

    Json toJson() const;
};

class DemoSearch {
public:
    static constexpr qsizetype cap = 30;

    // One entry per unit, lesson, summary, exercise, exam and experiment, in that order.
    static QList<DemoSearchEntry> entries(const DemoSeed& seed);
    // The normalised words of at least two code points, in order.
    static QStringList tokens(const QString& query);
    static QList<DemoSearchEntry> run(const QList<DemoSearchEntry>& entries, const QString& query,
                                      const std::optional<QString>& type,
                                      std::optional<qint64> yearId);
};

} // namespace orva::data
