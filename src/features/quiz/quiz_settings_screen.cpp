/*
 * Draws the pupil's quiz settings and writes each change back through the settings notifier. Data
 * goes round in one direction: follow hands the provider's value to render, which stores it in
 * m_settings and pushes it into the rows and steppers; a tap there calls save, which applies that
 * one change to m_settings and passes the result to the notifier. Rows and steppers don't alter
 * their own value on a tap, so they move when render runs again. The delay and minutes steppers
 * exist only while their setting applies, so they are looked up in their areas and not kept as
 * members.
 */
#include "features/quiz/quiz_settings_screen.h"

#include "features/quiz/widgets/motion_size.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "l10n/tr.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_switch.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/tap_access.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace orva::features::quiz {

namespace {

using l10n::Tr;

// Shared by the delay and minutes areas, so that both resize at the same pace.
constexpr std::chrono::milliseconds settingsResize{180};
constexpr qreal settingsRowRingRadius = ui::AppRadius::md;

ui::KitText* settingsText(ui::LiveText text, ui::StyleOf style) {
    return new ui::KitText(std::move(text), std::move(style));
}

// The size is captured by value because the style is worked out later, from the theme it is handed
// at that moment.
ui::StyleOf settingsTitle(qreal size) {
    return [size](const ui::AppTheme& t) { return t.text.titleMedium.withSize(size); };
}

ui::StyleOf settingsNote() {
    return [](const ui::AppTheme& t) { return t.text.labelSmall; };
}

// A round tonal button around an icon button.
QuizBox* settingsRound(ui::IconButton* button) {
    // With no padding, a box one target wide and high gets a radius of half its side and so draws
    // as a circle; padding would leave straight edges between the corners.
    return new QuizBox(
        button,
        [](const ui::AppTheme& t) {
            return QuizBoxLook{t.scheme.surfaceContainerLowest, {}};
        },
        ui::IconButton::target / 2.0, QMargins());
}

} // namespace

// The step is taken first and cut afterwards. With limits 1 to 180 and a step of 5, 178 up gives
// 183, cut to 180, and 3 down gives -2, cut to 1. A cut isn't undone on the way back: 180 down
// gives 175. std::clamp requires that min isn't above max.
int quizStepped(int value, int step, int min, int max, bool up) {
    return std::clamp(up ? value + step : value - step, min, max);
}

// --- QuizStepper ---------------------------------------------------------------------------

QuizStepper::QuizStepper(Input input, std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_onChanged(std::move(onChanged)) {
    // Built without a parent: the labels and buttons added to this row get theirs when it is set
    // on the inner widget further down.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::sm);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::tight);
    texts->addWidget(settingsText(m_input.label, settingsTitle(14)));
    m_sublabel = settingsText(ui::LiveText::literal(QString()), settingsNote());
    texts->addWidget(m_sublabel);
    row->addLayout(texts, 1);

    m_minus = new ui::IconButton(ui::MaterialIcon{QStringLiteral("remove")}, 18);
    m_minus->setLabel(ui::LiveText("quiz.input.decrease"));
    m_minus->setColor([](const ui::AppTheme& t) { return t.tokens->brandInk; });
    connect(m_minus, &QAbstractButton::clicked, this, [this] { press(false); });
    row->addWidget(settingsRound(m_minus), 0, Qt::AlignVCenter);

    m_valueText = settingsText(ui::LiveText::literal(QString()), [](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.titleMedium;
        // Digits of equal width keep the number from shifting sideways as it steps.
        s.tabular = true;
        return s;
    });
    m_valueText->setAlignment(Qt::AlignCenter);
    // Reserves room so that the buttons stay in place while short values change length; a text
    // wider than this still pushes them apart.
    m_valueText->setMinimumWidth(72);
    row->addWidget(m_valueText, 0, Qt::AlignVCenter);

    m_plus = new ui::IconButton(ui::MaterialIcon{QStringLiteral("add")}, 18);
    m_plus->setLabel(ui::LiveText("quiz.input.increase"));
    m_plus->setColor([](const ui::AppTheme& t) { return t.tokens->brandInk; });
    connect(m_plus, &QAbstractButton::clicked, this, [this] { press(true); });
    row->addWidget(settingsRound(m_plus), 0, Qt::AlignVCenter);

    auto* inner = new QWidget;
    inner->setLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new QuizBox(
        inner,
        [](const ui::AppTheme& t) {
            return QuizBoxLook{t.tokens->brandSoft, {}};
        },
        12, QMargins(12, 8, 8, 8)));
    // The value's text is a finished string, not a live one, so it has to be asked for again when
    // the language changes.
    ui::onLanguageChange(this, [this] { render(); });
}

