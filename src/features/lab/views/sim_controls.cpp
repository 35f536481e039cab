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
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace orva::features::lab {

namespace {

constexpr int touchTarget = 48;
constexpr int eventIconSize = 20;

ui::MaterialIcon simIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

void pressOnEnter(QAbstractButton* button, QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        button->click();
        event->accept();
    }
}

// The face of the play button for the run's state.
void showPlayFace(LabRoundButton* button, LabPlayState state) {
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

ui::KitButton* stepButtonOf(ExperimentController& controller) {
    auto* step = new ui::KitButton(ui::ButtonKind::text);
    step->setObjectName(QStringLiteral("lab-step"));
    step->setContent({QString(), simIcon("skip_next")});
    step->setLabel(ui::LiveText("lab.common.step"));
    step->setMinimumSize(touchTarget, touchTarget);
    QObject::connect(step, &QAbstractButton::clicked, step, [c = &controller] { c->stepOnce(); });
    return step;
}

} // namespace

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
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::makeButtonNode(this);
    ui::onLanguageChange(this, [this] { applyLabel(); });
}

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

QSize LabRoundButton::sizeHint() const {
    const int side = std::max(touchTarget, int(std::ceil(m_diameter)));
    return {side, side};
}

void LabRoundButton::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF disc(width() / 2.0 - m_diameter / 2, height() / 2.0 - m_diameter / 2, m_diameter,
                m_diameter);
    qreal corner = m_look == LabButtonLook::stage ? 12 : m_diameter / 2;
    // With the keyboard on it the body steps in, so the ring shows even round a disc filled
    // with the ring's own colour.
    const bool ringed = ui::hasKeyboardFocus(this);
    const ui::RingedBox ring = ui::ringAround(disc, corner, t.controls.focusRing);
    if (ringed) {
        disc = ring.box;
        corner = ring.radius;
    }
    QColor fill, ink;
    qreal iconSize = 0.5 * m_diameter;
    switch (m_look) {
    case LabButtonLook::disc:
        fill = t.scheme.primary;
        ink = t.tokens->onBrand;
        iconSize = 0.58 * m_diameter;
        break;
    case LabButtonLook::round:
        fill = t.tokens->softFill;
        ink = t.isDark() ? t.scheme.onSurface : t.tokens->brandInk;
        break;
    case LabButtonLook::stage:
        fill = t.scheme.surface;
        ink = t.scheme.onSurface;
        iconSize = 22;
        break;
    }
    if (!isEnabled())
        ink.setAlphaF(0.38);
    p.setPen(m_look == LabButtonLook::stage ? QPen(t.tokens->hairline, 1) : Qt::NoPen);
    p.setBrush(fill);
    if (m_look == LabButtonLook::stage)
        p.drawRoundedRect(disc.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
    else
        p.drawEllipse(disc);
    if (isDown()) {
        QColor press = ink;
        press.setAlphaF(0.12);
        p.setBrush(press);
        p.setPen(Qt::NoPen);
        p.drawEllipse(disc);
    }
    ui::paintMaterialIcon(p, disc, m_icon, ink, iconSize);
    if (ringed)
        ui::paintFocusRing(p, ring.ring, ring.ringRadius, t.controls.focusRing);
}

void LabRoundButton::keyPressEvent(QKeyEvent* event) {
    pressOnEnter(this, event);
    if (!event->isAccepted() || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        QAbstractButton::keyPressEvent(event);
}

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
    connect(this, &QAbstractButton::clicked, this, [this] { m_controller.cycleSpeed(); });
    sync();
}

QString SpeedChip::chipText() const {
    return l10n::Tr::tr(u"lab.common.speed_value",
                        {{QStringLiteral("speed"), labSpeedText(m_controller.clock().speed)}});
}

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

QSize SpeedChip::sizeHint() const {
    const ui::AppTheme& t = ui::themeOf(this);
    const QFontMetricsF fm(t.text.labelLarge.withWeight(700).toFont());
    const int w = int(std::ceil(fm.horizontalAdvance(chipText()))) + 2 * ui::AppSpacing::md;
    return {std::max(touchTarget, w), touchTarget};
}

void SpeedChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::TextStyle style = t.text.labelLarge.withWeight(700);
    const QFontMetricsF fm(style.toFont());
    const qreal h = fm.height() + 2 * ui::AppSpacing::xs;
    const QRectF pill(0, (height() - h) / 2, width(), h);
    p.setPen(Qt::NoPen);
    p.setBrush(t.tokens->brandSoft);
    p.drawRoundedRect(pill, h / 2, h / 2);
    p.setFont(style.toFont());
    p.setPen(t.tokens->brandInk);
    p.drawText(pill, Qt::AlignCenter, chipText());
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, pill, h / 2, t.controls.focusRing);
}

void SpeedChip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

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
    row->addStretch(1);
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
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
}

