#pragma once
// Flashcards with their spaced-repetition state, the grades a learner gives, and the
// reviews hub of a school year.

#include "core/json/json_fwd.h"
#include "core/study/flashcard_grade.h"
#include "models/practice_set.h"
#include "models/summary.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

using core::FlashcardGrade;

// The member name, sent as "grade" with a review.
QString wire(FlashcardGrade grade);
std::optional<FlashcardGrade> flashcardGradeFromWire(const std::optional<QString>& text);

struct FlashcardReviewState {
    qint64 flashcardId = 0;
    double ease = 2.5;
    qint64 intervalDays = 0;
    qint64 repetitions = 0;
    qint64 lapses = 0;
    // Only the provisional state answered for a review queued offline.
    bool pending = false;

    // `defaultCardId` stands when the object has no "flashcard_id". Never pending.
    static FlashcardReviewState fromJson(const Json& json, qint64 defaultCardId);
    // The provisional state of a review that waits in the outbox.
    static FlashcardReviewState pendingFor(qint64 cardId);
};

struct Flashcard {
    qint64 id = 0;
    qint64 unitId = 0;
    QString front;
    QString back;
    std::optional<QString> hint;
    std::optional<FlashcardReviewState> review;

    static Flashcard fromJson(const Json& json);
};

struct FlashcardDeck {
    qint64 unitId = 0;
    qint64 unitNumber = 0;
    QString unitTitle;
    qint64 cardsCount = 0;
    qint64 dueCount = 0;
    qint64 newCount = 0;

    static FlashcardDeck fromJson(const Json& json);
};

struct ReviewsHub {
    QList<SummaryListItem> summaries;
    QList<SummaryListItem> mindmaps;
    QList<FlashcardDeck> flashcardDecks;
    DailyChallengeState dailyChallenge;
    qint64 mistakesCount = 0;

    static ReviewsHub fromJson(const Json& json);
};

} // namespace orva::models
