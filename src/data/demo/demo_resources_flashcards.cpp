// Flashcards with the pupil's review state, and the decks of the reviews hub.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Due when the card has a state whose due time is missing or has come.
bool stateIsDue(const Json& state, const QDateTime& now) {
    // The bound is inclusive: a card due at exactly the current moment is already due.
    const auto due = utcDate(field(state, "due_at"));
    return !due || *due <= now;
}

} // namespace

QList<const SeedFlashcard*> DemoResources::flashcardsOfUnit(qint64 unitId) const {
    QList<const SeedFlashcard*> cards;
    for (const SeedFlashcard& card : m_context->seed.flashcards())
        if (card.unitId == unitId)
            cards.append(&card);
    // Cards follow their sort order, then their id, so a deck comes out in the same order on each
    // call.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const SeedFlashcard* a, const SeedFlashcard* b) {
                         return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
                     });
    return cards;
}

// An empty result means the card has no stored review, and the rest of this code treats that as a
// new card. Any stored value that isn't an object counts as no review too.
std::optional<Json> DemoResources::reviewStateOf(qint64 cardId) const {
    const Json& state = field(m_context->flashcardStates(), std::to_string(cardId));
    if (!state.is_object())
        return std::nullopt;
    return state;
}

// A card without a state is due at once. Time is taken from the context rather than from the
// system clock, so all checks made against one context time agree.
bool DemoResources::isDue(qint64 cardId) const {
    const auto state = reviewStateOf(cardId);
    return !state || stateIsDue(*state, m_context->now);
}

Json DemoResources::flashcardJson(const SeedFlashcard& card) const {
    const auto state = reviewStateOf(card.id);
    // Stays null for a new card, which lets a reader tell "never reviewed" from a review with zero
    // repetitions.
    Json review = nullptr;
    if (state)
        review = Json{
            {"ease", asDouble(field(*state, "ease")).value_or(2.5)},
            {"interval_days", asInt(field(*state, "interval_days")).value_or(0)},
            {"repetitions", asInt(field(*state, "repetitions")).value_or(0)},
            {"lapses", asInt(field(*state, "lapses")).value_or(0)},
            {"due_at", field(*state, "due_at")},
            {"last_reviewed_at", field(*state, "last_reviewed_at")},
        };
    // A new card reports both is_new and is_due as true, in line with isDue.
    return Json{
        {"id", card.id},
        {"unit_id", card.unitId},
        {"lesson_id", intOrNull(card.lessonId)},
        {"front", text(card.front)},
        {"back", text(card.back)},
        {"hint", textOrNull(card.hint)},
        {"is_new", !state},
        {"is_due", !state || stateIsDue(*state, m_context->now)},
        {"review", std::move(review)},
    };
}

// The two counts never overlap, so their sum is the number of cards ready for study. In a deck of
// 10 with 4 never reviewed, 3 past their due time and 3 due later, due_count is 3 and new_count is
// 4, although isDue would hold for 7.
Json DemoResources::deckJson(const SeedUnit& unit) const {
    const QList<const SeedFlashcard*> cards = flashcardsOfUnit(unit.id);
    qint64 due = 0, fresh = 0;
    for (const SeedFlashcard* card : cards) {
        const auto state = reviewStateOf(card->id);
        if (!state)
            ++fresh; // a new card is due too, but counts as new only
        else if (stateIsDue(*state, m_context->now))
            ++due;
    }
    return Json{
        {"unit_id", unit.id},
        {"unit_number", unit.number},
        {"unit_title", text(unit.title)},
        {"cards_count", cards.size()},
        {"due_count", due},
        {"new_count", fresh},
    };
}

} // namespace orva::data
