/*
 * Follows one hub value and turns each new one into a page: hubChanged chooses between the hub, an
 * error page and a skeleton, and setContent swaps the page in. The first loaded unit goes through
 * buildPage; later ones rebuild the band only when its look differs, then updateColumn replaces
 * single cards. Cards past the first three may wait for a posted event, so m_items can hold
 * entries without a widget until finishColumn has run. Leaving the hub goes through clearHub,
 * which drops the pointers into the page about to be replaced.
 */
#include "features/unit/unit_screen.h"

#include "core/feedback/haptics.h"
#include "data/physics_api.h"
#include "features/unit/offline/unit_download_action.h"
#include "features/unit/unit_experiments.h"
#include "features/unit/unit_hub_views.h"
#include "features/unit/unit_sections.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/lab_providers.h"
#include "providers/review_marks_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::unit {

namespace {

// While the cards enter one after another, those from the fourth on are still hidden when the
// first frames are drawn: they are built once the first frame has gone out.
constexpr qsizetype kFirstItems = 3;

// Posted below the toolkit's paint request, so that the first frame goes out before the rest of
// the column is built.
QEvent::Type finishColumnEvent() {
    // The static registers the type once; a call that registered anew would return a type that
    // event() does not recognise.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Treats a blank text as none, so that the fallback title or the placeholder bars appear instead
// of an empty line.
std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (text && !text->trimmed().isEmpty())
        return text;
    return std::nullopt;
}

// The hub's frame: the band under an app bar with the back button on a plate (the band may
// be a picture) that takes the unit's title once the band has scrolled away.
ui::ScrollPageOptions hubPage(const std::optional<QString>& title, int bottom) {
    ui::ScrollPageOptions options;
    ui::AppBarOptions bar;
    bar.title = ui::LiveText::literal(title.value_or(QString()));
    bar.backOnPlate = true;
    options.appBar = std::move(bar);
    // Left empty here: buildSkeleton overwrites it, and buildPage fills it through setHero once
    // the band and the cards exist.
    options.hero = ui::ScrollPageHero{};
    options.margins = {ui::AppSpacing::lg, 0, ui::AppSpacing::lg, bottom};
    options.paintsPage = false;
    return options;
}

QWidget* hubColumn(const QList<QWidget*>& items, bool stagger, int spacing) {
    auto* column = new QWidget;
    if (stagger)
        ui::AppStaggerScope::install(column);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stagger)
            ui::AppStaggerEntrance::attach(items[i], static_cast<int>(i));
        v->addWidget(items[i]);
    }
    return column;
}

// What the band shows, to tell whether it must be built again; the counts, not their text,
// which a language change alone would alter.
QStringList heroLookOf(const models::UnitDetail& unit, const UnitHubModel& m,
                       const std::optional<models::SummaryListItem>& summary) {
    // Anything the band or the bar's actions come to show must be added to this list, or a change
    // to it alone leaves the old band standing.
    QStringList look{QString::number(unit.id),
                     QString::number(unit.number),
                     unit.title,
                     unit.color.value_or(QString()),
                     unit.domain.value_or(QString()),
                     unit.icon.value_or(QString()),
                     unit.coverImageUrl.value_or(QString())};
    for (const qint64 n : {m.lessonsTotal, m.exercisesTotal, m.quizzesTotal, m.examsTotal})
        look << QString::number(n);
    // Without a summary the list has 7 + 4 = 11 entries, with one 13, so a summary that comes or
    // goes always counts as a change and the bar gains or loses its button.
    if (summary)
        look << QString::number(summary->id) << QString::number(int(summary->kind));
    return look;
}

} // namespace

