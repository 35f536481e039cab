/*
 * Pins how quiz answers are read, judged, compared and written. The question type chooses which
 * kind of answer a JSON object is read into, and input that cannot form one gives nullopt. An
 * answer can then tell whether it holds enough to count as answered, produce a canonical text, and
 * write itself as JSON inside quiz and practice submissions. Written JSON keeps insertion order
 * while canonical text sorts the keys, so two answers may be equal although their JSON differs.
 */
#include "models/quiz_answer.h"
#include "models/quiz_submission.h"

#include "core/json/json.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

std::optional<QuizAnswer> read(QuestionType type, const char* json) {
    return QuizAnswer::fromJson(type, Json::parse(json));
}

// Folds a failed read into the text "none", so that one string column in the table covers both
// outcomes.
std::string written(QuestionType type, const char* json) {
    const auto a = read(type, json);
    return a ? a->toJson().dump() : std::string("none");
}

} // namespace

TEST(QuizAnswers, FromJsonPerType) {
    using T = QuestionType;
    struct Case {
        T type;
        const char* in;
        const char* out; // toJson of the result, or "none"
    };
    // Collections are lenient: repeats keep their first place, entries of the wrong type are
    // dropped, and a missing or misshapen collection becomes an empty one. Single values are
    // stricter. A true/false value must be a real boolean, or it reads as null. Numeric keeps the
    // text as typed, including spaces, Arabic digits and the ".0" of 3.0, and without a usable
    // value there is no answer. Slider converts to a number instead, so " ٤٢ " becomes 42, and
    // text that is not a finite number gives none.
    const Case cases[] = {
        {T::singleChoice, R"({"selected": ["b", "a", "b", 3]})", R"({"selected":["b","a"]})"},
        {T::imageChoice, R"({"selected": "a"})", R"({"selected":[]})"},
        {T::trueFalse, R"({"value": "true"})", R"({"value":null})"},
        {T::trueFalse, R"({"value": false})", R"({"value":false})"},
        {T::fillBlank, R"({"gaps": {"g2": "x", "g1": 4, "g0": "y"}})",
         R"({"gaps":{"g2":"x","g0":"y"}})"},
        {T::numeric, R"({"value": 12})", R"({"value":"12","unit":null})"},
        {T::numeric, R"({"value": 2.5, "unit": "m"})", R"({"value":"2.5","unit":"m"})"},
        {T::numeric, R"({"value": 3.0, "unit": 5})", R"({"value":"3.0","unit":null})"},
        {T::numeric, R"({"value": " ١٢ "})", R"({"value":" ١٢ ","unit":null})"},
        {T::numeric, R"({"unit": "m"})", "none"},
        {T::numeric, R"({"value": true})", "none"},
        {T::matching, R"({"pairs": {"l1": "r2"}})", R"({"pairs":{"l1":"r2"}})"},
        {T::ordering, R"({"order": ["c", "a", "c"]})", R"({"order":["c","a"]})"},
        {T::shortAnswer, R"({"text": 5})", "none"},
        {T::shortAnswer, R"({"text": "سرعة"})", R"({"text":"سرعة"})"},
        {T::classification, R"({"map": []})", R"({"map":{}})"},
        {T::hotspot, R"({"points": [{"x": 0.2, "y": 0.4}, {"x": "0.1", "y": 1}, 7, {"x": 1}]})",
         R"({"points":[{"x":0.2,"y":0.4}]})"},
        {T::hotspot, R"({})", R"({"points":[]})"},
        {T::slider, R"({"value": 7})", R"({"value":7})"},
        {T::slider, R"({"value": 7.5})", R"({"value":7.5})"},
        {T::slider, R"({"value": " ٤٢ "})", R"({"value":42})"},
        {T::slider, R"({"value": "٣٫٥"})", R"({"value":3.5})"},
        {T::slider, R"({"value": "abc"})", "none"},
        {T::slider, R"({"value": "Infinity"})", "none"},
        {T::slider, R"({"value": null})", "none"},
        {T::unknown, R"({"value": 1})", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.type, c.in), c.out) << static_cast<int>(c.type) << " " << c.in;

    // The loop needs unknown to be the last enumerator; a type added before it is then covered
    // without touching this code.
    for (int t = 0; t <= static_cast<int>(T::unknown); ++t)
        for (const char* notObject : {"[]", R"("x")", "null", "3"})
            EXPECT_FALSE(read(static_cast<T>(t), notObject)) << t << " " << notObject;

    // Reading sets `touched`; it is never written.
    const auto order = read(T::ordering, R"({"order": ["a", "b"]})");
    EXPECT_TRUE(std::get<OrderAnswer>(*order).touched);
    // Both digit scripts are parsed to the integer 42 before the canonical text is built.
    EXPECT_EQ(read(T::slider, R"({"value": "42"})")->canonicalText(),
              read(T::slider, R"({"value": "٤٢"})")->canonicalText());
}

