#include "features/lab/experiment_screen.h"

#include "core/async/post_frame.h"
#include "core/device/device_platform.h"
#include "core/storage/local_store.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_guide.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/params_panel.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/views/sim_controls.h"
#include "features/lab/widgets/experiment_viewport.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "l10n/tr.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "providers/lab_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/nav_bar_hold.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orva::features::lab {

namespace {

constexpr int stripBand = 59;

ui::MaterialIcon screenIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// The stage's height for the room the page body has.
qreal stageHeightFor(const QSize& body) {
    return std::max<qreal>(0, std::min(body.width() / 1.08, body.height() * 0.5));
}

QWidget* padded(QWidget* child, int top = ui::AppSpacing::lg) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(ui::AppSpacing::lg, top, ui::AppSpacing::lg, 0);
    v->addWidget(child);
    return box;
}

QWidget* experimentSkeleton(const QSize& room) {
    auto* boxes = new QWidget;
    auto* v = new QVBoxLayout(boxes);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const qreal stage = stageHeightFor(room.isEmpty() ? QSize(440, 700) : room);
    auto* stageBox = new ui::SkeletonBox(stage, std::nullopt, 0);
    v->addWidget(stageBox);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 6, 0, 6);
    strip->addStretch(1);
    strip->addWidget(new ui::SkeletonBox(48, 48, 24));
    strip->addSpacing(12);
    strip->addWidget(new ui::SkeletonBox(44, 44, 22));
    strip->addSpacing(12);
    strip->addWidget(new ui::SkeletonBox(32, 56, 16));
    strip->addStretch(1);
    v->addLayout(strip);
    auto* cards = new QVBoxLayout;
    cards->setContentsMargins(16, 16, 16, 0);
    cards->setSpacing(16);
    cards->addWidget(new ui::SkeletonBox(150, std::nullopt, 24));
    cards->addWidget(new ui::SkeletonBox(220, std::nullopt, 24));
    v->addLayout(cards);
    v->addStretch(1);
    auto* skeleton = new ui::Skeleton(boxes);
    skeleton->setObjectName(QStringLiteral("lab-skeleton"));
    return skeleton;
}

core::TimerSource& timersOf(ui::ScreenContext& context) {
    return *context.container.read(providers::clockProvider);
}

} // namespace

