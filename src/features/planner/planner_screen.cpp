/*
 * Shows one chosen day of the planner: its tasks as tiles, a progress ring, a week strip and the
 * day's journal. The followed task and journal providers store their latest value here and call
 * render(), which derives a PlannerDayView from those values, the clock and the chosen day, then
 * updates the widgets from it. User actions go to the tasks notifier or change the chosen day;
 * they don't edit the task list held here. Tiles and the journal are reused while what they show
 * is unchanged, so a render keeps focus where it can.
 */
#include "features/planner/planner_screen.h"

#include "core/network/api_exception.h"
#include "core/time/clock.h"
#include "core/util/local_day.h"
#include "features/planner/widgets/journal_timeline.h"
#include "features/planner/widgets/planner_controls.h"
#include "features/planner/widgets/planner_day_ring.h"
#include "features/planner/widgets/planner_task_sheet.h"
#include "features/planner/widgets/planner_task_tile.h"
#include "features/planner/widgets/planner_week_strip.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "providers/library_providers.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::planner {

using providers::PlannerTask;
using providers::PlannerText;
using providers::PlannerTime;
using providers::ReminderLead;

namespace {

// Upcoming tasks are taken in the order the task list has them, without sorting here, so that
// order decides which three are shown.
constexpr int kUpcomingShown = 3;

QWidget* plannerEmptyCard(const char* icon, ui::LiveText title, ui::LiveText message,
                          QWidget* parent) {
    auto* card = new ui::SoftCard(
        {.inset = ui::AppSpacing::all(ui::AppSpacing::lg), .radius = ui::AppRadius::lg}, parent);
    ui::EmptyStateOptions options;
    options.title = std::move(title);
    options.message = std::move(message);
    options.icon = ui::MaterialIcon{QLatin1String(icon)};
    card->setChild(new ui::EmptyState(options));
    return card;
}

// The cast is unchecked, so pass only widgets made by newSection(), whose layout is a QVBoxLayout.
QVBoxLayout* columnOf(QWidget* section) {
    return static_cast<QVBoxLayout*>(section->layout());
}

// Takes the section's items out; widgets not kept are deleted.
void clearSection(QWidget* section, const QSet<QWidget*>& keep = {}) {
    // Kept widgets lose only their place in the layout. They stay visible children of their
    // parent, and the caller has to add them again.
    QVBoxLayout* column = columnOf(section);
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget(); w && !keep.contains(w)) {
            // deleteLater() waits for the event loop, so hiding first keeps the old widget from
            // showing next to its replacement. Deleting at once could destroy a widget whose own
            // signal led to this render.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item to the caller, and deleting it leaves the widget alone.
        delete item;
    }
}

QWidget* newSection(QWidget* parent, int spacing) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return section;
}

// Tells fixTabOrder() whether a part can serve as an anchor. The scope itself counts only if it
// isn't hidden within its window. Descendants count by focus policy, and those that pass focus on
// to a proxy are left out.
bool hasTabStop(QWidget* scope) {
    if ((scope->focusPolicy() & Qt::TabFocus) && scope->isVisibleTo(scope->window()))
        return true;
    const auto all = scope->findChildren<QWidget*>();
    return std::any_of(all.begin(), all.end(), [](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    });
}

// An action the screen no longer waits for (an undo pressed after the screen has gone).
template <class T> QCoro::Task<void> restoreInBackground(QCoro::Task<T> task) {
    // The callers drop the returned task, so nobody would see an exception from it. It is caught
    // and logged here instead.
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qDebug() << "[planner] background change failed:" << e.what();
    }
}

} // namespace

