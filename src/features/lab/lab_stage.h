#pragma once
// The stage of an experiment's page, with the live card, its round buttons, the hint and the
// banner, and the pinned header that holds it over the playback strip.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"

#include <QSize>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace orva::ui {
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::lab {

class EventBanner;
class GestureHintPill;
class LabCardArt;
class LabRoundButton;
class LiveReadoutCard;
class SimPlaybackStrip;

// The stage's height for the room the page body has.
qreal stageHeightFor(const QSize& body);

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

} // namespace orva::features::lab