bool labIsFrontPage(const QWidget* widget) {
    const QWidget* at = widget;
    bool inAny = false;
    while (at) {
        ui::PageNavigator* nav = ui::PageNavigator::of(at);
        if (!nav)
            break;
        inAny = true;
        const QWidget* top = nav->topPage();
        if (!top || !(top == at || top->isAncestorOf(at)))
            return false;
        at = nav->parentWidget();
    }
    return inAny || widget->isVisible();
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
    m_fullscreen = new LabRoundButton(LabButtonLook::stage, 40, screenIcon("fullscreen"),
                                      ui::LiveText("lab.common.fullscreen"), this);
    m_fullscreen->setObjectName(QStringLiteral("lab-fullscreen"));
    connect(m_fullscreen, &QAbstractButton::clicked, this, [f = std::move(onFullscreen)] {
        if (f)
            f();
    });
    m_params = new LabRoundButton(LabButtonLook::stage, 40, screenIcon("tune"),
                                  ui::LiveText("lab.common.params"), this);
    m_params->setObjectName(QStringLiteral("lab-params-button"));
    connect(m_params, &QAbstractButton::clicked, this,
            [this] { showParamsSheet(this, m_lifetime, m_controller); });
    m_resetView = new LabRoundButton(LabButtonLook::stage, 40, screenIcon("center_focus_strong"),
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
    state::follow(m_lifetime, c.secondTick, [this](int) {
        setLabViewportLabel(m_viewport, labViewportLabel(*m_controller));
    });
    ui::onLanguageChange(
        this, [this] { setLabViewportLabel(m_viewport, labViewportLabel(*m_controller)); });
    place();
}

LabStage::~LabStage() {
    m_lifetime.end();
}

qreal LabStage::coverOpacity() const {
    if (!m_cover)
        return 0;
    return m_coverFade ? m_coverFade->opacity() : 1;
}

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

void LabStage::place() {
    const int w = width(), h = height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_viewport->setGeometry(rect());
    if (m_cover)
        m_cover->setGeometry(rect());
    const auto at = [&](QWidget* b, bool top, bool end) {
        const QSize s = b->sizeHint();
        const int x = (end != rtl) ? w - s.width() : 0;
        b->setGeometry(x, top ? 0 : h - s.height(), s.width(), s.height());
        b->raise();
    };
    at(m_fullscreen, true, true);
    at(m_params, false, false);
    at(m_resetView, false, true);
    m_live->setMaxHeight(std::max(0, h - 68));
    const QSize live = m_live->sizeHint();
    const int liveW = std::min(live.width(), std::max(0, w - 12 - 64));
    const int liveH = std::min(live.height(), std::max(0, h - 68));
    m_live->setGeometry(rtl ? w - 12 - liveW : 12, 12, liveW, liveH);
    m_live->raise();
    if (m_hint) {
        const int hw = std::max(0, w - 128);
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
    if (qFuzzyCompare(height + 1, m_stageHeight + 1))
        return;
    m_stageHeight = height;
    setShrink(m_offset);
}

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

// --- GuidedExperimentView ---------------------------------------------------------------------

GuidedExperimentView::GuidedExperimentView(ui::ScreenContext& context,
                                           models::ExperimentDetail detail, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_detail(std::move(detail)) {
    setObjectName(QStringLiteral("lab-guided"));
    m_controller = attachExperimentController(context, this, m_lifetime, m_detail.slug);
    ExperimentController& c = *m_controller;
    state::follow(m_lifetime, c.announcement,
                  [this](const std::optional<LabAnnouncement>& a) { announce(a); });
    m_steps = labStepsOf(c);
    m_guide = std::make_unique<ExperimentGuide>(c, int(m_steps.size()));
    m_dataTabs = new ui::TabController(3, 0, this);
    const auto store = context.container.read(providers::localStoreProvider);
    m_showHint = !(store && store->getBool(QStringLiteral("lab.hint_seen")).value_or(false));
    render();
    context.frames.addPostFrameCallback([self = QPointer<GuidedExperimentView>(this)] {
        if (!self || self->m_ready)
            return;
        self->m_ready = true;
        if (self->m_header)
            self->m_header->stage()->setReady(true);
    });
    connect(m_guide.get(), &ExperimentGuide::changed, this, [this] {
        syncStepCard();
        if (m_header)
            m_header->stage()->setShowEvents(m_guide->isAwayFromEngine());
        rebuildBar();
        Q_EMIT subtitleChanged();
    });
    connect(&c, &ExperimentController::changed, this, [this] { syncResult(); });
}

GuidedExperimentView::~GuidedExperimentView() {
    // The views follow the controller: they go while it is surely alive.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (m_guide)
        m_guide->dispose();
    if (m_controller)
        m_controller->unbindVsync(this);
    m_lifetime.end();
}

std::optional<QString> GuidedExperimentView::subtitle() const {
    if (m_steps.isEmpty())
        return std::nullopt;
    return l10n::Tr::tr(u"lab.guide.step_of", {{QStringLiteral("n"), qint64(m_guide->index() + 1)},
                                               {QStringLiteral("count"), qint64(m_steps.size())}});
}

void GuidedExperimentView::render() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ui::ScrollPageOptions options;
    options.margins = QMargins(0, 0, 0, ui::AppSpacing::xxl);
    m_page = new ui::ScrollPage(options);
    layout->addWidget(m_page);
    auto* stage = new LabStage(
        m_context, m_controller, m_ready, m_showHint, [this] { hintSeen(); },
        [this] { openFullscreen(); });
    m_header = new StageHeader(stage, new SimPlaybackStrip(*m_controller));
    m_page->setHeader(m_header);
    connect(m_page->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { m_header->setShrink(v); });
    QVBoxLayout* column = m_page->column();
    column->setSpacing(0);
    auto* stepBox = new QWidget;
    m_stepSlot = new QVBoxLayout(stepBox);
    m_stepSlot->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    column->addWidget(stepBox);
    auto* resultBox = new QWidget;
    m_resultSlot = new QVBoxLayout(resultBox);
    m_resultSlot->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    column->addWidget(resultBox);
    if (QWidget* scrub = scrubberCard())
        column->addWidget(padded(scrub, 0));
    column->addWidget(padded(new LabDataSection(m_context, *m_controller, m_detail, m_dataTabs)));
    if (QWidget* links = labLinkedContentRow(*this, m_lifetime, m_detail))
        column->addWidget(padded(links));
    column->addStretch(1);
    syncStepCard();
    syncResult();
    rebuildBar();
}

QWidget* GuidedExperimentView::scrubberCard() {
    const experiments::LabScrubber* s = m_controller->experiment().scrubber();
    if (!s || !(s->max > 0))
        return nullptr;
    ui::SoftCardInput in;
    in.inset = QMargins(20, 16, 20, 8);
    in.radius = 24;
    auto* card = new ui::SoftCard(in);
    card->setObjectName(QStringLiteral("lab-scrubber"));
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new LabSymbolText(ui::LiveText("lab.common.scrub_volume"),
                                     [](const ui::AppTheme& t) { return t.text.bodyMedium; }),
                   1);
    auto* value = new ui::KitText(QString(), {});
    value->setStyle([](const ui::AppTheme& t) {
        ui::TextStyle st = t.text.bodyMedium.withWeight(700);
        st.tabular = true;
        return st;
    });
    value->setTextDirection(Qt::LeftToRight);
    m_scrubValue = value;
    row->addWidget(value);
    v->addLayout(row);
    const double span = s->max - s->min;
    const double d = s->step > 0 ? std::round(span / s->step) : 0;
    const int divisions = d >= 1 && d <= 2000 ? int(d) : 0;
    m_scrubber = new LabSlider(divisions);
    m_scrubber->setObjectName(QStringLiteral("lab-scrubber-slider"));
    v->addWidget(m_scrubber);
    card->setChild(body);
    const auto sync = [this] {
        const experiments::LabScrubber* sc = m_controller->experiment().scrubber();
        const double value = std::clamp(sc->value, sc->min, sc->max);
        const QString text = experiments::LabFormat::withUnit(sc->unit, 1, value);
        static_cast<ui::KitText*>(m_scrubValue)->setText(text);
        m_scrubber->setAccessibleDescription(text);
        m_scrubber->setAccessibleName(l10n::Tr::tr(u"lab.common.scrub_volume"));
        if (!m_scrubber->isSliderDown())
            m_scrubber->setPosition((value - sc->min) / (sc->max - sc->min));
    };
    sync();
    state::follow(m_lifetime, m_controller->uiTick, [sync](int) { sync(); });
    connect(m_scrubber, &QSlider::valueChanged, this, [this] {
        const experiments::LabScrubber* sc = m_controller->experiment().scrubber();
        const double value = sc->min + m_scrubber->position() * (sc->max - sc->min);
        const double bucket = std::floor(value);
        if (!m_bucket || *m_bucket != bucket) {
            m_bucket = bucket;
            ++m_ticks;
            core::devicePlatform().selectionClick();
        }
        m_controller->scrubTo(value);
    });
    return card;
}

void GuidedExperimentView::syncStepCard() {
    if (m_steps.isEmpty())
        return;
    const int i = m_guide->index();
    GuidedStepInput in;
    in.index = i;
    in.count = int(m_steps.size());
    in.text = m_steps.value(i);
    in.status = m_guide->statusOf(i);
    in.slug = m_detail.slug;
    if (i == 0)
        in.objective = m_detail.objective;
    in.observations = m_guide->observationsOf(i);
    in.warning = m_guide->warningOf(i);
    if (m_stepCard) {
        const GuidedStepInput& old = m_stepCard->input();
        if (old.index == in.index && old.status == in.status &&
            old.observations == in.observations && old.warning == in.warning)
            return;
        m_stepCard->hide();
        m_stepCard->deleteLater();
    }
    m_stepCard = new GuidedStepCard(in);
    m_stepSlot->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, 0);
    m_stepSlot->addWidget(m_stepCard);
}

