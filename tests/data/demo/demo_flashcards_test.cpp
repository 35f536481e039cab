// Flashcards with their SM-2 reviews and the reviews hub on the demo backend.
#include "demo_quiz_play_fixture.h"
#include "models/model_json.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::FlashcardGrade;

class DemoFlashcardsTest : public DemoQuizPlayFixture {
protected:
    // Unit 3 with `count` cards, ids 1 to count in card order.
    void writeManyCards(int count) {
        Json unit = Json::parse(kDemoPlayUnit);
        Json cards = Json::array();
        for (int i = 1; i <= count; ++i)
            cards.push_back(Json{{"front", "F" + std::to_string(i)}, {"back", "B"}});
        unit["flashcards"] = cards;
        writeFile("units/u3.json", unit);
    }
    Json stateOf(qint64 userId, qint64 cardId) const {
        return stored(DemoStore::userKey("flashcards", userId))
            .value(std::to_string(cardId), Json());
    }
    QList<qint64> due() { return idsOf(settle(api().flashcards(true))); }
};

TEST_F(DemoFlashcardsTest, ReviewsScheduleAndAreAppliedOnce) {
    const qint64 pupil = signInWithYear();
    const QList<Flashcard> cards = settle(api().flashcards(false));
    EXPECT_EQ(idsOf(cards), (QList<qint64>{2, 1, 3})); // by sort order
    EXPECT_FALSE(cards.first().review);

    const QDateTime now = m_clock.now();
    const FlashcardReviewState first = settle(api().reviewFlashcard(2, FlashcardGrade::good, now));
    EXPECT_EQ(first.intervalDays, 1);
    EXPECT_EQ(first.repetitions, 1);
    const Json state = stateOf(pupil, 2);
    EXPECT_EQ(state.value("due_at", ""), "2026-03-10T23:00:00Z"); // the next UTC+1 midnight
    const std::string created = models::isoUtc(m_clock.now()).toStdString();
    EXPECT_EQ(state.value("created_at", ""), created);

    // The same review again, or an older one, changes nothing and answers the stored state.
    m_prefs.writes.clear();
    EXPECT_EQ(settle(api().reviewFlashcard(2, FlashcardGrade::good, now)).repetitions, 1);
    EXPECT_EQ(settle(api().reviewFlashcard(2, FlashcardGrade::again, now.addSecs(-60))).lapses, 0);
    EXPECT_TRUE(m_prefs.writes.isEmpty());

    // A review dated in the future is stored at the clock's time, and applied once however
    // often it is sent.
    const QDateTime ahead = now.addSecs(3600);
    m_clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(settle(api().reviewFlashcard(1, FlashcardGrade::good, ahead)).repetitions, 1);
    EXPECT_EQ(stateOf(pupil, 1).value("last_reviewed_at", ""),
              models::isoUtc(m_clock.now()).toStdString());
    m_clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(settle(api().reviewFlashcard(1, FlashcardGrade::good, ahead)).repetitions, 1);

    // Two days on, a later review applies and keeps the first review's creation time.
    m_clock.advance(std::chrono::hours(48));
    const FlashcardReviewState later =
        settle(api().reviewFlashcard(2, FlashcardGrade::again, m_clock.now()));
    EXPECT_EQ(later.lapses, 1);
    EXPECT_EQ(later.intervalDays, 0);
    EXPECT_EQ(stateOf(pupil, 2).value("created_at", ""), created);
    EXPECT_EQ(due(), (QList<qint64>{1, 3})); // 2 comes back in ten minutes; 3 is new
    m_clock.advance(std::chrono::minutes(10));
    EXPECT_EQ(due(), (QList<qint64>{1, 2, 3}));

    EXPECT_EQ(failure(api().reviewFlashcard(99, FlashcardGrade::good, now)).status(), 404);
    EXPECT_EQ(failure(api().flashcards(false, 99)).status(), 404);
}

