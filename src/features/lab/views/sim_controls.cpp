/*
 * Paints and wires the controls of a run, while the run itself stays in the ExperimentController.
 * Clicks go to the controller, and its tick and change signals come back through sync(), which
 * reads the state afresh and updates the play face, the speed and the step button. The painted
 * buttons split their drawing in two: a layout function turns size, state and theme into plain
 * values, and a paint function draws those. The strip and the bar hold the controller by
 * reference, so it must outlive them. Reset is the exception among the actions, since it goes
 * through a confirmation dialog first.
 */
#include "features/lab/views/sim_controls.h"
#include "ui/widgets/tap_access.h"

#include "core/time/clock.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "state/follow.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace orva::features::lab {

namespace {

// The least width and height of a tap area in pixels, whatever the size of the shape painted
// inside it.
constexpr int touchTarget = 48;

ui::MaterialIcon simIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// Clicks on key press for Return and the keypad's Enter. Other keys are left as they are, so the
// caller must pass them on itself.
void pressOnEnter(QAbstractButton* button, QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        button->click();
        event->accept();
    }
}

// The face of the play button for the run's state.
void showPlayFace(LabRoundButton* button, LabPlayState state) {
    // Each state sets icon and label together, so the button never announces one action while
    // showing another. Calling this on every tick is cheap, as setFace() ignores an unchanged
    // face.
    switch (state) {
    case LabPlayState::complete:
        button->setFace(simIcon("replay"), ui::LiveText("lab.common.replay"));
        break;
    case LabPlayState::running:
        button->setFace(simIcon("pause"), ui::LiveText("lab.common.pause"));
        break;
    case LabPlayState::paused:
        button->setFace(simIcon("play_arrow"), ui::LiveText("lab.common.play"));
        break;
    }
}

// Makes the step button for both the strip and the bar. It has no parent yet; the layout it is
// added to adopts it. The click handler keeps a bare pointer, so the controller must outlive the
// button.
ui::KitButton* stepButtonOf(ExperimentController& controller) {
    auto* step = new ui::KitButton(ui::ButtonKind::text);
    step->setObjectName(QStringLiteral("lab-step"));
    step->setContent({QString(), simIcon("skip_next")});
    step->setLabel(ui::LiveText("lab.common.step"));
    step->setMinimumSize(touchTarget, touchTarget);
    QObject::connect(step, &QAbstractButton::clicked, step, [c = &controller] { c->stepOnce(); });
    return step;
}

// All that the button's look depends on besides size and theme, so the layout function needs no
// widget.
struct LabRoundButtonInput {
    LabButtonLook look = LabButtonLook::disc;
    qreal diameter = 0;
    bool enabled = true, down = false, focused = false;
};

// The disc (or the stage's rounded square) centred in the tap target, its icon, the press wash
// and the focus ring.
struct LabRoundButtonState {
    bool square = false; // the stage's look: a rounded square with a hairline
    // The body as it is painted, which means already stepped in when the button has keyboard
    // focus.
    QRectF disc;
    qreal corner = 0, iconSize = 0;
    QColor fill, ink, hairline;
    // Empty unless the button is held down.
    std::optional<QColor> press;
    std::optional<ui::RingedBox> ring;
    ui::BorderSide ringSide;
};

