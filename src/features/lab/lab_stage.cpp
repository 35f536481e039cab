/*
 * Builds and lays out the experiment's stage and the header that pins it over the playback strip.
 * Both place their children by hand: a resize runs place(), which computes the geometries from the
 * current size, and the stage also runs it on a direction change or when its events are switched
 * on or off. The header turns the list's scroll offset into a fixed height, and that resize flows
 * down to the stage.
 */
#include "features/lab/lab_stage.h"

#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/views/sim_controls.h"
#include "features/lab/widgets/experiment_viewport.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "lab3d/engine/orbit_camera.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orva::features::lab {

namespace {

// One pixel less than the 60 the header keeps under the stage; the last row is for the hairline.
constexpr int stripBand = 59;

core::TimerSource& timersOf(ui::ScreenContext& context) {
    return *context.container.read(providers::clockProvider);
}

} // namespace

// The stage's height for the room the page body has.
qreal stageHeightFor(const QSize& body) {
    // Width over 1.08 or half the height, whichever is less, and not below 0: a 400 x 800 body
    // gives min(370.4, 400) = 370.4, an 800 x 600 body gives min(740.7, 300) = 300.
    return std::max<qreal>(0, std::min(body.width() / 1.08, body.height() * 0.5));
}

// --- LabStage ---------------------------------------------------------------------------------

LabStage::LabStage(ui::ScreenContext& context, std::shared_ptr<ExperimentController> controller,
                   bool ready, bool showHint, std::function<void()> onHintSeen,
                   std::function<void()> onFullscreen, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller)) {
    setObjectName(QStringLiteral("lab-stage"));
    ExperimentController& c = *m_controller;
    const auto builder = context.container.read(labViewportBuilderProvider);
    m_viewport = builder(c, 0, labViewportLabel(c));
    m_viewport->setParent(this);
    // The cover hides the scene's first frame; it shows the glyph at once, and the rendered
    // picture only once the cache has drawn it after a frame.
    if (!ready)
        m_cover = new LabCardArt(context, c.detail().slug, this);
    // The unit hub's experiment card flies into the stage.
    if (!ui::AppMotion::reducedOf())
        ui::setHeroTag(m_viewport, ui::experimentHeroTag(c.detail().slug));
    m_live = new LiveReadoutCard(c, 200, this);
    m_fullscreen =
        new LabRoundButton(LabButtonLook::stage, 40, ui::MaterialIcon{QStringLiteral("fullscreen")},
                           ui::LiveText("lab.common.fullscreen"), this);
    m_fullscreen->setObjectName(QStringLiteral("lab-fullscreen"));
    connect(m_fullscreen, &QAbstractButton::clicked, this, [f = std::move(onFullscreen)] {
        if (f)
            f();
    });
    m_params =
        new LabRoundButton(LabButtonLook::stage, 40, ui::MaterialIcon{QStringLiteral("tune")},
                           ui::LiveText("lab.common.params"), this);
    m_params->setObjectName(QStringLiteral("lab-params-button"));
    connect(m_params, &QAbstractButton::clicked, this,
            [this] { showParamsSheet(this, m_lifetime, m_controller); });
    m_resetView = new LabRoundButton(LabButtonLook::stage, 40,
                                     ui::MaterialIcon{QStringLiteral("center_focus_strong")},
                                     ui::LiveText("lab.common.reset_view"), this);
    m_resetView->setObjectName(QStringLiteral("lab-reset-view"));
    connect(m_resetView, &QAbstractButton::clicked, this, [this] {
        m_controller->camera().resetAnimated();
        m_controller->wake(); // the tween plays on the frame ticker
    });
    if (showHint)
        m_hint = new GestureHintPill(c, timersOf(context), std::move(onHintSeen), this);
    m_banner = new EventBanner(c, timersOf(context), this);
    m_banner->setProperty("stageShows", false);
    // The label carries the simulation's state and whether it runs, so it is written again on each
    // second tick and on a language change, or it would go stale.
    state::follow(m_lifetime, c.secondTick, [this](int) {
        setLabViewportLabel(m_viewport, labViewportLabel(*m_controller));
    });
    ui::onLanguageChange(
        this, [this] { setLabViewportLabel(m_viewport, labViewportLabel(*m_controller)); });
    // Last, because place() uses the buttons, the live card and the banner without null checks.
    place();
}

// Ends the tick subscription while the members its callback reads still exist.
LabStage::~LabStage() {
    m_lifetime.end();
}

// The effect exists only once setReady() has begun the fade, so a cover without one is fully
// opaque, and no cover at all counts as 0.
qreal LabStage::coverOpacity() const {
    if (!m_cover)
        return 0;
    return m_coverFade ? m_coverFade->opacity() : 1;
}

