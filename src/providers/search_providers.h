#pragma once
// The global search: the query and type filter the search screen sets, the debounced results
// and the recent searches kept on this computer.

#include "core/time/clock.h"
#include "models/search_hit.h"
#include "state/notifier_provider.h"

#include <QStringList>

#include <exception>
#include <optional>

namespace orva::providers {

// The end of a search computation abandoned for a newer one; never shown.
struct Superseded : std::exception {
    const char* what() const noexcept override { return "superseded by a newer search"; }
};

inline constexpr core::Millis searchDebounce{300};
inline constexpr int recentSearchesLimit = 8;
inline const QString recentSearchesKey = QStringLiteral("search.recent");

// Both forgotten when the search screen closes.
extern const state::StateProvider<QString> searchQueryProvider;
extern const state::StateProvider<std::optional<models::SearchType>>
    searchTypeProvider; // none: all

// Whether the normalised query has a word (split at single spaces) of 2 or more code points.
bool isSearchable(const QString& query);

// The hits for the query that stayed unchanged for 300 ms; empty at once, without a request,
// for a query too short to search. Lessons and other school content of another school year
// are left out; experiments are always shown.
extern const state::FutureProvider<QList<models::SearchHit>> searchResultsProvider;

// Most recent first, at most 8, stored under "search.recent".
class RecentSearchesNotifier : public state::Notifier<QStringList> {
public:
    // Puts the trimmed query first, dropping entries of the same normalised form.
    QCoro::Task<void> add(QString query);
    QCoro::Task<void> clear();

protected:
    QStringList build(state::Ref& ref) override;

private:
    QCoro::Task<void> save(QStringList list);
};

extern const state::NotifierProvider<RecentSearchesNotifier> recentSearchesProvider;

} // namespace orva::providers
