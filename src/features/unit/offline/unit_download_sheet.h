#pragma once
// The sheet of the whole-unit offline copy: what the copy holds, the download's progress, its
// end, and hide, cancel, update, retry and close. It shows the unit's offline state and only
// calls download and cancel; closing it leaves a download running.

#include "core/async/lifetime.h"
#include "features/unit/offline/unit_offline_state.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace orva::state {
class ProviderContainer;
} // namespace orva::state

namespace orva::ui {
class KitButton;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::unit {

// Starts the download first when the unit has no copy and none is running; completes when the
// sheet closes.
QCoro::Task<void> showUnitDownloadSheet(QWidget* context, ui::ScreenContext& screen, qint64 unitId);

class UnitDownloadSheet : public QWidget {
    Q_OBJECT
public:
    UnitDownloadSheet(state::ProviderContainer& container, qint64 unitId,
                      QWidget* parent = nullptr);

    UnitOfflinePhase shownPhase() const { return m_state.phase; }
    ui::KitButton* primary() const { return m_primary; }
    ui::KitButton* secondary() const { return m_secondary; }
    QWidget* body() const { return m_body; }

    void start();
    void cancel();
    void close();

private:
    void render();
    QWidget* buildBody();

    state::ProviderContainer& m_container;
    qint64 m_unitId;
    UnitOfflineState m_state;
    QWidget* m_bodyHost;
    QWidget* m_body = nullptr;
    ui::KitButton* m_primary;
    ui::KitButton* m_secondary;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::unit
