#pragma once
// What the reviews pages fold from the graph: the flashcards switch of the app configuration,
// the hub of the year shown with what the page decides from it, and the rows of the today
// card.

#include "models/flashcard.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::features::reviews {

// The app configuration's "features.flashcards": on without a configuration; none while the
// first one is still being fetched.
extern const state::Provider<std::optional<bool>> flashcardsFlagProvider;

struct ReviewsHubView {
    std::optional<qint64> year; // the year shown; none: the hub is asked without one
    bool ownYear = true;        // the pupil's own year (or no year at all)
    bool flashcardsAllowed = true;
    state::AsyncValue<models::ReviewsHub> hub;

    // Decks only when flashcards are allowed.
    QList<models::FlashcardDeck> decks() const;
    // Due and new cards over every deck of the pupil's own year; 0 for another year.
    qint64 cardsForToday() const;
};

// Keyed by the year the page was opened for; none: the pupil's.
extern const state::ProviderFamily<ReviewsHubView, std::optional<qint64>> reviewsHubViewProvider;

bool nothingYet(const models::ReviewsHub& hub);

enum class TodayOpens { nothing, dailyChallenge, flashcards, mistakes };

// One row of the today card, in the interface language of the moment.
struct TodayEntry {
    QString key; // "reviews-entry-daily"
    QString icon;
    bool active = true;
    QString title;
    QString subtitle;
    std::optional<QString> value;
    TodayOpens opens = TodayOpens::nothing;

    // Title, subtitle and value joined with "، " in Arabic, ", " otherwise.
    QString spokenLabel() const;
};

// The questions count, or with a time limit the available text with minutes rounded up.
QString availableLine(const models::DailyChallengeState& daily);
// The daily challenge (unless its status is unknown), the flashcards due (when any), the
// mistakes (always).
QList<TodayEntry> todayEntriesOf(const models::ReviewsHub& hub, qint64 cardsForToday);

} // namespace orva::features::reviews