// Works only from its arguments. Example with today the 10th and open tasks due on the 8th, 10th
// and 12th: viewing the 10th gives one overdue, one day task and one upcoming. Viewing the 12th
// gives just that day's task, with overdue and upcoming empty.
PlannerDayView plannerDayView(const QList<PlannerTask>& tasks,
                              const providers::PlannerJournal& journal, const QDateTime& now,
                              const std::optional<QDateTime>& selected) {
    PlannerDayView v;
    v.now = now.toUTC();
    v.today = PlannerTime::dayOf(v.now);
    // Without a chosen day the view follows the clock, so a render after midnight moves on to the
    // new day by itself.
    v.selected = selected.value_or(v.today);
    // Days are compared as text, so the time of day plays no part in which day a task belongs to.
    const QString today = PlannerTime::ymd(v.today);
    const QString day = PlannerTime::ymd(v.selected);
    v.isToday = day == today;
    QList<PlannerTask> open, done;
    for (const PlannerTask& task : tasks) {
        const QString due = core::LocalTime::localDateOf(task.dueAt);
        // A day is marked only while it has an open task. Once its last one is done, it drops out
        // of this set.
        if (!task.done)
            v.taskDays.insert(due);
        if (due == day)
            (task.done ? done : open) << task;
        // Tasks due today match neither branch below, so on today's view no task lands both in the
        // day's list and in overdue or upcoming.
        if (v.isToday && !task.done) {
            // Text order equals date order only while both strings are zero-padded and run from
            // year to day.
            if (due < today)
                v.overdue << task;
            else if (due > today && v.upcoming.size() < kUpcomingShown)
                v.upcoming << task;
        }
    }
    // Overdue tasks are not counted, since both numbers describe the chosen day alone.
    v.open = int(open.size());
    v.done = int(done.size());
    // Open tasks come before done ones, and each group keeps the order of the incoming list.
    v.dayTasks = open + done;
    v.events = journal.on(day);
    return v;
}

// The widgets are built before the providers are followed, because each delivered value calls
// render(), which uses the heading, ring, strip and sections without checking that they exist.
PlannerScreen::PlannerScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_todayButton = new ui::IconButton(ui::MaterialIcon{QStringLiteral("today")});
    m_todayButton->setLabel(ui::LiveText("planner.back_to_today"));
    m_todayButton->setObjectName(QStringLiteral("planner.today"));
    // Starts hidden to match a screen that opens on today. render() touches the button only when
    // its hidden state and the view disagree.
    m_todayButton->hide();
    // Clearing the choice, rather than choosing today's date, lets the screen go on following the
    // clock past midnight.
    connect(m_todayButton, &QAbstractButton::clicked, this, [this] { select(std::nullopt); });

    ui::ScrollPageOptions options = ui::ScrollPageOptions::titled(ui::LiveText("planner.title"));
    options.appBar->actions = {m_todayButton};
    // Room below the last row for the floating add button.
    options.margins = QMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                               ui::AppSpacing::tapTarget * 2);
    m_page = new ui::ScrollPage(options, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    QVBoxLayout* column = m_page->column();
    QWidget* body = m_page->body();

    buildHero(column);
    buildTaskSections(column, body);
    buildJournalSection(column, body);
    // Takes up the spare height, so a short page keeps its rows at the top.
    column->addStretch(1);
    buildAddButton();

    // Either provider may deliver first. Each callback stores its own value and renders with
    // whatever the other member holds at that moment.
    state::follow(m_lifetime, context.container, providers::plannerTasksProvider,
                  [this](const QList<PlannerTask>& tasks) {
                      m_tasks = tasks;
                      render();
                  });
    state::follow(m_lifetime, context.container, providers::plannerJournalProvider,
                  [this](const providers::PlannerJournal& journal) {
                      m_journal = journal;
                      render();
                  });
    // The heading and the line under it are set as plain strings, so they change language only
    // through a new render. The journal is rebuilt too, because JournalShown holds the language.
    ui::onLanguageChange(this, [this] { render(); });
}

// The hero card: the chosen day and its line beside the ring, the week strip under them.
void PlannerScreen::buildHero(QVBoxLayout* column) {
    auto* hero = new ui::SoftCard(
        {.inset = ui::AppSpacing::all(ui::AppSpacing::lg), .radius = ui::AppRadius::xl});
    auto* heroContent = new QWidget;
    auto* heroColumn = new QVBoxLayout(heroContent);
    heroColumn->setContentsMargins(0, 0, 0, 0);
    heroColumn->setSpacing(ui::AppSpacing::md);
    auto* top = new QHBoxLayout;
    top->setSpacing(ui::AppSpacing::md);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::xs);
    m_heading = new ui::KitText(heroContent);
    m_heading->setStyle([](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(800); });
    m_heading->setRole(ui::TextRole::header);
    m_heading->setObjectName(QStringLiteral("planner.day"));
    m_line = new ui::KitText(heroContent);
    m_line->setStyle(
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textMuted); });
    m_line->setObjectName(QStringLiteral("planner.day_line"));
    texts->addWidget(m_heading);
    texts->addWidget(m_line);
    // The stretch gives the texts all the spare width, and the ring keeps its own size.
    top->addLayout(texts, 1);
    m_ring = new PlannerDayRing(heroContent);
    top->addWidget(m_ring, 0, Qt::AlignVCenter);
    heroColumn->addLayout(top);
    // Stepping by weeks keeps the weekday: one week back from the 17th is the 10th. It counts from
    // m_view.selected because m_selected is empty while the screen follows today.
    m_strip = new PlannerWeekStrip(
        [this](const QDateTime& day) { select(day); },
        [this](int weeks) { select(m_view.selected.addDays(7 * weeks)); }, heroContent);
    heroColumn->addWidget(m_strip);
    hero->setChild(heroContent);
    column->addWidget(hero);
    column->addSpacing(ui::AppSpacing::xxl);
}

