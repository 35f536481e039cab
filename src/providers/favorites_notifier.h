#pragma once
// The pupil's favourites, with the instant toggle of the favourite buttons.

#include "core/async/generation.h"
#include "models/library.h"
#include "state/notifier_provider.h"

#include <QHash>

#include <optional>

namespace orva::providers {

struct FavoriteKey {
    qint64 id = 0;
    models::FavoriteType type = models::FavoriteType::lesson;
    bool operator==(const FavoriteKey&) const = default;
};
size_t qHash(const FavoriteKey& key, size_t seed = 0);

// The favourites in the service's order.
class FavoritesNotifier : public state::AsyncNotifier<QList<models::FavoriteItem>> {
public:
    // False while the list is loading or failed.
    bool isFavorite(models::FavoriteType type, qint64 id) const;

    // Adds the item when it is not a favourite, removes it otherwise; true when it is one
    // afterwards. A loaded list shows the change at once; a failure undoes this toggle's
    // change alone (toggles of other items made meanwhile stay) and is passed on.
    QCoro::Task<bool> toggle(models::FavoriteType type, qint64 id,
                             std::optional<QString> title = std::nullopt);

protected:
    QCoro::Task<QList<models::FavoriteItem>> build(state::Ref& ref) override;

private:
    // An item with toggles in flight: what the service last confirmed for it, and where.
    struct Pending {
        int running = 0;
        quint64 latest = 0; // the ticket of the newest toggle of the item
        QList<models::FavoriteItem> confirmed;
        qsizetype position = 0;
    };

    const QList<models::FavoriteItem>* loaded() const;
    void settle(const FavoriteKey& key, quint64 ticket, core::Generation::Token generation,
                std::optional<QList<models::FavoriteItem>> confirmed);

    QHash<FavoriteKey, Pending> m_pending;
    quint64 m_nextTicket = 0;
    core::Generation m_generation; // raised by every build: older toggles leave the list alone
};

extern const state::NotifierProvider<FavoritesNotifier> favoritesProvider;

// Whether the loaded favourites hold the item (false while not loaded); listeners hear only
// of changes of this answer.
extern const state::ProviderFamily<bool, FavoriteKey> isFavoriteProvider;

} // namespace orva::providers
