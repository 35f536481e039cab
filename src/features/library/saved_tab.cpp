/*
 * Keeps a windowed list in step with two followed sources, the review marks and the favourites.
 * Nothing is followed until the first show; from then on a new value is stored in m_marks or
 * m_favorites, and render either updates the shown list in place or hands the value to m_async,
 * whose builder is buildList. wanted turns the two sources into a flat run of slots, update
 * compares it with m_slots, and entryOf gives a slot its builder. m_slots and m_list must hold the
 * same entries in the same order. Removals and undos go through the notifiers, not straight to the
 * list.
 */
#include "features/library/saved_tab.h"

#include "features/library/library_cards.h"
#include "features/library/library_rules.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/favorites_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/open_app_link.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/swipe_row.h"

#include <algorithm>

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace orva::features::library {

using l10n::Tr;
using models::FavoriteItem;
using models::FavoriteType;
using providers::ReviewMark;

namespace {

// Order of the favourite sections from top to bottom. wanted walks this array, so a favourite
// whose type is absent from it gets no row.
constexpr FavoriteType kTypeOrder[] = {FavoriteType::lesson,     FavoriteType::summary,
                                       FavoriteType::exercise,   FavoriteType::exam,
                                       FavoriteType::experiment, FavoriteType::quiz};

// The name must be one that AppHues knows, because the result is dereferenced directly.
ui::AppHue hueNamed(const QString& name) {
    return *ui::AppHues::byName(name);
}

// Adds the favourite back, then reads the whole list again for its full record and place.
QCoro::Task<void> addBack(state::ContainerHandle graph, FavoriteItem favorite) {
    // The handle is asked for the container twice, before the toggle and after it, because the
    // container may be gone once the coroutine resumes. The parameters are taken by value so that
    // they live in the coroutine's frame across that wait.
    state::ProviderContainer* container = graph.get();
    if (!container)
        co_return;
    auto favorites = container->notifierHandle(providers::favoritesProvider);
    const std::optional<QString> title = favorite.title;
    co_await favorites->toggle(favorite.type, favorite.id, title);
    if (state::ProviderContainer* again = graph.get())
        again->invalidate(providers::favoritesProvider);
}

// A swiped row leaves the view, then `remove` runs once the row's own work is done.
ui::SwipeRow* swipeAway(QWidget* card, const char* label, const char* icon, QObject* owner,
                        std::function<void()> remove) {
    // In the card's own parent: moved out of a window, a widget walks that window's whole focus
    // chain, and a long list would pay for every row built before.
    auto* row = new ui::SwipeRow(card, card->parentWidget());
    ui::SwipeSide side;
    side.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    side.label = ui::LiveText(label);
    side.foreground = [](const ui::AppTheme& t) { return t.tokens->negativeInk; };
    side.background = [](const ui::AppTheme& t) { return t.tokens->negativeBg; };
    side.onSwiped = []() -> QCoro::Task<bool> { co_return true; };
    // owner is the timer's context object: if it is destroyed before the event loop runs the
    // timer, remove is not called, so a callback that captures it stays valid.
    side.onDismissed = [owner, remove = std::move(remove)] {
        QTimer::singleShot(0, owner, remove);
    };
    row->setSide(ui::SwipeDirection::towardStart, std::move(side));
    return row;
}

// Any difference found here makes update build the row anew, so a field the row shows has to be
// compared, or the old text would stay.
bool sameFavorite(const FavoriteItem& a, const FavoriteItem& b) {
    return a.type == b.type && a.id == b.id && a.title == b.title && a.subtitle == b.subtitle &&
           a.slug == b.slug && a.item == b.item;
}

} // namespace

// One entry of the shown list: a section's header, a row, or the gap that closes a section.
struct SavedTab::Slot {
    enum class Kind { header, row, gap };
    Kind kind = Kind::row;
    QString id; // unique in the list
    QString name;
    std::optional<FavoriteItem> favorite;
    std::optional<ReviewMark> mark;

    // Compares all but the id, which update has already matched. The has_value check comes before
    // the dereference, so the favourites are compared only when both exist.
    bool sameContent(const Slot& other) const {
        return kind == other.kind && name == other.name && mark == other.mark &&
               favorite.has_value() == other.favorite.has_value() &&
               (!favorite || sameFavorite(*favorite, *other.favorite));
    }
};

SavedTab::SavedTab(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_async = new ui::AsyncValueView<QList<FavoriteItem>>(
        [this](const QList<FavoriteItem>& favorites) { return buildList(favorites); });
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    ui::ScrollPageOptions options;
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    m_page = libraryTabPage(this, m_async, std::move(options));
}

SavedTab::~SavedTab() {
    m_lifetime.end();
}

ui::AsyncValueViewBase* SavedTab::content() const {
    return m_async;
}

// Serves as slot name and as object name, so row() and the list agree on it. A repeated favourite
// keeps this key only for its first slot.
QString SavedTab::keyOf(const FavoriteItem& favorite) {
    return QStringLiteral("saved-%1-%2").arg(models::wire(favorite.type)).arg(favorite.id);
}

QString SavedTab::keyOf(const ReviewMark& mark) {
    return QStringLiteral("review-mark-%1-%2").arg(mark.lessonId).arg(mark.sectionIndex);
}

// Answers null while the empty state or another view stands in for the list. A header's key gives
// null too, since the cast accepts only a SwipeRow.
ui::SwipeRow* SavedTab::row(const QString& identity) const {
    if (!m_list || m_async->current() != m_list)
        return nullptr;
    return qobject_cast<ui::SwipeRow*>(m_list->widgetAt(m_list->indexOf(identity)));
}

void SavedTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void SavedTab::start() {
    if (m_started)
        return;
    m_started = true;
    // Each follow tells its value at once: the list is built once, after both are known.
    m_starting = true;
    auto& container = m_context.container;
    state::follow(m_lifetime, container, providers::reviewMarksProvider,
                  [this](const QList<ReviewMark>& marks) {
                      m_marks = newestMarksFirst(marks);
                      render();
                  });
    state::follow(m_lifetime, container, providers::favoritesProvider,
                  [this](const state::AsyncValue<QList<FavoriteItem>>& value) {
                      m_favorites = value;
                      render();
                  });
    // The document rows take the theme as they are built: build them again on every change.
    ui::onSettingsChange(
        this, [this] { rebuild(); }, ui::RunNow::no);
    // Lowered only after both follows: the renders they caused returned early, so the one below is
    // the first to do work.
    m_starting = false;
    render();
}

void SavedTab::render() {
    if (!m_started || m_starting)
        return;
    // In-place path, which keeps the rows already built. It needs the list to be the view on
    // display and the favourites to hold data. With no favourites and no marks it is skipped, so
    // that buildList can put up the empty state.
    if (m_list && m_async->current() == m_list &&
        ui::asyncViewKindOf(m_favorites) == ui::AsyncViewKind::data) {
        const QList<FavoriteItem>& favorites = *m_favorites.valueOrNull();
        if (!favorites.isEmpty() || !m_marks.isEmpty()) {
            update(favorites);
            return;
        }
    }
    m_async->setValue(m_favorites);
}

// Forgetting m_list is what forces the full build: render then fails its first test and goes to
// m_async. The slots are cleared with it because they describe that list.
void SavedTab::rebuild() {
    m_list = nullptr;
    m_slots.clear();
    render();
}

// Reloads the favourites only; the marks arrive through their own follow.
QCoro::Task<void> SavedTab::refresh() {
    return m_context.container.reload(providers::favoritesProvider);
}

// The builder given to m_async. The old list and slots are dropped first, so the update below
// compares against nothing and inserts every slot. Marks alone are enough for a list, even when
// there are no favourites.
QWidget* SavedTab::buildList(const QList<FavoriteItem>& favorites) {
    m_list = nullptr;
    m_slots.clear();
    if (favorites.isEmpty() && m_marks.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("library.saved.empty.title");
        empty.message = ui::LiveText("library.saved.empty.message");
        empty.icon = ui::MaterialIcon{QStringLiteral("bookmark")};
        empty.hue = *ui::AppHues::byName(u"violet");
        auto* state = new ui::EmptyState(empty);
        state->setObjectName(QStringLiteral("library-saved-empty"));
        return state;
    }
    // Only the rows near the view are built: a long list costs what a short one does.
    m_list = new ui::WindowedColumn(m_async);
    m_list->setObjectName(QStringLiteral("library-saved-list"));
    m_list->setSpacing(ui::AppSpacing::sm);
    update(favorites);
    return m_list;
}

// Lays out the target list: the marks' section first, then a section for each type that has
// favourites, each as header, rows, gap. Within a type the favourites keep the order they came in.
// Two favourites of one type and no marks give four slots.
std::vector<SavedTab::Slot> SavedTab::wanted(const QList<FavoriteItem>& favorites) const {
    std::vector<Slot> out;
    QHash<QString, int> seen;
    const qsizetype sections = qsizetype(std::size(kTypeOrder)) + 1;
    out.reserve(size_t(m_marks.size() + favorites.size() + 2 * sections));
    seen.reserve(m_marks.size() + favorites.size() + 2 * sections);
    const auto add = [&](Slot slot) {
        // A name listed twice still gets a slot of its own.
        const int n = seen[slot.name]++;
        // The counter starts at 0, so the first "saved-lesson-4" keeps its name as id and a second
        // becomes "saved-lesson-4#1". Unique ids matter because update looks slots up by them.
        slot.id = n ? slot.name + QLatin1Char('#') + QString::number(n) : slot.name;
        out.push_back(std::move(slot));
    };
    const auto section = [&](const QString& key) {
        add({.kind = Slot::Kind::header, .name = key});
    };
    const auto gap = [&](const QString& key) {
        add({.kind = Slot::Kind::gap, .name = QStringLiteral("gap:") + key});
    };
    if (!m_marks.isEmpty()) {
        const QString key = QStringLiteral("library.saved.section.review");
        section(key);
        for (const ReviewMark& mark : m_marks)
            add({.name = keyOf(mark), .mark = mark});
        gap(key);
    }
    for (const FavoriteType type : kTypeOrder) {
        QList<FavoriteItem> ofType;
        for (const FavoriteItem& f : favorites)
            if (f.type == type)
                ofType << f;
        if (ofType.isEmpty())
            continue;
        const QString key = QStringLiteral("library.saved.section.") + models::wire(type);
        section(key);
        for (const FavoriteItem& f : ofType)
            add({.name = keyOf(f), .favorite = f});
        gap(key);
    }
    return out;
}

// Works in two passes, changing m_list and m_slots alike at each step. After the first, m_slots
// holds only entries that are still wanted and unchanged. The second walks want from the front,
// and when it reaches i, the first i places already match. Shown A, B, C and wanted C, A, D: B
// goes, C moves from 1 to 0, A already fits at 1, D is inserted at 2.
void SavedTab::update(const QList<FavoriteItem>& favorites) {
    const std::vector<Slot> want = wanted(favorites);
    QHash<QString, const Slot*> byId;
    byId.reserve(qsizetype(want.size()));
    for (const Slot& slot : want)
        byId.insert(slot.id, &slot);
    // Out go the entries that are gone or changed, and rows swiped out of view.
    for (int i = int(m_slots.size()) - 1; i >= 0; --i) {
        // The walk runs from the back, so removing entry i does not shift the indexes still to be
        // visited.
        const Slot& have = m_slots[size_t(i)];
        const Slot* next = byId.value(have.id);
        const auto* row = qobject_cast<const ui::SwipeRow*>(m_list->widgetAt(i));
        // A dismissed row is taken out even when its entry is still wanted, for instance when the
        // removal has not gone through; the second pass then inserts a fresh row.
        if (next && have.sameContent(*next) && !(row && row->isDismissed()))
            continue;
        m_list->remove(i);
        m_slots.erase(m_slots.begin() + i);
    }
    for (size_t i = 0; i < want.size(); ++i) {
        if (i < m_slots.size() && m_slots[i].id == want[i].id)
            continue;
        const auto found = std::find_if(m_slots.begin() + qsizetype(i), m_slots.end(),
                                        [&](const Slot& s) { return s.id == want[i].id; });
        if (found != m_slots.end()) {
            // Moved: the same entry (and widget, if built) in its new place.
            const int from = int(found - m_slots.begin());
            // The slot is moved out before the erase, which invalidates found; from was computed
            // earlier for the same reason.
            Slot moved = std::move(*found);
            m_slots.erase(found);
            m_slots.insert(m_slots.begin() + qsizetype(i), std::move(moved));
            m_list->move(from, int(i));
        } else {
            m_slots.insert(m_slots.begin() + qsizetype(i), want[i]);
            m_list->insert(int(i), entryOf(m_slots[i]));
        }
    }
}

// The builders may run much later, when a row nears the view, so they capture copies of the slot's
// data; a reference would dangle once m_slots shifts or is cleared.
ui::WindowedColumn::Entry SavedTab::entryOf(const Slot& slot) {
    enum Kind { header, row };
    ui::WindowedColumn::Entry entry;
    entry.id = slot.id;
    switch (slot.kind) {
    case Slot::Kind::header:
        entry.kind = header;
        entry.build = [name = slot.name](QWidget* parent) -> QWidget* {
            auto* made = new ui::SectionHeader(ui::LiveText::ofKey(name), false, {}, {}, parent);
            made->setObjectName(name);
            return made;
        };
        break;
    case Slot::Kind::row:
        entry.kind = row;
        if (slot.mark)
            entry.build = [this, mark = *slot.mark](QWidget* parent) -> QWidget* {
                return markRow(mark, parent);
            };
        else
            entry.build = [this, favorite = *slot.favorite](QWidget* parent) -> QWidget* {
                return favoriteRow(favorite, parent);
            };
        break;
    case Slot::Kind::gap:
        entry.blank = ui::AppSpacing::sm;
        break;
    }
    return entry;
}

ui::SwipeRow* SavedTab::favoriteRow(const FavoriteItem& favorite, QWidget* parent) {
    const SavedLook look = savedLook(favorite);
    ui::DocumentRowInput in;
    in.title = favorite.title;
    in.subtitle = favorite.subtitle;
    in.glyph = look.glyph;
    in.hue = hueNamed(look.hue);
    if (look.badgeHue)
        in.badgeHue = hueNamed(*look.badgeHue);
    // A favourite without a link gets no tap handler, so a tap on its row does not reach open.
    if (!std::holds_alternative<models::NoLink>(savedItemLink(favorite)))
        in.onTap = [this, favorite] { open(favorite); };
    auto* row = swipeAway(ui::makeDocumentRowCard(in, parent), "library.saved.remove",
                          "bookmark_remove", this, [this, favorite] { removeFavorite(favorite); });
    row->setObjectName(keyOf(favorite));
    return row;
}

// The section number shown is one more than the stored index: index 0 reads as section 1. With a
// section title, the lesson's name moves to the subtitle; without one, the lesson's name is the
// title and the subtitle is just the number. A title of blanks counts as empty once trimmed.
ui::SwipeRow* SavedTab::markRow(const ReviewMark& mark, QWidget* parent) {
    const QString section =
        Tr::tr(u"library.saved.review.section", {{QStringLiteral("n"), mark.sectionIndex + 1}});
    const QString sectionTitle = mark.sectionTitle.trimmed();
    const QString lessonTitle = mark.lessonTitle.trimmed();
    ui::DocumentRowInput in;
    in.title = sectionTitle.isEmpty() ? lessonTitle : sectionTitle;
    in.subtitle = !sectionTitle.isEmpty() && !lessonTitle.isEmpty()
                      ? lessonTitle + QStringLiteral(" · ") + section
                      : section;
    in.icon = ui::MaterialIcon{QStringLiteral("history")};
    in.hue = *ui::AppHues::byName(u"orange");
    in.onTap = [this, id = mark.lessonId, index = mark.sectionIndex] {
        m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::lesson(id, index)); },
                         [](const QVariant&) {});
    };
    // A second way to remove besides the swipe; removeMark checks the mark first, so using both
    // does not toggle it back on.
    in.onLongPress = [this, mark] { removeMark(mark); };
    auto* row = swipeAway(ui::makeDocumentRowCard(in, parent), "library.saved.review.remove",
                          "bookmark_remove", this, [this, mark] { removeMark(mark); });
    row->setObjectName(keyOf(mark));
    return row;
}

