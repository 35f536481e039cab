// The revealed solution read into one record per question type: each entry of the type the
// views read, anything else absent, and every record empty without a reveal.

#include "features/quiz/question_reveals.h"

#include <gtest/gtest.h>

namespace orva::test::quiz {
namespace {

using namespace features::quiz;

Verdict revealing(Json key, Json marks = nullptr) {
    models::QuestionVerdict v;
    models::QuestionReveal reveal;
    reveal.key = std::move(key);
    // A null argument leaves reveal.marks unset, so a test can pass a key alone and get a reveal
    // without marks.
    if (!marks.is_null())
        reveal.marks = std::move(marks);
    v.reveal = reveal;
    return v;
}

TEST(QuestionReveals, EveryRecordIsEmptyWithoutAReveal) {
    // There are two ways to have no reveal: no verdict at all, and a verdict whose reveal is not
    // set. Both must give the same empty records.
    for (const Verdict& verdict : {Verdict(), Verdict(models::QuestionVerdict{})}) {
        EXPECT_FALSE(ChoiceReveal::of(verdict).correct);
        EXPECT_FALSE(TrueFalseReveal::of(verdict).value);
        EXPECT_TRUE(FillBlankReveal::of(verdict).accepted.isEmpty());
        EXPECT_TRUE(MatchingReveal::of(verdict).pairs.isEmpty());
        EXPECT_TRUE(ClassificationReveal::of(verdict).marks.isEmpty());
        EXPECT_TRUE(HotspotReveal::of(verdict).regions.isEmpty());
        EXPECT_FALSE(NumericReveal::of(verdict).display);
        EXPECT_TRUE(OrderingReveal::of(verdict).order.isEmpty());
        EXPECT_FALSE(ShortAnswerReveal::of(verdict).keywordMode);
        EXPECT_FALSE(SliderReveal::of(verdict).target);
    }
    // A reveal whose key is not a list where one is read: an empty set, not none.
    EXPECT_EQ(ChoiceReveal::of(revealing(Json{{"correct", "a"}})).correct, QSet<QString>{});
}

TEST(QuestionReveals, EachTypeReadsItsEntriesAndDropsThoseOfAnotherJsonType) {
    // The number and the null are dropped and the texts around them kept, so one bad entry does
    // not empty the set.
    const auto choice = ChoiceReveal::of(revealing(Json{{"correct", {"a", 2, nullptr, "c"}}}));
    EXPECT_EQ(choice.correct, (QSet<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    // A false in the key is a real value and must be kept, while the text "false" is not turned
    // into one.
    EXPECT_EQ(TrueFalseReveal::of(revealing(Json{{"value", false}})).value, false);
    EXPECT_FALSE(TrueFalseReveal::of(revealing(Json{{"value", "false"}})).value);

    // For g1 the 3 is dropped from the accepted texts. The bare text of g2 is no list, so g2 gets
    // no entry instead of a list of one. Its mark "no" is no boolean and goes too, which leaves g1
    // as the one mark.
    const auto gaps =
        FillBlankReveal::of(revealing(Json{{"gaps", {{"g1", {"2%", 3, "0.02"}}, {"g2", "x"}}}},
                                      Json{{"gaps", {{"g1", false}, {"g2", "no"}}}}));
    EXPECT_EQ(gaps.accepted.value("g1"), (QStringList{"2%", "0.02"}));
    EXPECT_FALSE(gaps.accepted.contains("g2"));
    EXPECT_EQ(gaps.marks, (QMap<QString, bool>{{"g1", false}}));

    const auto pairs = MatchingReveal::of(
        revealing(Json{{"pairs", {{"l1", "r1"}, {"l2", 2}}}}, Json{{"pairs", {{"l1", true}}}}));
    EXPECT_EQ(pairs.pairs, (QMap<QString, QString>{{"l1", "r1"}}));
    EXPECT_EQ(pairs.marks.value("l1"), true);
    // The bins come from "map" in the key but their marks from "items" in the marks. The 1 for i2
    // is a number and does not count as true.
    const auto bins = ClassificationReveal::of(
        revealing(Json{{"map", {{"i1", "c1"}}}}, Json{{"items", {{"i1", false}, {"i2", 1}}}}));
    EXPECT_EQ(bins.bins, (QMap<QString, QString>{{"i1", "c1"}}));
    EXPECT_EQ(bins.marks, (QMap<QString, bool>{{"i1", false}}));

    // The second circle has neither "cy" nor "r", so it is dropped whole and not completed with
    // zeros.
    const auto spots = HotspotReveal::of(
        revealing(Json{{"regions",
                        {{{"shape", "circle"}, {"cx", 0.5}, {"cy", 0.5}, {"r", 0.1}},
                         {{"shape", "circle"}, {"cx", 0.5}}}}},
                  Json{{"points", {true, "x", false}}}));
    // This has to stop the test on failure, since the next line reads the first region by index.
    ASSERT_EQ(spots.regions.size(), 1);
    EXPECT_EQ(spots.regions[0].centre, QPointF(0.5, 0.5));
    // A point's mark belongs to it by position. The "x" therefore leaves an empty place; dropping
    // it would move the final false onto the second point.
    EXPECT_EQ(spots.points, (QList<std::optional<bool>>{true, std::nullopt, false}));

    // The tolerance is read only as text here, so the number 0.1 gives none. The 0 for the unit is
    // no boolean and leaves unitOk without a value.
    const auto numeric =
        NumericReveal::of(revealing(Json{{"display", "5\\,m"}, {"tolerance", 0.1}},
                                    Json{{"parse_ok", true}, {"value_ok", true}, {"unit_ok", 0}}));
    EXPECT_EQ(numeric.display, QStringLiteral("5\\,m"));
    EXPECT_FALSE(numeric.tolerance);
    EXPECT_EQ(numeric.valueOk, true);
    EXPECT_FALSE(numeric.unitOk);

    // The place of an entry that is no text still counts, so the numbers stay in step.
    const auto order = OrderingReveal::of(
        revealing(Json{{"order", {"o1", 2, "o3"}}}, Json{{"positions", {true, true, true}}}));
    EXPECT_EQ(order.order, (QList<std::optional<QString>>{"o1", std::nullopt, "o3"}));
    // allRight goes by the marks: three true positions are enough, though the second entry of the
    // order is no text. Below, "yes" is not true and spoils it.
    EXPECT_TRUE(order.allRight());
    EXPECT_FALSE(OrderingReveal::of(
                     revealing(Json{{"order", {"o1", "o2"}}}, Json{{"positions", {true, "yes"}}}))
                     .allRight());

    // A model answer of spaces counts as none. "hit" loses its number, and "missed" is a text
    // where a list is read, so it stays empty.
    const auto words =
        ShortAnswerReveal::of(revealing(Json{{"mode", "keywords"}, {"model_answer", "  "}},
                                        Json{{"hit", {"a", 1}}, {"missed", "b"}}));
    EXPECT_TRUE(words.keywordMode);
    EXPECT_FALSE(words.modelAnswer);
    EXPECT_EQ(words.hit, QStringList{"a"});
    EXPECT_TRUE(words.missed.isEmpty());

    // The whole number 5 is read as 5.0, while the text "4" is not converted and leaves minOk
    // without a value. "snapped" comes from the marks, the other entries from the key.
    const auto slider = SliderReveal::of(
        revealing(Json{{"target", 5}, {"min_ok", "4"}, {"max_ok", 6.5}, {"tolerance", "±1"}},
                  Json{{"snapped", 4.5}}));
    EXPECT_EQ(slider.target, 5.0);
    EXPECT_FALSE(slider.minOk);
    EXPECT_EQ(slider.maxOk, 6.5);
    EXPECT_EQ(slider.tolerance, QStringLiteral("±1"));
    EXPECT_EQ(slider.snapped, 4.5);
}

} // namespace
} // namespace orva::test::quiz
