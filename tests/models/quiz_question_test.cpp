/*
 * Covers the reading of quiz records: question types and their wire texts, a whole quiz with its
 * questions, and the defaults for missing or null keys. A quiz reads its questions in turn, and
 * each question keeps its payload as JSON and offers its items through items() and itemsOf(). Wire
 * texts must match exactly; an unrecognised question type becomes unknown instead of failing the
 * read.
 */
#include "models/quiz_question.h"

#include "fixture_json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

TEST(QuizRecords, QuestionTypePositionsAndWireTexts) {
    // The index of each text is the numeric value of its enumerator, so reordering the enum or
    // inserting a type in the middle breaks the loop below.
    const char* const wires[] = {"single_choice",  "multiple_choice", "true_false", "fill_blank",
                                 "numeric",        "matching",        "ordering",   "short_answer",
                                 "classification", "image_choice",    "hotspot",    "slider"};
    for (int i = 0; i < 12; ++i) {
        const auto type = static_cast<QuestionType>(i);
        EXPECT_EQ(wire(type), QString::fromLatin1(wires[i]));
        EXPECT_EQ(questionTypeFromWire(QString::fromLatin1(wires[i])), type);
    }
    EXPECT_EQ(static_cast<int>(QuestionType::unknown), 12);
    // Capitals and trailing spaces are not forgiven. The text "unknown" and a missing value end in
    // the same fallback.
    for (const auto& text :
         {std::optional<QString>(QStringLiteral("unknown")),
          std::optional<QString>(QStringLiteral("Numeric")),
          std::optional<QString>(QStringLiteral("slider ")), std::optional<QString>(std::nullopt)})
        EXPECT_EQ(questionTypeFromWire(text), QuestionType::unknown);
}

TEST(QuizRecords, QuizFromFixture) {
    const Quiz quiz = Quiz::fromJson(test::fixtureJson("quiz.json"));
    EXPECT_EQ(quiz.unitId, 11);
    EXPECT_EQ(quiz.defaultMode, QuizMode::practice); // "Exam" is not "exam"
    EXPECT_EQ(quiz.revealPolicy, RevealPolicy::afterSubmit);
    EXPECT_EQ(quiz.timeLimitSeconds, std::nullopt);
    EXPECT_EQ(quiz.passPercent, 0);
    EXPECT_EQ(quiz.maxScore, 12.5);
    EXPECT_EQ(quiz.progress.attemptsCount, 0);
    EXPECT_TRUE(quiz.isDownloadable);
    ASSERT_TRUE(quiz.lesson);
    EXPECT_FALSE(quiz.unit);
    // A null count gives 0 although three questions follow; the list is counted only when the key
    // is absent.
    EXPECT_EQ(quiz.questionsCount, 0); // the key is there, null
    ASSERT_EQ(quiz.questions.size(), 3);

    const QuizQuestion& q1 = quiz.questions[0];
    EXPECT_EQ(q1.type, QuestionType::singleChoice);
    EXPECT_EQ(q1.points, 3); // "2.6" rounded
    ASSERT_TRUE(q1.media);
    EXPECT_TRUE(q1.media->isImage());
    EXPECT_EQ(q1.media->width, 320);
    QStringList keys;
    for (auto it = q1.payload.begin(); it != q1.payload.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("items"), QStringLiteral("multiple")}));
    EXPECT_EQ(q1.items().size(), 3);
    // Filtering by kind leaves two of the three items.
    const auto options = q1.itemsOf(QStringLiteral("option"));
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].text, QStringLiteral("m/s"));
    EXPECT_EQ(options[1].text, std::nullopt);

    const QuizQuestion& q2 = quiz.questions[1];
    EXPECT_EQ(q2.type, QuestionType::unknown);
    EXPECT_FALSE(q2.media);
    // An unusable payload is replaced by an empty object, not null, so code reading keys from it
    // needs no special case.
    EXPECT_TRUE(q2.payload.is_object());
    EXPECT_TRUE(q2.payload.empty());
    ASSERT_TRUE(q2.origin);
    EXPECT_EQ(q2.origin->unitId, 9);
    EXPECT_EQ(q2.points, 1);

    const QuizQuestion& q3 = quiz.questions[2];
    EXPECT_FALSE(q3.media->isImage());
    // Source key order is kept: sorted keys would put max before min.
    EXPECT_EQ(q3.payload.dump(), R"({"min":0,"max":10,"step":0.5,"ticks":[{"at":5,"label":"x"}]})");
}

TEST(QuizRecords, PayloadIsAPrivateDeepCopy) {
    Json source =
        Json::parse(R"({"type": "ordering", "payload": {"items": [{"key": "a", "text": "t"}]}})");
    // The record must not share nodes with its source, or the two edits below would show up in
    // q.payload.
    const QuizQuestion q = QuizQuestion::fromJson(source);
    source["payload"]["items"][0]["text"] = "changed";
    source["payload"]["items"].push_back(1);
    EXPECT_EQ(q.payload.dump(), R"({"items":[{"key":"a","text":"t"}]})");
}

TEST(QuizRecords, ListItemDefaults) {
    struct Case {
        const char* json;
        std::optional<qint64> timeLimit;
        qint64 passPercent;
    };
    // A time limit of 0 means no limit, and a limit may arrive as digits in a string. The pass
    // percentage falls back to 50 when missing or null but is not clamped, so 120 stays 120.
    for (const Case& c : {Case{R"({"time_limit_seconds": 0})", std::nullopt, 50},
                          Case{R"({"time_limit_seconds": 1, "pass_percent": 120})", 1, 120},
                          Case{R"({"time_limit_seconds": "90", "pass_percent": null})", 90, 50}}) {
        const auto item = QuizListItem::fromJson(Json::parse(c.json));
        EXPECT_EQ(item.timeLimitSeconds, c.timeLimit) << c.json;
        EXPECT_EQ(item.passPercent, c.passPercent) << c.json;
    }
    // With no questions_count key the three parsed questions are counted.
    const auto noCountKey = Quiz::fromJson(Json::parse(R"({"questions": [{}, {}, {}]})"));
    EXPECT_EQ(noCountKey.questionsCount, 3);
    EXPECT_EQ(revealPolicyFromWire(QStringLiteral("immediate")), RevealPolicy::immediate);
    EXPECT_EQ(revealPolicyFromWire(QStringLiteral("never")), RevealPolicy::never);
    EXPECT_EQ(wire(RevealPolicy::afterSubmit), QStringLiteral("after_submit"));
}