UnitScreen::UnitScreen(ui::ScreenContext& context, qint64 unitId, std::optional<QString> title,
                       std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_unitId(unitId)
    , m_title(nonBlank(title))
    , m_subtitle(nonBlank(subtitle)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The layout has to exist by now, because hubChanged puts its page into it.
    state::follow(m_lifetime, context.container, unitHubProvider(unitId),
                  [this](const UnitHub& hub) { hubChanged(hub); });
    // The hub's texts follow the language by themselves; the error page's plain header takes
    // its title when it is built.
    ui::onLanguageChange(this, [this] {
        if (m_mode == Mode::error)
            setContent(buildError(m_hub.unit.error()), Mode::error);
    });
}

UnitScreen::~UnitScreen() {
    // Both lifetimes end in the destructor's body, while the members that their callbacks use
    // still exist.
    m_lifetime.end();
    m_tasks.end();
}

bool UnitScreen::event(QEvent* event) {
    if (event->type() == finishColumnEvent()) {
        // The event may arrive late: if the hub was cleared or its column already completed,
        // finishColumn finds nothing to build.
        finishColumn();
        return true;
    }
    return QWidget::event(event);
}

QString UnitScreen::screenTitle() const {
    return m_title ? *m_title : l10n::Tr::tr(u"unit.header.fallback");
}

std::optional<QString> UnitScreen::unitTitle() const {
    if (const auto* unit = m_hub.unit.valueOrNull())
        return unit->title;
    return std::nullopt;
}

QCoro::Task<void> UnitScreen::refresh() {
    auto& c = m_context.container;
    std::optional<qint64> yearId;
    // The school year comes only from the loaded unit, and it is part of the key of the
    // experiments list. Without a unit, that list is left as it is.
    if (const auto* unit = m_hub.unit.valueOrNull())
        yearId = unit->schoolYearId;
    c.invalidate(providers::unitLessonsProvider(m_unitId));
    c.invalidate(providers::unitSummariesProvider(m_unitId));
    c.invalidate(providers::unitExercisesProvider(m_unitId));
    c.invalidate(providers::unitQuizzesProvider(m_unitId));
    // Each filter is a key of its own, so the two paper types have to be invalidated one by one.
    c.invalidate(providers::examsProvider(
        data::ExamsFilter{std::nullopt, std::nullopt, QStringLiteral("prep"), m_unitId}));
    c.invalidate(providers::examsProvider(data::ExamsFilter{
        std::nullopt, std::nullopt, QStringLiteral("exercise_series"), m_unitId}));
    c.invalidate(unitExperimentsProvider(m_unitId));
    if (yearId)
        c.invalidate(
            providers::experimentsProvider(providers::ExperimentsKey{std::nullopt, yearId}));
    // A failure shows through the watched value.
    co_await c.reload(providers::unitProvider(m_unitId));
}

void UnitScreen::hubChanged(const UnitHub& hub) {
    // Stored before use: the unit passed on below is a pointer into m_hub, which has to stay in
    // place while the page is built.
    m_hub = hub;
    // The value is asked for before the error, so a failed reload that still carries the unit
    // keeps the hub on screen.
    if (const models::UnitDetail* unit = m_hub.unit.valueOrNull()) {
        showHub(*unit);
        return;
    }
    clearHub();
    if (m_hub.unit.hasError())
        setContent(buildError(m_hub.unit.error()), Mode::error);
    else
        setContent(buildSkeleton(), Mode::skeleton);
}

// Leaves m_entered as it is: when the hub returns after an error, its cards do not play their
// entrance a second time.
void UnitScreen::clearHub() {
    m_page = nullptr;
    m_scroll = nullptr;
    m_refresh = nullptr;
    m_hero = nullptr;
    m_column = nullptr;
    m_items.clear();
    m_cards.clear();
    m_sectionError = nullptr;
    m_summaryButton = nullptr;
    m_heroLook.clear();
    m_model.reset();
}

void UnitScreen::setContent(QWidget* content, Mode mode) {
    ui::retireFromLayout(m_layout, m_content);
    m_content = content;
    // Set together with the content, so m_mode tells which kind of page m_content is.
    m_mode = mode;
    m_layout->addWidget(content);
}

void UnitScreen::showHub(const models::UnitDetail& unit) {
    // A change compares with what is shown: what waited is built first.
    finishColumn();
    // buildHero reads the counts from m_model, so the model is replaced before a band is built.
    m_model = m_hub.model();
    QList<Item> items = planItems(*m_model);
    const QStringList look = heroLookOf(unit, *m_model, m_hub.summary());
    if (m_mode != Mode::hub || !m_page) {
        m_heroLook = look;
        buildPage(unit, std::move(items));
        return;
    }
    if (look != m_heroLook) {
        // The band and the bar's actions go; the column of cards stays where it is scrolled.
        m_heroLook = look;
        // Only the app bar of these options is used; the page keeps the margins, refresh action
        // and session it was built with.
        ui::ScrollPageOptions options = hubPage(unit.title, ui::AppSpacing::xxl);
        options.appBar->actions = {new HeroActions(buildBarActions(unit))};
        m_page->setAppBar(std::move(options.appBar));
        m_hero = buildHero(unit);
        m_page->setHero({m_hero, m_column, UnitHero::overlap});
    }
    // Reached with or without a new band, since a card can change while the band's look stays the
    // same.
    updateColumn(std::move(items));
}

void UnitScreen::buildPage(const models::UnitDetail& unit, QList<Item> items) {
    ui::ScrollPageOptions options = hubPage(unit.title, ui::AppSpacing::xxl);
    options.appBar->actions = {new HeroActions(buildBarActions(unit))};
    options.refresh = [this] { return refresh(); };
    options.session = &m_context.container;
    m_page = new ui::ScrollPage(std::move(options));
    m_scroll = m_page->scrollArea();
    m_scroll->setObjectName(QStringLiteral("unit-%1-hub").arg(m_unitId));
    m_refresh = m_page->refresher();
    setContent(m_page, Mode::hub);
    m_hero = buildHero(unit);
    // The entrance belongs to the first hub page of this screen.
    const bool stagger = !m_entered;
    m_entered = true;
    // Without the entrance every card shows in the first frame, so all are built at once.
    const bool enters = stagger && !ui::AppMotion::reducedOf();
    // With five items and the entrance on, items 0 to 2 are built here, while 3 and 4 keep a null
    // widget until finishColumn. With three items or fewer nothing waits and no event is posted.
    m_column = buildColumn(items, stagger, enters ? kFirstItems : items.size());
    m_staggerRest = enters;
    const bool rest = enters && items.size() > kFirstItems;
    // Moved only after buildColumn has written the widgets into the items and `rest` has read
    // their number.
    m_items = std::move(items);
    noteCards();
    if (rest)
        QCoreApplication::postEvent(this, new QEvent(finishColumnEvent()),
                                    Qt::LowEventPriority - 1);
    m_page->setHero({m_hero, m_column, UnitHero::overlap});
}

void UnitScreen::updateColumn(QList<Item> items) {
    bool sameEntries = items.size() == m_items.size();
    // Ids are compared position by position, so a changed order rebuilds the column just as an
    // added or removed entry does.
    for (qsizetype i = 0; sameEntries && i < items.size(); ++i)
        sameEntries = items[i].id == m_items[i].id;
    if (!sameEntries) {
        // A kind of content came or went: the column is built again, in place.
        m_column = buildColumn(items, false, items.size());
        m_items = std::move(items);
        noteCards();
        m_page->setHero({m_hero, m_column, UnitHero::overlap});
        return;
    }
    // The cast relies on hubColumn, which gives the column a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].sameAs(m_items[i])) {
            // The new list replaces m_items below. A widget not carried over would leave its entry
            // looking unbuilt, and the next finishColumn would append a second card for it.
            items[i].widget = m_items[i].widget;
            continue;
        }
        items[i].widget = buildItem(items[i]);
        // Not null: showHub runs finishColumn before it comes here, so each shown entry has its
        // widget.
        QWidget* old = m_items[i].widget;
        // replaceWidget keeps the card's position and hands back the old layout item, which the
        // caller has to delete. The old widget is not deleted with it and is still a child of the
        // column.
        delete column->replaceWidget(old, items[i].widget);
        // Out of the layout but still a child, the old card would stay painted over the column.
        // Its deletion waits for the event loop, in case one of its own handlers is still running.
        old->hide();
        old->deleteLater();
    }
    m_items = std::move(items);
    noteCards();
}

