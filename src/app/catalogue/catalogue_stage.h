#pragma once
// One catalogue screen on a window of its own, over its own provider graph and appearance
// settings, the way the app shows it; the settings change through the same notifiers the
// settings screens call.

#include "app/catalogue/screen_catalogue.h"
#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "core/time/manual_clock.h"
#include "ui/screen/screen_context.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace orva::core {
class PrefsLocalStore;
}

namespace orva::app {

class AppearanceScope;

class CatalogueGraph {
public:
    explicit CatalogueGraph(const CatalogueSetup& setup);
    ~CatalogueGraph();

    state::ProviderContainer& container() { return *m_container; }
    ui::ScreenContext& context() { return *m_context; }
    core::ManualClock& clock() { return m_clock; }
    core::ManualPostFrameScheduler& frames() { return m_frames; }
    // For work a prepare step starts.
    core::Lifetime& lifetime() { return m_lifetime; }

private:
    core::ManualClock m_clock;
    std::shared_ptr<core::PrefsLocalStore> m_store;
    QTemporaryDir m_root;
    core::ManualPostFrameScheduler m_frames;
    std::unique_ptr<state::ProviderContainer> m_container;
    std::unique_ptr<ui::ScreenContext> m_context;
    core::Lifetime m_lifetime;
};

class CatalogueStage {
public:
    CatalogueStage(const CatalogueScreen& screen, const CatalogueLook& look);
    ~CatalogueStage();
    CatalogueStage(const CatalogueStage&) = delete;
    CatalogueStage& operator=(const CatalogueStage&) = delete;

    // Sets each setting that differs, as the settings screens do, then settles. Animations
    // started by the change run on Qt's animation clock: finish them, then settle again.
    void switchTo(const CatalogueLook& look);
    // Runs what is pending: posted events, deferred deletions, timers due now, one frame.
    void settle();
    QImage grab();
    QWidget& window() { return *m_window; }
    CatalogueGraph& graph() { return *m_graph; }

private:
    void apply(const CatalogueLook& look, bool everything);

    CatalogueLook m_look;
    std::unique_ptr<CatalogueGraph> m_graph;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<AppearanceScope> m_appearance;
};

} // namespace orva::app
