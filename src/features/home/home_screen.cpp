/*
 * Builds the home tab and keeps it in step with the provider graph. The constructor makes the
 * lasting frame once: header, hero, school-year section and scroll page. Each new HomeView is
 * stored in m_view, and render() then replaces the hero's content and the list items from it, as
 * it also does on a language or theme change. Widgets that animate are detached before the old
 * content is thrown away and put into the new content. Work started by taps is tracked by
 * m_lifetime, which the destructor ends.
 */
#include "features/home/home_screen.h"

#include "core/async/cancel_scope.h"
#include "features/home/home_cards.h"
#include "features/home/home_header.h"
#include "features/home/home_hero.h"
#include "features/home/home_years.h"
#include "l10n/tr.h"
#include "models/library.h"
#include "providers/core_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/notifications_notifier.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/news_ticker.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_links.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::home {

using l10n::Tr;

namespace {

// Tab goes through the scopes in the order given (the order they are read in), whatever
// order their parts were built in.
void orderHomeTabs(const QList<QWidget*>& scopes) {
    // Carried over from scope to scope, so the last stop of one leads to the first stop of the
    // next; a scope without stops is simply passed over.
    QWidget* previous = nullptr;
    for (QWidget* scope : scopes) {
        for (QWidget* w : ui::tabStopsIn(scope)) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

// Waits until the future is done, whether it succeeded or failed. The future is taken by value so
// that it lives in the coroutine's own frame.
template <class T> QCoro::Task<void> homeSettle(core::SharedFuture<T> future) {
    try {
        co_await std::move(future);
    } catch (const core::CancelledError&) {
        // Cancellation has to travel on, or the waiting coroutine would carry on as if the load
        // had merely failed.
        throw;
    } catch (...) {
        // Each value shows its own failure.
    }
}

QCoro::Task<void> homeSettleAll(core::SharedFuture<models::HomeData> home,
                                core::SharedFuture<qint64> unread,
                                core::SharedFuture<QList<models::SchoolYear>> years,
                                std::optional<core::SharedFuture<models::LibraryData>> library) {
    // Awaiting in turn costs no more than the slowest load, as the caller has obtained all the
    // futures beforehand: loads of 300, 100 and 200 ms are over after 300 ms.
    co_await homeSettle(std::move(home));
    co_await homeSettle(std::move(unread));
    co_await homeSettle(std::move(years));
    if (library)
        co_await homeSettle(std::move(*library));
}

// `open` is a copy because the caller's entry is a local that is gone before the sheet closes. The
// context is only pointed to and must outlive the sheet.
QCoro::Task<void> homeOpenedSheet(ui::route::NotificationsSheet::Entry open,
                                  ui::ScreenContext* context, QWidget* from) {
    co_await open(*context, from);
}

// The list's items past the first: homeInset 16 at both sides.
QWidget* homeInset(QWidget* item) {
    // The box has no parent yet, so the caller must place it. It owns `item` through its layout,
    // so deleting the box deletes the card too.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    layout->addWidget(item);
    return box;
}

// Passing both end iterators makes lists of different length unequal; order counts as well.
bool sameItems(const QList<ui::NewsTickerItem>& a, const QList<ui::NewsTickerItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.text == y.text && x.url == y.url;
    });
}

} // namespace

// --- HomeScreen ---------------------------------------------------------------------------

