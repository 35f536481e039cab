#pragma once
// The live 3D view of a running experiment as the screens get it from the app state: the
// engine's viewport over the controller, or, with fake media, a still stage gradient.

#include "core/async/lifetime.h"
#include "state/provider.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::lab3d {
class LabFrameNotifier;
class LabViewport;
} // namespace orva::lab3d

namespace orva::features::lab {

class ExperimentController;
class LabStageBackdrop;

class ExperimentViewport : public QWidget {
    Q_OBJECT
public:
    ExperimentViewport(ExperimentController& controller, double borderRadius,
                       std::optional<QString> semanticLabel, QWidget* parent = nullptr);
    ~ExperimentViewport() override;

    void setSemanticLabel(const QString& label);
    lab3d::LabViewport* viewport() const { return m_viewport; }
    // Null on the dark and space stages, which the renderer paints itself.
    LabStageBackdrop* backdrop() const { return m_backdrop; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void configure();

    ExperimentController& m_controller;
    double m_radius;
    QString m_label;
    lab3d::LabFrameNotifier* m_frame;
    lab3d::LabViewport* m_viewport = nullptr;
    LabStageBackdrop* m_backdrop = nullptr;
    core::Lifetime m_lifetime;
};

// The stage gradient alone: no scene, no ticks.
class FakeExperimentViewport : public QWidget {
    Q_OBJECT
public:
    FakeExperimentViewport(double borderRadius, std::optional<QString> semanticLabel,
                           QWidget* parent = nullptr);
    void setSemanticLabel(const QString& label);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_radius;
};

using LabViewportBuilder = std::function<QWidget*(
    ExperimentController& controller, double borderRadius, std::optional<QString> semanticLabel)>;
extern const state::Provider<LabViewportBuilder> labViewportBuilderProvider;

// Sets the label of a view the builder made.
void setLabViewportLabel(QWidget* viewport, const QString& label);

} // namespace orva::features::lab
