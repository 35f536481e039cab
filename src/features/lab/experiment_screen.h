#pragma once
// The page of one experiment: the guided view with the stage, its strip, the step card, the
// result, the scrubber, the data section and the links over a step bar; the update page for a
// slug this version cannot run; the lab's disabled state, the skeleton and the error view.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"
#include "models/app_config_data.h"
#include "models/experiment.h"
#include "state/async_value.h"

#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QVBoxLayout;
class QVariantAnimation;

namespace orva::ui {
class NavBarHold;
struct ScreenContext;
class BreadcrumbHeader;
class ScrollPage;
class StepPagerBar;
class TabController;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentGuide;
class GuidedStepCard;
class LabSlider;
class LiveReadoutCard;
class ResultCard;
class SimPlaybackStrip;
class GestureHintPill;
class EventBanner;
class LabCardArt;
class LabRoundButton;

// Whether `widget` is on the top page of every navigator it lies in.
bool labIsFrontPage(const QWidget* widget);

// The stage: the viewport under the experiment's cover art until it is ready, the live card,
// the round buttons, the hint and the banner.
class LabStage : public QWidget {
    Q_OBJECT
public:
    LabStage(ui::ScreenContext& context, std::shared_ptr<ExperimentController> controller,
             bool ready, bool showHint, std::function<void()> onHintSeen,
             std::function<void()> onFullscreen, QWidget* parent = nullptr);
    ~LabStage() override;
    QWidget* viewport() const { return m_viewport; }
    // Null once ready and faded out.
    LabCardArt* cover() const { return m_cover; }
    qreal coverOpacity() const;
    // Ready: the viewport has drawn its first frame and the cover fades out.
    void setReady(bool ready);
    LiveReadoutCard* liveCard() const { return m_live; }
    LabRoundButton* fullscreenButton() const { return m_fullscreen; }
    LabRoundButton* paramsButton() const { return m_params; }
    LabRoundButton* resetViewButton() const { return m_resetView; }
    GestureHintPill* hint() const { return m_hint; }
    EventBanner* banner() const { return m_banner; }
    void setShowEvents(bool show);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    std::shared_ptr<ExperimentController> m_controller;
    QWidget* m_viewport;
    LabCardArt* m_cover = nullptr;
    QGraphicsOpacityEffect* m_coverFade = nullptr;
    QVariantAnimation* m_coverTween = nullptr;
    LiveReadoutCard* m_live;
    LabRoundButton* m_fullscreen;
    LabRoundButton* m_params;
    LabRoundButton* m_resetView;
    GestureHintPill* m_hint = nullptr;
    EventBanner* m_banner;
    core::Lifetime m_lifetime;
};

// The pinned header of the guided list: the stage over the strip band and a hairline. Its
// stage shrinks to 60 % as the list scrolls.
class StageHeader : public QWidget {
    Q_OBJECT
public:
    StageHeader(LabStage* stage, SimPlaybackStrip* strip, QWidget* parent = nullptr);
    void setStageHeight(qreal height);
    qreal stageHeight() const { return m_stageHeight; }
    // The list's scroll offset.
    void setShrink(qreal offset);
    int maxExtent() const { return int(std::round(m_stageHeight + 60)); }
    int minExtent() const { return int(std::round(m_stageHeight * 0.6 + 60)); }
    LabStage* stage() const { return m_stage; }
    SimPlaybackStrip* strip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    LabStage* m_stage;
    SimPlaybackStrip* m_strip;
    qreal m_stageHeight = 300;
    qreal m_offset = 0;
};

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

class ExperimentScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, disabled, error, guided, unsupported };

    ExperimentScreen(ui::ScreenContext& context, const QString& slug,
                     const std::optional<QString>& title, QWidget* parent = nullptr);
    ~ExperimentScreen() override;

    std::optional<Body> body() const { return m_body; }
    ui::BreadcrumbHeader* header() const { return m_header; }
    QString headerTitle() const;
    std::optional<QString> headerSubtitle() const;
    GuidedExperimentView* guided() const { return m_guided; }
    QWidget* bodyWidget() const { return m_bodyWidget; }
    bool holdsNavBar() const;

private:
    void render();
    void followPage();
    void setBody(Body body, QWidget* widget);
    void rebuildHeader();

    ui::ScreenContext& m_context;
    QString m_slug;
    std::optional<QString> m_title;
    state::AsyncValue<std::optional<models::AppConfigData>> m_config;
    std::optional<state::AsyncValue<models::ExperimentDetail>> m_page;
    std::optional<models::ExperimentDetail> m_detail;
    std::optional<Body> m_body;
    std::exception_ptr m_shownError;
    QVBoxLayout* m_layout;
    ui::BreadcrumbHeader* m_header = nullptr;
    QWidget* m_bodyWidget = nullptr;
    GuidedExperimentView* m_guided = nullptr;
    ui::NavBarHold* m_barHold;
    core::Lifetime m_pageWatch;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
