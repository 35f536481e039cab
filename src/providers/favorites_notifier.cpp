/*
 * Shows a favourite change before the service has answered and takes it back when the call fails.
 * A toggle notes what the service last confirmed for the item, writes the new list into the state,
 * sends the call and settles the note when it returns. Each build raises the generation and
 * empties the notes, so toggles begun before a reload no longer touch the list. The provider for
 * single items watches the whole list and answers false until it is loaded. A successful toggle
 * also makes the library reload.
 */
#include "providers/favorites_notifier.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/library_providers.h"
#include "providers/session_providers.h"

#include <algorithm>

namespace orva::providers {

using models::FavoriteItem;
using models::FavoriteType;

namespace {

bool matches(const FavoriteItem& item, const FavoriteKey& key) {
    return item.type == key.type && item.id == key.id;
}

bool holds(const QList<FavoriteItem>& list, const FavoriteKey& key) {
    return std::any_of(list.begin(), list.end(),
                       [&](const FavoriteItem& item) { return matches(item, key); });
}

// None while loading (also a refresh or another user's reload) or failed.
const QList<FavoriteItem>* loadedOf(const state::AsyncValue<QList<FavoriteItem>>& value) {
    return value.isLoading() || value.hasError() ? nullptr : value.valueOrNull();
}

// `list` with the item's entries replaced by `entries`, put at `position` (or the end).
QList<FavoriteItem> withEntries(const QList<FavoriteItem>& list, const FavoriteKey& key,
                                const QList<FavoriteItem>& entries, qsizetype position) {
    QList<FavoriteItem> out;
    out.reserve(list.size() + entries.size());
    for (const FavoriteItem& item : list) {
        if (!matches(item, key))
            out.append(item);
    }
    // The position was taken at the item's first entry, so none of the entries left out above lay
    // before it. The clamp covers a list that has become shorter since: position 5 with 3 entries
    // left inserts at 3, the end.
    const qsizetype at = std::clamp<qsizetype>(position, 0, out.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        out.insert(at + i, entries[i]);
    return out;
}

} // namespace

// Hashes the same two fields that equality compares, so equal keys hash alike.
size_t qHash(const FavoriteKey& key, size_t seed) {
    return state::hashFields(seed, key.id, static_cast<int>(key.type));
}

const state::NotifierProvider<FavoritesNotifier> favoritesProvider;

const state::ProviderFamily<bool, FavoriteKey>
    isFavoriteProvider(state::autoDispose, [](state::Ref& ref, const FavoriteKey& key) {
        const auto value = ref.watch(favoritesProvider);
        // Points into the local `value`, which has to live until the answer is worked out.
        const auto* list = loadedOf(value);
        return list && holds(*list, key);
    });

QCoro::Task<QList<FavoriteItem>> FavoritesNotifier::build(state::Ref& ref) {
    m_generation.advance();
    m_pending.clear();
    requireSession(ref);
    const auto api = ref.watch(physicsApiProvider);
    co_return co_await api->favorites();
}

const QList<FavoriteItem>* FavoritesNotifier::loaded() const {
    return mounted() ? loadedOf(state()) : nullptr;
}

bool FavoritesNotifier::isFavorite(FavoriteType type, qint64 id) const {
    const auto* list = loaded();
    return list && holds(*list, FavoriteKey{id, type});
}

QCoro::Task<bool> FavoritesNotifier::toggle(FavoriteType type, qint64 id,
                                            std::optional<QString> title) {
    // Held until the coroutine ends, because settle uses members after the await.
    const auto self = retain();
    const state::ContainerHandle graph = ref().container().handle(); // may go during the call
    const auto api = ref().read(physicsApiProvider);
    const FavoriteKey key{id, type};
    const auto* previous = loaded();
    const bool wasLoaded = previous != nullptr;
    const bool was = isFavorite(type, id);
    const quint64 ticket = ++m_nextTicket;
    const auto generation = m_generation.current();
    FavoriteItem added;
    added.type = type;
    added.id = id;
    added.title = title.value_or(QString());

    if (wasLoaded) {
        Pending& pending = m_pending[key];
        // Only the first toggle in flight records the confirmed entries; a later one would see a
        // list already changed here. With A, B, C shown, removing B stores B and position 1, so a
        // failure gives A, B, C again.
        if (pending.running == 0) {
            pending.confirmed.clear();
            pending.position = 0;
            bool seen = false;
            for (qsizetype i = 0; i < previous->size(); ++i) {
                if (!matches(previous->at(i), key))
                    continue;
                if (!seen)
                    pending.position = i;
                seen = true;
                pending.confirmed.append(previous->at(i));
            }
        }
        ++pending.running;
        pending.latest = ticket;
        const QList<FavoriteItem> shown = was ? QList<FavoriteItem>() : QList{added};
        // Replaces the state that `previous` points into, so the pointer is not used from here on.
        setData(withEntries(*previous, key, shown, 0));
    }

    try {
        auto call = was ? api->removeFavorite(type, id) : api->addFavorite(type, id);
        co_await std::move(call);
    } catch (...) {
        if (wasLoaded)
            settle(key, ticket, generation, std::nullopt);
        throw;
    }
    if (wasLoaded)
        settle(key, ticket, generation, was ? QList<FavoriteItem>() : QList{added});
    if (state::ProviderContainer* container = graph.get()) {
        // Without a loaded list nothing was shown in advance and `was` is false, so the call adds
        // the item and the list is read again.
        if (!wasLoaded)
            container->invalidate(favoritesProvider);
        container->invalidate(libraryProvider);
    }
    co_return !was;
}

// Ends one toggle of `key`: `confirmed` is the item's entries the service now holds, none
// after a failure. A failed newest toggle puts back what the service last confirmed; an older
// one leaves the item to the newer toggle.
void FavoritesNotifier::settle(const FavoriteKey& key, quint64 ticket,
                               core::Generation::Token generation,
                               std::optional<QList<FavoriteItem>> confirmed) {
    if (!mounted() || !m_generation.isCurrent(generation))
        return;
    const auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    Pending& pending = *it;
    if (confirmed) {
        pending.confirmed = *confirmed;
    } else if (pending.latest == ticket) {
        if (const auto* list = loaded())
            setData(withEntries(*list, key, pending.confirmed, pending.position));
    }
    // The note lasts until the last toggle in flight ends; `pending` refers into the map and is
    // invalid after the erase.
    if (--pending.running == 0)
        m_pending.erase(it);
}

} // namespace orva::providers