LabRoundButtonState layoutLabRoundButton(const QSizeF& size, const LabRoundButtonInput& in,
                                         const ui::AppTheme& t) {
    LabRoundButtonState s;
    s.square = in.look == LabButtonLook::stage;
    // Centres the body in the widget: a 40 px button in a 48 px target starts at 24 - 20 = 4 on
    // both axes.
    s.disc = QRectF(int(size.width()) / 2.0 - in.diameter / 2,
                    int(size.height()) / 2.0 - in.diameter / 2, in.diameter, in.diameter);
    // Half the diameter makes a full circle; the stage look takes the theme's medium radius
    // instead.
    s.corner = s.square ? ui::AppRadius::md : in.diameter / 2;
    // With the keyboard on it the body steps in, so the ring shows even round a disc filled
    // with the ring's own colour.
    s.ringSide = t.controls.focusRing;
    if (in.focused) {
        s.ring = ui::ringAround(s.disc, s.corner, t.controls.focusRing);
        s.disc = s.ring->box;
        s.corner = s.ring->radius;
    }
    // Icon sizes come from the full diameter, not from the stepped-in body, so the icon does not
    // shrink when focus arrives. A 40 px round button gets 20 px, a 48 px disc 0.58 * 48 = 27.84
    // px, and the stage look a fixed 22 px.
    s.iconSize = 0.5 * in.diameter;
    switch (in.look) {
    case LabButtonLook::disc:
        s.fill = t.scheme.primary;
        s.ink = t.tokens->onBrand;
        s.iconSize = 0.58 * in.diameter;
        break;
    case LabButtonLook::round:
        s.fill = t.tokens->softFill;
        s.ink = t.isDark() ? t.scheme.onSurface : t.tokens->brandInk;
        break;
    case LabButtonLook::stage:
        s.fill = t.scheme.surface;
        s.ink = t.scheme.onSurface;
        s.iconSize = 22;
        break;
    }
    // Only the ink fades when disabled; the fill keeps its colour.
    if (!in.enabled)
        s.ink.setAlphaF(0.38);
    s.hairline = t.tokens->hairline;
    // The wash is the ink colour at 12 percent. setAlphaF() replaces the alpha instead of
    // multiplying it, so a disabled ink's 0.38 does not carry over.
    if (in.down) {
        QColor press = s.ink;
        press.setAlphaF(0.12);
        s.press = press;
    }
    return s;
}

// Draws from back to front: body, press wash, icon, focus ring. The wash therefore tints the body
// but not the icon.
void paintLabRoundButton(QPainter& p, const LabRoundButtonState& s, const ui::MaterialIcon& icon) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(s.square ? QPen(s.hairline, 1) : Qt::NoPen);
    p.setBrush(s.fill);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the hairline inside the
    // body's bounds.
    if (s.square)
        p.drawRoundedRect(s.disc.adjusted(0.5, 0.5, -0.5, -0.5), s.corner, s.corner);
    else
        p.drawEllipse(s.disc);
    if (s.press) {
        p.setBrush(*s.press);
        p.setPen(Qt::NoPen);
        p.drawEllipse(s.disc);
    }
    ui::paintMaterialIcon(p, s.disc, icon, s.ink, s.iconSize);
    if (s.ring)
        ui::paintFocusRing(p, s.ring->ring, s.ring->ringRadius, s.ringSide);
}

// The speed as a pill across the chip's middle.
struct SpeedChipState {
    QRectF pill;
    qreal radius = 0;
    QColor fill, ink;
    QFont font;
    QString text;
    std::optional<ui::BorderSide> ring;
};

// The pill takes the chip's full width but only the height of its text plus padding, centred in
// the taller tap target. With text 20 high and 4 of padding on each side, h is 28; in a 48 px chip
// the pill then starts at 10 and has a radius of 14.
SpeedChipState layoutSpeedChip(const QSizeF& size, const QString& text, bool focused,
                               const ui::AppTheme& t) {
    SpeedChipState s;
    // SpeedChip::sizeHint() measures with this same font. Change both together, or the text no
    // longer fits the pill.
    s.font = t.text.labelLarge.withWeight(700).toFont();
    const qreal h = QFontMetricsF(s.font).height() + 2 * ui::AppSpacing::xs;
    s.pill = QRectF(0, (size.height() - h) / 2, size.width(), h);
    s.radius = h / 2;
    s.fill = t.tokens->brandSoft;
    s.ink = t.tokens->brandInk;
    s.text = text;
    if (focused)
        s.ring = t.controls.focusRing;
    return s;
}

