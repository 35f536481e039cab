#pragma once
// The global search: a search pill as the page title, the row of type chips, then either the
// recent searches with the two-character hint, or the hits grouped by kind. A hit opens its
// link in the home tab after its query joined the recent searches.

#include "core/async/lifetime.h"
#include "models/search_hit.h"
#include "state/async_value.h"
#include "state/provider.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/soft_kit.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class AppBar;
class AsyncValueViewBase;
template <class T> class AsyncValueView;
class KitButton;
class SearchPill;
} // namespace orva::ui

namespace orva::features::search {

// The plural label of a type; none and unknown: all.
QString searchTypeLabel(std::optional<models::SearchType> type);
// The singular kind of a hit ("" for unknown).
QString searchKindLabel(const models::SearchHit& hit);

// What the screen shows, folded from the search providers.
struct SearchView {
    bool enabled = true; // the "search" flag, on while the configuration is not available
    QString query;
    std::optional<models::SearchType> type;
    bool searchable = false;
    state::AsyncValue<QList<models::SearchHit>> results =
        state::AsyncValue<QList<models::SearchHit>>::loading();
    QStringList recents;
};

extern const state::Provider<SearchView> searchViewProvider;

// The types in chip order: all, unit, lesson, exercise, exam, experiment, summary.
const QList<std::optional<models::SearchType>>& searchChipTypes();

class SearchTypeChips : public ui::CategoryChips {
    Q_OBJECT
public:
    SearchTypeChips(std::optional<models::SearchType> type,
                    std::function<void(std::optional<models::SearchType>)> onPick,
                    QWidget* parent = nullptr);
};

// The recent searches: a heading with a clear button, and one chip per text.
class RecentSearches : public QWidget {
    Q_OBJECT
public:
    RecentSearches(const QStringList& recents, std::function<void(const QString&)> onPick,
                   std::function<void()> onClear, QWidget* parent = nullptr);
    ui::KitButton* clearButton() const { return m_clear; }
    const QList<ui::KitButton*>& chips() const { return m_chips; }

private:
    ui::KitButton* m_clear;
    QList<ui::KitButton*> m_chips;
};

struct SearchHitLook {
    QString glyph;
    QString hue;
    bool pinkMark = false; // a summary that is not a mind map
};

class SearchHitTile : public ui::SoftCard {
    Q_OBJECT
public:
    SearchHitTile(const models::SearchHit& hit, std::function<void()> onTap,
                  const ui::AppTheme& theme, QWidget* parent = nullptr);
    static SearchHitLook lookOf(const models::SearchHit& hit);
    static QString labelOf(const models::SearchHit& hit);
};

// The hits in groups (unit, lesson, summary, exercise, exam, experiment), unknown ones left
// out; empty when no group has a hit.
QList<std::pair<models::SearchType, QList<models::SearchHit>>>
groupHits(const QList<models::SearchHit>& hits);

class SearchScreen : public QWidget {
    Q_OBJECT
public:
    explicit SearchScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~SearchScreen() override;

    const SearchView& view() const { return m_view; }
    // Null while search is off.
    ui::SearchPill* pill() const { return m_pill; }
    SearchTypeChips* chips() const { return m_chips; }
    ui::AppBar* appBar() const { return m_bar; }
    // Null while a searchable query is typed.
    RecentSearches* recents() const { return m_recents; }
    QWidget* idleView() const { return m_idle; }
    ui::AsyncValueViewBase* results() const;
    QList<SearchHitTile*> hitTiles() const;
    // The disabled state; null while search is on.
    QWidget* disabledView() const { return m_disabled; }

    void pick(const QString& text);
    void setQuery(const QString& text);
    void submit(const QString& text);
    void clear();
    void openHit(const models::SearchHit& hit);

private:
    void render();
    void buildEnabled();
    void buildDisabled();
    void renderIdle();
    QWidget* buildHits(const QList<models::SearchHit>& hits);

    ui::ScreenContext& m_context;
    SearchView m_view;
    std::optional<bool> m_builtEnabled;
    QWidget* m_frame = nullptr;
    ui::AppBar* m_bar = nullptr;
    ui::SearchPill* m_pill = nullptr;
    SearchTypeChips* m_chips = nullptr;
    QStackedLayout* m_body = nullptr;
    QWidget* m_idle = nullptr;
    RecentSearches* m_recents = nullptr;
    QStringList m_shownRecents;
    ui::AsyncValueView<QList<models::SearchHit>>* m_results = nullptr;
    QWidget* m_disabled = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::search
