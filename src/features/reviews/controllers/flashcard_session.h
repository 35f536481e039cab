#pragma once
// One flashcard review run: the cards of one key, shown one at a time in the service's order,
// turned, graded once each through the service, and counted per grade. A finished run makes
// the reviews hub fetch its counts again.

#include "models/flashcard.h"
#include "providers/review_providers.h"
#include "state/async_value.h"
#include "state/notifier_provider.h"

#include <QDateTime>
#include <QList>
#include <QMap>

#include <exception>
#include <optional>

namespace orva::features::reviews {

using models::Flashcard;
using models::FlashcardGrade;
using models::FlashcardReviewState;

struct FlashcardSessionState {
    state::AsyncValue<QList<Flashcard>> cardsValue;
    int index = 0;
    bool flipped = false;
    bool saving = false;
    QMap<FlashcardGrade, int> grades;
    int queued = 0;
    int skipped = 0;

    struct Changes {
        std::optional<int> index;
        std::optional<bool> flipped;
        std::optional<bool> saving;
        std::optional<QMap<FlashcardGrade, int>> grades;
        std::optional<int> queued;
        std::optional<int> skipped;
    };
    // Keeps `cardsValue` always.
    FlashcardSessionState copyWith(const Changes& changes) const;

    // Empty while loading or after a failure.
    const QList<Flashcard>& cards() const;
    int total() const { return static_cast<int>(cards().size()); }
    // Null past the last card.
    const Flashcard* current() const;
    bool finished() const { return total() > 0 && index >= total(); }
    // Skipped cards are not counted.
    int reviewed() const;
    int countOf(FlashcardGrade grade) const { return grades.value(grade, 0); }
};

class FlashcardSessionController : public state::Notifier<FlashcardSessionState> {
public:
    explicit FlashcardSessionController(providers::FlashcardsKey key)
        : m_key(std::move(key)) {}

    const providers::FlashcardsKey& key() const { return m_key; }

    // Turns the current card; nothing without one or while its grade is sent.
    void flip();
    // None when recorded, ignored, or overtaken by a rebuild or the end of the session; else
    // the service's refusal (not found included: that card is passed over).
    QCoro::Task<std::optional<std::exception_ptr>> grade(FlashcardGrade grade);

protected:
    FlashcardSessionState build(state::Ref& ref) override;

private:
    void advance(const FlashcardSessionState& from, std::optional<QMap<FlashcardGrade, int>> grades,
                 std::optional<int> queued, std::optional<int> skipped);

    providers::FlashcardsKey m_key;
    quint64 m_generation = 0; // raised when a build ends
};

extern const state::NotifierProviderFamily<FlashcardSessionController, providers::FlashcardsKey>
    flashcardSessionControllerProvider;

// The interval a grade would give a card now, for the grade buttons.
struct FlashcardSchedule {
    static constexpr int againDelayMinutes = 10;
    static FlashcardReviewState next(const std::optional<FlashcardReviewState>& review,
                                     FlashcardGrade grade, const QDateTime& now, qint64 cardId);
};

} // namespace orva::features::reviews