QWidget* UnitScreen::buildColumn(QList<Item>& items, bool stagger, qsizetype now) {
    QList<QWidget*> widgets;
    for (qsizetype i = 0; i < std::min(now, items.size()); ++i) {
        // Written into the caller's list, which becomes m_items; the entries from `now` on keep a
        // null widget, the mark finishColumn looks for.
        items[i].widget = buildItem(items[i]);
        widgets << items[i].widget;
    }
    ++m_hubBuilds;
    return hubColumn(widgets, stagger, 14);
}

void UnitScreen::finishColumn() {
    // There is no column before the first hub page and after clearHub.
    if (!m_column)
        return;
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    bool built = false;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        // The entries already built are the front of the list, so appending the others in turn
        // keeps the planned order.
        if (item.widget)
            continue;
        item.widget = buildItem(item);
        // The index counts from the top of the whole column: the fourth card attaches with 3 and
        // continues the row that hubColumn began with 0, 1 and 2.
        if (m_staggerRest)
            ui::AppStaggerEntrance::attach(item.widget, static_cast<int>(i));
        column->addWidget(item.widget);
        built = true;
    }
    m_staggerRest = false;
    if (built)
        noteCards();
}

// Derives the card list and the error card afresh from m_items. It has to run after each change of
// the items' widgets, or cards() and sectionError() would go on returning replaced ones.
void UnitScreen::noteCards() {
    m_cards.clear();
    m_sectionError = nullptr;
    for (const Item& item : m_items) {
        if (!item.widget)
            continue;
        // The cast holds because buildItem makes a HubSectionCard whenever `card` is set, testing
        // it before anything else.
        if (item.card)
            m_cards << static_cast<HubSectionCard*>(item.widget);
        else if (item.error)
            m_sectionError = item.widget;
    }
}