// The day's tasks, then the titled section of upcoming ones.
void PlannerScreen::buildTaskSections(QVBoxLayout* column, QWidget* body) {
    column->addWidget(new ui::SectionHeader(ui::LiveText("planner.tasks.title"), true));
    column->addSpacing(ui::AppSpacing::sm);
    m_taskSection = newSection(body, ui::AppSpacing::md);
    m_taskSection->setObjectName(QStringLiteral("planner.tasks"));
    column->addWidget(m_taskSection);

    // The title's outer spacing lies inside this wrapper, so hiding the wrapper takes the gap away
    // too. Spacing added to the column would stay behind.
    m_upcomingTitle = new QWidget(body);
    auto* upcomingTitle = new QVBoxLayout(m_upcomingTitle);
    upcomingTitle->setContentsMargins(0, ui::AppSpacing::xl, 0, ui::AppSpacing::sm);
    auto* upcomingHeading = new ui::KitText(
        ui::LiveText("planner.tasks.upcoming"),
        [](const ui::AppTheme& t) {
            return t.text.titleSmall.withWeight(700).withColor(t.tokens->textMuted);
        },
        m_upcomingTitle);
    upcomingHeading->setRole(ui::TextRole::header);
    upcomingTitle->addWidget(upcomingHeading);
    column->addWidget(m_upcomingTitle);
    m_upcomingSection = newSection(body, ui::AppSpacing::md);
    m_upcomingSection->setObjectName(QStringLiteral("planner.upcoming"));
    column->addWidget(m_upcomingSection);
    column->addSpacing(ui::AppSpacing::xxl);
}

// The journal's header, its subtitle and the section its timeline goes into.
void PlannerScreen::buildJournalSection(QVBoxLayout* column, QWidget* body) {
    column->addWidget(new ui::SectionHeader(ui::LiveText("planner.journal.title"), true));
    auto* subtitle = new ui::KitText(
        ui::LiveText("planner.journal.subtitle"),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
        body);
    column->addWidget(subtitle);
    column->addSpacing(ui::AppSpacing::md);
    m_journalSection = newSection(body, ui::AppSpacing::md);
    m_journalSection->setObjectName(QStringLiteral("planner.journal"));
    column->addWidget(m_journalSection);
}

// The floating add button over the page, and focus from outside the page kept in view.
void PlannerScreen::buildAddButton() {
    // The button is a child of the screen and in no layout, so it stays put while the page scrolls
    // and placeAddButton() has to position it.
    m_add = new ui::KitButton(ui::ButtonKind::filled, this);
    m_add->setContent({l10n::Tr::tr(u"planner.add"), ui::MaterialIcon{QStringLiteral("add")}});
    m_add->setLabel(ui::LiveText("planner.add"));
    m_add->setObjectName(QStringLiteral("planner.add"));
    // The day is read when the button is pressed, so a new task starts on the day then in view.
    connect(m_add, &QAbstractButton::clicked, this,
            [this] { openSheet(m_view.selected, std::nullopt); });
    m_add->raise();
    // Focus that comes into the page from outside it (the add button, the app bar) brings
    // its control into view, as Tab inside the page does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application: now is null when focus leaves it, and it may
        // belong to another window, which the ancestor test rules out.
        if (now && m_page->scrollArea()->widget()->isAncestorOf(now))
            m_page->scrollArea()->ensureWidgetVisible(now);
    });
}

PlannerScreen::~PlannerScreen() = default;

ui::AppBar* PlannerScreen::appBar() const {
    return m_page->appBar();
}