TEST_F(DemoFlashcardsTest, NewCardsADayAndTheCaps) {
    writeManyCards(250);
    const qint64 pupil = signInWithYear();
    EXPECT_EQ(settle(api().flashcards(false)).size(), 200);
    QList<qint64> expected;
    for (qint64 id = 1; id <= 20; ++id)
        expected.append(id);
    EXPECT_EQ(due(), expected);
    for (qint64 id = 1; id <= 5; ++id)
        settle(api().reviewFlashcard(id, FlashcardGrade::good, m_clock.now()));
    EXPECT_EQ(due(), expected.mid(5, 15)); // 15 new cards left today
    m_clock.advance(std::chrono::hours(24));
    EXPECT_EQ(due().size(), 25); // the five are due and the day's 20 new cards start again

    // Due cards by due time, then new cards, cut at 200.
    Json states = Json::object();
    for (int id = 1; id <= 190; ++id)
        states[std::to_string(id)] =
            Json{{"due_at", id == 7 ? "2026-03-01T00:00:00Z" : "2026-03-05T00:00:00Z"},
                 {"created_at", "2026-03-01T00:00:00Z"}};
    storeJson(DemoStore::userKey("flashcards", pupil), states);
    const QList<qint64> ids = due();
    ASSERT_EQ(ids.size(), 200);
    EXPECT_EQ(ids.first(), 7);
    EXPECT_EQ(ids.at(1), 1);
    EXPECT_EQ(ids.at(190), 191); // the first new card
}

TEST_F(DemoFlashcardsTest, ReviewsHubGathersTheYear) {
    const qint64 pupil = signInWithYear();
    settle(api().reviewFlashcard(2, FlashcardGrade::good, m_clock.now()));
    storeJson(DemoStore::userKey("question_stats", pupil), Json::parse(R"({
      "1": {"last_correct": false}, "6": {"last_correct": false},
      "19": {"last_correct": false}, "9": {"last_correct": true}})"));
    const ReviewsHub hub = settle(api().reviews());
    EXPECT_EQ(idsOf(hub.summaries), (QList<qint64>{2, 1, 4})); // the unit-wide one last
    EXPECT_EQ(idsOf(hub.mindmaps), (QList<qint64>{3}));
    ASSERT_EQ(hub.flashcardDecks.size(), 1);
    const FlashcardDeck& deck = hub.flashcardDecks.first();
    EXPECT_EQ(deck.unitId, 3);
    EXPECT_EQ(deck.cardsCount, 3);
    EXPECT_EQ(deck.newCount, 2);
    EXPECT_EQ(deck.dueCount, 0);
    EXPECT_EQ(hub.dailyChallenge.status, models::DailyStatus::available);
    EXPECT_EQ(hub.dailyChallenge.questionsCount, 5);
    EXPECT_EQ(hub.mistakesCount, 2);

    // Another year has none of this year's content, but the same mistakes.
    const ReviewsHub second = settle(api().reviews(2));
    EXPECT_TRUE(second.summaries.isEmpty());
    EXPECT_TRUE(second.flashcardDecks.isEmpty());
    EXPECT_EQ(second.mistakesCount, 2);

    core::setCurrentSubjectId(2);
    const ReviewsHub other = settle(api().reviews());
    EXPECT_TRUE(other.summaries.isEmpty() && other.flashcardDecks.isEmpty());
    EXPECT_EQ(other.mistakesCount, 0);
    EXPECT_EQ(other.dailyChallenge.status, models::DailyStatus::available);
    EXPECT_EQ(other.dailyChallenge.questionsCount, 0);
    EXPECT_EQ(settle(api().flashcards(false, 3)).size(), 3);
    settle(api().logout());
    EXPECT_TRUE(settle(api().flashcards(false)).isEmpty()); // answered before the session check
}

TEST_F(DemoFlashcardsTest, HubListsStopAtTheirCaps) {
    // 52 units of 1as with a card each; the first also with 210 summaries and 110 mind maps.
    Json files = Json::array({Json{{"path", "school_years.json"}, {"kind", "school_years"}}});
    for (int n = 1; n <= 52; ++n) {
        Json unit{{"school_year_slug", "1as"},
                  {"unit", {{"number", n}}},
                  {"flashcards", Json::array({Json{{"front", "F"}, {"back", "B"}}})}};
        if (n == 1) {
            Json summaries = Json::array();
            for (int i = 0; i < 320; ++i)
                summaries.push_back(Json{{"kind", i < 210 ? "summary" : "mindmap"}});
            unit["summaries"] = summaries;
        }
        const std::string path = "units/m" + std::to_string(n) + ".json";
        writeFile(QString::fromStdString(path), unit);
        files.push_back(Json{{"path", path}, {"kind", "unit"}});
    }
    writeRaw("assets/demo/manifest.json", QByteArray::fromStdString(Json{{"files", files}}.dump()));
    signInWithYear();
    const ReviewsHub hub = settle(api().reviews());
    EXPECT_EQ(hub.summaries.size(), 200);
    EXPECT_EQ(hub.mindmaps.size(), 100);
    EXPECT_EQ(hub.flashcardDecks.size(), 50);
}

} // namespace
} // namespace orva::data::test