// Doesn't call m_onChanged, so a value arriving from the settings isn't saved straight back. It
// isn't cut to the limits either: with a maximum of 180, a value of 200 shows as 200 with plus
// disabled, and one press of minus gives 195, cut to 180.
void QuizStepper::setValue(int value) {
    m_value = value;
    render();
}

void QuizStepper::render() {
    // At a limit the button leading past it is disabled. Both comparisons are strict, so when min
    // equals max neither button works.
    m_minus->setEnabled(m_input.min < m_value);
    m_plus->setEnabled(m_value < m_input.max);
    m_valueText->setText(m_input.valueText ? m_input.valueText(m_value) : QString::number(m_value));
    // A missing sublabel function and a function returning none come to the same: the line is
    // hidden and its old text is left alone.
    const auto sub = m_input.sublabel ? m_input.sublabel(m_value) : std::nullopt;
    m_sublabel->setVisible(sub.has_value());
    if (sub)
        m_sublabel->setText(*sub);
}

void QuizStepper::press(bool up) {
    // Works out the next value but leaves m_value as it is; the number moves once the owner
    // answers with setValue. At a limit the result equals the present value, and nothing is
    // announced or reported.
    const int next = quizStepped(m_value, m_input.step, m_input.min, m_input.max, up);
    if (next == m_value)
        return;
    // Speaks the new value, since focus stays on the button and the number changes elsewhere. It
    // comes before the callback and uses next, because m_value is still the old one. A stepper
    // without valueText announces nothing.
    if (m_input.valueText)
        ui::announce(this, m_input.valueText(next), layoutDirection());
    if (m_onChanged)
        m_onChanged(next);
}

// --- QuizSwitchRow -------------------------------------------------------------------------

QuizSwitchRow::QuizSwitchRow(const char* icon, ui::LiveText title, ui::LiveText subtitle,
                             std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged)) {
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::lg, ui::AppSpacing::sm));
    row->setSpacing(ui::AppSpacing::md);
    // The colour function captures the row and reads m_on each time it is called, so the icon
    // follows the switch without being set separately.
    row->addWidget(new ui::IconView(ui::MaterialIcon{QString::fromLatin1(icon)}, 24,
                                    [this](const ui::AppTheme& t) {
                                        return m_on ? t.tokens->brandInk : t.tokens->textMuted;
                                    }),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::tight);
    texts->addWidget(settingsText(std::move(title), settingsTitle(15)));
    if (!subtitle.isEmpty())
        texts->addWidget(settingsText(std::move(subtitle), settingsNote()));
    row->addLayout(texts, 1);
    m_switch = new ui::KitSwitch;
    // The row itself takes the keyboard focus; a switch that took it too would make two tab stops
    // for one setting.
    m_switch->setFocusPolicy(Qt::NoFocus);
    // The switch's own new position is ignored. Going through toggle makes a tap on the switch and
    // a tap on the row ask for the same thing: the opposite of m_on.
    m_switch->setOnToggled([this](bool) { toggle(); });
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus);
    ui::ringOverChildren(this, settingsRowRingRadius);
    // The checked state is given as a function over m_on, so it has no copy that could fall
    // behind.
    ui::makeTappable(this, {[this] { toggle(); }, ui::TapRole::checkBox, [this] { return m_on; }});
    // The spoken name is put together from the texts the row shows, title first and then the
    // subtitle if there is one. It is rebuilt on a language change because it is stored as a plain
    // string.
    ui::onLanguageChange(this, [this, title = texts] {
        QStringList parts;
        for (int i = 0; i < title->count(); ++i) {
            if (auto* t = qobject_cast<ui::KitText*>(title->itemAt(i)->widget()))
                parts << t->text();
        }
        setAccessibleName(parts.join(QStringLiteral("، ")));
    });
}