HomeScreen::HomeScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("HomeScreen"));
    m_header = new HomeHeader({
        .onSubject =
            [this] {
                // If no entry is registered for the switcher, the tap does nothing.
                if (const auto open = m_context.routes.entry<ui::route::SubjectSwitcher>())
                    m_lifetime.track([&] { return open(m_context, this); }, [] {});
            },
        .onSettings = [this] { open(ui::Routes::settings()); },
        .onNotifications = [this] { openNotifications(); },
        .onSearch = [this] { open(ui::Routes::search()); },
    });

    // This column stays for the life of the screen. renderHero() swaps only what is inside it, so
    // m_hero and its place in the page never change.
    m_heroColumn = new QWidget;
    auto* heroLayout = new QVBoxLayout(m_heroColumn);
    heroLayout->setContentsMargins(0, 0, 0, 0);
    m_hero = new HomeHero(m_heroColumn);
    m_years = new HomeYearsSection(context);

    ui::ScrollPageOptions options;
    // The items inset themselves: the school-year section spans the width like the hero.
    options.margins = {0, 0, 0, ui::AppSpacing::section};
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    // This `overlap` and HomeHero::overlap are separate constants and must stay equal: the hero
    // leaves that much room at its bottom for the section pulled over it.
    options.hero = ui::ScrollPageHero{m_hero, m_years, overlap};
    m_page = new ui::ScrollPage(std::move(options));
    m_page->setHeader(m_header);
    m_page->scrollArea()->setObjectName(QStringLiteral("home.list"));
    // Keeps the scroll area itself from being a stop for the Tab key.
    m_page->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_page->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::AppStaggerScope::install(m_page->scrollArea()->widget());
    // The hero and the section over it enter together, as the list's first item.
    ui::AppStaggerEntrance::attach(m_hero, 0);
    ui::AppStaggerEntrance::attach(m_years, 0);
    // This stretch has to remain the column's last entry, because renderItems() clears everything
    // before it and inserts the new items ahead of it.
    m_page->column()->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_page);

    // A rebuilt section has new tab stops that are not yet in the chain. The order is joined again
    // from the header downwards, then pair by pair through the list items.
    connect(m_years, &HomeYearsSection::rebuilt, this, [this] {
        orderHomeTabs({m_header, m_hero, m_years});
        QWidget* last = m_years;
        for (QWidget* item : m_built) {
            orderHomeTabs({last, item});
            last = item;
        }
    });
    state::follow(m_lifetime, context.container, homeViewProvider, [this](const HomeView& view) {
        // Stored before render(), which takes all its input from m_view.
        m_view = view;
        render();
    });
    // Texts and the service's formulas are laid out in the language and theme of the moment.
    ui::onLanguageChange(this, [this] { render(); });
    ui::onThemeChange(this, [this] { render(); });
}

HomeScreen::~HomeScreen() {
    // Ended here, while the members and child widgets that the tracked callbacks use still exist.
    m_lifetime.end();
}

QScrollArea* HomeScreen::scrollArea() const {
    return m_page->scrollArea();
}

ui::PullToRefresh* HomeScreen::refresher() const {
    return m_page->refresher();
}

QWidget* HomeScreen::top() const {
    // Relies on the scroll page having put the hero into a parent of its own.
    return m_hero->parentWidget();
}

// Runs in full for every change and must be able to run repeatedly. The tab order comes last
// because it has to see the widgets that the two steps before it have just made.
void HomeScreen::render() {
    HomeHeaderInput header;
    header.unread = m_view.unread;
    if (m_view.subject)
        header.subjectName = m_view.subject->name;
    header.search = m_view.searchEnabled();
    m_header->setInput(header);
    renderHero();
    renderItems();
    QList<QWidget*> order{m_header, m_hero, m_years};
    order << m_built;
    orderHomeTabs(order);
}

void HomeScreen::renderHero() {
    // The ticker outlives the hero's rebuilds, so that its items keep running where they are.
    if (m_ticker)
        m_ticker->setParent(nullptr);
    // The placeholder is a child of the old content and would be deleted along with it.
    if (m_todaySkeleton)
        m_todaySkeleton->setParent(nullptr);
    auto* layout = static_cast<QVBoxLayout*>(m_heroColumn->layout());
    // takeAt returns null once the layout is empty. It hands over the layout item only, so the
    // widget and the item are disposed of separately.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, since this can run while a child, such as the
            // error's retry button, is still handling its tap. Hiding keeps the old content from
            // showing until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Their widgets are about to be deleted; the accessors must return null unless the steps below
    // make new ones.
    m_today = nullptr;
    m_error = nullptr;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the greeting, which takes it into its own layout.
    QWidget* below = heroTodayLine();
    // The clock is read at render time, so the date and greeting stay as they are until the next
    // render.
    const QDateTime now = m_context.container.read(providers::clockProvider)->now();
    column->addWidget(new HomeGreeting(m_view.firstName, now, below));
    addHeroTicker(column);
    if (m_view.homeFailed())
        addHeroError(column);
    column->addSpacing(ui::AppSpacing::xl);
    column->addWidget(new HomeYearsHeader);
    layout->addWidget(content);
}

// The line under the greeting: the week's streak once home data is in, its placeholder while
// it loads (kept across rebuilds), else none.
QWidget* HomeScreen::heroTodayLine() {
    QWidget* below = nullptr;
    // Data is looked at first: if a value is present while home counts as loading, the real line
    // is shown and not the placeholder.
    if (const models::HomeData* data = m_view.home.valueOrNull()) {
        m_today = HomeTodayLine::of(data->streak.week);
        m_today->setObjectName(QStringLiteral("home.today"));
        below = m_today;
    } else if (m_view.homeLoading()) {
        if (!m_todaySkeleton) {
            m_todaySkeleton = new QWidget;
            m_todaySkeleton->setObjectName(QStringLiteral("home.today.skeleton"));
            auto* box = new QVBoxLayout(m_todaySkeleton);
            box->setContentsMargins(0, ui::AppSpacing::nudge, 0, ui::AppSpacing::nudge);
            box->addWidget(new ui::SkeletonBox(14, 190, ui::AppRadius::sm), 0, Qt::AlignLeading);
        }
        below = m_todaySkeleton;
    }
    if (!below)
        delete std::exchange(m_todaySkeleton, nullptr);
    return below;
}

