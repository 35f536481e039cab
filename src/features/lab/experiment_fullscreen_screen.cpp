/*
 * Shows one experiment on the whole window and handles the states around it. The screen follows
 * the app configuration first and, unless the lab is off, the experiment's detail; render() picks
 * one body from the two and setBody() swaps it in. For a supported slug that body is a
 * FullscreenView, which attaches to the experiment's controller and lays bars, readouts and a
 * banner over the viewport. The controller's ticks and announcements then drive the view, and its
 * destructor undoes the attachment in a set order.
 */
#include "features/lab/experiment_fullscreen_screen.h"

#include "core/device/app_orientation.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_screen.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/views/sim_controls.h"
#include "features/lab/widgets/experiment_viewport.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "providers/lab_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::lab {

namespace {

LabSystemUiMode gSystemUiMode = LabSystemUiMode::edgeToEdge;

ui::MaterialIcon fullIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

// A band on the surface colour with a hairline on its inner edge.
class Bar : public QWidget {
public:
    explicit Bar(bool top)
        : m_top(top) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::themeOf(this);
        QPainter p(this);
        p.fillRect(rect(), t.scheme.surface);
        // With a bar 56 pixels high, the top bar's line is at y 55, its lowest row; the bottom
        // bar's is at y 0, so both lines face the stage.
        p.fillRect(QRectF(0, m_top ? height() - 1 : 0, width(), 1), t.tokens->hairline);
    }

private:
    bool m_top;
};

} // namespace

LabSystemUiMode labSystemUiMode() {
    return gSystemUiMode;
}

// --- FullscreenView ---------------------------------------------------------------------------

FullscreenView::FullscreenView(ui::ScreenContext& context, models::ExperimentDetail detail,
                               QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_detail(std::move(detail)) {
    setObjectName(QStringLiteral("lab-fullscreen-view"));
    // The result is dereferenced on the next line, so the slug must be supported and its detail
    // loaded by now; render() checks both before it builds this view.
    m_controller = attachExperimentController(context, this, m_lifetime, m_detail.slug);
    ExperimentController& c = *m_controller;
    state::follow(m_lifetime, c.announcement, [this](const std::optional<LabAnnouncement>& a) {
        if (!a)
            return;
        const QString text = labAnnouncementText(*m_controller, *a);
        if (!text.isEmpty())
            ui::announce(this, text, layoutDirection());
    });
    core::AppOrientation::shared().allowRotation();
    gSystemUiMode = LabSystemUiMode::immersiveSticky;

    // The container supplies the builder, so the provider's value decides which widget draws the
    // stage. As a direct child of this view, the widget is deleted first in the destructor, along
    // with the bars.
    const auto builder = context.container.read(labViewportBuilderProvider);
    m_viewport = builder(c, 0, labViewportLabel(c));
    m_viewport->setParent(this);
    state::follow(m_lifetime, c.secondTick, [this](int) {
        setLabViewportLabel(m_viewport, labViewportLabel(*m_controller));
    });

    m_top = new Bar(true);
    m_top->setParent(this);
    auto* topRow = new QHBoxLayout(m_top);
    topRow->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    m_close = new ui::IconButton(fullIcon("close"));
    m_close->setObjectName(QStringLiteral("lab-close-fullscreen"));
    m_close->setLabel(ui::LiveText("lab.common.close_fullscreen"));
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (auto* nav = ui::PageNavigator::of(this); nav && nav->canPop())
            nav->pop();
    });
    topRow->addWidget(m_close);
    auto* title = new ui::KitText(ui::LiveText::literal(m_detail.title),
                                  [](const ui::AppTheme& t) { return t.text.titleMedium; });
    title->setObjectName(QStringLiteral("lab-fullscreen-title"));
    title->setTextDirection(Qt::RightToLeft);
    title->setMaxLines(1);
    // Laid out right to left in every language, so the side is given as it is on screen.
    ui::onLanguageChange(title, [title] {
        // AlignAbsolute matters here: without it Qt mirrors left and right in a right-to-left
        // layout, and AlignLeft would put the title at the right edge.
        title->setAlignment(Qt::AlignAbsolute |
                            (l10n::Tr::isArabicUi() ? Qt::AlignRight : Qt::AlignLeft));
    });
    topRow->addWidget(title, 1, Qt::AlignVCenter);
    m_title = title;
    m_panels = new ui::IconButton(fullIcon("tune"));
    m_panels->setObjectName(QStringLiteral("lab-panels"));
    m_panels->setLabel(ui::LiveText("lab.common.params"));
    connect(m_panels, &QAbstractButton::clicked, this,
            [this] { showLabPanelsSheet(m_context, this, m_lifetime, m_controller, m_detail); });
    topRow->addWidget(m_panels);

    m_banner = new EventBanner(c, *context.container.read(providers::clockProvider), this);
    m_bottom = new Bar(false);
    m_bottom->setParent(this);
    auto* bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::sm, ui::AppSpacing::md,
                               ui::AppSpacing::sm);
    bottom->setSpacing(ui::AppSpacing::sm);
    // The readouts present now fix the number of chips for the view's life: syncChips() changes
    // their contents but adds and removes none. If there are none now, the chip row is left out.
    const QList<experiments::LabReadout> primary = LiveReadoutCard::readoutsOf(c);
    if (!primary.isEmpty()) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(ui::AppSpacing::sm);
        for (const auto& r : primary) {
            auto* chip = new LabReadoutChip(r, c.experiment().slug(), true);
            chips->addWidget(chip, 1);
            m_chips << chip;
        }
        bottom->addLayout(chips);
    }
    m_controls = new SimControlsBar(c);
    bottom->addWidget(m_controls);
    state::follow(m_lifetime, c.uiTick, [this](int) { syncChips(); });
}

