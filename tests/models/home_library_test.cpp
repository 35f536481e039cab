// Home, library and favourites.
#include "models/home.h"
#include "models/library.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

// The streak and the daily challenge are plain values that fall back to defaults, while
// continueLearning is optional and must be checked before it is read.
TEST(HomeData, MissingPartsGiveDefaults) {
    const HomeData empty = HomeData::fromJson(Json::object());
    EXPECT_FALSE(empty.continueLearning);
    EXPECT_EQ(empty.streak.current, 0);
    EXPECT_EQ(empty.streak.best, 0);
    EXPECT_TRUE(empty.streak.week.isEmpty());
    EXPECT_EQ(empty.dailyChallenge.status, DailyStatus::unknown);

    const HomeData home = HomeData::fromJson(Json::parse(R"({
        "continue_learning": {"id": 5, "progress_percent": -5, "title": "L"},
        "daily_challenge": {"status": "done"},
        "streak": {"current": 2, "best": "9", "week": [{"active": true}, 1, {}]}})"));
    ASSERT_TRUE(home.continueLearning);
    // No lesson_id is sent, so id is used instead. When both are sent, as further down, lesson_id
    // wins: 3 over 5.
    EXPECT_EQ(home.continueLearning->lessonId, 5);
    // Progress is held within 0 to 100 here: -5 becomes 0 and 140 becomes 100, whereas a unit
    // keeps 130 as sent.
    EXPECT_EQ(home.continueLearning->progressPercent, 0);
    EXPECT_EQ(home.dailyChallenge.status, DailyStatus::done);
    EXPECT_EQ(home.streak.best, 9);
    // The number 1 is dropped but the empty object stays as an inactive day, so the week can be
    // shorter than the list sent.
    ASSERT_EQ(home.streak.week.size(), 2);
    EXPECT_TRUE(home.streak.week[0].active);
    EXPECT_FALSE(home.streak.week[1].active);

    EXPECT_FALSE(HomeData::fromJson(Json::parse(R"({"continue_learning": []})")).continueLearning);
    const auto both = ContinueLearning::fromJson(
        Json::parse(R"({"lesson_id": 3, "id": 5, "progress_percent": 140})"));
    EXPECT_EQ(both.lessonId, 3);
    EXPECT_EQ(both.progressPercent, 100);
}

TEST(LibraryData, Reads) {
    const LibraryData lib = LibraryData::fromJson(Json::parse(R"({
        "stats": {"lessons_completed": 3, "average_percent": "72.5", "streak": {"current": 1}},
        "continue_learning": [{"lesson_id": 1}, "x"],
        "recent_attempts": [{"id": 4}],
        "lab_runs": [{"id": 9, "category": "Optics"}]})"));
    EXPECT_EQ(lib.stats.lessonsCompleted, 3);
    // The average is read from text and is optional, so having no average differs from an average
    // of 0.
    EXPECT_EQ(lib.stats.averagePercent, 72.5);
    EXPECT_EQ(lib.stats.streak.current, 1);
    EXPECT_EQ(lib.continueLearning.size(), 1);
    EXPECT_EQ(lib.recentAttempts.size(), 1);
    ASSERT_EQ(lib.labRuns.size(), 1);
    // A category that is not recognised is left unset, and the run itself is kept.
    EXPECT_EQ(lib.labRuns[0].category, std::nullopt);
    EXPECT_EQ(LibraryStats::fromJson(Json::object()).averagePercent, std::nullopt);
}

// The type must be known and spelt exactly: "Quiz" is refused while "quiz" is read, and a missing
// type is refused too.
TEST(FavoriteItem, TypesAndFallbacks) {
    for (const char* type : {"video", "Quiz", ""})
        EXPECT_FALSE(FavoriteItem::tryParse(Json{{"type", type}, {"id", 1}})) << type;
    EXPECT_FALSE(FavoriteItem::tryParse(Json::object()));

    const auto quiz =
        FavoriteItem::tryParse(Json::parse(R"({"type": "quiz", "id": 3, "title": "Q"})"));
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->type, FavoriteType::quiz);
    EXPECT_EQ(quiz->id, 3);
    EXPECT_EQ(quiz->title, QStringLiteral("Q"));
    // With no item sent, this is an empty object and not a JSON null.
    EXPECT_EQ(quiz->item, Json::object());

    const auto nested = FavoriteItem::tryParse(Json::parse(R"({"type": "exercise", "title": "top",
        "item": {"id": 8, "title": "inner", "slug": "s", "lesson": "text", "unit": {"title": "U"}}})"));
    ASSERT_TRUE(nested);
    // There is no outer id, so the inner 8 is used, and the inner title wins over "top". The
    // lesson is text and has no title to offer, so the subtitle comes from the unit.
    EXPECT_EQ(nested->id, 8);
    EXPECT_EQ(nested->title, QStringLiteral("inner"));
    EXPECT_EQ(nested->subtitle, QStringLiteral("U"));
    EXPECT_EQ(nested->slug, QStringLiteral("s"));
    EXPECT_EQ(nested->item["lesson"], "text");

    const auto lesson = FavoriteItem::tryParse(Json::parse(
        R"({"type": "summary", "id": 2, "item": {"id": 8, "title": null, "lesson": {"title": "L"}, "unit": {"title": "U"}}, "title": "top"})"));
    // An outer id wins over the inner one, 2 over 8, but titles go the other way: "top" is used
    // here just because the inner title is null. For the subtitle the lesson comes before the
    // unit.
    EXPECT_EQ(lesson->id, 2);
    EXPECT_EQ(lesson->title, QStringLiteral("top"));
    EXPECT_EQ(lesson->subtitle, QStringLiteral("L"));

    // Each type's wire text must read back as the same type. The list is written by hand, so a new
    // type has to be added to it to be covered.
    for (FavoriteType t : {FavoriteType::lesson, FavoriteType::summary, FavoriteType::exercise,
                           FavoriteType::exam, FavoriteType::experiment, FavoriteType::quiz})
        EXPECT_EQ(favoriteTypeFromWire(wire(t)), t);
}

} // namespace