QString PlannerScreen::ringText() const {
    // m_ring is declared with a more general type, but buildHero() puts a PlannerDayRing in it.
    return static_cast<PlannerDayRing*>(m_ring)->centreText();
}

bool PlannerScreen::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The add button floats outside the layout: a new label (another language) places it anew.
    if (event->type() == QEvent::LayoutRequest)
        placeAddButton();
    return handled;
}

void PlannerScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAddButton();
}

// Sits in the bottom corner at the end of the reading direction. If lg were 16, a button 120 wide
// on a screen 400 wide would get x = 400 - 16 - 120 = 264 from left to right, and x = 16 from
// right to left.
void PlannerScreen::placeAddButton() {
    const QSize hint = m_add->sizeHint();
    const int x = layoutDirection() == Qt::RightToLeft
                      ? ui::AppSpacing::lg
                      : width() - ui::AppSpacing::lg - hint.width();
    m_add->setGeometry(x, height() - ui::AppSpacing::lg - hint.height(), hint.width(),
                       hint.height());
    m_add->raise();
}

// An empty day means today, whatever the clock says at each render.
void PlannerScreen::select(std::optional<QDateTime> day) {
    m_selected = std::move(day);
    render();
}

// Read from the layouts, not from m_tiles, so the tiles come in the order on screen: overdue, the
// day's, then upcoming. The cast skips the empty card.
QList<PlannerTaskTile*> PlannerScreen::tiles() const {
    QList<PlannerTaskTile*> out;
    for (QWidget* section : {m_taskSection, m_upcomingSection}) {
        QVBoxLayout* column = columnOf(section);
        for (int i = 0; i < column->count(); ++i)
            if (auto* tile = qobject_cast<PlannerTaskTile*>(column->itemAt(i)->widget()))
                out << tile;
    }
    return out;
}

// m_view has to be set first, since the steps below and tileFor() read it. The tab order comes
// last, because it needs the widgets the two section renders have just put in place.
void PlannerScreen::render() {
    const QDateTime now = m_context.container.read(providers::clockProvider)->now();
    m_view = plannerDayView(m_tasks, m_journal, now, m_selected);
    const PlannerText text = PlannerText::current();
    m_heading->setText(text.dayLong(m_view.selected));
    QStringList line;
    if (const auto relative = text.relativeDay(m_view.selected, m_view.today))
        line << *relative;
    line << text.count(u"tasks", m_view.open) << text.count(u"activities", m_view.events.size());
    m_line->setText(line.join(QStringLiteral(" · ")));
    // The ring gets done and total for the chosen day: one done and two open make 1 of 3.
    static_cast<PlannerDayRing*>(m_ring)->setCounts(m_view.done, m_view.done + m_view.open);
    m_strip->setInput({m_view.selected, m_view.today, m_journal.days, m_view.taskDays});
    // The button should be hidden exactly when today is shown, so a difference means it has to
    // change. isHidden() is used because isVisible() is also false while the screen itself isn't
    // on show.
    if (m_todayButton->isHidden() != m_view.isToday) {
        m_todayButton->setVisible(!m_view.isToday);
        if (ui::AppBar* bar = appBar()) {
            bar->updateGeometry();
            // The bar keeps its size when the button comes or goes, so Qt would send it no resize
            // event. This one, with equal old and new sizes, makes it handle a resize at once.
            QResizeEvent again(bar->size(), bar->size());
            QCoreApplication::sendEvent(bar, &again);
        }
    }
    renderTasks();
    renderJournal();
    fixTabOrder();
}

// Returns the tile already made for this task if it would look the same, otherwise a new one. The
// date suffix gives a task separate tiles for its own day and for the overdue or upcoming list:
// "a1" and "a1|date".
PlannerTaskTile* PlannerScreen::tileFor(const PlannerTask& task, bool showDate) {
    const QString key = task.id + (showDate ? QStringLiteral("|date") : QString());
    // Late goes by the exact time, overdue by the day. A task due at 09:00 today is late at 10:00
    // but still stands among the day's tasks.
    const bool late = !task.done && task.dueAt < m_view.now;
    if (PlannerTaskTile* kept = m_tiles.value(key);
        kept && kept->task() == task && kept->isLate() == late)
        return kept;
    PlannerTaskTileActions actions;
    const QString id = task.id;
    actions.onToggle = [this, id](bool done) { setDone(id, done); };
    // This and the actions below hold a copy of the task. The copy stays current because a changed
    // task fails the comparison above and gets a new tile.
    actions.onEdit = [this, task] { openSheet(PlannerTime::dayOf(task.dueAt), task); };
    actions.onOptions = [this, task] { options(task); };
    actions.onConfirmDelete = [this, task] { return confirmPlannerDelete(this, task); };
    actions.onDelete = [this, task] { removeTask(task); };
    auto* tile = new PlannerTaskTile(task, std::move(actions), late, showDate, m_page->body());
    // Replaces an outdated tile under the same key. The old one is still in its section's layout,
    // where clearSection() finds and deletes it.
    m_tiles.insert(key, tile);
    return tile;
}

