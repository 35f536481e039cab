#pragma once
// The small views that operate a run: the playback strip under the guided stage, the control
// bar and secondary controls of the full-screen page and the round buttons over the stage. They
// keep no run state.

#include "core/async/lifetime.h"
#include "features/lab/views/stage_notices.h"
#include "lab3d/experiments/kit/lab_event.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class Timer;
class TimerSource;
} // namespace orva::core
namespace orva::ui {
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentController;
class LabSymbolText;

enum class LabPlayState { complete, running, paused };
LabPlayState labPlayStateOf(const ExperimentController& controller);

enum class LabButtonLook { disc, round, stage };

// A round painted button: the brand disc, the soft round button or the stage's surface button.
// Its label is its accessible name and tool tip.
class LabRoundButton : public QAbstractButton {
    Q_OBJECT
public:
    LabRoundButton(LabButtonLook look, qreal diameter, ui::MaterialIcon icon, ui::LiveText label,
                   QWidget* parent = nullptr);
    void setFace(ui::MaterialIcon icon, ui::LiveText label);
    const ui::MaterialIcon& icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyLabel();
    LabButtonLook m_look;
    qreal m_diameter;
    ui::MaterialIcon m_icon;
    ui::LiveText m_label;
};

// The clock speed as a pill; a tap cycles it.
class SpeedChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit SpeedChip(ExperimentController& controller, QWidget* parent = nullptr);
    void sync();
    QString chipText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ExperimentController& m_controller;
};

// Play, replay, speed and (paused, incomplete) step, left to right in every language.
class SimPlaybackStrip : public QWidget {
    Q_OBJECT
public:
    explicit SimPlaybackStrip(ExperimentController& controller, QWidget* parent = nullptr);
    ~SimPlaybackStrip() override;
    LabRoundButton* playButton() const { return m_play; }
    LabRoundButton* replayButton() const { return m_replay; }
    SpeedChip* speedChip() const { return m_speed; }
    ui::KitButton* stepButton() const { return m_step; }
    void sync();

private:
    ExperimentController& m_controller;
    LabRoundButton* m_play;
    LabRoundButton* m_replay;
    SpeedChip* m_speed;
    ui::KitButton* m_step;
    core::Lifetime m_lifetime;
};

// Full screen: play, replay and reset; the speed chip, step and simulated time beside them.
class SimControlsBar : public QWidget {
    Q_OBJECT
public:
    explicit SimControlsBar(ExperimentController& controller, QWidget* parent = nullptr);
    ~SimControlsBar() override;
    LabRoundButton* playButton() const { return m_play; }
    LabRoundButton* resetButton() const { return m_reset; }
    SpeedChip* speedChip() const { return m_speed; }
    ui::KitButton* stepButton() const { return m_step; }
    void sync();

    // Asks first; confirmed, the defaults come back with a new run at speed 1.
    static void confirmReset(QWidget* from, core::Lifetime& lifetime,
                             std::shared_ptr<ExperimentController> controller);

private:
    ExperimentController& m_controller;
    LabRoundButton* m_play;
    LabRoundButton* m_reset;
    SpeedChip* m_speed;
    ui::KitButton* m_step;
    ui::KitText* m_time;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