void GuidedExperimentView::syncResult() {
    const bool finished = m_controller->finished();
    if (finished == (m_result != nullptr))
        return;
    if (m_result) {
        m_result->hide();
        m_result->deleteLater();
        m_result = nullptr;
        m_resultSlot->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
        return;
    }
    m_result = new ResultCard(m_controller);
    m_resultSlot->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, 0);
    m_resultSlot->addWidget(m_result);
}

void GuidedExperimentView::rebuildBar() {
    const int count = int(m_steps.size());
    const bool isLast = count == 0 || m_guide->isLast();
    const bool isFirst = m_guide->isFirst();
    const QString shape = QStringLiteral("%1/%2/%3/%4")
                              .arg(isFirst)
                              .arg(isLast)
                              .arg(count)
                              .arg(l10n::Tr::tr(u"lab.guide.finish"));
    if (m_bar && shape == m_barShape) {
        m_bar->setPosition(m_guide->index(), std::max(count, 1));
        return;
    }
    m_barShape = shape;
    ui::StepPagerInput in;
    in.index = m_guide->index();
    in.count = std::max(count, 1);
    in.centerIcon = screenIcon("restart_alt");
    in.centerLabel = ui::LiveText("lab.common.reset");
    if (isLast) {
        in.nextLabel = l10n::Tr::tr(u"lab.guide.finish");
        in.nextIcon = screenIcon("check");
    }
    ui::StepPagerCallbacks callbacks; // a button is enabled by its callback
    if (!isFirst)
        callbacks.onPrevious = [this] { previous(); };
    callbacks.onNext = [this, isLast] {
        if (isLast)
            finish();
        else
            next();
    };
    callbacks.onCenter = [this] { SimControlsBar::confirmReset(this, m_lifetime, m_controller); };
    m_bar = new ui::StepPagerBar(in, callbacks);
    m_bar->setObjectName(QStringLiteral("lab-step-bar"));
    m_page->setBottom(m_bar);
}

