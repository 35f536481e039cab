/*
 * Runs one flashcard review as a state that is replaced on each step, never edited in place.
 * Flipping turns the current card; grading sends the grade, waits, and then either moves to the
 * next card or stays for another try. The saving flag blocks flips and further grades while a
 * request is out, and the generation number tells a returning request whether its run still
 * exists. The schedule at the end stands apart: it only computes what a grade would lead to and
 * sends nothing.
 */
#include "features/reviews/controllers/flashcard_session.h"

#include "core/network/api_exception.h"
#include "core/study/sm2.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"

namespace orva::features::reviews {

namespace {

// An exception_ptr can be examined only by rethrowing it. It must not be null here; grade() calls
// this only when there is no answer, and then the catch has filled it.
bool isCardGone(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const core::ApiException& e) {
        return e.code() == core::ApiErrorCode::notFound;
    } catch (...) {
        return false;
    }
}

} // namespace

// --- state -----------------------------------------------------------------------------------

FlashcardSessionState FlashcardSessionState::copyWith(const Changes& c) const {
    // Only fields that hold a value are taken over, so false and 0 are real changes while nullopt
    // means keep.
    FlashcardSessionState next = *this;
    if (c.index)
        next.index = *c.index;
    if (c.flipped)
        next.flipped = *c.flipped;
    if (c.saving)
        next.saving = *c.saving;
    if (c.grades)
        next.grades = *c.grades;
    if (c.queued)
        next.queued = *c.queued;
    if (c.skipped)
        next.skipped = *c.skipped;
    return next;
}

const QList<Flashcard>& FlashcardSessionState::cards() const {
    // A shared empty list allows a reference to be returned even when there are no cards.
    static const QList<Flashcard> none;
    // The error is tested first, so after a failure the list counts as empty whatever
    // valueOrNull() would give.
    if (cardsValue.hasError())
        return none;
    const QList<Flashcard>* loaded = cardsValue.valueOrNull();
    return loaded ? *loaded : none;
}

// The pointer leads into the list held by this state, so it must not be kept once the state is
// replaced.
const Flashcard* FlashcardSessionState::current() const {
    const QList<Flashcard>& list = cards();
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

int FlashcardSessionState::reviewed() const {
    int sum = 0;
    for (int n : grades)
        sum += n;
    return sum;
}

// --- controller ------------------------------------------------------------------------------

FlashcardSessionState FlashcardSessionController::build(state::Ref& ref) {
    // A grade that waits across this build's end finds the number changed and lets go.
    ref.onDispose([this] { ++m_generation; });
    // Each build starts from the first card with all counts at zero. Because the cards are
    // watched, a change in them starts the run anew.
    FlashcardSessionState s;
    s.cardsValue = ref.watch(providers::flashcardsProvider(m_key));
    return s;
}

void FlashcardSessionController::flip() {
    if (!mounted())
        return;
    const FlashcardSessionState& s = state();
    if (!s.current() || s.saving)
        return;
    setState(s.copyWith({.flipped = !s.flipped}));
}

QCoro::Task<std::optional<std::exception_ptr>>
FlashcardSessionController::grade(FlashcardGrade grade) {
    // Keeps the controller alive across the co_await, as its members are read afterwards.
    auto self = retain();
    if (!mounted())
        co_return std::nullopt;
    const FlashcardSessionState& before = state();
    const Flashcard* card = before.current();
    if (!card || before.saving || !before.flipped)
        co_return std::nullopt;
    // The id is copied before setState(), since card points into the state about to be replaced.
    // The generation is noted to be compared after the wait.
    const qint64 cardId = card->id;
    const quint64 generation = m_generation;
    setState(before.copyWith({.saving = true}));

    const auto api = ref().read(providers::physicsApiProvider);
    const QDateTime now = ref().read(providers::clockProvider)->now();
    std::optional<FlashcardReviewState> answer;
    std::exception_ptr failure;
    // After this block exactly one of answer and failure is set. The exception is stored so that
    // the checks below run for both results.
    try {
        auto call = api->reviewFlashcard(cardId, grade, now);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted() || generation != m_generation)
        co_return std::nullopt; // the run that sent it is gone

    // Read afresh, because the reference taken before the wait belongs to an older state.
    const FlashcardSessionState& after = state();
    if (answer) {
        QMap<FlashcardGrade, int> grades = after.grades;
        grades[grade] += 1;
        // With queued at 2, a pending answer makes it 3 and any other leaves it at 2. The nullopt
        // keeps the skipped count.
        advance(after, std::move(grades), after.queued + (answer->pending ? 1 : 0), std::nullopt);
        co_return std::nullopt;
    }
    // A card that no longer exists is passed over and counted as skipped, not as reviewed. After
    // any other failure the same card stays turned with saving lifted, so it can be graded again.
    // The caller gets the failure in both cases.
    if (isCardGone(failure))
        advance(after, std::nullopt, std::nullopt, after.skipped + 1);
    else
        setState(after.copyWith({.saving = false}));
    co_return std::optional(failure);
}

void FlashcardSessionController::advance(const FlashcardSessionState& from,
                                         std::optional<QMap<FlashcardGrade, int>> grades,
                                         std::optional<int> queued, std::optional<int> skipped) {
    // Builds the whole step as one state, so listeners never see the new card still turned. With 5
    // cards, going from index 4 to 5 ends the run.
    FlashcardSessionState next = from.copyWith({.index = from.index + 1,
                                                .flipped = false,
                                                .saving = false,
                                                .grades = std::move(grades),
                                                .queued = queued,
                                                .skipped = skipped});
    // Has to be read before next is moved from.
    const bool finished = next.finished();
    setState(std::move(next));
    // Every year's hub counts changed.
    if (finished && mounted())
        ref().invalidate(providers::reviewsProvider);
}

const state::NotifierProviderFamily<FlashcardSessionController, providers::FlashcardsKey>
    flashcardSessionControllerProvider(state::autoDispose);

// --- schedule --------------------------------------------------------------------------------

FlashcardReviewState FlashcardSchedule::next(const std::optional<FlashcardReviewState>& review,
                                             FlashcardGrade grade, const QDateTime& now,
                                             qint64 cardId) {
    // Stays empty for a card without a review, which is how the scheduler is told that there is no
    // earlier state.
    std::optional<core::Sm2State> from;
    if (review) {
        core::Sm2State s;
        s.ease = review->ease;
        s.intervalDays = review->intervalDays;
        s.repetitions = review->repetitions;
        s.lapses = review->lapses;
        from = s;
    }
    const core::Sm2State to = core::Sm2Scheduler::apply(from, grade, now);
    FlashcardReviewState out;
    // cardId is used only when there is no review to take the id from.
    out.flashcardId = review ? review->flashcardId : cardId;
    out.ease = to.ease;
    out.intervalDays = to.intervalDays;
    out.repetitions = to.repetitions;
    out.lapses = to.lapses;
    out.pending = false;
    return out;
}

} // namespace orva::features::reviews