void PlannerScreen::renderTasks() {
    // Where the focus was, to give it back to the same part of the task's new tile.
    QString focusedKey;
    QString focusedPart;
    if (QWidget* focused = QApplication::focusWidget())
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
            if (it.value()->isAncestorOf(focused)) {
                // The key and the part's name are remembered, not pointers, because the tile may
                // be replaced before focus is given back.
                focusedKey = it.key();
                focusedPart = focused->objectName();
            }

    QList<PlannerTaskTile*> taskTiles, upcomingTiles;
    for (const PlannerTask& task : m_view.overdue)
        taskTiles << tileFor(task, true);
    for (const PlannerTask& task : m_view.dayTasks)
        taskTiles << tileFor(task, false);
    for (const PlannerTask& task : m_view.upcoming)
        upcomingTiles << tileFor(task, true);
    // The tiles for both sections are gathered before anything is cleared, so the reused ones are
    // known and survive.
    QSet<QWidget*> keep;
    for (PlannerTaskTile* tile : taskTiles + upcomingTiles)
        keep.insert(tile);
    clearSection(m_taskSection, keep);
    clearSection(m_upcomingSection, keep);
    // Drops the entries of tiles no longer shown, so that tileFor() can't hand out one that is
    // about to be deleted. clearSection() may have scheduled the same tile already, and a second
    // deleteLater() changes nothing.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (!keep.contains(it.value())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (PlannerTaskTile* tile : taskTiles) {
        // The layout was emptied above, so adding kept and new tiles in turn gives the current
        // order. A tile created under a visible parent starts hidden, hence show().
        columnOf(m_taskSection)->addWidget(tile);
        tile->show();
    }
    if (taskTiles.isEmpty()) {
        // Tells a planner without tasks from a day without any. On today's view overdue tiles
        // count as well, so a single overdue task keeps the card away.
        const bool none = m_tasks.isEmpty();
        columnOf(m_taskSection)
            ->addWidget(plannerEmptyCard(
                "event_available",
                ui::LiveText(none ? "planner.tasks.empty.title" : "planner.tasks.empty_day.title"),
                ui::LiveText(none ? "planner.tasks.empty.message"
                                  : "planner.tasks.empty_day.message"),
                m_taskSection));
    }
    for (PlannerTaskTile* tile : upcomingTiles) {
        columnOf(m_upcomingSection)->addWidget(tile);
        tile->show();
    }
    // The view fills upcoming for today only, so on other days the title and the section are both
    // hidden.
    m_upcomingTitle->setVisible(!upcomingTiles.isEmpty());
    m_upcomingSection->setVisible(!upcomingTiles.isEmpty());

    // If the task is gone, or its tile now has the other kind of key, nothing is found and focus
    // isn't moved.
    if (!focusedKey.isEmpty())
        if (PlannerTaskTile* tile = m_tiles.value(focusedKey)) {
            // The new tile may lack the part that had focus, and its body takes the focus then.
            QWidget* part = tile->findChild<QWidget*>(focusedPart);
            (part ? part : tile->body())->setFocus(Qt::OtherFocusReason);
        }
}

