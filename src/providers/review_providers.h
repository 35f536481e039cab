#pragma once
// The review hub and the flashcard lists.

#include "models/flashcard.h"
#include "state/future_provider.h"

#include <QList>

#include <optional>

namespace orva::providers {

struct FlashcardsKey {
    bool due = false;
    std::optional<qint64> unitId; // none: the pupil's own year
    bool operator==(const FlashcardsKey&) const = default;
};
size_t qHash(const FlashcardsKey& key, size_t seed = 0);

// Keyed by school year; none follows the pupil's own year and stream. Kept 300 s.
extern const state::FutureProviderFamily<models::ReviewsHub, std::optional<qint64>> reviewsProvider;
extern const state::FutureProviderFamily<QList<models::Flashcard>, FlashcardsKey>
    flashcardsProvider;

} // namespace orva::providers