// Just the direct children are listed: deleting each one takes its own descendants along, and a
// recursive list would hold pointers to widgets already deleted.
FullscreenView::~FullscreenView() {
    // The views follow the controller: they go while it is surely alive.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // The follows capture this, so they end before the members go. m_controller still shares
    // ownership here, which keeps the unbindVsync() call below valid whatever ended with the
    // lifetime.
    m_lifetime.end();
    if (m_controller)
        m_controller->unbindVsync(this);
    core::AppOrientation::shared().release();
    gSystemUiMode = LabSystemUiMode::edgeToEdge;
}

// Pairs chips and readouts by position, so it relies on readoutsOf() keeping its order. With 3
// chips and 2 readouts, i takes 0 and 1 and the third chip keeps its last contents; with 4
// readouts, the fourth isn't shown.
void FullscreenView::syncChips() {
    const QList<experiments::LabReadout> primary = LiveReadoutCard::readoutsOf(*m_controller);
    for (qsizetype i = 0; i < std::min(primary.size(), m_chips.size()); ++i)
        m_chips[i]->setReadout(primary[i]);
}

void FullscreenView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::themeOf(this).tokens->stageBottom);
}

void FullscreenView::resizeEvent(QResizeEvent*) {
    place();
}

bool FullscreenView::event(QEvent* event) {
    // The bars are placed by hand: a bar whose contents change size (another language, a
    // readout's wider text) asks again through a layout request.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

// The viewport fills the whole window and the bars lie over it. With a height of 600 and a bottom
// bar of 120, that bar starts at y 480 and the banner's lower edge sits one small spacing above
// 480.
void FullscreenView::place() {
    const int w = width(), h = height();
    m_viewport->setGeometry(rect());
    m_top->setGeometry(0, 0, w, 56);
    // The layout gives a height for this width if its contents depend on the width; a result of
    // zero or less means it has none, and the size hint is used.
    const int bh = m_bottom->layout()->totalHeightForWidth(w) > 0
                       ? m_bottom->layout()->totalHeightForWidth(w)
                       : m_bottom->sizeHint().height();
    m_bottom->setGeometry(0, h - bh, w, bh);
    const int bannerH = m_banner->sizeHint().height();
    m_banner->setGeometry(ui::AppSpacing::lg, h - bh - ui::AppSpacing::sm - bannerH,
                          std::max(0, w - 2 * ui::AppSpacing::lg), bannerH);
    m_top->raise();
    m_bottom->raise();
    m_banner->raise();
}

// --- ExperimentFullscreenScreen ---------------------------------------------------------------

ExperimentFullscreenScreen::ExperimentFullscreenScreen(ui::ScreenContext& context,
                                                       const QString& slug, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_slug(slug) {
    setObjectName(QStringLiteral("experiment-fullscreen-screen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      const auto* c = v.valueOrNull();
                      // Three states: on, off, or unknown while there is no configuration. Only a
                      // known off shows the disabled page; render() treats unknown like on.
                      m_labOn = c && *c ? std::optional((*c)->features.lab) : std::nullopt;
                      render();
                  });
}

ExperimentFullscreenScreen::~ExperimentFullscreenScreen() {
    m_pageWatch.end();
    m_lifetime.end();
}

void ExperimentFullscreenScreen::render() {
    if (m_labOn == false) {
        auto* page =
            new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("lab.common.title")));
        page->column()->addWidget(labDisabledState());
        setBody(Body::disabled, page);
        return;
    }
    if (!m_page) {
        // Runs once, on the first render() that doesn't find the lab off. The follow has to
        // deliver the current value before it returns, because the switch below dereferences
        // m_page. That first call just stores the value, as this render() is about to use it;
        // later ones render again.
        state::follow(m_pageWatch, m_context.container, providers::experimentProvider(m_slug),
                      [this](const state::AsyncValue<models::ExperimentDetail>& v) {
                          const bool first = !m_page;
                          m_page = v;
                          if (!first)
                              render();
                      });
    }
    switch (ui::asyncViewKindOf(*m_page)) {
    case ui::AsyncViewKind::skeleton:
        if (m_body != Body::empty)
            setBody(Body::empty, new QWidget);
        return;
    case ui::AsyncViewKind::error: {
        auto* page =
            new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("lab.common.title")));
        // Retrying reloads the provider. The empty handlers ignore the reload's own result, since
        // the new state, good or bad, arrives through the follow above.
        page->column()->addWidget(new ui::ErrorStateView(m_page->error(), [this] {
            m_lifetime.track(
                [&] { return m_context.container.reload(providers::experimentProvider(m_slug)); },
                [] {}, [](std::exception_ptr) {});
        }));
        setBody(Body::error, page);
        return;
    }
    case ui::AsyncViewKind::data:
        break;
    }
    const models::ExperimentDetail& detail = *m_page->valueOrNull();
    if (experiments::ExperimentRegistry::supports(m_slug)) {
        // A refreshed detail leaves a built view in place, so the running stage isn't torn down.
        // The view goes on with the copy of the detail it was built with.
        if (m_body == Body::view)
            return;
        auto* view = new FullscreenView(m_context, detail);
        setBody(Body::view, view);
        m_view = view;
        return;
    }
    ui::AppBarOptions bar;
    bar.title = ui::LiveText::literal(detail.title);
    bar.wholeTitle = true;
    ui::ScrollPageOptions options;
    options.appBar = bar;
    options.margins = QMargins(16, 16, 16, 16);
    auto* page = new ui::ScrollPage(options);
    page->column()->addWidget(new UpdateAppCard(m_context));
    page->column()->addStretch(1);
    setBody(Body::unsupported, page);
}

// Takes over the widget and retires the one shown before, which is null on the first call. m_view
// is cleared before its widget is retired, so view() doesn't hand out a view that is going away;
// for Body::view the caller sets it afterwards.
void ExperimentFullscreenScreen::setBody(Body body, QWidget* widget) {
    m_body = body;
    if (body != Body::view)
        m_view = nullptr;
    ui::retireFromLayout(m_layout, m_bodyWidget);
    m_bodyWidget = widget;
    m_layout->addWidget(widget, 1);
}

} // namespace orva::features::lab