void PlannerScreen::renderJournal() {
    const auto& library = m_journal.library;
    // Loading counts as the first load only with neither a value nor an error from before, so a
    // reload that still has either doesn't bring up the skeleton.
    const bool firstLoad = library.isLoading() && !library.hasValue() && !library.hasError();
    // An error kept during a reload doesn't count, so the notice goes away while a retry runs.
    // This and firstLoad can't both be true, since they need opposite loading states.
    const bool failed = library.hasError() && !library.isLoading();
    // Whole events, not their ids: a merged event keeps its id while its percent, type or time
    // move on.
    JournalShown shown{m_view.events, firstLoad, failed, m_view.isToday, l10n::Tr::language()};
    // Renders also come from task changes, such as ticking one off. Leaving early keeps the
    // timeline as it is and the failure notice from being announced again.
    if (m_journalShown && *m_journalShown == shown)
        return;
    m_journalShown = std::move(shown);
    clearSection(m_journalSection);
    QVBoxLayout* column = columnOf(m_journalSection);
    // Events win over the loading state: if the day has some while the library is still loading,
    // the timeline is shown instead of the skeleton.
    if (m_view.events.isEmpty() && firstLoad) {
        auto* blocks = new QWidget;
        auto* blockColumn = new QVBoxLayout(blocks);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(ui::AppSpacing::md);
        blockColumn->addWidget(new ui::SkeletonBox(72, std::nullopt, ui::AppRadius::lg));
        blockColumn->addWidget(new ui::SkeletonBox(72, std::nullopt, ui::AppRadius::lg));
        auto* skeleton = new ui::Skeleton(blocks, m_journalSection);
        skeleton->setObjectName(QStringLiteral("planner.journal.loading"));
        column->addWidget(skeleton);
    } else if (!m_view.events.isEmpty()) {
        column->addWidget(new JournalTimeline(m_view.events, m_journalSection));
    } else {
        column->addWidget(
            plannerEmptyCard("history", ui::LiveText("planner.journal.empty.title"),
                             ui::LiveText(m_view.isToday ? "planner.journal.empty.today"
                                                         : "planner.journal.empty.other"),
                             m_journalSection));
    }
    // The notice goes below whatever was added above, so a failed load still shows the events at
    // hand or the empty card.
    if (failed) {
        const auto api = library.errorAs<core::ApiException>();
        // Network and timeout errors read as being offline. Other errors, including those that
        // aren't an ApiException, get the general message.
        const bool offline = api && (api->code() == core::ApiErrorCode::network ||
                                     api->code() == core::ApiErrorCode::timeout);
        auto* notice = new QWidget(m_journalSection);
        notice->setObjectName(QStringLiteral("planner.journal.notice"));
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::sm);
        auto* message = new ui::KitText(
            ui::LiveText(offline ? "planner.journal.offline" : "planner.journal.error"),
            [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
            notice);
        message->setObjectName(QStringLiteral("planner.journal.notice_text"));
        auto* icon = new ui::IconView(
            ui::MaterialIcon{offline ? QStringLiteral("wifi_off") : QStringLiteral("cloud_off")},
            ui::AppSpacing::xl, [](const ui::AppTheme& t) { return t.tokens->textMuted; }, notice);
        icon->setFixedSize(ui::AppSpacing::xxl, ui::AppSpacing::xxl);
        auto* retry = new ui::KitButton(ui::ButtonKind::text, notice);
        retry->setLabel(ui::LiveText("planner.retry"));
        retry->setObjectName(QStringLiteral("planner.retry"));
        connect(retry, &QAbstractButton::clicked, this,
                [this] { m_context.container.invalidate(providers::libraryProvider); });
        row->addWidget(icon);
        row->addWidget(message, 1);
        row->addWidget(retry);
        column->addWidget(notice);
        ui::announce(this, message->text(), layoutDirection());
    }
}

// Tab goes from the week strip through tasks, upcoming and journal to the add button. It is set
// again after each render because new widgets don't join the focus chain at their place on screen.
void PlannerScreen::fixTabOrder() {
    QWidget* anchor = m_strip;
    for (QWidget* part :
         {m_taskSection, m_upcomingSection, m_journalSection, static_cast<QWidget*>(m_add)}) {
        ui::placeTabOrderAfter(anchor, part);
        // A part without a tab stop can't be an anchor. With no stops in upcoming or the journal,
        // the add button follows the tasks directly.
        if (hasTabStop(part))
            anchor = part;
    }
}

void PlannerScreen::setDone(const QString& id, bool done) {
    auto tasks = m_context.container.notifierHandle(providers::plannerTasksProvider);
    // Nothing is left to do on success: the tile changes when the followed task list delivers the
    // new state.
    m_lifetime.track(tasks->setDone(id, done), [] {});
}