// m_on has to be set first: the checked state behind notifyTapChecked and the icon's colour are
// both read from it. Like the stepper's setValue, this doesn't call m_onChanged.
void QuizSwitchRow::setValue(bool on) {
    m_on = on;
    m_switch->setChecked(on);
    ui::notifyTapChecked(this);
    update();
}

// Only asks for the change. m_on keeps its old value until setValue brings the new one, so without
// a callback a toggle has no effect on it.
void QuizSwitchRow::toggle() {
    if (m_onChanged)
        m_onChanged(!m_on);
}

// Acts on release and only inside the row, so a press can be called off by dragging out before
// letting go.
void QuizSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

// --- QuizSettingsScreen --------------------------------------------------------------------

QuizSettingsScreen::QuizSettingsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_page = new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("quiz.settings.title")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    QVBoxLayout* column = m_page->column();

    column->addWidget(settingsText(ui::LiveText("quiz.settings.intro"), [](const ui::AppTheme& t) {
        return t.text.bodySmall.withColor(t.tokens->textTertiary);
    }));
    column->addSpacing(ui::AppSpacing::lg);
    column->addWidget(feedbackGroup());
    column->addWidget(timerGroup());
    column->addWidget(effectsGroup());
    column->addStretch(1);

    // Comes after the three groups because render uses the buttons, areas and rows they create;
    // those pointers have no value until then.
    state::follow(m_lifetime, context.container, providers::quizSettingsProvider,
                  [this](const models::QuizSettings& settings) { render(settings); });
}

// Feedback: the reveal selector, its note and the delay.
QWidget* QuizSettingsScreen::feedbackGroup() {
    auto* feedback = new QWidget;
    auto* block = new QVBoxLayout(feedback);
    block->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::md));
    block->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(ui::AppSpacing::md);
    heading->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("checklist")}, 24,
                                        [](const ui::AppTheme& t) { return t.tokens->brandInk; }));
    heading->addWidget(settingsText(ui::LiveText("quiz.settings.reveal"), settingsTitle(15)), 1);
    block->addLayout(heading);
    block->addSpacing(ui::AppSpacing::sm);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(ui::AppSpacing::sm);
    m_immediate =
        revealSegment(models::QuizReveal::immediate, "bolt", "quiz.settings.reveal_immediate");
    m_atEnd = revealSegment(models::QuizReveal::atEnd, "flag", "quiz.settings.reveal_end");
    segments->addWidget(m_immediate, 1);
    segments->addWidget(m_atEnd, 1);
    block->addLayout(segments);
    block->addSpacing(ui::AppSpacing::xs);
    block->addWidget(settingsText(ui::LiveText("quiz.settings.reveal_note"), settingsNote()));
    // Starts without a child; render puts the delay stepper in while answers are revealed at once,
    // and takes it out again otherwise.
    m_delayArea = new MotionSize(nullptr, settingsResize, Qt::AlignTop);
    block->addWidget(m_delayArea);
    return group("quiz.settings.group_feedback", feedback);
}

// One half of the reveal selector, tinted while its mode is the chosen one.
ui::KitButton* QuizSettingsScreen::revealSegment(models::QuizReveal reveal, const char* icon,
                                                 const char* key) {
    auto* button = new ui::KitButton(ui::ButtonKind::outlined);
    button->setContent({{}, ui::MaterialIcon{QString::fromLatin1(icon)}, false});
    button->setLabel(ui::LiveText(key));
    // The look is worked out from m_settings when the button asks for it, so nothing is stored per
    // button and render need only call update on both halves.
    button->setLook([this, reveal](const ui::AppTheme& t) {
        ui::ButtonLook look = ui::buttonLookOf(ui::ButtonKind::outlined, t);
        if (m_settings.revealMode == reveal) {
            look.background = t.tokens->brandSoft;
            look.foreground = t.tokens->brandInk;
            look.border = ui::BorderSide{t.tokens->brandInk, 1};
        }
        return look;
    });
    // Names one field of the changes; the others stay unset, so the rest of the settings is
    // carried over by save.
    connect(button, &QAbstractButton::clicked, this,
            [this, reveal] { save({.revealMode = reveal}); });
    return button;
}