TEST(QuizAnswers, IsAnswered) {
    using T = QuestionType;
    struct Case {
        T type;
        const char* in;
        bool answered;
    };
    // False and 0 are real answers, so truth or size is not what counts. Text must hold something
    // besides spaces, marks and punctuation, and one filled gap is enough. Numeric input needs at
    // least one digit in some script: "-" fails, while "۷e" passes although it is not a full
    // number. An ordering needs two entries to count.
    const Case cases[] = {
        {T::singleChoice, R"({"selected": []})", false},
        {T::singleChoice, R"({"selected": ["a"]})", true},
        {T::trueFalse, R"({"value": "true"})", false},
        {T::trueFalse, R"({"value": false})", true},
        {T::fillBlank, R"({"gaps": {"g1": " ـ ", "g2": "\u064e"}})",
         false}, // tatweel and a mark only
        {T::fillBlank, R"({"gaps": {"g1": "", "g2": "x"}})", true},
        {T::numeric, R"({"value": "-"})", false},
        {T::numeric, R"({"value": ","})", false},
        {T::numeric, R"({"value": "٣"})", true},
        {T::numeric, R"({"value": "۷e"})", true},
        {T::numeric, R"({"value": "-2"})", true},
        {T::matching, R"({"pairs": {}})", false},
        {T::ordering, R"({"order": ["a"]})", false},
        {T::ordering, R"({"order": ["a", "b"]})", true},
        {T::shortAnswer, R"({"text": " ؟ ! "})", false},
        {T::shortAnswer, R"({"text": "طاقة"})", true},
        {T::classification, R"({"map": {"i": "g"}})", true},
        {T::hotspot, R"({"points": []})", false},
        {T::slider, R"({"value": 0})", true},
    };
    // The result of read is dereferenced unchecked, so a row may only use JSON that yields an
    // answer for its type.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.type, c.in)->isAnswered(), c.answered) << c.in;
}