// With no task the sheet is for a new one on the given day, otherwise for editing that task.
// Closing it without a result changes nothing.
void PlannerScreen::openSheet(QDateTime day, std::optional<PlannerTask> task) {
    m_lifetime.track([&] { return showPlannerTaskSheet(this, m_context.container, task, day); },
                     [this](const std::optional<PlannerSheetResult>& result) {
                         if (!result)
                             return;
                         // Only the undo offer is needed here, and removeTask() isn't called for a
                         // deletion reported by the sheet.
                         if (result->kind == PlannerSheetResult::Kind::deleted) {
                             showUndo(result->task);
                             return;
                         }
                         // Goes to the day of the saved task, so it is in view: moving a task from
                         // the 10th to the 14th shows the 14th.
                         select(PlannerTime::dayOf(result->task.dueAt));
                         // Reminder access matters only for an open task with a reminder, so other
                         // saves don't ask for it.
                         if (result->task.reminder != ReminderLead::none && !result->task.done)
                             ensureReminders();
                     },
                     [](std::exception_ptr) {});
}

void PlannerScreen::options(const PlannerTask& task) {
    m_lifetime.track([&] { return showPlannerOptions(this, task); },
                     [this, task](const QVariant& chosen) {
                         // This check has to come before toInt(), which gives 0 for an invalid
                         // variant and would turn a dismissed menu into an action.
                         if (!chosen.isValid())
                             return;
                         switch (static_cast<PlannerTaskAction>(chosen.toInt())) {
                         case PlannerTaskAction::edit:
                             openSheet(PlannerTime::dayOf(task.dueAt), task);
                             break;
                         case PlannerTaskAction::toggle:
                             setDone(task.id, !task.done);
                             break;
                         case PlannerTaskAction::remove:
                             // Removal waits for a second answer, and only a confirmed one reaches
                             // removeTask().
                             m_lifetime.track([&] { return confirmPlannerDelete(this, task); },
                                              [this, task](bool confirmed) {
                                                  if (confirmed)
                                                      removeTask(task);
                                              },
                                              [](std::exception_ptr) {});
                             break;
                         }
                     },
                     [](std::exception_ptr) {});
}

// Doesn't ask for confirmation, so callers do that first. Undo is offered only if the notifier
// returns a removed task, and it restores that returned task, not the copy passed in.
void PlannerScreen::removeTask(const PlannerTask& task) {
    auto tasks = m_context.container.notifierHandle(providers::plannerTasksProvider);
    m_lifetime.track(tasks->remove(task.id), [this](const std::optional<PlannerTask>& removed) {
        if (removed)
            showUndo(*removed);
    });
}

void PlannerScreen::showUndo(const PlannerTask& task) {
    ui::SnackBarHost* host = ui::SnackBarHost::of(this);
    // Takes down the message on show, so the newest deletion is the one whose undo is offered.
    host->hideCurrent();
    // The snack bar can outlive this screen, so its action holds a container handle and a copy of
    // the task, not this. The handle gives null once the container is gone, and the press then
    // does nothing.
    const state::ContainerHandle container = m_context.container.handle();
    host->show(l10n::Tr::tr(u"planner.deleted"), true, l10n::Tr::tr(u"planner.undo"),
               [container, task] {
                   if (state::ProviderContainer* graph = container.get()) {
                       auto tasks = graph->notifierHandle(providers::plannerTasksProvider);
                       restoreInBackground(tasks->restore(task));
                   }
               });
}

void PlannerScreen::ensureReminders() {
    auto tasks = m_context.container.notifierHandle(providers::plannerTasksProvider);
    m_lifetime.track([&] { return tasks->ensureReminderAccess(); },
                     [this](providers::ReminderAccess access) {
                         // Only a denial needs a message, and the other outcomes pass silently.
                         if (access != providers::ReminderAccess::denied)
                             return;
                         ui::SnackBarHost* host = ui::SnackBarHost::of(this);
                         host->hideCurrent();
                         // Held for the same reason as in showUndo(): the settings button may be
                         // pressed after the screen has gone.
                         const state::ContainerHandle container = m_context.container.handle();
                         host->show(l10n::Tr::tr(u"planner.reminders.denied"), true,
                                    l10n::Tr::tr(u"planner.reminders.settings"), [container] {
                                        if (state::ProviderContainer* graph = container.get()) {
                                            auto tasks = graph->notifierHandle(
                                                providers::plannerTasksProvider);
                                            restoreInBackground(tasks->openNotificationSettings());
                                        }
                                    });
                     },
                     [](std::exception_ptr) {});
}

} // namespace orva::features::planner
