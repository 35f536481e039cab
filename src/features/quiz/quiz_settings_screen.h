#pragma once
// The pupil's quiz preferences: when answers are revealed and how soon the player moves on,
// whether practice is timed and for how long, and the vibration, sound and animation effects.
// Each change is saved at once; the screen draws the saved value.

#include "core/async/lifetime.h"
#include "models/quiz_settings.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
class IconButton;
class KitButton;
class KitSwitch;
class KitText;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::quiz {

class MotionSize;

// `value` plus or minus `step`, kept within min..max.
int quizStepped(int value, int step, int min, int max, bool up);

// A labelled number with minus and plus buttons.
class QuizStepper : public QWidget {
    Q_OBJECT
public:
    struct Input {
        ui::LiveText label;
        int min = 0, max = 0, step = 1;
        // The value's text, read in the language of the moment.
        std::function<QString(int)> valueText;
        // The sublabel for a value; none: no sublabel.
        std::function<std::optional<ui::LiveText>(int)> sublabel;
    };
    QuizStepper(Input input, std::function<void(int)> onChanged, QWidget* parent = nullptr);
    void setValue(int value);
    int value() const { return m_value; }
    ui::IconButton* minus() const { return m_minus; }
    ui::IconButton* plus() const { return m_plus; }
    ui::KitText* valueLabel() const { return m_valueText; }
    ui::KitText* sublabel() const { return m_sublabel; }

private:
    void render();
    void press(bool up);

    Input m_input;
    std::function<void(int)> m_onChanged;
    int m_value = 0;
    ui::KitText* m_sublabel;
    ui::KitText* m_valueText;
    ui::IconButton* m_minus;
    ui::IconButton* m_plus;
};

// An icon, a title, an optional subtitle and a switch; the whole row flips it.
class QuizSwitchRow : public QWidget {
    Q_OBJECT
public:
    QuizSwitchRow(const char* icon, ui::LiveText title, ui::LiveText subtitle,
                  std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    void setValue(bool on);
    bool value() const { return m_on; }
    void toggle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_on = false;
    std::function<void(bool)> m_onChanged;
    ui::KitSwitch* m_switch;
};

class QuizSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuizSettingsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~QuizSettingsScreen() override;

    const models::QuizSettings& settings() const { return m_settings; }
    ui::KitButton* revealButton(models::QuizReveal reveal) const;
    // Null while hidden.
    QuizStepper* delayStepper() const;
    QuizStepper* minutesStepper() const;
    QuizSwitchRow* timerRow() const { return m_timer; }
    QuizSwitchRow* vibrationRow() const { return m_vibration; }
    QuizSwitchRow* soundRow() const { return m_sound; }
    QuizSwitchRow* animationsRow() const { return m_animations; }

private:
    void render(const models::QuizSettings& settings);
    void save(const models::QuizSettings::Changes& changes);
    QWidget* group(const char* title, QWidget* content);
    QWidget* feedbackGroup();
    ui::KitButton* revealSegment(models::QuizReveal reveal, const char* icon, const char* key);
    QWidget* timerGroup();
    QWidget* effectsGroup();
    QuizStepper* makeDelayStepper();
    QuizStepper* makeMinutesStepper();

    ui::ScreenContext& m_context;
    models::QuizSettings m_settings;
    ui::ScrollPage* m_page;
    ui::KitButton* m_immediate;
    ui::KitButton* m_atEnd;
    MotionSize* m_delayArea;
    MotionSize* m_minutesArea;
    QuizSwitchRow* m_timer;
    QuizSwitchRow* m_vibration;
    QuizSwitchRow* m_sound;
    QuizSwitchRow* m_animations;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
