/*
 * Shows the units of one year on a scroll page with a hero band. The constructor builds the
 * widgets and then follows unitsPageProvider, whose values arrive in pageChanged(). That stores
 * the key, the year and the list of years, hands a changed year to the async view and redraws the
 * band through renderHero(). The async view calls buildData() to make the unit list or an empty
 * state. Pull to refresh and retry both reload the year under m_key, the key of the last page
 * received. The follow, the retry and navigation are bound to m_lifetime.
 */
#include "features/curriculum/units_screen.h"

#include "features/curriculum/curriculum_header.h"
#include "features/curriculum/unit_row_card.h"
#include "features/curriculum/units_page_provider.h"
#include "l10n/tr.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/snack_bar_host.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::curriculum {

// --- UnitList -----------------------------------------------------------------------------

UnitList::UnitList(ui::ScreenContext& context, const QList<models::UnitSummary>& units,
                   std::function<void(const models::UnitSummary&)> onOpen, QWidget* parent)
    : QWidget(parent) {
    ui::AppStaggerScope::install(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const models::UnitSummary& unit = units[i];
        // The handler runs long after this loop and units belongs to the caller, so it captures
        // its own copies of the unit and of onOpen.
        auto* card = new UnitRowCard(context, unit, [onOpen, unit] { onOpen(unit); });
        // The index gives each card its place in the entrance order.
        ui::AppStaggerEntrance::attach(card, static_cast<int>(i));
        column->addWidget(card);
        m_cards << card;
    }
}

// --- UnitsSkeleton ------------------------------------------------------------------------

UnitsSkeleton::UnitsSkeleton(QWidget* parent)
    : QWidget(parent) {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    // Uses the same spacing as UnitList, so the gaps match those of the cards that replace the
    // boxes.
    column->setSpacing(ui::AppSpacing::md);
    for (int i = 0; i < 4; ++i)
        column->addWidget(new ui::SkeletonBox(148, std::nullopt, ui::AppRadius::xl));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Skeleton(boxes));
}

// --- UnitsScreen --------------------------------------------------------------------------

UnitsScreen::UnitsScreen(ui::ScreenContext& context, qint64 yearId, std::optional<QString> title,
                         QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_yearId(yearId)
    , m_title(title && !title->isEmpty() ? title : std::nullopt) {
    // The band starts blank; renderHero() fills it once the first page value arrives.
    m_hero = new UnitsHero(
        {QString(), std::nullopt, std::nullopt, ui::LiveText("curriculum.units.progress"), false});
    m_exams = new YearExamsCard([this] {
        m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::exams(m_yearId)); },
                         [](const QVariant&) {});
    });
    ui::ScrollPageOptions options;
    options.appBar = curriculumBar(ui::LiveText::literal(QString()), true, true);
    options.hero = ui::ScrollPageHero{m_hero, m_exams, UnitsHero::overlap};
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg,
                       ui::AppSpacing::section};
    // The page colour of its own: a scroll step then paints only the strip it uncovers.
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    m_page = new ui::ScrollPage(std::move(options));
    m_async = new ui::AsyncValueView<models::YearDetail>(
        [this](const models::YearDetail& detail) { return buildData(detail); });
    m_async->setAnimate(false);
    m_async->setLoading([] { return new UnitsSkeleton; });
    m_async->setOnRetry([this] { m_lifetime.track(refresh(), [] {}); });
    m_page->column()->addWidget(m_async);
    // Takes up the spare height, so short content stays at the top of the page.
    m_page->column()->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    // Follows last because pageChanged() uses m_async, m_hero and m_page, which must exist even if
    // a value is delivered at once.
    state::follow(m_lifetime, context.container, unitsPageProvider(yearId),
                  [this](const UnitsPage& page) { pageChanged(page); });
}

UnitsScreen::~UnitsScreen() {
    // The bound callbacks capture this and must not outlive the widgets they touch.
    m_lifetime.end();
}

ui::AppBar* UnitsScreen::header() const {
    return m_page->appBar();
}

QScrollArea* UnitsScreen::scrollArea() const {
    return m_page->scrollArea();
}

ui::PullToRefresh* UnitsScreen::refresher() const {
    return m_page->refresher();
}

bool UnitsScreen::isCollapsed() const {
    return m_page->isCollapsed();
}

int UnitsScreen::headerFlips() const {
    return m_page->collapseFlips();
}

ui::AsyncValueViewBase* UnitsScreen::content() const {
    return m_async;
}

UnitList* UnitsScreen::list() const {
    // Null while the skeleton, an error or the empty state is showing, since the current widget is
    // then not a UnitList.
    return dynamic_cast<UnitList*>(m_async->current());
}

