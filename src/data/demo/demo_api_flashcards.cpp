// Flashcards to review, one review applied with the SM-2 schedule, and the reviews hub.
#include "core/study/sm2.h"
#include "core/util/local_day.h"
#include "data/demo/demo_daily.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

constexpr qsizetype kCardsCap = 200;
constexpr qint64 kNewCardsPerDay = 20;
constexpr qsizetype kSummariesCap = 200;
constexpr qsizetype kMindmapsCap = 100;
constexpr qsizetype kDecksCap = 50;
constexpr qint64 kNoLessonNumber = qint64(1) << 30; // unit-wide summaries after the lessons'

QList<Flashcard> cardsOf(const DemoResources& resources, const QList<const SeedFlashcard*>& cards) {
    QList<Flashcard> result;
    for (qsizetype i = 0; i < cards.size() && i < kCardsCap; ++i)
        result.append(Flashcard::fromJson(resources.flashcardJson(*cards.at(i))));
    return result;
}

Task<QList<Flashcard>> flashcardsBody(DemoFrame& frame, bool dueOnly,
                                      std::optional<qint64> unitId) {
    if (frame.otherSubject() && !unitId) {
        QList<Flashcard> none;
        co_return none;
    }
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();
    QList<const SeedUnit*> units;
    if (unitId) {
        const SeedUnit* unit = seed.unit(*unitId);
        if (!unit)
            DemoFrame::notFound();
        units.append(unit);
    } else if (const auto yearId = context.userYearId()) {
        units = resources.unitsOfYear(*yearId, std::nullopt);
    } else {
        for (const SeedUnit& unit : seed.units())
            units.append(&unit);
    }
    // Sorted by number alone, so without a year the units of different years mix: the units
    // numbered 1 come first, whatever their year, then those numbered 2. reviewsBody sorts by year
    // first.
    std::stable_sort(units.begin(), units.end(),
                     [](const SeedUnit* a, const SeedUnit* b) { return a->number < b->number; });
    QList<const SeedFlashcard*> cards;
    for (const SeedUnit* unit : std::as_const(units))
        cards.append(resources.flashcardsOfUnit(unit->id));
    if (!dueOnly)
        co_return cardsOf(resources, cards);

    QList<std::pair<QString, const SeedFlashcard*>> due;
    QList<const SeedFlashcard*> fresh;
    // Cards are split in three: without a review state they are new, with one they are due or, if
    // isDue is false, left out of the answer.
    for (const SeedFlashcard* card : std::as_const(cards)) {
        const auto state = resources.reviewStateOf(card->id);
        if (!state)
            fresh.append(card);
        else if (resources.isDue(card->id))
            due.append({asString(field(*state, "due_at")).value_or(QString()), card});
    }
    // due_at is compared as text. A card without it gets the empty string and comes first.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // New cards a day: the allowance less the cards whose first review was today.
    qint64 startedToday = 0;
    const QString today = context.today();
    // Counts by created_at, which reviewFlashcardBody sets at the first review and carries over at
    // later ones, so repeated reviews of a card use up one place. The stored UTC time is turned
    // into a local date before it is compared with today.
    for (const auto& [id, state] : context.flashcardStates().items()) {
        const auto created = utcDate(field(state, "created_at"));
        startedToday += created && core::LocalTime::localDateOf(*created) == today;
    }
    // With 7 cards started today 13 remain; with 25, the difference of -5 is raised to 0. The
    // count can pass 20 because reviewFlashcardBody does not check the allowance.
    const qint64 allowance = std::clamp<qint64>(kNewCardsPerDay - startedToday, 0, kNewCardsPerDay);
    QList<const SeedFlashcard*> chosen;
    for (const auto& [dueAt, card] : std::as_const(due))
        chosen.append(card);
    // Due cards are not held back by the allowance and stand first, so the cap in cardsOf cuts new
    // cards before due ones: 195 due and 20 new give 195 and 5.
    chosen.append(fresh.mid(0, std::min<qsizetype>(allowance, fresh.size())));
    co_return cardsOf(resources, chosen);
}

