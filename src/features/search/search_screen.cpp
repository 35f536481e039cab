/*
 * Runs the search page: a search field, type chips and a body that shows either results or an idle
 * page with recent searches. Typing and chip picks write to providers; searchViewProvider gathers
 * query, type, results, recents and the feature switch into one SearchView, and render() brings
 * the widgets in line with it. The frame is rebuilt when the switch, language or theme changes,
 * and otherwise updated in place. Hits arrive as one flat list, are grouped by type and become
 * tiles that open their link. Asynchronous work goes through m_lifetime, which the destructor
 * ends.
 */
#include "features/search/search_screen.h"

#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/search_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/search_pill.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/navigation/open_app_link.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orva::features::search {

using l10n::Tr;
using models::SearchHit;
using models::SearchType;

namespace {

// Both the least height of a hit tile and the row height given to the loading skeleton, so
// placeholders and hits stay in step.
constexpr int kSearchHitRow = 72;

// The name must be one that byName() knows: the result is dereferenced without a check.
ui::AppHue searchHue(QStringView name) {
    return *ui::AppHues::byName(name);
}

// Mind maps arrive with the type summary and differ only in their kind. The match is exact and
// case-sensitive, and the same kind on another type does not count.
bool isMindMapHit(const SearchHit& hit) {
    return hit.type == SearchType::summary && hit.kind == QStringLiteral("mindmap");
}

} // namespace

// Names a filter chip or a section of results. No type and an unknown type both read as "all".
QString searchTypeLabel(std::optional<SearchType> type) {
    if (!type)
        return Tr::tr(u"search.type.all");
    switch (*type) {
    case SearchType::unit:
        return Tr::tr(u"search.type.unit");
    case SearchType::lesson:
        return Tr::tr(u"search.type.lesson");
    case SearchType::exercise:
        return Tr::tr(u"search.type.exercise");
    case SearchType::exam:
        return Tr::tr(u"search.type.exam");
    case SearchType::experiment:
        return Tr::tr(u"search.type.experiment");
    case SearchType::summary:
        return Tr::tr(u"search.type.summary");
    case SearchType::unknown:
        break;
    }
    return Tr::tr(u"search.type.all");
}

// Names a single hit rather than a filter, so a mind map gets its own word and an unknown type
// gives an empty string instead of "all".
QString searchKindLabel(const SearchHit& hit) {
    switch (hit.type) {
    case SearchType::unit:
        return Tr::tr(u"search.kind.unit");
    case SearchType::lesson:
        return Tr::tr(u"search.kind.lesson");
    case SearchType::summary:
        return Tr::tr(isMindMapHit(hit) ? u"search.kind.mindmap" : u"search.kind.summary");
    case SearchType::exercise:
        return Tr::tr(u"search.kind.exercise");
    case SearchType::exam:
        return Tr::tr(u"search.kind.exam");
    case SearchType::experiment:
        return Tr::tr(u"search.kind.experiment");
    case SearchType::unknown:
        break;
    }
    return {};
}

// The page's single source of state: a change in a watched provider yields a new SearchView, which
// the screen follows.
const state::Provider<SearchView> searchViewProvider(state::autoDispose, [](state::Ref& ref) {
    SearchView v;
    const auto config = ref.watch(providers::appConfigProvider);
    // Two checks, because there may be no config value yet and the value found may itself be
    // empty. In both cases `enabled` keeps the default of SearchView.
    if (const auto* value = config.valueOrNull(); value && *value)
        v.enabled = (*value)->features.search;
    v.query = ref.watch(providers::searchQueryProvider);
    v.type = ref.watch(providers::searchTypeProvider);
    v.searchable = providers::isSearchable(v.query);
    // The results provider is watched only for a searchable query; below that, `results` keeps its
    // default and this view does not ask for a search.
    if (v.searchable)
        v.results = ref.watch(providers::searchResultsProvider);
    v.recents = ref.watch(providers::recentSearchesProvider);
    return v;
});

// The position in this list is the chip's index. Labels, selection and picks all go through it, so
// reordering it here is enough to reorder the chips.
const QList<std::optional<SearchType>>& searchChipTypes() {
    static const QList<std::optional<SearchType>> types{
        std::nullopt,     SearchType::unit,       SearchType::lesson, SearchType::exercise,
        SearchType::exam, SearchType::experiment, SearchType::summary};
    return types;
}

// --- SearchTypeChips ----------------------------------------------------------------------