QWidget* UnitScreen::buildItem(const Item& item) {
    ++m_cardBuilds;
    if (item.card)
        return new HubSectionCard(*item.card);
    if (item.error)
        return buildSectionError(item.error);
    // The figures are percent, done and total, in this order; a progress entry must carry all
    // three, as they are read without a check.
    if (item.id == u"progress")
        return new UnitProgressCard(int(item.figures[0]), item.figures[1], item.figures[2]);
    // An entry with no card, no error and an id other than "progress" becomes the empty state.
    ui::SoftCardInput in;
    in.inset = QMargins(20, 20, 20, 20);
    auto* card = new ui::SoftCard(in);
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText("unit.hub.empty");
    empty.message = ui::LiveText("unit.hub.empty.message");
    empty.icon = ui::MaterialIcon{QStringLiteral("auto_stories")};
    empty.hue = *ui::AppHues::byName(u"blue");
    card->setChild(new ui::EmptyState(empty));
    return card;
}

UnitHero* UnitScreen::buildHero(const models::UnitDetail& unit) {
    UnitHeroInput hero;
    hero.unit = &unit;
    hero.heroTag = QStringLiteral("unit-") + QString::number(unit.id);
    hero.chipText =
        ui::LiveText("unit.hub.breadcrumb", {{QStringLiteral("n"), unitNumberText(unit.number)}});
    hero.title = unit.title;
    hero.stats = m_model->stats();
    hero.emblem = true;
    return new UnitHero(m_context, hero, this);
}