// Timer: its switch over the minutes, shown while it is on.
QWidget* QuizSettingsScreen::timerGroup() {
    auto* timer = new QWidget;
    auto* timerColumn = new QVBoxLayout(timer);
    timerColumn->setContentsMargins(0, 0, 0, 0);
    timerColumn->setSpacing(0);
    m_timer = new QuizSwitchRow("timer", ui::LiveText("quiz.settings.timer"),
                                ui::LiveText("quiz.settings.timer_note"),
                                [this](bool on) { save({.timerEnabled = on}); });
    timerColumn->addWidget(m_timer);
    // Lies outside the timer row, so a tap on the minutes can't also flip the timer.
    m_minutesArea = new MotionSize(nullptr, settingsResize, Qt::AlignTop);
    timerColumn->addWidget(m_minutesArea);
    return group("quiz.settings.group_timer", timer);
}

// Effects: vibration, sound and animations.
QWidget* QuizSettingsScreen::effectsGroup() {
    auto* effects = new QWidget;
    auto* effectsColumn = new QVBoxLayout(effects);
    effectsColumn->setContentsMargins(0, 0, 0, 0);
    effectsColumn->setSpacing(0);
    // The empty subtitle leaves these rows with their title alone.
    m_vibration = new QuizSwitchRow("vibration", ui::LiveText("quiz.settings.vibration"), {},
                                    [this](bool on) { save({.vibration = on}); });
    m_sound = new QuizSwitchRow("volume_up", ui::LiveText("quiz.settings.sound"), {},
                                [this](bool on) { save({.sound = on}); });
    m_animations = new QuizSwitchRow("animation", ui::LiveText("quiz.settings.animations"), {},
                                     [this](bool on) { save({.animations = on}); });
    effectsColumn->addWidget(m_vibration);
    effectsColumn->addWidget(m_sound);
    effectsColumn->addWidget(m_animations);
    return group("quiz.settings.group_effects", effects);
}

// The follow callback captures this screen, so the lifetime it was registered with is ended before
// any member is destroyed.
QuizSettingsScreen::~QuizSettingsScreen() {
    m_lifetime.end();
}

QWidget* QuizSettingsScreen::group(const char* title, QWidget* content) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    // The space below belongs to the group itself, so the groups can be stacked without spacing
    // between them.
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::lg);
    column->setSpacing(ui::AppSpacing::sm);
    auto* label = settingsText(ui::LiveText(title), [](const ui::AppTheme& t) {
        return t.text.labelMedium.withWeight(700).withColor(t.tokens->brandInk);
    });
    label->setRole(ui::TextRole::header);
    label->setContentsMargins(ui::AppSpacing::xs, 0, 0, 0);
    column->addWidget(label);
    // The inset of one on each side keeps the content off the box's outline.
    column->addWidget(new QuizBox(
        content,
        [](const ui::AppTheme& t) {
            return QuizBoxLook{t.colors.surface, t.colors.line};
        },
        16, QMargins(1, 1, 1, 1)));
    return box;
}

// Zero is a choice of its own and not just the shortest delay: it selects the manual sublabel,
// while 1 to 10 select the automatic one.
QuizStepper* QuizSettingsScreen::makeDelayStepper() {
    QuizStepper::Input input;
    input.label = ui::LiveText("quiz.settings.delay");
    input.min = 0;
    input.max = 10;
    input.step = 1;
    input.valueText = [](int n) {
        return Tr::tr(u"quiz.settings.seconds", {{QStringLiteral("n"), qint64(n)}});
    };
    input.sublabel = [](int n) -> std::optional<ui::LiveText> {
        return ui::LiveText(n > 0 ? "quiz.settings.delay_auto" : "quiz.settings.delay_manual");
    };
    return new QuizStepper(std::move(input), [this](int n) { save({.revealDelaySeconds = n}); });
}

