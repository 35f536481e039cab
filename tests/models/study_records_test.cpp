// Flashcards, the reviews hub and lab records.
#include "models/experiment.h"
#include "models/flashcard.h"
#include "models/lab_run.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

// A card without a review object has no review state at all, which differs from a state filled
// with defaults.
TEST(Flashcard, ReviewState) {
    const Flashcard bare = Flashcard::fromJson(Json::parse(R"({"id": 4})"));
    EXPECT_FALSE(bare.review);
    EXPECT_TRUE(bare.front.isEmpty());
    EXPECT_EQ(bare.hint, std::nullopt);

    // Numbers sent as text are accepted, and 3.6 days rounds to 4. The review carries no card id
    // of its own, so it takes the 4 of its card.
    const Flashcard card = Flashcard::fromJson(
        Json::parse(R"({"id": 4, "review": {"ease": "2.36", "interval_days": 3.6, "lapses": 1}})"));
    ASSERT_TRUE(card.review);
    EXPECT_EQ(card.review->flashcardId, 4);
    EXPECT_DOUBLE_EQ(card.review->ease, 2.36);
    EXPECT_EQ(card.review->intervalDays, 4);
    EXPECT_EQ(card.review->lapses, 1);
    EXPECT_FALSE(card.review->pending);

    // The second argument is only a fallback: the 9 in the JSON wins over the 4 passed in. A
    // missing ease starts at 2.5.
    const auto own = FlashcardReviewState::fromJson(Json::parse(R"({"flashcard_id": 9})"), 4);
    EXPECT_EQ(own.flashcardId, 9);
    EXPECT_DOUBLE_EQ(own.ease, 2.5);
    EXPECT_TRUE(FlashcardReviewState::pendingFor(4).pending);

    // The grades are listed by hand, so a new one must be added here to be covered.
    for (FlashcardGrade g :
         {FlashcardGrade::again, FlashcardGrade::hard, FlashcardGrade::good, FlashcardGrade::easy})
        EXPECT_EQ(flashcardGradeFromWire(wire(g)), g);
    // The round trip would pass with any consistent spelling; this pins the text really sent.
    EXPECT_EQ(wire(FlashcardGrade::again), QStringLiteral("again"));
}

TEST(ReviewsHub, Reads) {
    const ReviewsHub empty = ReviewsHub::fromJson(Json::object());
    EXPECT_EQ(empty.dailyChallenge.status, DailyStatus::unknown);
    EXPECT_FALSE(empty.dailyChallenge.result);
    EXPECT_TRUE(empty.flashcardDecks.isEmpty());

    // List entries that are not objects are dropped, so "x" leaves one summary. An empty object is
    // still a deck, with zero cards and an empty unit title.
    const ReviewsHub hub = ReviewsHub::fromJson(Json::parse(R"({
        "summaries": ["x", {"id": 1}], "mindmaps": [{"id": 2, "kind": "mindmap"}],
        "flashcard_decks": [{}], "mistakes_count": "3"})"));
    EXPECT_EQ(hub.summaries.size(), 1);
    EXPECT_EQ(hub.mindmaps[0].kind, SummaryKind::mindmap);
    ASSERT_EQ(hub.flashcardDecks.size(), 1);
    EXPECT_EQ(hub.flashcardDecks[0].cardsCount, 0);
    EXPECT_TRUE(hub.flashcardDecks[0].unitTitle.isEmpty());
    EXPECT_EQ(hub.mistakesCount, 3);
}

TEST(ExperimentDetail, ReadsThePage) {
    // Difficulty is trimmed and lower-cased, the number among the steps is skipped while both
    // texts keep their order, and the quiz id "12" is read as 12.
    const auto page = ExperimentDetail::tryParse(Json::parse(R"({
        "id": 3, "slug": "snell", "category": "optics", "difficulty": " HARD ",
        "steps": ["one", 2, "two"], "theory": [{"type": "paragraph", "text": "p"}],
        "default_params": {"angle": 30, "ratio": 1.5, "on": true, "glass": "crown", "none": null,
                           "nested": {"a": 1}, "list": [1]},
        "quiz": {"id": "12", "title": "Q"}})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->slug, QStringLiteral("snell"));
    EXPECT_EQ(page->difficulty, QStringLiteral("hard"));
    EXPECT_EQ(page->steps, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(page->theory.size(), 1);
    // Numbers, booleans and texts only, in the order sent, 30 still an integer.
    EXPECT_EQ(page->defaultParams.dump(), R"({"angle":30,"ratio":1.5,"on":true,"glass":"crown"})");
    ASSERT_TRUE(page->quiz);
    EXPECT_EQ(page->quiz->id, 12);

    // The category decides whether there is a page at all. It must match exactly, so "Optics" is
    // refused although difficulty ignores case.
    for (const char* category : {R"({"category": "Optics"})", R"({})", R"({"category": "sound"})"})
        EXPECT_FALSE(ExperimentDetail::tryParse(Json::parse(category))) << category;
    // A known category is enough: id, slug and steps may be missing, and a quiz that is not an
    // object is simply no quiz.
    const auto plain =
        ExperimentDetail::tryParse(Json::parse(R"({"category": "heat", "quiz": 5})"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->quiz);
    EXPECT_TRUE(plain->defaultParams.empty());
}

TEST(LabRun, UploadAndSummary) {
    LabRunUpload upload;
    EXPECT_FALSE(upload.finished());
    // An upload counts as finished only with a real boolean true; neither the text "true" nor 1
    // will do.
    for (const char* results :
         {R"({"finished": "true"})", R"({"finished": 1})", R"({"finished": false})"}) {
        upload.results = Json::parse(results);
        EXPECT_FALSE(upload.finished()) << results;
    }
    upload.results = Json::parse(R"({"finished": true, "period": 2.01})");
    upload.params = Json::parse(R"({"length": 1, "g": 9.81})");
    EXPECT_TRUE(upload.finished());
    // A negative duration is written as 0.
    upload.durationSeconds = -1;
    // Comparing the text also pins key order: "length" stays before "g", so parameters are not
    // sorted.
    EXPECT_EQ(
        upload.toJson().dump(),
        R"({"params":{"length":1,"g":9.81},"results":{"finished":true,"period":2.01},"duration_seconds":0})");

    // The summary is more lenient than the upload: here 1 does count as finished.
    const auto run = LabRunSummary::fromJson(Json::parse(
        R"({"id": 1, "category": "nuclear", "finished": 1, "created_at": "2025-01-09T07:00:00Z"})"));
    EXPECT_EQ(run.category, LabCategory::nuclear);
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.createdAt);
    // An unknown category leaves the field empty but keeps the run, where an experiment page would
    // be refused.
    const auto unknown = LabRunSummary::fromJson(Json::parse(R"({"category": "sound"})"));
    EXPECT_EQ(unknown.category, std::nullopt);
    EXPECT_FALSE(unknown.finished);
}

} // namespace