void GuidedExperimentView::next() {
    if (m_guide->next())
        sayStep(m_guide->index());
}

void GuidedExperimentView::previous() {
    if (m_guide->previous())
        sayStep(m_guide->index());
}

void GuidedExperimentView::sayStep(int i) {
    if (i >= 0 && i < m_steps.size())
        say(l10n::Tr::tr(u"lab.common.step_semantics",
                         {{QStringLiteral("n"), qint64(i + 1)},
                          {QStringLiteral("text"), labSpokenText(m_steps[i])}}));
}

void GuidedExperimentView::say(const QString& text) {
    if (!text.isEmpty())
        ui::announce(this, text, layoutDirection());
}

void GuidedExperimentView::announce(const std::optional<LabAnnouncement>& a) {
    // The full-screen page on top speaks instead.
    if (!a || !labIsFrontPage(this))
        return;
    say(labAnnouncementText(*m_controller, *a));
}

void GuidedExperimentView::finish() {
    if (m_controller->finished()) {
        scrollToResult();
        return;
    }
    if (!m_controller->playing() && !m_controller->experiment().isRunComplete()) {
        auto options = ui::confirmDialogOf(
            {u"lab.guide.not_finished_title", u"lab.guide.not_finished_body",
             u"lab.guide.keep_running", nullptr, false, screenIcon("play_arrow")});
        m_lifetime.track([&] { return ui::showConfirmDialog(this, options); },
                         [this](bool confirmed) {
                             if (confirmed)
                                 m_controller->play();
                         });
        return;
    }
    auto info = std::function<ui::InfoDialogOptions()>([this] {
        ui::InfoDialogOptions o;
        o.icon = screenIcon("flag");
        o.title = l10n::Tr::tr(u"lab.guide.not_finished_title");
        o.message = l10n::Tr::tr(u"lab.guide.not_finished_body");
        o.accent = ui::themeOf(this).scheme.primary;
        return o;
    });
    m_lifetime.track([&] { return ui::showInfoDialog(this, info); }, [] {});
}

