#pragma once
// The SM-2 schedule of one flashcard: a pure function of (state, grade, now). Cards fall due
// at the start of a local day; a card answered "again" comes back after 10 minutes.

#include "core/study/flashcard_grade.h"

#include <QDateTime>

#include <optional>

namespace orva::core {

// The default value stands for a card that was never reviewed.
struct Sm2State {
    double ease = 2.5; // two decimals, at most 99.99
    qint64 intervalDays = 0;
    qint64 repetitions = 0; // successful reviews in a row
    qint64 lapses = 0;
    std::optional<QDateTime> dueAt;
    std::optional<QDateTime> reviewedAt;

    bool operator==(const Sm2State&) const = default;
};

class Sm2Scheduler {
public:
    // `reviewedAt` defaults to `now` and is never later than it. A missing state is a new card.
    static Sm2State apply(const std::optional<Sm2State>& state, FlashcardGrade grade,
                          const QDateTime& now,
                          const std::optional<QDateTime>& reviewedAt = std::nullopt);

    // Rounds halves away from zero after dropping floating-point noise (15 significant
    // digits), so 2.4999999999999996 gives 3. Infinities and NaN pass through.
    static double roundHalfAway(double x);
};

} // namespace orva::core
