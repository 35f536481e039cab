#pragma once
// The parts the experiment screens share: the texts spoken and read for a run, the sheets of
// parameters, panels and theory, the update card, the data section and the links to the lesson
// and the self test.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"
#include "models/experiment.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QVBoxLayout;

namespace orva::ui {
class ConfettiBurst;
struct ScreenContext;
class KitButton;
class KitText;
class TabController;
} // namespace orva::ui

namespace orva::features::lab {

class ReadoutsPanel;
class ParamsPanel;

QString labViewportLabel(const ExperimentController& controller);
// The steps the screens show: the page's, else the experiment's own Arabic ones.
QStringList labStepsOf(const ExperimentController& controller);
QString labAnnouncementText(const ExperimentController& controller,
                            const LabAnnouncement& announcement);

// The page's controller, from its provider, bound to `view` for as long as `lifetime` runs:
// the frame ticker, a pause while the app is hidden, and the theme's brightness and reduced
// motion followed on `view`.
std::shared_ptr<ExperimentController> attachExperimentController(ui::ScreenContext& context,
                                                                 QWidget* view,
                                                                 core::Lifetime& lifetime,
                                                                 const QString& slug);

// What the sheets hold: the theory and about tabs, and the parameters, readouts and theory tabs
// of the full-screen page.
QWidget* labTheorySheet(ui::ScreenContext& context, const models::ExperimentDetail& detail);
QWidget* labPanelsSheet(ui::ScreenContext& context,
                        std::shared_ptr<ExperimentController> controller,
                        const models::ExperimentDetail& detail);

// The sheets complete when they close; they start through `lifetime`.
void showParamsSheet(QWidget* from, core::Lifetime& lifetime,
                     std::shared_ptr<ExperimentController> controller);
void showLabPanelsSheet(ui::ScreenContext& context, QWidget* from, core::Lifetime& lifetime,
                        std::shared_ptr<ExperimentController> controller,
                        models::ExperimentDetail detail);
void showTheorySheet(ui::ScreenContext& context, QWidget* from, core::Lifetime& lifetime,
                     models::ExperimentDetail detail);

// Opens the quiz's introduction without waiting for it.
void openLabQuiz(QWidget& from, core::Lifetime& lifetime, const models::ExperimentQuizRef& quiz);

// Asks to update the app; the button only with a store address, which only the external
// opener receives.
class UpdateAppCard : public QWidget {
    Q_OBJECT
public:
    UpdateAppCard(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~UpdateAppCard() override;
    ui::KitButton* button() const { return m_button; }

private:
    ui::ScreenContext& m_context;
    ui::KitButton* m_button = nullptr;
    core::Lifetime m_lifetime;
};

// Parameters, readouts and theory under tabs the host keeps.
class LabDataSection : public QWidget {
    Q_OBJECT
public:
    LabDataSection(ui::ScreenContext& context, ExperimentController& controller,
                   models::ExperimentDetail detail, ui::TabController* tabs,
                   QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }

private:
    void showTab();
    ui::ScreenContext& m_context;
    ExperimentController& m_controller;
    models::ExperimentDetail m_detail;
    ui::TabController* m_tabs;
    QWidget* m_tabsView = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_holder = nullptr;
};

// The theory blocks, or the empty-theory text.
QWidget* labTheoryContent(ui::ScreenContext& context, const models::ExperimentDetail& detail);
// Objective, description, year, difficulty and duration.
QWidget* labAboutExperiment(ui::ScreenContext& context, const models::ExperimentDetail& detail);
// Lesson and self test; none of either: null.
QWidget* labLinkedContentRow(QWidget& from, core::Lifetime& lifetime,
                             const models::ExperimentDetail& detail);

} // namespace orva::features::lab
