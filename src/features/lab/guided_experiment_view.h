#pragma once
// The guided view of an experiment: the stage, its strip, the step card, the result, the
// scrubber, the data section and the links over a step bar.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/lab_stage.h"
#include "models/experiment.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;
class QVariantAnimation;

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
class StepPagerBar;
class TabController;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentGuide;
class GuidedStepCard;
class LabSlider;
class ResultCard;

// Whether `widget` is on the top page of every navigator it lies in.
bool labIsFrontPage(const QWidget* widget);

class GuidedExperimentView : public QWidget {
    Q_OBJECT
public:
    GuidedExperimentView(ui::ScreenContext& context, models::ExperimentDetail detail,
                         QWidget* parent = nullptr);
    ~GuidedExperimentView() override;

    ExperimentController* controller() const { return m_controller.get(); }
    ExperimentGuide* guide() const { return m_guide.get(); }
    QStringList steps() const { return m_steps; }
    ui::ScrollPage* page() const { return m_page; }
    StageHeader* stageHeader() const { return m_header; }
    GuidedStepCard* stepCard() const { return m_stepCard; }
    ResultCard* resultCard() const { return m_result; }
    ui::StepPagerBar* stepBar() const { return m_bar; }
    LabSlider* scrubber() const { return m_scrubber; }
    int scrubTicks() const { return m_ticks; }
    // None without steps.
    std::optional<QString> subtitle() const;
    // False until the first frame after the view started has been drawn.
    bool ready() const { return m_ready; }
    void finish();
    // The scroll to the result card that finishing a finished run starts.
    QVariantAnimation* resultScroll() const { return m_resultScroll; }

Q_SIGNALS:
    void subtitleChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    void syncStepCard();
    void syncResult();
    void rebuildBar();
    void next();
    void previous();
    void sayStep(int i);
    void say(const QString& text);
    void announce(const std::optional<LabAnnouncement>& a);
    void openFullscreen();
    void hintSeen();
    void scrollToResult();
    QWidget* scrubberCard();

    ui::ScreenContext& m_context;
    models::ExperimentDetail m_detail;
    std::shared_ptr<ExperimentController> m_controller;
    std::unique_ptr<ExperimentGuide> m_guide;
    QStringList m_steps;
    ui::TabController* m_dataTabs;
    bool m_showHint = false;
    bool m_ready = false;
    QVariantAnimation* m_resultScroll = nullptr;
    ui::ScrollPage* m_page = nullptr;
    StageHeader* m_header = nullptr;
    QVBoxLayout* m_stepSlot = nullptr;
    QVBoxLayout* m_resultSlot = nullptr;
    GuidedStepCard* m_stepCard = nullptr;
    int m_cardIndex = -1;
    ResultCard* m_result = nullptr;
    ui::StepPagerBar* m_bar = nullptr;
    QString m_barShape;
    LabSlider* m_scrubber = nullptr;
    QWidget* m_scrubValue = nullptr;
    std::optional<double> m_bucket;
    int m_ticks = 0;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
