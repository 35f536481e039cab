/*
 * Shows a running experiment's scene and keeps it in step with the controller. Each change of
 * controller, theme or spoken label ends in one function that rebuilds the engine view's whole
 * configuration, while a frame tick only asks for a repaint through the notifier. On a studio
 * stage the engine view sits in a tinted backdrop; on other stages it is a direct child. Screens
 * get their view as a plain QWidget from a builder that a provider chooses.
 */
#include "features/lab/widgets/experiment_viewport.h"
#include "features/lab/widgets/lab_symbol_text.h"

#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/widgets/lab_category_ui.h"
#include "features/lab/widgets/lab_stage_backdrop.h"
#include "l10n/tr.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/viewport/lab_viewport.h"
#include "providers/backend_providers.h"
#include "state/follow.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orva::features::lab {

// The stage is read once, here, and decides for the widget's whole life whether there is a
// backdrop. The controller is kept by reference, and its scene, camera and stats go to the engine
// view as pointers, so it must outlive this widget.
ExperimentViewport::ExperimentViewport(ExperimentController& controller, double borderRadius,
                                       std::optional<QString> semanticLabel, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_radius(borderRadius)
    , m_label(labSpokenText(semanticLabel.value_or(QString())))
    , m_frame(new lab3d::LabFrameNotifier(this)) {
    setObjectName(QStringLiteral("lab-viewport"));
    const bool studio = controller.scene().stage == lab3d::StageStyle::studio;
    const bool dark = ui::themeOf(this).isDark();
    m_viewport = new lab3d::LabViewport({});
    if (studio) {
        const auto category = labCategoryOf(controller.experiment().slug());
        m_backdrop = new LabStageBackdrop(
            category ? std::optional(labCategoryHue(*category)) : std::nullopt, dark, true, this);
        m_backdrop->setChild(m_viewport);
    } else {
        m_viewport->setParent(this);
    }
    // Comes after the branch, since the configuration depends on whether m_backdrop is set.
    configure();
    // The engine's own repaint signal is fed from the controller's frame counter.
    state::follow(m_lifetime, controller.frameTick, [this](int) { m_frame->notify(); });
    connect(&controller, &ExperimentController::changed, this, [this] { configure(); });
    ui::onThemeChange(this, [this] {
        if (m_backdrop) {
            const auto category = labCategoryOf(m_controller.experiment().slug());
            m_backdrop->setLook(category ? std::optional(labCategoryHue(*category)) : std::nullopt,
                                ui::themeOf(this).isDark());
        }
        configure();
    });
}

ExperimentViewport::~ExperimentViewport() {
    // Stops the frame ticks before the widgets they repaint are taken down.
    m_lifetime.end();
    // The view goes before the frame notifier it listens to.
    delete (m_backdrop ? static_cast<QWidget*>(m_backdrop) : m_viewport);
}

void ExperimentViewport::setSemanticLabel(const QString& text) {
    const QString label = labSpokenText(text);
    // Compared in spoken form, so two source texts that read the same cause no new configuration.
    if (label == m_label)
        return;
    m_label = label;
    configure();
}

// Starts from an empty configuration each time, so nothing of the last one survives and a new
// field has to be filled in here.
void ExperimentViewport::configure() {
    const ui::AppTheme& theme = ui::themeOf(this);
    lab3d::LabViewportConfig config;
    config.scene = &m_controller.scene();
    config.camera = &m_controller.camera();
    config.frame = m_frame;
    if (m_backdrop) {
        // The backdrop replaces the renderer's stage.
        config.settings = lab3d::LabRenderSettings{};
        // With a backdrop only the quality is taken from the controller; the other render settings
        // keep their defaults.
        config.settings.quality = m_controller.quality();
        config.settings.drawStage = false;
    } else {
        config.settings = m_controller.renderSettings();
    }
    config.semanticLabel = m_label;
    config.onUserInteraction = [c = &m_controller] { c->wake(); };
    config.radius = m_radius;
    config.brightness = theme.isDark() ? lab3d::Brightness::dark : lab3d::Brightness::light;
    config.stats = &m_controller.stats();
    config.translate = [](const QString& key) { return l10n::Tr::tr(key); };
    config.fontFamily = theme.text.bodyMedium.family;
    m_viewport->setConfig(std::move(config));
}

// Only the direct child is placed; the backdrop sizes the engine view in its own resize handler.
void ExperimentViewport::resizeEvent(QResizeEvent*) {
    if (m_backdrop)
        m_backdrop->setGeometry(rect());
    else
        m_viewport->setGeometry(rect());
}

FakeExperimentViewport::FakeExperimentViewport(double borderRadius,
                                               std::optional<QString> semanticLabel,
                                               QWidget* parent)
    : QWidget(parent)
    , m_radius(borderRadius) {
    // The same object name as the live view, so a lookup by name finds either.
    setObjectName(QStringLiteral("lab-viewport"));
    setAccessibleName(labSpokenText(semanticLabel.value_or(QString())));
}

void FakeExperimentViewport::setSemanticLabel(const QString& label) {
    setAccessibleName(labSpokenText(label));
}

void FakeExperimentViewport::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, theme.tokens->stageTop);
    ground.setColorAt(1, theme.tokens->stageBottom);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(clip, ground);
}

const state::Provider<LabViewportBuilder> labViewportBuilderProvider([](state::Ref& ref) {
    // The choice falls when the provider runs, not when the builder is called: a builder taken
    // earlier goes on making its own kind of view.
    if (ref.watch(providers::fakeMediaProvider))
        return LabViewportBuilder(
            [](ExperimentController&, double radius, std::optional<QString> label) -> QWidget* {
                return new FakeExperimentViewport(radius, std::move(label));
            });
    return LabViewportBuilder([](ExperimentController& controller, double radius,
                                 std::optional<QString> label) -> QWidget* {
        return new ExperimentViewport(controller, radius, std::move(label));
    });
});

// The two views share no base but QWidget, so the label goes through casts; null or any other
// widget fails both and is left alone.
void setLabViewportLabel(QWidget* viewport, const QString& label) {
    if (auto* live = qobject_cast<ExperimentViewport*>(viewport))
        live->setSemanticLabel(label);
    else if (auto* still = qobject_cast<FakeExperimentViewport*>(viewport))
        still->setSemanticLabel(label);
}

} // namespace orva::features::lab