// The news ticker, made once and given new items only when they change; gone without news.
void HomeScreen::addHeroTicker(QVBoxLayout* column) {
    QList<ui::NewsTickerItem> items;
    for (const models::NewsItem& item : m_view.news())
        items << ui::NewsTickerItem{item.text, item.uri()};
    if (items.isEmpty()) {
        // renderHero() has already detached the ticker, so it has no parent that could delete it a
        // second time.
        delete std::exchange(m_ticker, nullptr);
        // Forgets the old items together with the ticker they belonged to.
        m_tickerItems.clear();
        return;
    }
    if (!m_ticker) {
        // A linked item leaves the app only through the external opener.
        m_ticker = new ui::NewsTicker(items, [this](const QUrl& url) {
            m_lifetime.track(
                [&] {
                    return ui::launchExternal(this, m_context.container, url,
                                              Tr::tr(u"about.link_failed"));
                },
                [] {});
        });
        m_ticker->setObjectName(QStringLiteral("home.ticker"));
    } else if (!sameItems(items, m_tickerItems)) {
        // Unchanged items are not set again, so the running ticker is left undisturbed.
        m_ticker->setItems(items);
    }
    m_tickerItems = items;
    column->addSpacing(ui::AppSpacing::md);
    column->addWidget(m_ticker);
    // Detaching the ticker in renderHero() also hid it.
    m_ticker->show();
}

// The inline error of a failed home load, with its retry.
void HomeScreen::addHeroError(QVBoxLayout* column) {
    m_error = new HomeInlineError(
        Tr::tr(u"home.error.home"), m_view.home.error(),
        [this] {
            // The retry reloads the home data alone, not the whole set that refresh() covers.
            m_lifetime.track([&] { return m_context.container.reload(providers::homeProvider); },
                             [] {});
        },
        true);
    m_error->setObjectName(QStringLiteral("home.error"));
    column->addSpacing(ui::AppSpacing::lg);
    column->addWidget(m_error);
}