void UnitsScreen::setTitle(std::optional<QString> title) {
    // An empty title is turned into none before the comparison, as in the constructor. Setting ""
    // on a screen without a title therefore changes nothing, and "" on a titled one brings back
    // the year's own name.
    if (title && title->isEmpty())
        title.reset();
    if (title == m_title)
        return;
    m_title = std::move(title);
    renderHero();
}

QCoro::Task<void> UnitsScreen::refresh() {
    // Reads m_key at the time of the call, so a reload after a change of stream fetches the year
    // under the new stream.
    return m_context.container.reload(providers::yearProvider(m_key));
}

void UnitsScreen::pageChanged(const UnitsPage& page) {
    m_key = page.key;
    m_years = page.years;
    // The page is built again only when the year moved: the list of years alone changes the band.
    if (!m_shown || !(page.year == m_year)) {
        // m_shown lets the first value through even when it equals the default m_year; without it
        // the view might never receive a value.
        m_shown = true;
        m_year = page.year;
        m_async->setValue(m_year);
    }
    renderHero();
}

void UnitsScreen::renderHero() {
    // The title comes from the first source that has one: m_title, the loaded year, the entry with
    // this id in the list of years, then an empty string. The year pointer refers into m_year or
    // m_years and is used only within this call.
    const models::YearDetail* detail = m_year.valueOrNull();
    const models::SchoolYear* year = detail ? &detail->year : nullptr;
    if (!year && m_years) {
        for (const auto& y : *m_years) {
            if (y.id == m_yearId) {
                year = &y;
                break;
            }
        }
    }
    UnitsHeroInput in;
    in.title = m_title ? *m_title : (year ? year->name : QString());
    in.progressLabel = ui::LiveText("curriculum.units.progress");
    const QList<models::UnitSummary> units = detail ? detail->units : QList<models::UnitSummary>{};
    if (!units.isEmpty()) {
        // With 10 units of which 6 are open, the caption gets available 6 and total 10. When none
        // is open the percent stays unset instead of showing 0.
        const auto open = std::count_if(units.begin(), units.end(), isUnitOpen);
        in.caption = ui::LiveText("curriculum.units.available",
                                  {{QStringLiteral("available"), qint64(open)},
                                   {QStringLiteral("total"), qint64(units.size())}});
        if (open > 0)
            in.percent = yearProgressPercent(units);
    }
    // A reload that still holds the earlier detail doesn't count as loading, so the band keeps its
    // figures meanwhile.
    in.loading = !detail && m_year.isLoading();
    m_hero->setInput(in);
    // renderHero() runs on every page value, so the bar's title view is replaced only when the
    // text differs.
    if (in.title != m_barTitle) {
        m_barTitle = in.title;
        m_page->appBar()->setTitleView(
            curriculumTitle(ui::LiveText::literal(in.title), true, true));
    }
}

bool UnitsScreen::severalStreams(const models::YearDetail& detail) const {
    // True only when the year was read for a stream and has more than one, so that an empty list
    // can be put down to the stream rather than the whole year.
    return m_key.streamId.has_value() && detail.year.streams.size() > 1;
}

QWidget* UnitsScreen::buildData(const models::YearDetail& detail) {
    if (detail.units.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText(severalStreams(detail) ? "curriculum.units.empty_stream"
                                                          : "curriculum.units.empty");
        empty.icon = ui::MaterialIcon{QStringLiteral("layers")};
        empty.hue = *ui::AppHues::byName(u"blue");
        return new ui::EmptyState(empty);
    }
    // Counts built lists only; the empty state returns before this.
    ++m_listBuilds;
    return new UnitList(m_context, detail.units,
                        [this](const models::UnitSummary& unit) { openUnit(unit); });
}

void UnitsScreen::openUnit(const models::UnitSummary& unit) {
    // The card reports every tap, so this is where an open unit is told from a closed one. An open
    // unit navigates and ignores the route's result; a closed one falls through to the message
    // below.
    if (UnitRowCard::isOpen(unit)) {
        m_lifetime.track(
            [&] {
                return ui::AppNav::open(
                    *this, ui::Routes::unit(unit.id, unitOrdinal(unit.number), unit.title));
            },
            [](const QVariant&) {});
        return;
    }
    auto* host = ui::SnackBarHost::of(this);
    // Hides the current message first, so that tapping several closed units shows the latest
    // message in place of the earlier one.
    host->hideCurrent();
    host->show(l10n::Tr::tr(u"curriculum.unit.soon_message"));
}

} // namespace orva::features::curriculum