// Works once and one way: false is ignored, and m_coverTween is never reset, so a second call
// during or after the fade does nothing.
void LabStage::setReady(bool ready) {
    if (!ready || !m_cover || m_coverTween)
        return;
    m_coverFade = new QGraphicsOpacityEffect(m_cover);
    m_cover->setGraphicsEffect(m_coverFade);
    m_coverTween = new QVariantAnimation(this);
    m_coverTween->setStartValue(1.0);
    m_coverTween->setEndValue(0.0);
    connect(m_coverTween, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_coverFade->setOpacity(v.toReal()); });
    connect(m_coverTween, &QVariantAnimation::finished, this, [this] {
        // The cover owns its opacity effect and deletes it with itself, so this pointer is cleared
        // first and coverOpacity() never reads a dead effect.
        m_coverFade = nullptr;
        delete std::exchange(m_cover, nullptr);
    });
    ui::AppMotion::start(*m_coverTween, ui::AppMotion::stateChange);
}

void LabStage::setShowEvents(bool show) {
    m_banner->setProperty("stageShows", show);
    // While the pupil reads the running step its events go to the step card instead.
    m_banner->setMaximumHeight(show ? QWIDGETSIZE_MAX : 0);
    place();
}

void LabStage::resizeEvent(QResizeEvent*) {
    place();
}

void LabStage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The round buttons sit at the start and end corners.
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
}

// The children overlap, so the order of the raise() calls is the stacking order: the buttons, then
// the live card, the hint and the banner, all above the viewport and the cover.
void LabStage::place() {
    const int w = width(), h = height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_viewport->setGeometry(rect());
    if (m_cover)
        m_cover->setGeometry(rect());
    const auto at = [&](QWidget* b, bool top, bool end) {
        const QSize s = b->sizeHint();
        // end != rtl means the right edge: for a 40-wide button in a 400-wide stage, end gives x =
        // 360 left to right and x = 0 right to left.
        const int x = (end != rtl) ? w - s.width() : 0;
        b->setGeometry(x, top ? 0 : h - s.height(), s.width(), s.height());
        b->raise();
    };
    at(m_fullscreen, true, true);
    at(m_params, false, false);
    at(m_resetView, false, true);
    // The height limit goes in before the size hint is read, so that the hint can take it into
    // account. A 360 x 300 stage leaves the card at most 284 x 232.
    m_live->setMaxHeight(std::max(0, h - 68));
    const QSize live = m_live->sizeHint();
    const int liveW = std::min(live.width(), std::max(0, w - 12 - 64));
    const int liveH = std::min(live.height(), std::max(0, h - 68));
    m_live->setGeometry(rtl ? w - 12 - liveW : 12, 12, liveW, liveH);
    m_live->raise();
    if (m_hint) {
        const int hw = std::max(0, w - 128);
        // A widget without height-for-width answers -1, and then the height of its size hint is
        // used.
        const int hh = m_hint->heightForWidth(hw) > 0 ? m_hint->heightForWidth(hw)
                                                      : m_hint->sizeHint().height();
        m_hint->setGeometry(64, (h - hh) / 2, hw, hh);
        m_hint->raise();
    }
    const int bw = std::max(0, w - 112);
    const int bh = m_banner->sizeHint().height();
    m_banner->setGeometry(56, h - 8 - bh, bw, bh);
    m_banner->raise();
    if (!m_banner->property("stageShows").toBool())
        m_banner->setGeometry(0, 0, 0, 0);
}

// --- StageHeader ------------------------------------------------------------------------------

StageHeader::StageHeader(LabStage* stage, SimPlaybackStrip* strip, QWidget* parent)
    : QWidget(parent)
    , m_stage(stage)
    , m_strip(strip) {
    setObjectName(QStringLiteral("lab-stage-header"));
    stage->setParent(this);
    strip->setParent(this);
    setFixedHeight(maxExtent());
}

void StageHeader::setStageHeight(qreal height) {
    // qFuzzyCompare is unreliable when one side is 0, so both sides are moved up by 1.
    if (qFuzzyCompare(height + 1, m_stageHeight + 1))
        return;
    m_stageHeight = height;
    setShrink(m_offset);
}

// Negative offsets count as 0. With a stage height of 300 the extents are 360 and 240: an offset
// of 50 gives 310, and an offset of 200 stops at 240.
void StageHeader::setShrink(qreal offset) {
    m_offset = std::max<qreal>(0, offset);
    const int extent = int(std::round(std::max<qreal>(minExtent(), maxExtent() - m_offset)));
    if (height() != extent || minimumHeight() != extent)
        setFixedHeight(extent);
    place();
}

void StageHeader::resizeEvent(QResizeEvent*) {
    place();
}

// At a header height of 360 the stage gets rows 0 to 299, the strip 300 to 358 and the hairline
// row 359.
void StageHeader::place() {
    const int stage = std::max(0, height() - 60);
    m_stage->setGeometry(0, 0, width(), stage);
    m_strip->setGeometry(ui::AppSpacing::lg, stage, std::max(0, width() - 2 * ui::AppSpacing::lg),
                         stripBand);
}

void StageHeader::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), t.scheme.surface);
    p.fillRect(QRectF(0, height() - 1, width(), 1), t.tokens->hairline);
}

} // namespace orva::features::lab