void GuidedExperimentView::scrollToResult() {
    if (!m_result)
        return;
    QScrollBar* bar = m_page->scrollArea()->verticalScrollBar();
    // The card's top at the top of the list, as far as the list goes.
    const int top = m_result->mapTo(m_page->body(), QPoint(0, 0)).y();
    const int target = std::clamp(top, bar->minimum(), bar->maximum());
    if (!m_resultScroll) {
        m_resultScroll = new QVariantAnimation(this);
        m_resultScroll->setEasingCurve(ui::AppMotion::changeCurve());
        connect(m_resultScroll, &QVariantAnimation::valueChanged, this,
                [bar](const QVariant& v) { bar->setValue(v.toInt()); });
    }
    m_resultScroll->stop();
    m_resultScroll->setStartValue(bar->value());
    m_resultScroll->setEndValue(target);
    ui::AppMotion::start(*m_resultScroll, ui::AppMotion::reveal);
}

void GuidedExperimentView::openFullscreen() {
    const QString slug = m_detail.slug;
    m_lifetime.track(
        [&] { return ui::AppNav::open(*this, ui::Routes::experimentFullscreen(slug)); },
        [this](const QVariant&) { m_controller->bindVsync(this); });
}

void GuidedExperimentView::hintSeen() {
    const auto store = m_context.container.read(providers::localStoreProvider);
    if (store)
        m_context.appLifetime.track(
            [&] { return store->setBool(QStringLiteral("lab.hint_seen"), true); }, [] {});
}

void GuidedExperimentView::resizeEvent(QResizeEvent*) {
    if (!m_header)
        return;
    // The body's room: the page under this view's header, the step bar taken off.
    const int bar = m_bar ? m_bar->sizeHint().height() : 0;
    m_header->setStageHeight(stageHeightFor(QSize(width(), height() - bar)));
}

void GuidedExperimentView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_guide) {
        rebuildBar();
        Q_EMIT subtitleChanged();
    }
}

// --- ExperimentScreen -------------------------------------------------------------------------

