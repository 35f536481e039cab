/*
 * Chooses what an experiment's page shows from two followed values, the app configuration and the
 * experiment's details. Both feed render(), which picks a body, and setBody(), which swaps it into
 * the layout; the header is then built anew to match. The configuration comes first: the details
 * are followed once it has let the lab through. For a supported experiment the header also reads
 * its subtitle from the guided view, so m_guided has to be set before the header is built and
 * cleared before that view is retired.
 */
#include "features/lab/experiment_screen.h"

#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/app_config_providers.h"
#include "providers/lab_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/nav_bar_hold.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace orva::features::lab {

namespace {

QWidget* experimentSkeleton(const QSize& room) {
    auto* boxes = new QWidget;
    auto* v = new QVBoxLayout(boxes);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The screen may have no size yet when the skeleton is built; a room of 440 by 700 then stands
    // in, so that the stage box still gets a sensible height.
    const qreal stage = stageHeightFor(room.isEmpty() ? QSize(440, 700) : room);
    auto* stageBox = new ui::SkeletonBox(stage, std::nullopt, 0);
    v->addWidget(stageBox);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 6, 0, 6);
    strip->addStretch(1);
    strip->addWidget(new ui::SkeletonBox(48, 48, ui::AppRadius::full));
    strip->addSpacing(12);
    strip->addWidget(new ui::SkeletonBox(44, 44, ui::AppRadius::full));
    strip->addSpacing(12);
    strip->addWidget(new ui::SkeletonBox(32, 56, ui::AppRadius::lg));
    strip->addStretch(1);
    v->addLayout(strip);
    auto* cards = new QVBoxLayout;
    cards->setContentsMargins(16, 16, 16, 0);
    cards->setSpacing(16);
    cards->addWidget(new ui::SkeletonBox(150, std::nullopt, ui::AppRadius::xl));
    cards->addWidget(new ui::SkeletonBox(220, std::nullopt, ui::AppRadius::xl));
    v->addLayout(cards);
    v->addStretch(1);
    auto* skeleton = new ui::Skeleton(boxes);
    skeleton->setObjectName(QStringLiteral("lab-skeleton"));
    return skeleton;
}

} // namespace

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
    // Both watches end while the members their callbacks write to still exist.
    m_pageWatch.end();
    m_lifetime.end();
}

QString ExperimentScreen::headerTitle() const {
    // m_detail outlives the body that was built from it, for example when an error replaces the
    // guided view, so the body is checked too before its title is used.
    if (m_detail && (m_body == Body::guided || m_body == Body::unsupported))
        return m_detail->title;
    return m_title.value_or(l10n::Tr::tr(u"lab.common.title"));
}

std::optional<QString> ExperimentScreen::headerSubtitle() const {
    return m_guided ? m_guided->subtitle() : std::nullopt;
}

void ExperimentScreen::render() {
    const auto* config = m_config.valueOrNull();
    // Only a configuration that is still loading holds the page back. One that failed without
    // leaving a value falls through, and the experiment opens anyway.
    if (!config && !m_config.hasError()) {
        setBody(Body::skeleton, nullptr);
        return;
    }
    // Two levels can be empty here: the pointer when there is no value, and the optional inside
    // it. Neither closes the lab; that takes a configuration that is present and has features.lab
    // off.
    if (config && *config && !(*config)->features.lab) {
        setBody(Body::disabled, nullptr);
        return;
    }
    followPage();
    // Following delivers the current value at once, so m_page is normally set by now.
    if (!m_page)
        return;
    switch (ui::asyncViewKindOf(*m_page)) {
    case ui::AsyncViewKind::skeleton:
        setBody(Body::skeleton, nullptr);
        return;
    case ui::AsyncViewKind::error:
        // Exception pointers are equal when they refer to the same exception object, so rendering
        // again for the same failure keeps the error view in place, while a new failure gets a new
        // view.
        if (m_body == Body::error && m_shownError == m_page->error())
            return;
        m_shownError = m_page->error();
        setBody(Body::error, new ui::ErrorStateView(m_page->error(), [this] {
                    // The handlers are empty because the outcome of the reload arrives through the
                    // page watch, which follows the same provider.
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
    // The body is compared as well as m_detail: after an error or a disabled state the details are
    // still held, but the view is gone and has to be built again.
    if (m_detail && m_body == (supported ? Body::guided : Body::unsupported))
        return; // a refresh keeps the running view
    m_detail = detail;
    if (supported) {
        m_guided = nullptr;
        auto* view = new GuidedExperimentView(m_context, detail);
        setBody(Body::guided, view);
        // Set after setBody(), which leaves the header alone for this body; the rebuildHeader() at
        // the end can then read the new view's subtitle.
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
    // One watch serves the whole life of the screen, however often render() comes through here.
    if (m_page)
        return;
    state::follow(m_pageWatch, m_context.container, providers::experimentProvider(m_slug),
                  [this](const state::AsyncValue<models::ExperimentDetail>& v) {
                      // The first value arrives while render() is still inside this call, and
                      // render() goes on to use it. Rendering from here as well would nest the
                      // two, so that is left to later values.
                      const bool first = !m_page;
                      m_page = v;
                      if (!first)
                          render();
                  });
}

void ExperimentScreen::setBody(Body body, QWidget* widget) {
    // A null widget asks for the standard skeleton or disabled view, which can stay if it is
    // already up. A widget passed in replaces the old body even when the kind is the same, as with
    // a second, different error.
    if (m_body == body && !widget)
        return;
    if (!widget) {
        if (body == Body::skeleton)
            widget = experimentSkeleton(size());
        else
            widget = labDisabledState();
    }
    // Cleared before the old view is retired, because headerSubtitle() calls through this pointer.
    if (m_body == Body::guided && body != Body::guided)
        m_guided = nullptr;
    m_body = body;
    ui::retireFromLayout(m_layout, m_bodyWidget);
    m_bodyWidget = widget;
    m_layout->addWidget(widget, 1);
    // The guided and unsupported bodies get their header from render(), once everything it reads
    // is in place.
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
        auto* theory = new ui::IconButton(ui::MaterialIcon{QStringLiteral("info")});
        theory->setObjectName(QStringLiteral("lab-theory"));
        theory->setLabel(ui::LiveText("lab.common.theory"));
        // The details are read at the click, not copied. The button exists only in a header built
        // while m_detail is set, and m_detail is replaced but never emptied.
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