// Applies one review and returns the card's state. A review no later than the last one, or a
// resend of it, changes nothing and still answers with the current state, so sending twice does
// not advance the schedule twice.
Task<FlashcardReviewState> reviewFlashcardBody(DemoFrame& frame, qint64 id, FlashcardGrade grade,
                                               QDateTime reviewedAt) {
    const DemoContext context = frame.context();
    const SeedFlashcard* card = frame.seed().flashcard(id);
    if (!card)
        DemoFrame::notFound();
    const QString key = DemoStore::userKey(QStringLiteral("flashcards"), context.userId);
    Json states = frame.store().readMap(key);
    const std::string cardKey = std::to_string(id);
    const Json& existing = field(states, cardKey);
    const bool hasState = existing.is_object();
    const auto last = utcDate(field(existing, "last_reviewed_at"));
    // A review from the future counts as now, as the schedule stores it. Its stored time is
    // then the clock's, so the same review sent again would look later than it: the time it
    // was sent is kept beside it and a resend of it is recognised by that.
    const QDateTime at = std::min(reviewedAt.toUTC(), context.now);
    const QString sent = models::isoUtc(reviewedAt);
    const bool resent = asString(field(existing, "sent_reviewed_at")) == sent;
    // Compared in whole seconds, as times are stored.
    const QDateTime atSecond = QDateTime::fromSecsSinceEpoch(at.toSecsSinceEpoch(), Qt::UTC);
    if (!hasState || !last || (atSecond > *last && !resent)) {
        // Stays empty for a first review, so the scheduler gets no history. A stored state without
        // ease falls back to 2.5.
        std::optional<core::Sm2State> prior;
        if (hasState) {
            prior = core::Sm2State{};
            prior->ease = asDouble(field(existing, "ease")).value_or(2.5);
            prior->intervalDays = integer(existing, "interval_days");
            prior->repetitions = integer(existing, "repetitions");
            prior->lapses = integer(existing, "lapses");
        }
        const core::Sm2State next = core::Sm2Scheduler::apply(prior, grade, context.now, at);
        const Json& created = field(existing, "created_at");
        // The state is built anew, not edited, so a sent_reviewed_at from an earlier review
        // disappears unless the next step sets it again. created_at is carried over, or set to the
        // clock's time rather than the time of the review.
        Json state{
            {"ease", next.ease},
            {"interval_days", next.intervalDays},
            {"repetitions", next.repetitions},
            {"lapses", next.lapses},
            {"due_at", textOrNull(models::isoUtcOrNull(next.dueAt))},
            {"last_reviewed_at", textOrNull(models::isoUtcOrNull(next.reviewedAt))},
            {"created_at", created.is_null() ? text(models::isoUtc(context.now)) : created},
        };
        // Suppose the clock is 10:00 and the review says 10:05: 10:00 is stored as its time. Sent
        // again at 10:01 it is capped to 10:01, later than 10:00, and is skipped just because the
        // two sent times agree.
        if (reviewedAt.toUTC() > context.now)
            state["sent_reviewed_at"] = text(sent);
        states[cardKey] = std::move(state);
        co_await frame.store().write(key, std::move(states));
        co_await frame.touch(context);
    }
    const DemoContext after = frame.context();
    const Json review = field(frame.resources(after).flashcardJson(*card), "review");
    co_return FlashcardReviewState::fromJson(review.is_object() ? review : Json::object(), id);
}

// Gives the sort key within a unit: a lesson id missing from the seed yields 0 and goes first, a
// summary without a lesson goes last.
qint64 lessonNumberOf(const DemoSeed& seed, const SeedSummary& summary) {
    if (!summary.lessonId)
        return kNoLessonNumber;
    const SeedLesson* lesson = seed.lesson(*summary.lessonId);
    return lesson ? lesson->number : 0;
}

