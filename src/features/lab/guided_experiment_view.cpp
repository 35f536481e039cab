/*
 * Builds the guided page of one experiment and keeps it in step with the controller that runs it.
 * Controller signals and UI ticks come in, the ExperimentGuide turns them into a shown step with
 * its observations, and the sync methods compare that with what is on screen and replace only the
 * parts that differ. The step bar sends the user's input back: paging goes to the guide, while
 * play, reset and scrubbing go to the controller. The controller, the steps and the guide have to
 * exist before render() runs, since it fills the cards and the bar from them.
 */
#include "features/lab/guided_experiment_view.h"

#include "core/async/post_frame.h"
#include "core/device/device_platform.h"
#include "core/storage/local_store.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_guide.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/params_panel.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/views/result_card.h"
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
#include "ui/theme/app_radius.h"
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

QWidget* padded(QWidget* child, int top = ui::AppSpacing::lg) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(ui::AppSpacing::lg, top, ui::AppSpacing::lg, 0);
    v->addWidget(child);
    return box;
}

} // namespace

// Climbs through nested navigators: in each one the top page has to be the starting point or
// contain it. A page that is on top of an inner navigator is therefore still not in front if the
// outer navigator has another page over it. A widget outside any navigator counts as in front when
// it is visible.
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
        // Goes on from above this navigator, so that the ones enclosing it are checked too.
        at = nav->parentWidget();
    }
    return inAny || widget->isVisible();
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
    // Without a store, or with nothing saved in it, the hint is shown.
    m_showHint = !(store && store->getBool(QStringLiteral("lab.hint_seen")).value_or(false));
    render();
    // The stage is built with m_ready still false and is released after the first frame. The view
    // may have been destroyed by then, hence the QPointer.
    context.frames.addPostFrameCallback([self = QPointer<GuidedExperimentView>(this)] {
        if (!self || self->m_ready)
            return;
        self->m_ready = true;
        if (self->m_header)
            self->m_header->stage()->setReady(true);
    });
    // Fires for paging as well as for progress of the experiment. While another step is shown, new
    // events are filed under a step whose card is out of view, so the stage is told to show them.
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
    // The guide keeps a plain pointer to the controller, so it stops following before m_lifetime,
    // which the controller was attached with, comes to its end.
    if (m_guide)
        m_guide->dispose();
    if (m_controller)
        m_controller->unbindVsync(this);
    m_lifetime.end();
}