// Steps count from the current value and don't snap to multiples of five: from 1 they go 6, 11 and
// so on to 176, then 180. The minimum of 1 rules out a timer of no length; switching it off is the
// row's job.
QuizStepper* QuizSettingsScreen::makeMinutesStepper() {
    QuizStepper::Input input;
    input.label = ui::LiveText("quiz.settings.timer_minutes");
    input.min = 1;
    input.max = 180;
    input.step = 5;
    // In its label's language, as the seconds of the delay are.
    input.valueText = [](int n) {
        return Tr::trCount(Tr::languageOf(u"quiz.settings.timer_minutes"), u"minutes", n);
    };
    return new QuizStepper(std::move(input), [this](int n) { save({.timerMinutes = n}); });
}

// The stepper sits in a holder that carries its margins, so it is searched for beneath the area's
// child. An empty area gives null, which render takes as a sign to build one.
QuizStepper* QuizSettingsScreen::delayStepper() const {
    return m_delayArea->child() ? m_delayArea->child()->findChild<QuizStepper*>() : nullptr;
}

QuizStepper* QuizSettingsScreen::minutesStepper() const {
    return m_minutesArea->child() ? m_minutesArea->child()->findChild<QuizStepper*>() : nullptr;
}

// Any mode other than immediate gives the at-end button.
ui::KitButton* QuizSettingsScreen::revealButton(models::QuizReveal reveal) const {
    return reveal == models::QuizReveal::immediate ? m_immediate : m_atEnd;
}

// m_settings is stored before the buttons are updated, since their look reads the chosen mode from
// it.
void QuizSettingsScreen::render(const models::QuizSettings& settings) {
    m_settings = settings;
    m_immediate->update();
    m_atEnd->update();

    const bool immediate = settings.revealMode == models::QuizReveal::immediate;
    // The stepper is built only when there is none. A save made from it leads back here, and
    // rebuilding it then would destroy the button being pressed and lose its focus.
    if (immediate && !delayStepper()) {
        auto* holder = new QWidget;
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, ui::AppSpacing::md, 0, 0);
        box->addWidget(makeDelayStepper());
        m_delayArea->setChild(holder);
    } else if (!immediate && m_delayArea->child()) {
        m_delayArea->setChild(nullptr);
    }
    // Also reaches a stepper made just above, whose value is 0 until now.
    if (QuizStepper* delay = delayStepper())
        delay->setValue(settings.revealDelaySeconds);

    // Follows the same pattern as the delay, so switching the timer off drops the stepper but not
    // the number: timerMinutes stays in the settings and fills the next stepper.
    if (settings.timerEnabled && !m_minutesArea->child()) {
        auto* holder = new QWidget;
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(ui::AppSpacing::md, 0, ui::AppSpacing::md, ui::AppSpacing::md);
        box->addWidget(makeMinutesStepper());
        m_minutesArea->setChild(holder);
    } else if (!settings.timerEnabled && m_minutesArea->child()) {
        m_minutesArea->setChild(nullptr);
    }
    if (QuizStepper* minutes = minutesStepper())
        minutes->setValue(settings.timerMinutes);

    m_timer->setValue(settings.timerEnabled);
    m_vibration->setValue(settings.vibration);
    m_sound->setValue(settings.sound);
    m_animations->setValue(settings.animations);
}

// Changes are applied to the settings last rendered. For example, plus at a delay of 2 arrives as
// revealDelaySeconds 3, with the other fields taken from m_settings.
void QuizSettingsScreen::save(const models::QuizSettings::Changes& changes) {
    const models::QuizSettings next = m_settings.copyWith(changes);
    auto notifier = m_context.container.notifierHandle(providers::quizSettingsProvider);
    // Nothing is done on completion because the saved value comes back through follow. Tracking
    // ties the pending save to the screen's lifetime.
    m_lifetime.track(notifier->save(next), [] {});
}

} // namespace orva::features::quiz