TEST(QuizAnswers, CanonicalEqualityAndHash) {
    MapAnswer first;
    first.map.insert(QStringLiteral("i1"), QStringLiteral("g1"));
    first.map.insert(QStringLiteral("i2"), QStringLiteral("g2"));
    MapAnswer second;
    second.map.insert(QStringLiteral("i2"), QStringLiteral("g1"));
    second.map.insert(QStringLiteral("i1"), QStringLiteral("g1"));
    second.map.insert(QStringLiteral("i2"), QStringLiteral("g2")); // moved again, keeps its place
    const QuizAnswer a = first, b = second;
    // The first map writes i1 then i2, the second i2 then i1, because overwriting a key does not
    // move it. Equality must ignore that difference, and the hash must agree with equality or the
    // set below would hold two entries.
    EXPECT_NE(a.toJson().dump(), b.toJson().dump());
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(QSet<QuizAnswer>({a, b}).size(), 1);

    // For choices the order of selection is part of the value, unlike the order of map keys above.
    const QuizAnswer ab = ChoiceAnswer{{QStringLiteral("a"), QStringLiteral("b")}};
    const QuizAnswer ba = ChoiceAnswer{{QStringLiteral("b"), QStringLiteral("a")}};
    EXPECT_NE(ab, ba);

    // Same JSON, different kinds.
    const QuizAnswer gaps = GapsAnswer{TextMap{{QStringLiteral("k"), QStringLiteral("v")}}};
    const QuizAnswer pairs = PairsAnswer{TextMap{{QStringLiteral("k"), QStringLiteral("v")}}};
    EXPECT_NE(gaps, pairs);

    // `touched` belongs to the identity of ordering and slider answers.
    EXPECT_NE(QuizAnswer(OrderAnswer{{QStringLiteral("a"), QStringLiteral("b")}, true}),
              QuizAnswer(OrderAnswer{{QStringLiteral("a"), QStringLiteral("b")}, false}));
    EXPECT_NE(QuizAnswer(SliderAnswer{qint64(3), true}),
              QuizAnswer(SliderAnswer{qint64(3), false}));
    EXPECT_EQ(QuizAnswer(SliderAnswer{qint64(3), true}).toJson().dump(), R"({"value":3})");
    // A slider value remembers whether it is an integer or a double, so 3 and 3.0 are different
    // answers.
    EXPECT_NE(QuizAnswer(SliderAnswer{qint64(3)}), QuizAnswer(SliderAnswer{3.0}));

    // Keys sort by UTF-16 code units: U+FF5E sorts after U+1F600 (a surrogate pair), unlike
    // code-point or UTF-8 byte order.
    const QuizAnswer wide =
        GapsAnswer{TextMap{{QString::fromUtf8("\xef\xbd\x9e"), QStringLiteral("1")},
                           {QString::fromUtf8("\xf0\x9f\x98\x80"), QStringLiteral("2")},
                           {QStringLiteral("a"), QStringLiteral("0")}}};
    // The emoji starts with the code unit 0xD83D, which is below 0xFF5E, so its key comes second.
    EXPECT_EQ(wide.canonicalText(), QString::fromUtf8(R"({"gaps":{"a":"0","😀":"2","～":"1"}})"));
    EXPECT_EQ(QuizAnswer(ChoiceAnswer{{QStringLiteral("x")}}).toString(),
              QStringLiteral(R"(ChoiceAnswer({"selected":["x"]}))"));
}

TEST(QuizAnswers, SubmissionBodies) {
    // A skipped question is still sent, with a null answer; the checked key is written only when
    // it is true.
    const SubmittedAnswer unanswered{5, std::nullopt, false};
    EXPECT_EQ(unanswered.toJson().dump(), R"({"question_id":5,"answer":null})");
    const SubmittedAnswer checked{6, QuizAnswer(BoolAnswer{true}), true};
    EXPECT_EQ(checked.toJson().dump(),
              R"({"question_id":6,"answer":{"value":true},"checked":true})");

    // A negative duration is written as 0, and the answers keep the order in which they were
    // given.
    const QuizSubmission quiz{QuizMode::exam, {unanswered, checked}, -3};
    EXPECT_EQ(quiz.toJson().dump(),
              R"({"mode":"exam","answers":[{"question_id":5,"answer":null},)"
              R"({"question_id":6,"answer":{"value":true},"checked":true}],"duration_seconds":0})");

    const PracticeSubmission daily{
        PracticeSource::daily, {unanswered}, 40, QStringLiteral("2025-01-09")};
    EXPECT_EQ(
        daily.toJson().dump(),
        R"({"source":"daily","date":"2025-01-09","answers":[{"question_id":5,"answer":null}],"duration_seconds":40})");
    // Without a date the key is left out altogether, while an empty answer list is still written
    // as an array.
    const PracticeSubmission mistakes{PracticeSource::mistakes, {}, -1, std::nullopt};
    EXPECT_EQ(mistakes.toJson().dump(),
              R"({"source":"mistakes","answers":[],"duration_seconds":0})");
}