Task<ReviewsHub> reviewsBody(DemoFrame& frame, std::optional<qint64> schoolYearId) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();
    const std::optional<qint64> yearId = schoolYearId ? schoolYearId : context.userYearId();
    Json hub{
        {"school_year_id", intOrNull(yearId)}, {"summaries", Json::array()},
        {"mindmaps", Json::array()},           {"flashcard_decks", Json::array()},
        {"daily_challenge", nullptr},          {"mistakes_count", 0},
    };
    if (frame.otherSubject()) {
        hub["daily_challenge"] = DemoDaily::placeholder(context);
        co_return ReviewsHub::fromJson(hub);
    }

    QList<const SeedUnit*> units;
    if (yearId) {
        units = resources.unitsOfYear(*yearId, std::nullopt);
    } else {
        for (const SeedUnit& unit : seed.units())
            units.append(&unit);
        std::stable_sort(units.begin(), units.end(), [](const SeedUnit* a, const SeedUnit* b) {
            return std::tie(a->schoolYearId, a->number) < std::tie(b->schoolYearId, b->number);
        });
    }
    // The three references point into hub. They stay valid because the keys exist from the start,
    // and the later assignments replace values without adding a key.
    Json& summaries = hub["summaries"];
    Json& mindmaps = hub["mindmaps"];
    Json& decks = hub["flashcard_decks"];
    for (const SeedUnit* unit : std::as_const(units)) {
        QList<std::pair<std::pair<qint64, qint64>, const SeedSummary*>> ofUnit;
        for (const SeedSummary* summary : resources.summariesOfUnit(unit->id))
            ofUnit.append({{lessonNumberOf(seed, *summary), summary->sortOrder}, summary});
        std::stable_sort(ofUnit.begin(), ofUnit.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Mindmaps and other summaries share one sorted walk and are then split by kind. The caps
        // count over the whole hub, so the units that come first fill the lists first.
        for (const auto& [order, summary] : std::as_const(ofUnit)) {
            Json& list = summary->kind == u"mindmap" ? mindmaps : summaries;
            const qsizetype cap = summary->kind == u"mindmap" ? kMindmapsCap : kSummariesCap;
            if (qsizetype(list.size()) < cap)
                list.push_back(resources.summaryItemJson(*summary));
        }
        if (qsizetype(decks.size()) < kDecksCap && !resources.flashcardsOfUnit(unit->id).isEmpty())
            decks.push_back(resources.deckJson(*unit));
    }
    hub["daily_challenge"] = DemoDaily::state(resources);

    qint64 mistakes = 0;
    // Covers the pupil's statistics for the whole seed, not just the chosen year. A key that is
    // not a whole number is looked up as -1, and a question not found in the seed is not counted.
    for (const auto& [key, stats] : context.questionStats().items()) {
        const qint64 id = core::readWholeNumber(QString::fromStdString(key)).value_or(-1);
        const SeedQuestion* question = seed.question(id);
        mistakes += question && DemoDaily::isMistake(context, *question);
    }
    hub["mistakes_count"] = mistakes;
    co_return ReviewsHub::fromJson(hub);
}

} // namespace

Task<QList<Flashcard>> DemoPhysicsApi::flashcards(bool dueOnly, std::optional<qint64> unitId) {
    return m_frame->run(true, &flashcardsBody, dueOnly, unitId);
}

Task<FlashcardReviewState> DemoPhysicsApi::reviewFlashcard(qint64 id, FlashcardGrade grade,
                                                           QDateTime reviewedAt) {
    return m_frame->run(true, &reviewFlashcardBody, id, grade, std::move(reviewedAt));
}

// schoolYearId may be empty; the body then falls back to the pupil's own year, and without one to
// the units of the whole seed.
Task<ReviewsHub> DemoPhysicsApi::reviews(std::optional<qint64> schoolYearId) {
    return m_frame->run(true, &reviewsBody, schoolYearId);
}

} // namespace orva::data