namespace {

QStringList searchChipLabels() {
    QStringList labels;
    for (const auto& type : searchChipTypes())
        labels << searchTypeLabel(type);
    return labels;
}

// The way back from type to chip: no type gives 0, lesson gives 2, and a type without a chip, such
// as unknown, is not found (-1) and falls back to 0, the "all" chip.
int searchChipIndex(std::optional<SearchType> type) {
    const int at = int(searchChipTypes().indexOf(type));
    return at < 0 ? 0 : at;
}

} // namespace

SearchTypeChips::SearchTypeChips(std::optional<SearchType> type,
                                 std::function<void(std::optional<SearchType>)> onPick,
                                 QWidget* parent)
    : ui::CategoryChips(
          searchChipLabels(), searchChipIndex(type),
          [onPick = std::move(onPick)](int index) {
              // value() returns an empty optional for an index outside the list, which means no
              // type filter.
              if (onPick)
                  onPick(searchChipTypes().value(index));
          },
          parent) {
    setObjectName(QStringLiteral("search.chips"));
    // A Tab stop of its own: it says what it narrows.
    ui::onLanguageChange(this, [this] { setAccessibleName(Tr::tr(u"search.title")); });
}

// --- RecentSearches -----------------------------------------------------------------------

RecentSearches::RecentSearches(const QStringList& recents,
                               std::function<void(const QString&)> onPick,
                               std::function<void()> onClear, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("search.recent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg, 0);
    column->setSpacing(ui::AppSpacing::sm);
    auto* heading = new QHBoxLayout;
    auto* title = new ui::KitText(ui::LiveText("search.recent.title"), [](const ui::AppTheme& t) {
        return t.text.titleSmall.withWeight(800);
    });
    title->setRole(ui::TextRole::header);
    heading->addWidget(title, 1);
    m_clear = new ui::KitButton(ui::ButtonKind::text);
    m_clear->setObjectName(QStringLiteral("search.recent.clear"));
    m_clear->setLabel(ui::LiveText("common.clear"));
    connect(m_clear, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    heading->addWidget(m_clear);
    // The title and button were made without a parent; adding the row to the column of this widget
    // is what gives them one.
    column->addLayout(heading);
    auto* chipsBox = new QWidget;
    auto* wrap = new ui::WrapLayout(chipsBox, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString& text : recents) {
        auto* chip = new ui::KitButton(ui::ButtonKind::outlined);
        chip->setContent({text, ui::MaterialIcon{QStringLiteral("history")}});
        // Callback and text are copied into each chip's connection, as the constructor's arguments
        // may be gone by the time of a click.
        connect(chip, &QAbstractButton::clicked, this, [onPick, text] {
            if (onPick)
                onPick(text);
        });
        wrap->addWidget(chip);
        m_chips << chip;
    }
    column->addWidget(chipsBox);
}

// --- SearchHitTile ------------------------------------------------------------------------

SearchHitLook SearchHitTile::lookOf(const SearchHit& hit) {
    // Lesson and summary share the sky hue, so a plain summary also sets the mark that the tile's
    // constructor turns into pink. An unknown type looks like a unit.
    switch (hit.type) {
    case SearchType::unit:
        return {QStringLiteral("unit"), QStringLiteral("blue")};
    case SearchType::lesson:
        return {QStringLiteral("lesson"), QStringLiteral("sky")};
    case SearchType::summary:
        if (isMindMapHit(hit))
            return {QStringLiteral("mindmap"), QStringLiteral("violet")};
        return {QStringLiteral("summary"), QStringLiteral("sky"), true};
    case SearchType::exercise:
        return {QStringLiteral("exercise"), QStringLiteral("violet")};
    case SearchType::exam:
        return {QStringLiteral("exam"), QStringLiteral("orange")};
    case SearchType::experiment:
        return {QStringLiteral("experiment"), QStringLiteral("green")};
    case SearchType::unknown:
        break;
    }
    return {QStringLiteral("unit"), QStringLiteral("blue")};
}

// What a screen reader says for the whole tile: kind, title and subtitle, with markup in the last
// two turned into spoken text. A missing subtitle stays missing rather than becoming an empty
// string.
QString SearchHitTile::labelOf(const SearchHit& hit) {
    const auto spoken = [](const std::optional<QString>& text) -> std::optional<QString> {
        return text ? std::optional(ui::markup::spokenText(*text)) : std::nullopt;
    };
    return ui::cardSemantics({searchKindLabel(hit), spoken(hit.title), spoken(hit.subtitle)});
}

// Colours and text styles are taken from `theme` while building. A later theme change is served by
// SearchScreen, which builds its frame and tiles anew.
SearchHitTile::SearchHitTile(const SearchHit& hit, std::function<void()> onTap,
                             const ui::AppTheme& theme, QWidget* parent)
    : ui::SoftCard({.onTap = std::move(onTap),
                    .inset = ui::AppSpacing::all(ui::AppSpacing::md),
                    .radius = ui::AppRadius::lg,
                    .semanticLabel = labelOf(hit),
                    .minHeight = kSearchHitRow},
                   parent) {
    setObjectName(QStringLiteral("search.hit"));
    const SearchHitLook look = lookOf(hit);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    ui::GlyphTileInput tile;
    tile.glyph = look.glyph;
    tile.hue = searchHue(look.hue);
    tile.size = 48;
    tile.radius = ui::AppRadius::lg;
    if (look.pinkMark)
        tile.color = searchHue(u"pink").mark(theme.brightness);
    row->addWidget(new ui::GlyphTile(tile, nullptr), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    // This stretch and its twin below the texts centre them vertically when the tile is taller
    // than they are, as with a title alone.
    column->addStretch(1);
    column->addWidget(new ui::ContentText(
        theme, hit.title,
        {theme.text.titleSmall.withWeight(700), 0, ui::readingAlignment(layoutDirection())}));
    // A missing, empty or blank subtitle adds no widget, so no spacing is spent on an empty line.
    const QString subtitle = hit.subtitle.value_or(QString()).trimmed();
    if (!subtitle.isEmpty())
        column->addWidget(
            new ui::ContentText(theme, subtitle,
                                {theme.text.bodySmall.withColor(theme.tokens->textTertiary), 0,
                                 ui::readingAlignment(layoutDirection())}));
    column->addStretch(1);
    row->addLayout(column, 1);
    setChild(body);
}

// Sorts hits into sections of a fixed order, whatever order the types arrive in; within a section
// the incoming order is kept. Hits exam A, unit B, exam C give unit [B], then exam [A, C]. Types
// without hits get no section, and hits of unknown type are dropped, so a list of nothing else
// gives no groups. The order is not that of the chips: summary comes third here and last there.
QList<std::pair<SearchType, QList<SearchHit>>> groupHits(const QList<SearchHit>& hits) {
    static const SearchType order[] = {SearchType::unit,    SearchType::lesson,
                                       SearchType::summary, SearchType::exercise,
                                       SearchType::exam,    SearchType::experiment};
    QList<std::pair<SearchType, QList<SearchHit>>> groups;
    for (SearchType type : order) {
        QList<SearchHit> group;
        for (const SearchHit& hit : hits)
            if (hit.type == type)
                group << hit;
        if (!group.isEmpty())
            groups.append({type, group});
    }
    return groups;
}

// --- SearchScreen -------------------------------------------------------------------------

SearchScreen::SearchScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("SearchScreen"));
    // Must exist before the first render(), which adds the frame through layout().
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    state::follow(m_lifetime, context.container, searchViewProvider,
                  [this](const SearchView& view) {
                      // Stored before rendering, since render() and the builders it calls read
                      // m_view rather than take the view as an argument.
                      m_view = view;
                      render();
                  });
    // Chip labels, hint and hits are laid out in the language and theme of the moment.
    const auto rebuild = [this] {
        // An empty m_builtEnabled differs from both true and false, so the next render() builds a
        // new frame even though the switch has not changed.
        m_builtEnabled.reset();
        render();
    };
    ui::onLanguageChange(this, rebuild);
    ui::onThemeChange(this, rebuild);
}

// Ended here, while the members and child widgets still exist: the callbacks capture `this`, and
// QWidget destroys the children only after this body has run.
SearchScreen::~SearchScreen() {
    m_lifetime.end();
}

ui::AsyncValueViewBase* SearchScreen::results() const {
    return m_results;
}

// Searches the whole subtree of the results view. The list is empty when search is disabled, as
// there is no results view then.
QList<SearchHitTile*> SearchScreen::hitTiles() const {
    return m_results ? m_results->findChildren<SearchHitTile*>() : QList<SearchHitTile*>{};
}

// Brings the widgets in line with m_view in two steps: a new frame if the switch differs from the
// one last built, then the chip selection and the body page. It can be called at any time after
// the layout is set, and repeated calls with the same view keep the frame.
void SearchScreen::render() {
    if (m_builtEnabled != m_view.enabled) {
        // Read before the old pill goes, so a language or theme change keeps what stands in the
        // field. Without a pill, on the first build or after the disabled page, the provider's
        // query fills it.
        const QString typed = m_pill ? m_pill->edit()->text() : m_view.query;
        if (m_frame) {
            // deleteLater() leaves the old frame in the layout until control is back in the event
            // loop, so it is hidden to take up no room beside the new one. The delay also lets a
            // call that came from one of its widgets finish.
            m_frame->hide();
            m_frame->deleteLater();
        }
        m_frame = new QWidget;
        // These pointed into the old frame. Clearing them first means the builders set only what
        // the new frame has, and null then tells the other methods that a piece is absent.
        m_bar = nullptr;
        m_pill = nullptr;
        m_chips = nullptr;
        m_body = nullptr;
        m_idle = nullptr;
        m_recents = nullptr;
        m_results = nullptr;
        m_disabled = nullptr;
        if (m_view.enabled)
            buildEnabled();
        else
            buildDisabled();
        if (m_pill && !typed.isEmpty())
            m_pill->setText(typed);
        layout()->addWidget(m_frame);
        m_builtEnabled = m_view.enabled;
    }
    // The disabled page has no chips, body or results, so the pointers used below are null there.
    if (!m_view.enabled)
        return;
    m_chips->setSelectedIndex(searchChipIndex(m_view.type));
    if (m_view.searchable) {
        m_results->setValue(m_view.results);
        m_body->setCurrentWidget(m_results);
    } else {
        // The idle page is rebuilt only when it is missing or its recents are out of date, so
        // typing below the search limit does not replace its widgets. Recents that change while
        // results are shown are picked up on the return to idle.
        if (!m_idle || m_shownRecents != m_view.recents)
            renderIdle();
        m_body->setCurrentWidget(m_idle);
    }
}

void SearchScreen::buildDisabled() {
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("search.title");
    m_bar = new ui::AppBar(bar);
    column->addWidget(m_bar);
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText("search.disabled.title");
    empty.message = ui::LiveText("search.disabled.message");
    empty.icon = ui::MaterialIcon{QStringLiteral("search_off")};
    empty.hue = searchHue(u"blue");
    m_disabled = new ui::EmptyState(empty);
    m_disabled->setObjectName(QStringLiteral("search.disabled"));
    column->addWidget(m_disabled, 1);
}

// Fills m_frame with the bar, chips and body. The idle page is not made here: render() adds it to
// m_body when it is first needed.
void SearchScreen::buildEnabled() {
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pill = new ui::SearchPill({.hint = ui::LiveText("search.field.hint"),
                                 .description = ui::LiveText("search.min_chars"),
                                 .onChanged = [this](const QString& text) { setQuery(text); },
                                 .onSubmitted = [this](const QString& text) { submit(text); },
                                 .onClear = [this] { clear(); }});
    m_pill->setObjectName(QStringLiteral("search.pill"));
    ui::AppBarOptions bar;
    bar.titleView = m_pill;
    m_bar = new ui::AppBar(bar);
    column->addWidget(m_bar);
    // A pick only sets the provider; the new type comes back with the next view, and render() then
    // selects the chip.
    m_chips = new SearchTypeChips(m_view.type, [this](std::optional<SearchType> type) {
        m_context.container.notifierHandle(providers::searchTypeProvider)->set(type);
    });
    column->addSpacing(ui::AppSpacing::sm);
    column->addWidget(m_chips);
    column->addSpacing(ui::AppSpacing::sm);
    auto* body = new QWidget;
    m_body = new QStackedLayout(body);
    // buildHits() reads m_view.query as well as the hits, so it relies on m_view being set before
    // the results are handed over.
    m_results = new ui::AsyncValueView<QList<SearchHit>>(
        [this](const QList<SearchHit>& hits) { return buildHits(hits); });
    m_results->setObjectName(QStringLiteral("search.results"));
    m_results->setLoading([] {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
        layout->addWidget(new ui::SkeletonList(5, kSearchHitRow));
        layout->addStretch(1);
        return box;
    });
    // Invalidating the provider drops its failed result; the outcome of the new search arrives
    // through the followed view like the first one.
    m_results->setOnRetry(
        [this] { m_context.container.invalidate(providers::searchResultsProvider); });
    m_body->addWidget(m_results);
    column->addWidget(body, 1);
}

// Replaces the idle page as a whole. The old page leaves the stack before the new one is added,
// and m_recents is cleared because it belonged to the old page.
void SearchScreen::renderIdle() {
    ui::retireFromLayout(m_body, m_idle);
    m_recents = nullptr;
    // Remembers what this page was built from, for the comparison in render().
    m_shownRecents = m_view.recents;
    m_idle = new QWidget;
    m_idle->setObjectName(QStringLiteral("search.idle"));
    auto* column = new QVBoxLayout(m_idle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    if (!m_view.recents.isEmpty()) {
        m_recents = new RecentSearches(
            m_view.recents, [this](const QString& text) { pick(text); },
            [this] {
                // No widget is changed here: the emptied list returns through searchViewProvider,
                // and render() then builds an idle page without the recents block.
                auto recents =
                    m_context.container.notifierHandle(providers::recentSearchesProvider);
                m_lifetime.track([&] { return recents->clear(); }, [] {});
            });
        column->addWidget(m_recents);
    }
    ui::EmptyStateOptions hint;
    hint.title = ui::LiveText("search.min_chars");
    hint.icon = ui::MaterialIcon{QStringLiteral("search")};
    hint.hue = searchHue(u"blue");
    column->addWidget(new ui::EmptyState(hint), 1);
    m_body->addWidget(m_idle);
}

// Builds the page for a loaded result: an empty state naming the trimmed query when no group is
// left, else a scrolling column with a header and tiles for each group.
QWidget* SearchScreen::buildHits(const QList<SearchHit>& hits) {
    const auto groups = groupHits(hits);
    if (groups.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText::ofKey(QStringLiteral("search.empty.title"),
                                          {{QStringLiteral("q"), m_view.query.trimmed()}});
        empty.message = ui::LiveText("search.empty.message");
        empty.icon = ui::MaterialIcon{QStringLiteral("search_off")};
        empty.hue = searchHue(u"blue");
        return new ui::EmptyState(empty);
    }
    ui::ScrollPageOptions options;
    auto* page = new ui::ScrollPage(options);
    page->setObjectName(QStringLiteral("search.hits"));
    // Looked up from the screen, as the new page has no parent yet.
    const ui::AppTheme& theme = ui::themeOf(this);
    bool first = true;
    for (const auto& [type, group] : groups) {
        // Comes on top of the small gap left after the last tile, so sections stand further apart
        // than tiles.
        if (!first)
            page->column()->addSpacing(ui::AppSpacing::md);
        first = false;
        page->column()->addWidget(ui::KitPieceView::sectionHeader({searchTypeLabel(type)}));
        for (const SearchHit& hit : group) {
            // The hit is captured by value, because `hits` is only a reference and a tap comes
            // later.
            auto* tile = new SearchHitTile(
                hit, [this, hit] { openHit(hit); }, theme);
            page->column()->addWidget(tile);
            page->column()->addSpacing(ui::AppSpacing::sm);
        }
    }
    page->column()->addStretch(1);
    return page;
}

// Used for a tapped recent search. Field and provider are both written, so the query changes
// without relying on the pill to report text set from code.
void SearchScreen::pick(const QString& text) {
    if (m_pill)
        m_pill->setText(text);
    setQuery(text);
}

void SearchScreen::setQuery(const QString& text) {
    m_context.container.notifierHandle(providers::searchQueryProvider)->set(text);
}

// Typing alone stores nothing: a query joins the recents when it is submitted here or when one of
// its hits is opened. Text too short to search is ignored.
void SearchScreen::submit(const QString& text) {
    if (!providers::isSearchable(text))
        return;
    auto recents = m_context.container.notifierHandle(providers::recentSearchesProvider);
    m_lifetime.track([&] { return recents->add(text); }, [] {});
}

void SearchScreen::clear() {
    if (m_pill)
        m_pill->setText(QString());
    setQuery(QString());
}

void SearchScreen::openHit(const SearchHit& hit) {
    auto recents = m_context.container.notifierHandle(providers::recentSearchesProvider);
    // Query and link are copied up front. Storing the query can bring a new view that replaces
    // m_view, and the tile that owns `hit` may be gone before the link is opened.
    const QString query = m_view.query;
    const models::AppLink link = hit.link();
    // The query is stored first; the link opens only while this page is still shown.
    m_lifetime.track([&] { return recents->add(query); },
                     [this, link] {
                         m_lifetime.track([&] { return ui::openAppLink(m_context, link); }, [] {});
                     });
}

} // namespace orva::features::search
