// Quiz papers on the demo backend: seeded orders that hold until a submission, the served
// payload of every question type, and the slider's starting value.
#include "core/util/crc32.h"
#include "core/util/seeded_random.h"
#include "demo_quiz_play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orva::data::test {
namespace {

class DemoQuizDeliveryTest : public DemoQuizPlayFixture {
protected:
    const SeedQuestion& question(qint64 id) { return *seed().question(id); }
    Json served(qint64 id, bool shuffle, bool shuffleOptions, const QString& seedText = "1:4:0") {
        DemoFrame& frame = api().frame();
        const DemoContext context = frame.context();
        return frame.resources(context).servedPayload(question(id), seedText, shuffle,
                                                      shuffleOptions);
    }
};

QStringList itemKeys(const Json& payload, const char* role = nullptr) {
    QStringList keys;
    for (const Json& item : payload.at("items"))
        if (!role || item.at("role") == role)
            keys.append(QString::fromStdString(item.at("key").get<std::string>()));
    return keys;
}

QStringList texts(const Json& list) {
    QStringList out;
    for (const Json& item : list)
        out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

TEST_F(DemoQuizDeliveryTest, PaperIsRepeatableUntilSubmittedAndDiffersPerPupil) {
    const qint64 pupil = signIn();
    const Quiz first = settle(api().quiz(kPlayQuiz));
    ASSERT_EQ(first.questions.size(), 12);
    const Json printed = quizJsonNow(kPlayQuiz);
    EXPECT_EQ(quizJsonNow(kPlayQuiz), printed); // orders, banks and slider starts alike
    QList<qint64> order;
    for (const Json& q : printed.at("questions"))
        order.append(q.at("id").get<qint64>());
    EXPECT_EQ(idsOf(first.questions), order);
    QList<qint64> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(order, sorted); // shuffled

    settle(api().submitQuiz(kPlayQuiz, paper({})));
    const Json second = quizJsonNow(kPlayQuiz);
    EXPECT_NE(second.at("questions"), printed.at("questions"));
    EXPECT_EQ(quizJsonNow(kPlayQuiz), second);

    settle(api().logout());
    ASSERT_NE(signIn(QStringLiteral("other@example.com")), pupil);
    EXPECT_NE(quizJsonNow(kPlayQuiz).at("questions"), printed.at("questions"));

    // A quiz without question shuffling keeps the seed order; references are filled in.
    const Json q1 = quizJsonNow(1);
    EXPECT_EQ(q1.at("questions").at(0).at("id"), 1);
    EXPECT_EQ(q1.at("lesson").at("id"), 1);
    EXPECT_EQ(q1.at("unit").at("id"), 1);
    EXPECT_EQ(failure(api().quiz(99)).status(), 404);
}

TEST_F(DemoQuizDeliveryTest, NoAnswerKeyOrExplanationIsServed) {
    signIn();
    const std::string text = quizJsonNow(kPlayQuiz).dump();
    for (const char* secret : {"LEAK", "EXPLAIN", "correct", "pairs", "target", "order\""})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // An unpublished quiz and its questions are not there at all.
    EXPECT_EQ(failure(api().quiz(kDraftQuiz)).status(), 404);
    EXPECT_EQ(failure(api().checkQuestion(kDraftQuestion, truth(true))).status(), 404);
    EXPECT_EQ(failure(api().checkQuizAnswer(kDraftQuiz, kDraftQuestion, truth(true))).status(),
              404);
}

TEST_F(DemoQuizDeliveryTest, ServedPayloadOfEveryType) {
    signIn();
    const qint64 q = kFirstPlayQuestion;
    // Shuffled lists are compared as sets here and checked for order below.
    const Json single = served(q, true, true);
    EXPECT_EQ(single.at("layout"), "grid2");
    EXPECT_EQ(itemKeys(single).size(), 5); // the item whose key is a number is left out
    const Json singleInOrder = served(q, true, false);
    EXPECT_EQ(itemKeys(singleInOrder), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(singleInOrder.at("items").at(1).at("text"), "2");
    EXPECT_TRUE(singleInOrder.at("items").at(2).at("text").is_null());
    EXPECT_NE(itemKeys(single), itemKeys(singleInOrder));

    const Json multiple = served(q + 1, true, true); // fixed order wins over shuffling
    EXPECT_EQ(itemKeys(multiple), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(multiple.at("select_count_hint"), 2);
    EXPECT_EQ(multiple.at("layout"), "list");

    const Json truth = served(q + 2, true, true);
    EXPECT_EQ(truth.at("labels"), (Json{{"true", "Yes"}, {"false", "خطأ"}}));

    const Json blanks = served(q + 3, true, false);
    ASSERT_EQ(blanks.at("gaps").size(), 4); // the gap with a numeric id is left out
    EXPECT_EQ(texts(blanks.at("gaps").at(0).at("choices")), (QStringList{"x", "y", "z", "w"}));
    EXPECT_EQ(blanks.at("gaps").at(1).at("input"), "text"); // "date" is served as text
    EXPECT_EQ(blanks.at("gaps").at(1).at("size"), "short");
    EXPECT_EQ(blanks.at("gaps").at(2).at("unit_suffix"), "m");
    EXPECT_TRUE(blanks.at("gaps").at(2).at("size").is_null());
    EXPECT_EQ(blanks.at("gaps").at(3).at("size"), "long");
    const QStringList bank = texts(blanks.at("word_bank")); // shuffled even with options fixed
    EXPECT_EQ(bank.size(), 5);
    EXPECT_NE(bank, (QStringList{"p", "q", "r", "s", "t"}));
    EXPECT_NE(texts(served(q + 3, true, true).at("gaps").at(0).at("choices")),
              (QStringList{"x", "y", "z", "w"}));

    const Json numeric = served(q + 4, true, false);
    EXPECT_NE(texts(numeric.at("unit_choices")), (QStringList{"m", "cm", "km", "mm", "dm"}));
    EXPECT_TRUE(numeric.at("unit").is_null());
    EXPECT_EQ(numeric.at("allow_scientific"), true);
    EXPECT_EQ(numeric.at("placeholder"), "القيمة");

    const Json matching = served(q + 5, true, false);
    EXPECT_EQ(itemKeys(matching, "left"), (QStringList{"l1", "l2", "l3", "l4"}));
    EXPECT_NE(itemKeys(matching, "right"), (QStringList{"r1", "r2", "r3", "r4"}));
    EXPECT_NE(itemKeys(served(q + 5, true, true), "left"), (QStringList{"l1", "l2", "l3", "l4"}));

    // Two items: whichever way the shuffle falls, the correct order is never served.
    for (const QString seedText : {"1:4:0", "1:4:1", "2:4:0", "x"})
        EXPECT_EQ(itemKeys(served(q + 6, true, false, seedText)), (QStringList{"o2", "o1"}));
    EXPECT_EQ(itemKeys(served(q + 6, false, true)), (QStringList{"o1", "o2"}));

    EXPECT_EQ(served(q + 7, true, true).at("max_len"), 1000);
    const Json classes = served(q + 8, true, true);
    EXPECT_EQ(itemKeys(classes).mid(0, 2), (QStringList{"c1", "c2"}));
    EXPECT_NE(itemKeys(classes, "item"), (QStringList{"i1", "i2", "i3", "i4", "i5"}));
    EXPECT_EQ(served(q + 9, true, true).at("columns"), 2);
    EXPECT_EQ(served(q + 10, true, true).at("max_points"), 5);

    const Json slider = served(q + 11, true, true);
    EXPECT_TRUE(slider.at("initial").is_number_integer());
    const qint64 start = slider.at("initial").get<qint64>();
    EXPECT_TRUE(start <= 3 || start >= 7) << start;

    // Without shuffling (a review) every list keeps the seed order and there is no start.
    for (qint64 id = q; id < q + 12; ++id) {
        const Json plain = served(id, false, true);
        QStringList keys = itemKeys(plain);
        if (id != q + 8) { // categories come first by design
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << id;
        }
        if (plain.contains("word_bank")) {
            EXPECT_EQ(texts(plain.at("word_bank")), (QStringList{"p", "q", "r", "s", "t"}));
        }
        if (plain.contains("initial")) {
            EXPECT_TRUE(plain.at("initial").is_null());
        }
    }
}

TEST_F(DemoQuizDeliveryTest, SliderStartIsNeverCorrect) {
    const auto initial = [](const char* payload, const char* key, const QString& seedText) {
        return DemoResources::sliderInitial(Json::parse(payload), Json::parse(key), seedText);
    };
    // Threshold 1 (a tenth of the range beats half a step): 4, 5 and 6 are never drawn.
    for (int i = 0; i < 200; ++i) {
        const Json v =
            initial(R"({"min": 0, "max": 10, "step": 1})", R"({"target": 5})", QString::number(i));
        ASSERT_TRUE(v.is_number_integer());
        EXPECT_GT(std::abs(v.get<qint64>() - 5), 1);
    }
    const struct {
        const char* payload;
        const char* key;
        Json expected;
    } cases[] = {
        // No position beyond the tolerance: the end farther from the target, 0 on a tie.
        {R"({"min": 0, "max": 1, "step": 1})",
         R"({"target": 0, "tol": {"type": "abs", "value": 5}})", 1},
        {R"({"min": 0, "max": 1, "step": 1})",
         R"({"target": 0.5, "tol": {"type": "abs", "value": 5}})", 0},
        {R"({"min": 2, "max": 2, "step": 1})", "{}", 2.0},
        {R"({"min": 2, "max": 5, "step": 0})", "{}", 2.0},
        {R"({"max": 5, "step": 1})", "{}", nullptr},
        // Decimals: the exact value rounded, halves away from zero.
        {R"({"min": 0.125, "max": 0.126, "step": 1, "decimals": 2})",
         R"({"target": 5, "tol": {"type": "abs", "value": 100}})", 0.13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(initial(c.payload, c.key, "s"), c.expected);
    }

    // A tiny step over a wide range: answered at once, outside the threshold, on the grid.
    const Json wide =
        initial(R"({"min": 0, "max": 100, "step": 1e-9, "decimals": 6})", R"({"target": 50})", "s");
    ASSERT_TRUE(wide.is_number_float());
    EXPECT_GT(std::abs(wide.get<double>() - 50), 10);

    // The bisection picks what walking every position picks.
    const auto walked = [](double min, double max, double step, double target,
                           const QString& seedText) {
        const qint64 n = qint64(std::llround((max - min) / step));
        const double threshold = std::max(step / 2, (max - min) * 0.1);
        QList<double> candidates;
        for (qint64 i = 0; i <= n; ++i) {
            const double p = std::min(min + double(i) * step, max);
            if (std::fabs(p - target) > threshold)
                candidates.append(p);
        }
        core::XorShift32 random = core::XorShift32::fromText(seedText);
        return candidates.at(qsizetype(random.next() % quint32(candidates.size())));
    };
    for (int i = 0; i < 50; ++i) {
        const QString seedText = QStringLiteral("w%1").arg(i);
        const double target = 0.3 + 0.07 * i;
        const Json v = DemoResources::sliderInitial(
            Json{{"min", -1.5}, {"max", 4.25}, {"step", 0.05}, {"decimals", 6}},
            Json{{"target", target}}, seedText);
        EXPECT_NEAR(v.get<double>(), walked(-1.5, 4.25, 0.05, target, seedText), 1e-9) << i;
    }

    // A seed text whose CRC is 0 draws as the fallback seed does.
    EXPECT_EQ(core::crc32(QStringLiteral("vUicdN")), 0u);
    EXPECT_EQ(core::crc32(QStringLiteral("a0vr0H")), 0x6D2B79F5u);
    const char* grid = R"({"min": 0, "max": 1000, "step": 1})";
    EXPECT_EQ(initial(grid, "{}", "vUicdN"), initial(grid, "{}", "a0vr0H"));
    EXPECT_NE(initial(grid, "{}", "vUicdN"), initial(grid, "{}", "vUicdM"));
}

} // namespace
} // namespace orva::data::test