std::optional<QString> GuidedExperimentView::subtitle() const {
    if (m_steps.isEmpty())
        return std::nullopt;
    // The guide counts from 0 and the reader from 1: index 2 of 5 steps gives n = 3 and count = 5.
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
    // The scroll offset drives the header, which shrinks as the page is scrolled down.
    connect(m_page->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { m_header->setShrink(v); });
    QVBoxLayout* column = m_page->column();
    column->setSpacing(0);
    auto* stepBox = new QWidget;
    // The step and result slots start without vertical margins, so that an empty slot takes up no
    // room; the sync methods add the top margin when they put a card in.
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
    // Written as a negation so that a NaN maximum is turned away along with zero and negative
    // ones. The caller then leaves the card out.
    if (!s || !(s->max > 0))
        return nullptr;
    ui::SoftCardInput in;
    in.inset = QMargins(20, 16, 20, 8);
    in.radius = ui::AppRadius::xl;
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
    // The number of steps that fit the range: 0 to 25 in steps of 0.1 gives 250. A missing step, a
    // result below 1 or one above 2000 passes 0 to the slider instead.
    const double span = s->max - s->min;
    const double d = s->step > 0 ? std::round(span / s->step) : 0;
    const int divisions = d >= 1 && d <= 2000 ? int(d) : 0;
    m_scrubber = new LabSlider(divisions);
    m_scrubber->setObjectName(QStringLiteral("lab-scrubber-slider"));
    v->addWidget(m_scrubber);
    card->setChild(body);
    // Asks the experiment for its scrubber on every run instead of keeping the pointer from above.
    // It captures only this, so the copy handed to the tick watch stays valid after this method
    // returns.
    const auto sync = [this] {
        const experiments::LabScrubber* sc = m_controller->experiment().scrubber();
        const double value = std::clamp(sc->value, sc->min, sc->max);
        const QString text = experiments::LabFormat::withUnit(sc->unit, 1, value);
        static_cast<ui::KitText*>(m_scrubValue)->setText(text);
        m_scrubber->setAccessibleDescription(text);
        m_scrubber->setAccessibleName(l10n::Tr::tr(u"lab.common.scrub_volume"));
        // While the user holds the handle its position is theirs; moving it on a tick would pull
        // it away from the finger. The text keeps updating meanwhile.
        if (!m_scrubber->isSliderDown())
            m_scrubber->setPosition((value - sc->min) / (sc->max - sc->min));
    };
    sync();
    state::follow(m_lifetime, m_controller->uiTick, [sync](int) { sync(); });
    connect(m_scrubber, &QSlider::valueChanged, this, [this] {
        const experiments::LabScrubber* sc = m_controller->experiment().scrubber();
        // Turns the slider's 0 to 1 position back into the scrubber's range, the inverse of the
        // sync above: 0.25 on a range of 0 to 50 is 12.5.
        const double value = sc->min + m_scrubber->position() * (sc->max - sc->min);
        // One haptic click per whole unit: going from 12.2 to 12.9 is silent, reaching 13.0
        // clicks. The first move clicks too, as no bucket is held yet.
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

// Collects what the card should show and builds a new card only if that differs from the current
// one, so it can be called on every change of the guide.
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
    // These four fields are enough to compare: the text, count, slug and objective follow from the
    // index, because the steps and the details stay as they were set at construction.
    if (m_stepCard) {
        const GuidedStepInput& old = m_stepCard->input();
        if (old.index == in.index && old.status == in.status &&
            old.observations == in.observations && old.warning == in.warning)
            return;
        // deleteLater() waits for the event loop. Hiding takes the old card out of the layout's
        // reckoning at once, so the two cards are never seen together.
        m_stepCard->hide();
        m_stepCard->deleteLater();
    }
    m_stepCard = new GuidedStepCard(in);
    m_stepSlot->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, 0);
    m_stepSlot->addWidget(m_stepCard);
}

void GuidedExperimentView::syncResult() {
    const bool finished = m_controller->finished();
    // The controller's changed() is not specific to finishing, so the card is touched only when
    // its presence and the finished state disagree. A reset after finishing thus removes it, and
    // the next finish builds a new one.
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
    // A key for everything that needs a new bar; the first of five steps begins with 1/0/5. Moving
    // between middle steps leaves the key alone and only updates the position. The translated
    // label is part of it so that a change of language gives a new bar.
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
    // An experiment without steps still gets a bar, shown as one step whose next button finishes.
    in.count = std::max(count, 1);
    in.centerIcon = ui::MaterialIcon{QStringLiteral("restart_alt")};
    in.centerLabel = ui::LiveText("lab.common.reset");
    if (isLast) {
        in.nextLabel = l10n::Tr::tr(u"lab.guide.finish");
        in.nextIcon = ui::MaterialIcon{QStringLiteral("check")};
    }
    ui::StepPagerCallbacks callbacks; // a button is enabled by its callback
    if (!isFirst)
        callbacks.onPrevious = [this] { previous(); };
    // isLast can be captured by value because it is part of the key: when it changes, the bar and
    // this callback are replaced.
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
    // At either end the guide reports no move, and nothing is spoken.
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

// Has three outcomes: a finished experiment scrolls to its result, one that stands still with its
// run incomplete offers to play on, and one that is running, or has completed its run without
// being finished, gets a notice only.
void GuidedExperimentView::finish() {
    if (m_controller->finished()) {
        scrollToResult();
        return;
    }
    if (!m_controller->playing() && !m_controller->experiment().isRunComplete()) {
        auto options =
            ui::confirmDialogOf({u"lab.guide.not_finished_title", u"lab.guide.not_finished_body",
                                 u"lab.guide.keep_running", nullptr, false,
                                 ui::MaterialIcon{QStringLiteral("play_arrow")}});
        m_lifetime.track([&] { return ui::showConfirmDialog(this, options); },
                         [this](bool confirmed) {
                             if (confirmed)
                                 m_controller->play();
                         });
        return;
    }
    // Passed as a function, so the texts and the accent colour are looked up when it is called and
    // not fixed here.
    auto info = std::function<ui::InfoDialogOptions()>([this] {
        ui::InfoDialogOptions o;
        o.icon = ui::MaterialIcon{QStringLiteral("flag")};
        o.title = l10n::Tr::tr(u"lab.guide.not_finished_title");
        o.message = l10n::Tr::tr(u"lab.guide.not_finished_body");
        o.accent = ui::themeOf(this).scheme.primary;
        return o;
    });
    m_lifetime.track([&] { return ui::showInfoDialog(this, info); }, [] {});
}

void GuidedExperimentView::scrollToResult() {
    // The card exists only while the experiment is finished and syncResult() has run.
    if (!m_result)
        return;
    QScrollBar* bar = m_page->scrollArea()->verticalScrollBar();
    // The card's top at the top of the list, as far as the list goes.
    const int top = m_result->mapTo(m_page->body(), QPoint(0, 0)).y();
    // With the card at 900 and a scroll range that ends at 640, the target is 640.
    const int target = std::clamp(top, bar->minimum(), bar->maximum());
    // Created once and reused, so that repeated presses do not leave several animations driving
    // the same scroll bar.
    if (!m_resultScroll) {
        m_resultScroll = new QVariantAnimation(this);
        m_resultScroll->setEasingCurve(ui::AppMotion::changeCurve());
        connect(m_resultScroll, &QVariantAnimation::valueChanged, this,
                [bar](const QVariant& v) { bar->setValue(v.toInt()); });
    }
    // Stopped before new values are set; a press during the scroll then continues from where the
    // bar is now.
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
    // Tracked by the application's lifetime, not the view's, so that leaving the page right away
    // does not drop the write.
    if (store)
        m_context.appLifetime.track(
            [&] { return store->setBool(QStringLiteral("lab.hint_seen"), true); }, [] {});
}

void GuidedExperimentView::resizeEvent(QResizeEvent*) {
    if (!m_header)
        return;
    // The body's room: the page under this view's header, the step bar taken off.
    const int bar = m_bar ? m_bar->sizeHint().height() : 0;
    // In a view 800 high with a bar of 72, the stage height is worked out for a room of 728.
    m_header->setStageHeight(stageHeightFor(QSize(width(), height() - bar)));
}

void GuidedExperimentView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event can arrive before the guide is built, which rebuildBar() relies on. The subtitle
    // is resolved text held by the page's header, so the signal has it read again.
    if (event->type() == QEvent::LanguageChange && m_guide) {
        rebuildBar();
        Q_EMIT subtitleChanged();
    }
}

} // namespace orva::features::lab