QList<QWidget*> UnitScreen::buildBarActions(const models::UnitDetail& unit) {
    // The bar lays its actions out in reading order: the summary ends the row.
    QList<QWidget*> actions{new UnitDownloadAction(m_context, unit.id)};
    // Reset first, so that without a summary summaryButton() returns null and not the button of
    // the previous bar.
    m_summaryButton = nullptr;
    if (const std::optional<models::SummaryListItem> summary = m_hub.summary()) {
        auto* button = new ui::IconButton(ui::MaterialIcon{
            summary->kind == models::SummaryKind::mindmap ? QStringLiteral("account_tree")
                                                          : QStringLiteral("summarize")});
        button->setLabel(ui::LiveText("unit.hub.summary"));
        button->setColor([](const ui::AppTheme& t) { return t.tokens->brandInk; });
        // The handler keeps its own copy, as the local summary ends with this block. A summary
        // with another id or kind changes the band's look, which brings a new button with a new
        // copy.
        connect(button, &QAbstractButton::clicked, this,
                [this, s = *summary] { openUnitSummary(*this, m_tasks, s); });
        m_summaryButton = button;
        actions << new HeroPlate(button);
    }
    return actions;
}

QWidget* UnitScreen::buildSectionError(std::exception_ptr error) {
    ui::SoftCardInput in;
    in.inset = QMargins(20, 20, 20, 20);
    auto* card = new ui::SoftCard(in);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QStringLiteral("science")};
    tile.hue = *ui::AppHues::byName(u"blue");
    tile.size = 48;
    h->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    auto* title =
        new ui::KitText(ui::LiveText(sectionInfo(UnitSection::simulations).titleKey),
                        [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); });
    title->setMaxLines(1);
    column->addWidget(title);
    auto* message = new ui::KitText(ui::LiveText(), [](const ui::AppTheme& t) {
        return t.text.bodySmall.withColor(t.tokens->textTertiary);
    });
    // errorText gives a finished string, not a key, so the message is worded again from the
    // captured error when the language changes.
    ui::onLanguageChange(message, [message, error] {
        message->setText(ui::LiveText::literal(l10n::errorText(error)));
    });
    message->setMaxLines(3);
    column->addWidget(message);
    h->addLayout(column, 1);
    auto* retry = new ui::KitButton(ui::ButtonKind::text);
    retry->setLabel(ui::LiveText("common.retry"));
    retry->setHasAction(true);
    connect(retry, &QAbstractButton::clicked, this, [this] {
        // The unit is looked up at the click, not captured when the card is built. Only the
        // experiments are invalidated, the school year's list and then the unit's; the other
        // sections keep their data.
        if (const auto* unit = m_hub.unit.valueOrNull())
            m_context.container.invalidate(providers::experimentsProvider(
                providers::ExperimentsKey{std::nullopt, unit->schoolYearId}));
        m_context.container.invalidate(unitExperimentsProvider(m_unitId));
    });
    h->addWidget(retry, 0, Qt::AlignVCenter);
    card->setChild(row);
    return card;
}

QWidget* UnitScreen::buildSkeleton() {
    UnitHeroInput hero;
    // What the opener passed in fills the band until the unit arrives; without a subtitle the
    // title stays none and the placeholder bars show.
    hero.chipText =
        m_title ? ui::LiveText::literal(*m_title) : ui::LiveText("unit.header.fallback");
    hero.title = m_subtitle;
    auto* band = new UnitHero(m_context, hero);
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    column->addWidget(new ui::SkeletonBox(96, std::nullopt, 24));
    for (int i = 0; i < 3; ++i)
        column->addWidget(new ui::SkeletonBox(150, std::nullopt, 24));
    // No refresh action is set on these options, unlike in buildPage.
    ui::ScrollPageOptions options = hubPage(m_subtitle, 0);
    options.hero = ui::ScrollPageHero{band, new ui::Skeleton(boxes), UnitHero::overlap};
    return new ui::ScrollPage(std::move(options));
}

QWidget* UnitScreen::buildError(std::exception_ptr error) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ui::BreadcrumbHeaderInput header;
    header.title = screenTitle();
    v->addWidget(new ui::BreadcrumbHeader(header));
    // The retry runs the full refresh as a task of m_tasks, which the destructor ends. Its
    // completion callback is empty because the outcome comes back through hubChanged.
    v->addWidget(
        new ui::ErrorStateView(error, [this] { m_tasks.track([&] { return refresh(); }, [] {}); }),
        1);
    return page;
}

} // namespace orva::features::unit