void paintSpeedChip(QPainter& p, const SpeedChipState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    // No outline for the pill; the pen is set again below because the text is drawn with it.
    p.setPen(Qt::NoPen);
    p.setBrush(s.fill);
    p.drawRoundedRect(s.pill, s.radius, s.radius);
    p.setFont(s.font);
    p.setPen(s.ink);
    p.drawText(s.pill, Qt::AlignCenter, s.text);
    if (s.ring)
        ui::paintFocusRing(p, s.pill, s.radius, *s.ring);
}

} // namespace

// Completion is tested first, so a finished run counts as complete even if the controller still
// reports playing. The strip and the bar both decide through this function, so they agree on the
// state.
LabPlayState labPlayStateOf(const ExperimentController& controller) {
    if (controller.experiment().isRunComplete())
        return LabPlayState::complete;
    return controller.playing() ? LabPlayState::running : LabPlayState::paused;
}

// --- LabRoundButton ---------------------------------------------------------------------------

LabRoundButton::LabRoundButton(LabButtonLook look, qreal diameter, ui::MaterialIcon icon,
                               ui::LiveText label, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_diameter(diameter)
    , m_icon(std::move(icon))
    , m_label(std::move(label)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Fixed in both directions: a layout gives the button its size hint and never stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::makeButtonNode(this);
    // The accessible name and the tool tip are plain strings, so they must be resolved again when
    // the language changes.
    ui::onLanguageChange(this, [this] { applyLabel(); });
}

// Safe to call repeatedly with the same face: it returns before touching the accessible name or
// asking for a repaint. The size depends on the diameter alone, so a new face needs no new layout.
void LabRoundButton::setFace(ui::MaterialIcon icon, ui::LiveText label) {
    if (icon == m_icon && label == m_label)
        return;
    m_icon = std::move(icon);
    m_label = std::move(label);
    applyLabel();
    update();
}

void LabRoundButton::applyLabel() {
    const QString text = m_label.resolve();
    setAccessibleName(text);
    setToolTip(text);
}

// A diameter of 40 still gives a 48 x 48 target, while 56.5 rounds up to 57 x 57 so that the edge
// is not cut off.
QSize LabRoundButton::sizeHint() const {
    const int side = std::max(touchTarget, int(std::ceil(m_diameter)));
    return {side, side};
}

void LabRoundButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintLabRoundButton(p,
                        layoutLabRoundButton(
                            QSizeF(size()),
                            {m_look, m_diameter, isEnabled(), isDown(), ui::hasKeyboardFocus(this)},
                            ui::themeOf(this)),
                        m_icon);
}