SimPlaybackStrip::~SimPlaybackStrip() {
    m_lifetime.end();
}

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
    auto* wrap = new ui::WrapLayout(this, ui::AppSpacing::md);
    wrap->setLineSpacing(ui::AppSpacing::xs);
    wrap->setCentredRows(true);
    wrap->setRowsCentredAcross(true);
    auto* main = new QWidget;
    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::xl);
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
        s.tabular = true;
        return s;
    });
    m_time->setTextDirection(Qt::LeftToRight);
    m_time->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    second->addWidget(m_speed);
    second->addWidget(m_step);
    second->addWidget(m_time);
    wrap->addWidget(secondary);
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        // The bar does not own the controller: the screen's shared handle keeps it.
        confirmReset(
            this, m_lifetime,
            std::shared_ptr<ExperimentController>(&m_controller, [](ExperimentController*) {}));
    });
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
    ui::onLanguageChange(this, [this] { sync(); });
}

SimControlsBar::~SimControlsBar() {
    m_lifetime.end();
}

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
    lifetime.track([&] { return ui::showConfirmDialog(from, options); },
                   [controller](bool confirmed) {
                       if (confirmed && !controller->disposed())
                           controller->resetAll();
                   });
}

// --- GestureHintPill --------------------------------------------------------------------------

GestureHintPill::GestureHintPill(ExperimentController& controller, core::TimerSource& timers,
                                 std::function<void()> onSeen, QWidget* parent)
    : QWidget(parent)
    , m_timer(std::make_unique<core::Timer>(timers)) {
    setObjectName(QStringLiteral("lab-hint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md + 18 + ui::AppSpacing::sm, ui::AppSpacing::sm,
                            ui::AppSpacing::md, ui::AppSpacing::sm);
    auto* text =
        new ui::KitText(ui::LiveText("lab.common.hint_gestures"), [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withSize(12.5).withWeight(600).withColor(t.scheme.onSurface);
        });
    text->setAlignment(Qt::AlignCenter);
    row->addWidget(text, 1);
    if (onSeen)
        onSeen();
    m_timer->start(std::chrono::milliseconds(3000), [this] { hide(); });
    m_camera =
        connect(&controller.camera(), &lab3d::OrbitCamera::changed, this, [this] { hide(); });
}

GestureHintPill::~GestureHintPill() {
    disconnect(m_camera);
}

void GestureHintPill::hide() {
    if (!m_visible)
        return;
    m_visible = false;
    m_timer->cancel();
    disconnect(m_camera);
    setVisible(false);
}

void GestureHintPill::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(t.tokens->hairline, 1));
    p.setBrush(t.scheme.surface);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QRectF iconBox(ui::AppSpacing::md, height() / 2.0 - 9, 18, 18);
    ui::paintMaterialIcon(p, iconBox, simIcon("touch_app"), t.tokens->brandInk, 18);
}

// --- EventBanner ------------------------------------------------------------------------------

EventBanner::EventBanner(ExperimentController& controller, core::TimerSource& timers,
                         QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_timer(std::make_unique<core::Timer>(timers)) {
    setObjectName(QStringLiteral("lab-event-banner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::sm, ui::AppSpacing::md,
                            ui::AppSpacing::sm);
    row->setSpacing(0);
    // The icon's room at the start: the row puts it on the right in right-to-left, where the
    // icon is painted, as it does not mirror uneven margins.
    row->addSpacing(eventIconSize + ui::AppSpacing::sm);
    m_text = new LabSymbolText(ui::LiveText(), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withWeight(600).withColor(t.scheme.onSurface);
    });
    row->addWidget(m_text, 1);
    QWidget::setVisible(false);
    bool first = true;
    state::follow(m_lifetime, controller.lastEvent,
                  [this, first](const std::optional<experiments::LabEvent>& e) mutable {
                      if (first) { // the event of the moment is not news
                          first = false;
                          return;
                      }
                      show(e);
                  });
    ui::onLanguageChange(this, [this] {
        if (m_event)
            m_text->setText(
                ui::LiveText::literal(labEventText(m_controller.experiment().slug(), *m_event)));
    });
}

EventBanner::~EventBanner() {
    m_lifetime.end();
}

void EventBanner::show(const std::optional<experiments::LabEvent>& event) {
    m_timer->cancel();
    m_event = event;
    if (event) {
        const QString text = labEventText(m_controller.experiment().slug(), *event);
        // The text inside speaks for the banner.
        m_text->setText(ui::LiveText::literal(text));
        m_timer->start(std::chrono::milliseconds(6000), [this] { show(std::nullopt); });
    }
    setVisible(event.has_value());
    update();
}

void EventBanner::paintEvent(QPaintEvent*) {
    if (!m_event)
        return;
    const ui::AppTheme& t = ui::themeOf(this);
    const QColor c = labEventColor(t, m_event->level);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = c;
    ground.setAlphaF(0.12);
    QColor border = c;
    border.setAlphaF(0.35);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = std::min(box.height() / 2, 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(t.scheme.surface);
    p.drawRoundedRect(box, r, r);
    p.setPen(QPen(border, 1));
    p.setBrush(ground);
    p.drawRoundedRect(box, r, r);
    const char* name = m_event->level == experiments::LabEventLevel::success   ? "check_circle"
                       : m_event->level == experiments::LabEventLevel::warning ? "warning_amber"
                                                                               : "info";
    ui::paintMaterialIcon(p, iconRect(), simIcon(name), c, eventIconSize);
}

QRectF EventBanner::iconRect() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? width() - ui::AppSpacing::md - eventIconSize : ui::AppSpacing::md;
    return {x, (height() - eventIconSize) / 2.0, qreal(eventIconSize), qreal(eventIconSize)};
}

} // namespace orva::features::lab
