/*
 * Answers the search box and keeps the recent searches. Results follow the query and type, wait
 * for a pause in typing, then ask the service and drop hits of other school years. A rebuild
 * during the wait ends the older run before it sends anything. Recent searches are a separate
 * stored list, and both ways of changing it go through save().
 */
#include "providers/search_providers.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"
#include "core/text/arabic_normalize.h"
#include "core/time/delay.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"

#include <memory>

namespace orva::providers {

using models::SearchHit;
using models::SearchType;

const state::StateProvider<QString> searchQueryProvider(state::autoDispose, QString());
const state::StateProvider<std::optional<SearchType>>
    searchTypeProvider(state::autoDispose, std::optional<SearchType>());

// One piece between spaces must have two code points after normalizing: "a b" fails and "a bc"
// passes. Counting code points keeps a single character stored as two UTF-16 units from passing.
bool isSearchable(const QString& query) {
    const QString normalized = core::normalizeArabic(query);
    for (const QStringView piece : QStringView(normalized).split(QLatin1Char(' '))) {
        if (core::codePointCount(piece) >= 2)
            return true;
    }
    return false;
}

const state::FutureProvider<QList<SearchHit>>
    searchResultsProvider(state::autoDispose, [](state::Ref& ref) -> QCoro::Task<QList<SearchHit>> {
        const QString query = ref.watch(searchQueryProvider).trimmed();
        const auto type = ref.watch(searchTypeProvider);
        // Returns before the session check and the wait, so a query that is too short gives an
        // empty list at once.
        if (!isSearchable(query))
            co_return QList<SearchHit>();
        requireSession(ref);
        const auto yearId = ref.watch(myYearIdProvider);
        core::TimerSource& timers = *ref.read(clockProvider);

        // A new query, type or year rebuilds this provider and so abandons the wait.
        auto abandoned = std::make_shared<bool>(false);
        // The flag is shared, because the callback and the suspended coroutine each need it and
        // either may go first.
        ref.onDispose([abandoned] { *abandoned = true; });
        co_await core::delay(timers, searchDebounce);
        // Throws instead of returning an empty list, which would read as a search without hits. A
        // call already sent is not stopped by this flag.
        if (*abandoned)
            throw Superseded();

        const auto api = ref.read(physicsApiProvider);
        auto call = api->search(query, type);
        QList<SearchHit> hits = co_await std::move(call);
        if (yearId) {
            // With own year 3, a hit of year 2 goes, while experiments and hits without a year
            // stay. When the own year is unknown nothing is filtered.
            hits.removeIf([&](const SearchHit& hit) {
                return hit.type != SearchType::experiment && hit.schoolYearId &&
                       *hit.schoolYearId != *yearId;
            });
        }
        co_return hits;
    });

const state::NotifierProvider<RecentSearchesNotifier> recentSearchesProvider;

QStringList RecentSearchesNotifier::build(state::Ref& ref) {
    const auto store = ref.watch(localStoreProvider);
    const auto stored = store->getJson(recentSearchesKey);
    QStringList list;
    if (!stored || !stored->is_array())
        return list;
    for (const Json& entry : *stored) {
        // Tested against accepted entries, so skipped ones do not use up the limit.
        if (list.size() == recentSearchesLimit)
            break;
        if (!entry.is_string())
            continue;
        const QString text = core::toQString(entry.get<std::string>());
        if (!text.trimmed().isEmpty())
            list.append(text);
    }
    return list;
}

QCoro::Task<void> RecentSearchesNotifier::add(QString query) {
    const QString text = query.trimmed();
    if (text.isEmpty() || !mounted())
        co_return;
    // Entries are compared in normalized form: spellings that normalize alike share one place, and
    // the newest wording moves to the front.
    const QString key = core::normalizeArabic(text);
    QStringList list{text};
    for (const QString& entry : state()) {
        if (core::normalizeArabic(entry) != key)
            list.append(entry);
    }
    // Cut after duplicates are gone, so repeating a search in a full list pushes nothing out,
    // while a new one drops the oldest.
    co_await save(list.mid(0, recentSearchesLimit));
}

QCoro::Task<void> RecentSearchesNotifier::clear() {
    return save({});
}

QCoro::Task<void> RecentSearchesNotifier::save(QStringList list) {
    const auto self = retain();
    if (!mounted())
        co_return;
    const auto store = ref().read(localStoreProvider);
    // Published before the write, so a failed write still leaves the new list on screen.
    setState(list);
    if (list.isEmpty()) {
        co_await store->remove(recentSearchesKey);
        co_return;
    }
    co_await store->setJson(recentSearchesKey, Json(list));
}

} // namespace orva::providers