ExperimentScreen::ExperimentScreen(ui::ScreenContext& context, const QString& slug,
                                   const std::optional<QString>& title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_slug(slug)
    , m_title(title) {
    setObjectName(QStringLiteral("experiment-screen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The header holds resolved texts and the theme's colours: built again on either change.
    ui::onSettingsChange(this, [this] { rebuildHeader(); });
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      m_config = v;
                      render();
                  });
    m_barHold = new ui::NavBarHold(context, this);
}

ExperimentScreen::~ExperimentScreen() {
    m_pageWatch.end();
    m_lifetime.end();
}

QString ExperimentScreen::headerTitle() const {
    if (m_detail && (m_body == Body::guided || m_body == Body::unsupported))
        return m_detail->title;
    return m_title.value_or(l10n::Tr::tr(u"lab.common.title"));
}

std::optional<QString> ExperimentScreen::headerSubtitle() const {
    return m_guided ? m_guided->subtitle() : std::nullopt;
}

void ExperimentScreen::render() {
    const auto* config = m_config.valueOrNull();
    if (!config && !m_config.hasError()) {
        setBody(Body::skeleton, nullptr);
        return;
    }
    if (config && *config && !(*config)->features.lab) {
        setBody(Body::disabled, nullptr);
        return;
    }
    followPage();
    if (!m_page)
        return;
    switch (ui::asyncViewKindOf(*m_page)) {
    case ui::AsyncViewKind::skeleton:
        setBody(Body::skeleton, nullptr);
        return;
    case ui::AsyncViewKind::error:
        if (m_body == Body::error && m_shownError == m_page->error())
            return;
        m_shownError = m_page->error();
        setBody(Body::error, new ui::ErrorStateView(m_page->error(), [this] {
                    m_lifetime.track(
                        [&] {
                            return m_context.container.reload(
                                providers::experimentProvider(m_slug));
                        },
                        [] {}, [](std::exception_ptr) {});
                }));
        return;
    case ui::AsyncViewKind::data:
        break;
    }
    const models::ExperimentDetail& detail = *m_page->valueOrNull();
    const bool supported = experiments::ExperimentRegistry::supports(m_slug);
    if (m_detail && m_body == (supported ? Body::guided : Body::unsupported))
        return; // a refresh keeps the running view
    m_detail = detail;
    if (supported) {
        m_guided = nullptr;
        auto* view = new GuidedExperimentView(m_context, detail);
        setBody(Body::guided, view);
        m_guided = view;
        connect(view, &GuidedExperimentView::subtitleChanged, this, [this] { rebuildHeader(); });
    } else {
        ui::ScrollPageOptions options;
        options.margins = QMargins(16, 16, 16, 24);
        auto* page = new ui::ScrollPage(options);
        page->setObjectName(QStringLiteral("lab-unsupported"));
        page->column()->setSpacing(ui::AppSpacing::lg);
        page->column()->addWidget(new UpdateAppCard(m_context));
        page->column()->addWidget(new StepsCard(detail.steps));
        if (QWidget* links = labLinkedContentRow(*this, m_lifetime, detail))
            page->column()->addWidget(links);
        page->column()->addStretch(1);
        setBody(Body::unsupported, page);
    }
    rebuildHeader();
}

void ExperimentScreen::followPage() {
    if (m_page)
        return;
    state::follow(m_pageWatch, m_context.container, providers::experimentProvider(m_slug),
                  [this](const state::AsyncValue<models::ExperimentDetail>& v) {
                      const bool first = !m_page;
                      m_page = v;
                      if (!first)
                          render();
                  });
}

void ExperimentScreen::setBody(Body body, QWidget* widget) {
    if (m_body == body && !widget)
        return;
    if (!widget) {
        if (body == Body::skeleton)
            widget = experimentSkeleton(size());
        else
            widget = labDisabledState();
    }
    if (m_body == Body::guided && body != Body::guided)
        m_guided = nullptr;
    m_body = body;
    if (m_bodyWidget) {
        m_layout->removeWidget(m_bodyWidget);
        m_bodyWidget->hide();
        m_bodyWidget->deleteLater();
    }
    m_bodyWidget = widget;
    m_layout->addWidget(widget, 1);
    if (body != Body::guided && body != Body::unsupported)
        rebuildHeader();
}

void ExperimentScreen::rebuildHeader() {
    ui::BreadcrumbHeaderInput in;
    in.prominent = true;
    in.heading = headerTitle();
    in.title = in.heading;
    in.mathTitle = m_title.has_value() || m_detail.has_value();
    in.subtitle = headerSubtitle();
    if (m_detail && (m_body == Body::guided || m_body == Body::unsupported)) {
        auto* bookmark = new ui::FavoriteButton(
            m_context.container, models::FavoriteType::experiment, m_detail->id, m_detail->title);
        auto* theory = new ui::IconButton(screenIcon("info"));
        theory->setObjectName(QStringLiteral("lab-theory"));
        theory->setLabel(ui::LiveText("lab.common.theory"));
        connect(theory, &QAbstractButton::clicked, this,
                [this] { showTheorySheet(m_context, this, m_lifetime, *m_detail); });
        in.actions = {bookmark, theory};
    }
    // Built in place, so that its parts read this page's theme from the start.
    auto* header = new ui::BreadcrumbHeader(in, this);
    header->setObjectName(QStringLiteral("lab-header"));
    ui::swapHeader(*m_layout, m_header, header);
}

bool ExperimentScreen::holdsNavBar() const {
    return m_barHold->holding();
}

} // namespace orva::features::lab
