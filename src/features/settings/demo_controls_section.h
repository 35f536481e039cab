#pragma once
// Shown only while the offline demo backend runs: the demo section title and the row that
// wipes the demo accounts' progress. Without the demo backend it is hidden and takes no space.

#include "core/async/lifetime.h"

#include <QWidget>

#include <memory>

namespace orva::data {
class DemoControls;
}
namespace orva::state {
class ProviderContainer;
}
namespace orva::ui {
class MenuTile;
}

namespace orva::features::settings {

class DemoControlsSection : public QWidget {
public:
    explicit DemoControlsSection(state::ProviderContainer& container, QWidget* parent = nullptr);
    ~DemoControlsSection() override;

    bool isBusy() const { return m_busy; }
    ui::MenuTile* resetRow() const { return m_row; }
    // Asks first; does nothing while a reset runs.
    void reset();

private:
    void render();

    state::ProviderContainer& m_container;
    ui::MenuTile* m_row;
    bool m_hasControls = false;
    bool m_busy = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
