/*
 * Reads flashcards, decks and the reviews hub from JSON, and maps grades to their wire text. A
 * card may carry a review state, read with the card's own id as fallback. A state can also be made
 * locally, marked pending, for a review that has not been answered by the service yet.
 */
#include "models/flashcard.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// Both grade conversions use this table, so a new grade needs a row here to be written and read.
constexpr std::array<WireName<FlashcardGrade>, 4> grades{{
    {FlashcardGrade::again, u"again"},
    {FlashcardGrade::hard, u"hard"},
    {FlashcardGrade::good, u"good"},
    {FlashcardGrade::easy, u"easy"},
}};

} // namespace

QString wire(FlashcardGrade grade) {
    return wireOf(grades, grade);
}

std::optional<FlashcardGrade> flashcardGradeFromWire(const std::optional<QString>& text) {
    return lookupWire(grades, text);
}

FlashcardReviewState FlashcardReviewState::fromJson(const Json& json, qint64 defaultCardId) {
    FlashcardReviewState s;
    s.flashcardId = integer(json, "flashcard_id", defaultCardId);
    // 2.5 repeats the member's default, so a state without `ease` starts where a fresh one does.
    s.ease = asDouble(field(json, "ease")).value_or(2.5);
    s.intervalDays = integer(json, "interval_days");
    s.repetitions = integer(json, "repetitions");
    s.lapses = integer(json, "lapses");
    return s;
}

// Computes no schedule: apart from the id and the mark, the defaults stay, ease 2.5 and zero
// counts.
FlashcardReviewState FlashcardReviewState::pendingFor(qint64 cardId) {
    FlashcardReviewState s;
    s.flashcardId = cardId;
    s.pending = true;
    return s;
}

Flashcard Flashcard::fromJson(const Json& json) {
    Flashcard c;
    c.id = integer(json, "id");
    c.unitId = integer(json, "unit_id");
    c.front = text(json, "front");
    c.back = text(json, "back");
    c.hint = optText(json, "hint");
    // A card without a review object keeps `review` empty, which differs from a state full of
    // zeros. The id must be read before this.
    if (const Json& review = field(json, "review"); review.is_object())
        c.review = FlashcardReviewState::fromJson(review, c.id);
    return c;
}

FlashcardDeck FlashcardDeck::fromJson(const Json& json) {
    FlashcardDeck d;
    d.unitId = integer(json, "unit_id");
    d.unitNumber = integer(json, "unit_number");
    d.unitTitle = text(json, "unit_title");
    d.cardsCount = integer(json, "cards_count");
    d.dueCount = integer(json, "due_count");
    d.newCount = integer(json, "new_count");
    return d;
}

ReviewsHub ReviewsHub::fromJson(const Json& json) {
    ReviewsHub h;
    h.summaries = parseList(field(json, "summaries"), &SummaryListItem::fromJson);
    // Summaries and mind maps share one record type; only the list they sit in tells them apart.
    h.mindmaps = parseList(field(json, "mindmaps"), &SummaryListItem::fromJson);
    h.flashcardDecks = parseList(field(json, "flashcard_decks"), &FlashcardDeck::fromJson);
    h.dailyChallenge = DailyChallengeState::fromJson(asMapRef(field(json, "daily_challenge")));
    h.mistakesCount = integer(json, "mistakes_count");
    return h;
}

} // namespace orva::models