void LabRoundButton::keyPressEvent(QKeyEvent* event) {
    pressOnEnter(this, event);
    // Qt delivers key events already accepted, so isAccepted() alone cannot tell whether
    // pressOnEnter() used this one. The key test decides: anything but Return and Enter goes to
    // the base class, which handles Space.
    if (!event->isAccepted() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        QAbstractButton::keyPressEvent(event);
}

// The repaint draws the focus ring; focusOutEvent() removes it in the same way.
void LabRoundButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void LabRoundButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

// --- SpeedChip --------------------------------------------------------------------------------

SpeedChip::SpeedChip(ExperimentController& controller, QWidget* parent)
    : QAbstractButton(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("lab-speed"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click only changes the controller. The chip shows the new speed when sync() is next
    // called by its owner.
    connect(this, &QAbstractButton::clicked, this, [this] { m_controller.cycleSpeed(); });
    // The accessible name is still empty here, so this first call sets the name and the tool tip.
    sync();
}

// Reads the speed from the controller's clock each time, so the chip has no copy that could go
// stale.
QString SpeedChip::chipText() const {
    return l10n::Tr::tr(u"lab.common.speed_value",
                        {{QStringLiteral("speed"), labSpeedText(m_controller.clock().speed)}});
}

// The accessible name doubles as a record of what was last shown. It contains the chip text, so a
// difference means that the speed or the language changed, and equal names end the call without
// work. A longer text can need a wider chip, hence the new geometry as well as the repaint.
void SpeedChip::sync() {
    const QString text = chipText();
    const QString name = l10n::Tr::tr(u"lab.common.speed") + QLatin1Char(' ') + text;
    if (accessibleName() != name) {
        setAccessibleName(name);
        setToolTip(l10n::Tr::tr(u"lab.common.speed"));
        updateGeometry();
        update();
    }
}

// The width is the text plus padding, but at least the tap target: text 30 wide with 12 on each
// side gives 54, while text 10 wide gives 34 and is raised to 48.
QSize SpeedChip::sizeHint() const {
    const ui::AppTheme& t = ui::themeOf(this);
    const QFontMetricsF fm(t.text.labelLarge.withWeight(700).toFont());
    const int w = int(std::ceil(fm.horizontalAdvance(chipText()))) + 2 * ui::AppSpacing::md;
    return {std::max(touchTarget, w), touchTarget};
}

void SpeedChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSpeedChip(p, layoutSpeedChip(QSizeF(size()), chipText(), ui::hasKeyboardFocus(this),
                                      ui::themeOf(this)));
}

void SpeedChip::keyPressEvent(QKeyEvent* event) {
    // Handled here in full; passing the key on as well could let the base class act on it a second
    // time.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Clearing the name makes the comparison in sync() fail, so the tool tip and the width are renewed
// even if the new language happens to give the same name.
void SpeedChip::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(QString());
        sync();
    }
}

// --- SimPlaybackStrip -------------------------------------------------------------------------

SimPlaybackStrip::SimPlaybackStrip(ExperimentController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("lab-strip"));
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This stretch and its twin at the end share the spare width, which keeps the buttons centred.
    row->addStretch(1);
    // Icon and label are only a starting face; sync() replaces them according to the run's state.
    m_play = new LabRoundButton(LabButtonLook::disc, 48, simIcon("play_arrow"),
                                ui::LiveText("lab.common.play"));
    m_play->setObjectName(QStringLiteral("lab-play"));
    connect(m_play, &QAbstractButton::clicked, this, [this] { m_controller.togglePlay(); });
    row->addWidget(m_play);
    row->addSpacing(ui::AppSpacing::md);
    m_replay = new LabRoundButton(LabButtonLook::round, 44, simIcon("replay"),
                                  ui::LiveText("lab.common.replay"));
    m_replay->setObjectName(QStringLiteral("lab-replay"));
    connect(m_replay, &QAbstractButton::clicked, this, [this] { m_controller.replay(); });
    row->addWidget(m_replay);
    row->addSpacing(ui::AppSpacing::md);
    m_speed = new SpeedChip(controller);
    row->addWidget(m_speed);
    row->addSpacing(ui::AppSpacing::xs);
    m_step = stepButtonOf(controller);
    row->addWidget(m_step);
    row->addStretch(1);
    // Two sources lead to the same sync(): the tick while the run advances, and the changed signal
    // for everything else the controller announces. The tick's number is not used, since sync()
    // reads the controller itself.
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
}

// Stops the tick callback before the child widgets that sync() touches are destroyed.
SimPlaybackStrip::~SimPlaybackStrip() {
    m_lifetime.end();
}

// The state is read once, so the play face and the step button cannot disagree within one update.
// A step makes sense only in a paused run, so the button is hidden while running and after
// completion.
void SimPlaybackStrip::sync() {
    const LabPlayState state = labPlayStateOf(m_controller);
    showPlayFace(m_play, state);
    m_speed->sync();
    m_step->setVisible(state == LabPlayState::paused);
}

// --- SimControlsBar ---------------------------------------------------------------------------

