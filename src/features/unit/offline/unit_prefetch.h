#pragma once
// Fetches everything one unit needs for offline study through the ordinary service reads, so
// that the response cache holds every answer; saves the unit's PDF documents; and forgets the
// earlier copies of items the service no longer lets the pupil download. The work is counted in
// steps: nine for the unit and its eight lists, then one per item task. Item tasks (and the
// eight lists) run at most three at a time. Everything runs on the UI thread.

#include "models/download.h"

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace orva::data {
class PhysicsApi;
} // namespace orva::data

namespace orva::features::unit {

// The run is no longer wanted.
class UnitPrefetchCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "UnitPrefetchCancelled"; }
};

struct UnitPrefetch {
    using SaveDocument = std::function<QCoro::Task<void>(models::DownloadRequest)>;
    using DropDocument = std::function<QCoro::Task<void>(models::DownloadKind, qint64)>;

    std::shared_ptr<data::PhysicsApi> api;
    qint64 unitId = 0;
    SaveDocument saveDocument;
    DropDocument dropDocument;
    std::optional<qint64> streamId;
    int concurrency = 3;

    // The step total once every task is done. Fails with UnitPrefetchCancelled once `stale`
    // answers true at a check, else with the first failure of the unit or of a task (the tasks
    // running then finish first). `progress` hears (done, total).
    QCoro::Task<int> run(std::function<bool()> stale, std::function<void(int, int)> progress) const;
};

} // namespace orva::features::unit
