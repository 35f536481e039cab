#pragma once
// Each unit's offline copy for the signed-in pupil: nothing saved, a download under way, a
// finished copy, or a failed attempt. One notifier per unit, kept while the application runs
// (a download goes on while the pupil leaves the unit) and built again when the signed-in
// pupil changes. A generation counter tells each run whether it is still the one wanted.

#include "core/async/cancel_scope.h"
#include "core/async/lifetime.h"
#include "core/json/json_fwd.h"
#include "features/unit/offline/unit_offline_state.h"
#include "state/notifier_provider.h"

#include <memory>

namespace orva::core {
class JsonCache;
class TimerSource;
class LocalStore;
} // namespace orva::core

namespace orva::features::unit {

class UnitOfflineNotifier : public state::Notifier<UnitOfflineState> {
public:
    explicit UnitOfflineNotifier(qint64 unitId)
        : m_unitId(unitId) {}

    qint64 unitId() const { return m_unitId; }
    int generation() const { return m_generation; }

    // Completes when the download has ended (saved, failed, cancelled or superseded); never
    // fails. Does nothing while one runs or when nobody is signed in.
    QCoro::Task<void> download();
    // Ends a running download as far as the state is concerned.
    void cancel();

protected:
    UnitOfflineState build(state::Ref& ref) override;

private:
    QCoro::Task<void> runDownload();
    QCoro::Task<void> _dropIfCleared(qint64 userId, std::shared_ptr<core::LocalStore> store,
                                     std::shared_ptr<core::JsonCache> cache, int seen,
                                     core::TimerSource* timers);

    qint64 m_unitId;
    int m_generation = 0;
    core::Lifetime m_tasks;
};

// By unit id; never disposed.
extern const state::NotifierProviderFamily<UnitOfflineNotifier, qint64> unitOfflineProvider;

} // namespace orva::features::unit
