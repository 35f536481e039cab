#pragma once
// The stage of an experiment on the whole window: a thin top bar, the latest event and the
// controls at the bottom, the panels in a sheet. It shares the guided page's controller and
// takes its frame source while open; rotation is allowed meanwhile.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"
#include "models/app_config_data.h"
#include "models/experiment.h"
#include "state/async_value.h"

#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
class KitText;
struct ScreenContext;
class IconButton;
} // namespace orva::ui

namespace orva::features::lab {

class EventBanner;
class LabReadoutChip;
class SimControlsBar;

// The immersive and edge-to-edge requests a phone would make; a desktop window keeps its
// frame, so they are only recorded.
enum class LabSystemUiMode { edgeToEdge, immersiveSticky };
LabSystemUiMode labSystemUiMode();

class FullscreenView : public QWidget {
    Q_OBJECT
public:
    FullscreenView(ui::ScreenContext& context, models::ExperimentDetail detail,
                   QWidget* parent = nullptr);
    ~FullscreenView() override;
    ExperimentController* controller() const { return m_controller.get(); }
    ui::IconButton* closeButton() const { return m_close; }
    ui::IconButton* panelsButton() const { return m_panels; }
    ui::KitText* title() const { return m_title; }
    SimControlsBar* controls() const { return m_controls; }
    QList<LabReadoutChip*> chips() const { return m_chips; }
    EventBanner* banner() const { return m_banner; }
    QWidget* viewport() const { return m_viewport; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* event) override;

private:
    void place();
    void syncChips();
    ui::ScreenContext& m_context;
    models::ExperimentDetail m_detail;
    std::shared_ptr<ExperimentController> m_controller;
    QWidget* m_viewport = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
    ui::IconButton* m_close = nullptr;
    ui::IconButton* m_panels = nullptr;
    ui::KitText* m_title = nullptr;
    SimControlsBar* m_controls = nullptr;
    QList<LabReadoutChip*> m_chips;
    EventBanner* m_banner = nullptr;
    core::Lifetime m_lifetime;
};

class ExperimentFullscreenScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { empty, disabled, error, view, unsupported };
    ExperimentFullscreenScreen(ui::ScreenContext& context, const QString& slug,
                               QWidget* parent = nullptr);
    ~ExperimentFullscreenScreen() override;
    std::optional<Body> body() const { return m_body; }
    FullscreenView* view() const { return m_view; }

private:
    void render();
    void setBody(Body body, QWidget* widget);

    ui::ScreenContext& m_context;
    QString m_slug;
    std::optional<bool> m_labOn;
    std::optional<state::AsyncValue<models::ExperimentDetail>> m_page;
    std::optional<Body> m_body;
    QVBoxLayout* m_layout;
    QWidget* m_bodyWidget = nullptr;
    FullscreenView* m_view = nullptr;
    core::Lifetime m_pageWatch;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