SimControlsBar::SimControlsBar(ExperimentController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("lab-controls"));
    setLayoutDirection(Qt::LeftToRight);
    // Each of the two groups below is added as one widget, so a narrow bar moves the whole second
    // group to a new line and never splits a group.
    auto* wrap = new ui::WrapLayout(this, ui::AppSpacing::md);
    wrap->setLineSpacing(ui::AppSpacing::xs);
    wrap->setCentredRows(true);
    wrap->setRowsCentredAcross(true);
    auto* main = new QWidget;
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::xl);
    // The painted sizes of 44 and 40 are smaller than in the strip, but the tap areas remain 48.
    m_play = new LabRoundButton(LabButtonLook::disc, 44, simIcon("play_arrow"),
                                ui::LiveText("lab.common.play"));
    m_play->setObjectName(QStringLiteral("lab-play"));
    connect(m_play, &QAbstractButton::clicked, this, [this] { m_controller.togglePlay(); });
    auto* replay = new LabRoundButton(LabButtonLook::round, 40, simIcon("replay"),
                                      ui::LiveText("lab.common.replay"));
    replay->setObjectName(QStringLiteral("lab-replay"));
    connect(replay, &QAbstractButton::clicked, this, [this] { m_controller.replay(); });
    m_reset = new LabRoundButton(LabButtonLook::round, 40, simIcon("restart_alt"),
                                 ui::LiveText("lab.common.reset"));
    m_reset->setObjectName(QStringLiteral("lab-reset"));
    row->addWidget(m_play);
    row->addWidget(replay);
    row->addWidget(m_reset);
    wrap->addWidget(main);
    auto* secondary = new QWidget;
    auto* second = new QHBoxLayout(secondary);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(ui::AppSpacing::sm);
    m_speed = new SpeedChip(controller);
    m_step = stepButtonOf(controller);
    m_time = new ui::KitText(QString(), {});
    m_time->setStyle([](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.bodyMedium.withSize(13).withWeight(600);
        // Digits of equal width keep the running time from shifting sideways as it counts.
        s.tabular = true;
        return s;
    });
    m_time->setTextDirection(Qt::LeftToRight);
    m_time->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    second->addWidget(m_speed);
    second->addWidget(m_step);
    second->addWidget(m_time);
    wrap->addWidget(secondary);
    // The handle passed on has an empty deleter: dropping its last copy deletes nothing, and
    // holding it does not prolong the controller's life.
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        // The bar does not own the controller: the screen's shared handle keeps it.
        confirmReset(
            this, m_lifetime,
            std::shared_ptr<ExperimentController>(&m_controller, [](ExperimentController*) {}));
    });
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
    // The time is set as finished text, not as a live label, so a language change has to build it
    // anew.
    ui::onLanguageChange(this, [this] { sync(); });
}

SimControlsBar::~SimControlsBar() {
    m_lifetime.end();
}

// Does the same as the strip's sync() and also writes the simulated time, which changes with the
// ticks.
void SimControlsBar::sync() {
    const LabPlayState state = labPlayStateOf(m_controller);
    showPlayFace(m_play, state);
    m_speed->sync();
    m_step->setVisible(state == LabPlayState::paused);
    m_time->setText(l10n::Tr::tr(
        u"lab.common.sim_time", {{QStringLiteral("t"), experiments::LabFormat::duration(
                                                           m_controller.experiment().simTime())}}));
}

void SimControlsBar::confirmReset(QWidget* from, core::Lifetime& lifetime,
                                  std::shared_ptr<ExperimentController> controller) {
    auto options =
        ui::confirmDialogOf({u"lab.common.reset_confirm_title", u"lab.common.reset_confirm_body",
                             u"lab.common.reset", nullptr, false, simIcon("restart_alt")});
    // The first callable refers to this function's locals, so it must run before the function
    // returns. The second runs later, with the answer, and therefore takes its own copy of the
    // handle.
    lifetime.track([&] { return ui::showConfirmDialog(from, options); },
                   [controller](bool confirmed) {
                       // The controller may be disposed of while the dialog is open, so a yes
                       // alone is not enough. Declining leaves the run as it is.
                       if (confirmed && !controller->disposed())
                           controller->resetAll();
                   });
}

} // namespace orva::features::lab
