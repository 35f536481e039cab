/*
 * Combines the app configuration, the pupil's own year and the loaded hub into one view value per
 * opened year, and turns a hub into the rows of the today card. The flag provider feeds the view
 * provider; its result decides which decks count, and so the card total that the caller passes on
 * to the row builder. Texts are translated during the call, so rows made earlier keep the old
 * language until they are built again.
 */
#include "features/reviews/reviews_hub_model.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/review_providers.h"
#include "providers/session_providers.h"
#include "state/provider_container.h"

namespace orva::features::reviews {

using l10n::Tr;

const state::Provider<std::optional<bool>> flashcardsFlagProvider([](state::Ref& ref) {
    const auto config = ref.watch(providers::appConfigProvider);
    // A failed fetch counts as an answer: only with neither a value nor an error does the flag
    // stay undecided, while an error without a value falls through to the default of on.
    if (!config.hasValue() && !config.hasError())
        return std::optional<bool>();
    const auto* value = config.valueOrNull();
    return std::optional<bool>(value && *value ? (*value)->features.flashcards : true);
});

QList<models::FlashcardDeck> ReviewsHubView::decks() const {
    const auto* loaded = hub.valueOrNull();
    if (!flashcardsAllowed || !loaded)
        return {};
    return loaded->flashcardDecks;
}

qint64 ReviewsHubView::cardsForToday() const {
    // Decks are read through decks(), so the sum is also 0 while the hub has no value or
    // flashcards are off. Decks with 3 due and 2 new, and 0 due and 4 new, give 9.
    if (!ownYear)
        return 0;
    qint64 sum = 0;
    for (const auto& deck : decks())
        sum += deck.dueCount + deck.newCount;
    return sum;
}

const state::ProviderFamily<ReviewsHubView, std::optional<qint64>> reviewsHubViewProvider(
    state::autoDispose, [](state::Ref& ref, const std::optional<qint64>& opened) {
        const std::optional<qint64> mine = ref.watch(providers::myYearIdProvider);
        ReviewsHubView v;
        v.year = opened ? opened : mine;
        // With the pupil in year 7, opening 7 or nothing gives true and opening 5 gives false. Two
        // absent years compare equal too.
        v.ownYear = !v.year || v.year == mine;
        v.flashcardsAllowed = ref.watch(flashcardsFlagProvider).value_or(true);
        v.hub = ref.watch(providers::reviewsProvider(v.year));
        return v;
    });

bool nothingYet(const models::ReviewsHub& hub) {
    return hub.summaries.isEmpty() && hub.mindmaps.isEmpty() && hub.flashcardDecks.isEmpty();
}

QString TodayEntry::spokenLabel() const {
    QStringList parts{title, subtitle};
    if (value)
        parts << *value;
    return parts.join(Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

QString availableLine(const models::DailyChallengeState& daily) {
    const QString questions = Tr::trCount(u"questions", daily.questionsCount);
    if (!daily.timeLimitSeconds)
        return questions;
    // Whole-number rounding up: 60 seconds give 119 / 60 = 1 minute, 61 give 120 / 60 = 2.
    const qint64 minutes = (*daily.timeLimitSeconds + 59) / 60;
    return Tr::tr(u"reviews.entry.daily.available",
                  {{QStringLiteral("questions"), questions},
                   {QStringLiteral("minutes"), Tr::trCount(u"minutes", minutes)}});
}

QList<TodayEntry> todayEntriesOf(const models::ReviewsHub& hub, qint64 cardsForToday) {
    QList<TodayEntry> out;
    const models::DailyChallengeState& daily = hub.dailyChallenge;
    if (daily.status != models::DailyStatus::unknown) {
        TodayEntry e;
        e.key = QStringLiteral("reviews-entry-daily");
        e.icon = QStringLiteral("today");
        e.title = Tr::tr(u"reviews.entry.daily.title");
        e.opens = TodayOpens::dailyChallenge;
        switch (daily.status) {
        case models::DailyStatus::available:
            if (daily.questionsCount > 0) {
                e.subtitle = availableLine(daily);
            } else {
                // With no questions to ask, the row stays visible but loses both its coloured icon
                // and its tap.
                e.subtitle = Tr::tr(u"reviews.entry.daily.empty_pool");
                e.active = false;
                e.opens = TodayOpens::nothing;
            }
            break;
        case models::DailyStatus::done:
            e.subtitle = Tr::tr(u"reviews.entry.daily.done");
            if (daily.result)
                e.value = core::formatNumber(daily.result->score) + QStringLiteral(" / ") +
                          core::formatNumber(daily.result->maxScore);
            break;
        case models::DailyStatus::noYear:
        // The check around this switch already keeps the unknown status out; the label only
        // completes the list of cases.
        case models::DailyStatus::unknown:
            e.subtitle = Tr::tr(u"reviews.entry.daily.no_year");
            break;
        }
        out << e;
    }
    if (cardsForToday > 0) {
        TodayEntry e;
        e.key = QStringLiteral("reviews-entry-flashcards");
        e.icon = QStringLiteral("style");
        e.title = Tr::tr(u"reviews.entry.flashcards.title");
        e.subtitle = Tr::tr(u"reviews.entry.flashcards.due",
                            {{QStringLiteral("cards"), Tr::trCount(u"cards", cardsForToday)}});
        e.opens = TodayOpens::flashcards;
        out << e;
    }
    TodayEntry m;
    m.key = QStringLiteral("reviews-entry-mistakes");
    m.icon = QStringLiteral("replay");
    // Independent of where the row leads: with 0 mistakes the icon is muted, yet a tap still opens
    // the page.
    m.active = hub.mistakesCount > 0;
    m.title = Tr::tr(u"reviews.entry.mistakes.title");
    m.subtitle =
        hub.mistakesCount < 1
            ? Tr::tr(u"reviews.entry.mistakes.none")
            : Tr::tr(u"reviews.entry.mistakes.count",
                     {{QStringLiteral("questions"), Tr::trCount(u"questions", hub.mistakesCount)}});
    m.opens = TodayOpens::mistakes;
    out << m;
    return out;
}

} // namespace orva::features::reviews