void SavedTab::open(const FavoriteItem& favorite) {
    const models::AppLink link = savedItemLink(favorite);
    m_lifetime.track([&] { return ui::openAppLink(m_context, link); }, [] {});
}

// The host and the tab are held as guarded pointers: the undo action sits in the host and may be
// pressed after this tab is gone. A failure shows the error text and offers no undo.
void SavedTab::removeFavorite(const FavoriteItem& favorite) {
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    auto favorites = m_context.container.notifierHandle(providers::favoritesProvider);
    QPointer<SavedTab> self = this;
    m_lifetime.track(
        favorites->toggle(favorite.type, favorite.id),
        [host, self, favorite](bool) {
            if (!host)
                return;
            host->hideCurrent();
            host->show(Tr::tr(u"library.saved.removed"), true, Tr::tr(u"library.saved.undo"),
                       [self, favorite] {
                           if (self)
                               self->restoreFavorite(favorite);
                       });
        },
        [host](std::exception_ptr error) {
            if (!host)
                return;
            host->hideCurrent();
            host->show(l10n::errorText(error));
        });
}

void SavedTab::restoreFavorite(const FavoriteItem& favorite) {
    // Added again elsewhere meanwhile: a toggle now would take it away.
    auto favorites = m_context.container.notifierHandle(providers::favoritesProvider);
    if (favorites->isFavorite(favorite.type, favorite.id))
        return;
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const state::ContainerHandle graph = m_context.container.handle();
    m_lifetime.track([&] { return addBack(graph, favorite); }, [] {},
                     [host](std::exception_ptr error) {
                         if (!host)
                             return;
                         host->hideCurrent();
                         host->show(l10n::errorText(error));
                     });
}

void SavedTab::removeMark(const ReviewMark& mark) {
    auto marks = m_context.container.notifierHandle(providers::reviewMarksProvider);
    // A mark already gone must not be toggled, as that would set it again.
    if (!marks->isMarked(mark.lessonId, mark.sectionIndex))
        return;
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    QPointer<SavedTab> self = this;
    m_lifetime.track(marks->toggle(mark), [host, self, mark] {
        if (!host)
            return;
        host->hideCurrent();
        host->show(Tr::tr(u"library.saved.review.removed"), true, Tr::tr(u"library.saved.undo"),
                   [self, mark] {
                       if (self)
                           self->restoreMark(mark);
                   });
    });
}

// Mirror of removeMark: the toggle runs only if the mark is absent, so an undo pressed after the
// mark came back does nothing.
void SavedTab::restoreMark(const ReviewMark& mark) {
    auto marks = m_context.container.notifierHandle(providers::reviewMarksProvider);
    if (marks->isMarked(mark.lessonId, mark.sectionIndex))
        return;
    m_lifetime.track([&] { return marks->toggle(mark); }, [] {});
}

} // namespace orva::features::library
