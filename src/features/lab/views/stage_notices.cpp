/*
 * Paints and times two short notices for the lab stage: a gesture hint that goes for good after
 * three seconds or at the first camera change, and a banner that follows the controller's last
 * event and clears itself after six. Both paint their own pill and icon, while a child text, kept
 * clear of the icon by the layout, draws the words. The banner hangs on one optional event: show()
 * sets it, and painting, visibility and the language handler go by it.
 */
#include "features/lab/views/stage_notices.h"

#include "core/time/clock.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "state/follow.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace orva::features::lab {

namespace {

// Shared by the row's spacing, iconRect() and the painter; if they differed, the text could run
// into the icon.
constexpr int eventIconSize = 20;

// The banner: the surface under the level's wash and border, a pill up to a card's corner, and
// the level's icon at the start.
struct EventBannerState {
    QRectF box, icon;
    qreal radius = 0;
    QColor surface, ground, border, ink;
    QString iconName;
};

// The icon's place comes from the caller, so iconRect() stays the one spot that mirrors it.
EventBannerState layoutEventBanner(const QSizeF& size, experiments::LabEventLevel level,
                                   const QRectF& icon, const ui::AppTheme& t) {
    EventBannerState s;
    s.ink = labEventColor(t, level);
    s.ground = s.ink;
    s.ground.setAlphaF(0.12);
    s.border = s.ink;
    s.border.setAlphaF(0.35);
    s.surface = t.scheme.surface;
    // Half a pixel in on each side keeps the 1 px border inside the widget: 200 x 40 gives a box
    // of 199 x 39.
    s.box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes a full pill, 19.5 for a 39 px box; a taller banner stops at the cap.
    s.radius = std::min<qreal>(s.box.height() / 2, ui::AppRadius::xl);
    s.iconName =
        QString::fromLatin1(level == experiments::LabEventLevel::success   ? "check_circle"
                            : level == experiments::LabEventLevel::warning ? "warning_amber"
                                                                           : "info");
    s.icon = icon;
    return s;
}

// Two passes over one box: the wash has an alpha of 0.12, so the surface goes under it first, or
// the stage would show through.
void paintEventBanner(QPainter& p, const EventBannerState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(s.surface);
    p.drawRoundedRect(s.box, s.radius, s.radius);
    p.setPen(QPen(s.border, 1));
    p.setBrush(s.ground);
    p.drawRoundedRect(s.box, s.radius, s.radius);
    ui::paintMaterialIcon(p, s.icon, ui::MaterialIcon{s.iconName}, s.ink, eventIconSize);
}

} // namespace

// --- GestureHintPill --------------------------------------------------------------------------

GestureHintPill::GestureHintPill(ExperimentController& controller, core::TimerSource& timers,
                                 std::function<void()> onSeen, QWidget* parent)
    : QWidget(parent)
    , m_timer(std::make_unique<core::Timer>(timers)) {
    setObjectName(QStringLiteral("lab-hint"));
    // Presses and drags pass through the hint to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // Left room for the 18 px icon that paintEvent draws at md, plus a gap; both stay on the left
    // in either direction.
    row->setContentsMargins(ui::AppSpacing::md + 18 + ui::AppSpacing::sm, ui::AppSpacing::sm,
                            ui::AppSpacing::md, ui::AppSpacing::sm);
    auto* text =
        new ui::KitText(ui::LiveText("lab.common.hint_gestures"), [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withSize(12.5).withWeight(600).withColor(t.scheme.onSurface);
        });
    text->setAlignment(Qt::AlignCenter);
    row->addWidget(text, 1);
    // Being built counts as seen: this runs at once, not when the hint goes. An empty function is
    // allowed.
    if (onSeen)
        onSeen();
    m_timer->start(std::chrono::milliseconds(3000), [this] { hide(); });
    m_camera =
        connect(&controller.camera(), &lab3d::OrbitCamera::changed, this, [this] { hide(); });
}

GestureHintPill::~GestureHintPill() {
    // Without this the connection would last until the QObject base goes, after m_timer. Once
    // hide() has run, it does nothing.
    disconnect(m_camera);
}

// Runs its steps once, for whichever of timer and camera comes first, and stops the other. Nothing
// sets m_visible back.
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
    ui::paintMaterialIcon(p, iconBox, ui::MaterialIcon{QStringLiteral("touch_app")},
                          t.tokens->brandInk, 18);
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
    // An explicit hide, so that showing the parent does not bring up an empty banner.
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
    // The text is set as a literal, so it is built again from the kept event. The timer is left
    // alone: a switch of language adds no time.
    ui::onLanguageChange(this, [this] {
        if (m_event)
            m_text->setText(
                ui::LiveText::literal(labEventText(m_controller.experiment().slug(), *m_event)));
    });
}

EventBanner::~EventBanner() {
    m_lifetime.end();
}

// Cancelling first gives a new event its full time: one that comes 4 s after another stays until
// 10 s, not 6.
void EventBanner::show(const std::optional<experiments::LabEvent>& event) {
    m_timer->cancel();
    m_event = event;
    if (event) {
        const QString text = labEventText(m_controller.experiment().slug(), *event);
        // The text inside speaks for the banner.
        m_text->setText(ui::LiveText::literal(text));
        // Expiry takes the same path with no event, so m_event and visibility clear together.
        m_timer->start(std::chrono::milliseconds(6000), [this] { show(std::nullopt); });
    }
    setVisible(event.has_value());
    // Needed when one event replaces another: the widget is visible already, but the level's
    // colours and icon may differ.
    update();
}

void EventBanner::paintEvent(QPaintEvent*) {
    if (!m_event)
        return;
    QPainter p(this);
    paintEventBanner(
        p, layoutEventBanner(QSizeF(size()), m_event->level, iconRect(), ui::themeOf(this)));
}

// Matches the room the row leaves at its start. In right-to-left a 300 px banner has the icon at
// 300 - md - 20; at 40 px high its top is at 10.
QRectF EventBanner::iconRect() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? width() - ui::AppSpacing::md - eventIconSize : ui::AppSpacing::md;
    return {x, (height() - eventIconSize) / 2.0, qreal(eventIconSize), qreal(eventIconSize)};
}

} // namespace orva::features::lab