void HomeScreen::renderItems() {
    // The daily tile's loading bar outlives the tile's rebuilds (its shimmer keeps its place).
    if (m_dailyBar)
        m_dailyBar->setParent(nullptr);
    // m_built holds the inset boxes, and each card goes with its box. As in renderHero(), deletion
    // is put off because a tap on one of them may have led here.
    for (QWidget* item : std::as_const(m_built)) {
        item->hide();
        item->deleteLater();
    }
    m_built.clear();
    // The spacings between the items go too; the closing stretch stays.
    QVBoxLayout* list = m_page->column();
    // Three items leave six entries, a spacing and a box for each, and the stretch as the seventh;
    // the loop removes the six. Deleting an entry does not delete its widget.
    while (list->count() > 1)
        delete list->takeAt(0);
    // The lesson card is the one item that may be left out, so its pointer is cleared; the others
    // are assigned anew on each pass.
    m_continue = nullptr;

    const ui::AppTheme& theme = ui::themeOf(this);
    const models::HomeData* data = m_view.home.valueOrNull();
    QList<QWidget*> items;
    if (data && data->continueLearning) {
        // Copied so that the tap does not reach into `data`, which the next view replaces.
        const qint64 lesson = data->continueLearning->lessonId;
        m_continue = new ContinueLearningCard(
            *data->continueLearning, [this, lesson] { open(ui::Routes::lesson(lesson)); }, theme);
        items << m_continue;
    }

    // Captured by value in the tiles, which keep the year of this render until the next one
    // replaces them.
    const auto yearId = m_view.myYearId;
    QList<QWidget*> tiles;
    auto* review = new HomeFeatureTile({ui::MaterialIcon{QStringLiteral("quiz")}, homeHue(u"blue"),
                                        Tr::tr(u"home.review.title"),
                                        Tr::tr(u"home.review.subtitle"), std::nullopt, false,
                                        [this, yearId] { open(ui::Routes::reviews(yearId)); }});
    review->setObjectName(QStringLiteral("home.review"));
    tiles << review;
    // The bar shows only for a first load: with earlier data the tile keeps its content, and
    // without a school year there is nothing to wait for.
    const bool dailyLoading = m_view.homeLoading() && !data && !m_view.needsYear();
    if (dailyLoading && !m_dailyBar)
        m_dailyBar = new ui::SkeletonBox(12, 96, ui::AppRadius::skeletonLine);
    else if (!dailyLoading)
        delete std::exchange(m_dailyBar, nullptr);
    // Gets the kept bar while loading and null otherwise, as the bar has been deleted by this
    // point. Without data the challenge is passed as an empty optional.
    m_daily = new DailyChallengeCard(
        data ? std::optional(data->dailyChallenge) : std::nullopt, [this] { openDaily(); },
        m_view.homeLoading(), m_view.needsYear(), m_dailyBar);
    tiles << m_daily;
    auto* exams = new HomeFeatureTile({ui::MaterialIcon{QStringLiteral("assignment")},
                                       homeHue(u"blue"), Tr::tr(u"home.exams.title"),
                                       Tr::tr(u"home.exams.subtitle"), std::nullopt, false,
                                       [this, yearId] { open(ui::Routes::exams(yearId)); }});
    exams->setObjectName(QStringLiteral("home.exams"));
    tiles << exams;
    // Adds a fourth tile only if the view offers the lab.
    if (m_view.labOffered()) {
        auto* lab =
            new HomeFeatureTile({ui::MaterialIcon{QStringLiteral("science")}, homeHue(u"green"),
                                 Tr::tr(u"home.lab.title"), Tr::tr(u"home.lab.subtitle"),
                                 std::nullopt, false, [this] { open(ui::Routes::virtualLab()); }});
        lab->setObjectName(QStringLiteral("home.lab"));
        tiles << lab;
    }
    m_grid = new HomeFeatureGrid(tiles);
    m_grid->setObjectName(QStringLiteral("home.grid"));
    items << m_grid;

    m_planner = new PlannerCard(m_context, [this] { open(ui::Routes::planner()); });
    items << m_planner;
    m_credits = new HomeActionCard({.icon = ui::MaterialIcon{QStringLiteral("favorite")},
                                    .title = Tr::tr(u"home.credits.title"),
                                    .body = Tr::tr(u"home.credits.body"),
                                    .onTap = [this] { open(ui::Routes::credits()); }});
    m_credits->setObjectName(QStringLiteral("home.credits"));
    items << m_credits;

    // Counts layout entries, not items: item i has its spacing at 2i and its box at 2i + 1. The
    // stretch is pushed down each time and stays last.
    int at = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        list->insertSpacing(at++, i == 0 ? ui::AppSpacing::xl : ui::AppSpacing::lg);
        QWidget* item = homeInset(items[i]);
        // Entrance index 0 is taken by the hero and the school-year section, so the list items
        // start at 1.
        ui::AppStaggerEntrance::attach(item, int(i + 1));
        list->insertWidget(at++, item);
        m_built << item;
    }
}

void HomeScreen::open(ui::AppPage page) {
    // The page's result is not used, so the completion callback is empty.
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [](const QVariant&) {});
}

void HomeScreen::openDaily() {
    // Without a school year the tile leads to onboarding, where the challenge would otherwise
    // open.
    open(m_view.needsYear() ? ui::Routes::onboarding() : ui::Routes::dailyChallenge());
}

void HomeScreen::openNotifications() {
    // With no sheet registered the tap is ignored.
    const auto entry = m_context.routes.entry<ui::route::NotificationsSheet>();
    if (!entry)
        return;
    // The sheet reads the unread count again itself once it has closed.
    m_lifetime.track([&] { return homeOpenedSheet(entry, &m_context, this); }, [] {});
}

// Not a coroutine itself: the invalidations run at once when it is called, and only the waiting
// happens in the returned task.
QCoro::Task<void> HomeScreen::refresh() {
    auto& c = m_context.container;
    const auto user = c.read(providers::currentUserProvider);
    // Read once, so that the library is invalidated and awaited under the same condition.
    const bool withYear = user && user->schoolYearId;
    // Invalidation comes before the futures are fetched below; the other way round, the wait could
    // end on the old values.
    c.invalidate(providers::homeProvider);
    c.invalidate(providers::unreadCountProvider);
    c.invalidate(providers::yearsProvider);
    if (withYear)
        c.invalidate(providers::libraryProvider);
    // Starts the subjects' reload, which is not among the futures awaited below.
    c.notifierHandle(providers::mySubjectsProvider)->refresh();
    // Stays empty without a school year, and homeSettleAll() then skips it.
    std::optional<core::SharedFuture<models::LibraryData>> library;
    if (withYear)
        library = c.future(providers::libraryProvider);
    return homeSettleAll(c.future(providers::homeProvider),
                         c.future(providers::unreadCountProvider),
                         c.future(providers::yearsProvider), std::move(library));
}

} // namespace orva::features::home
