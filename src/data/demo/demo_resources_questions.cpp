// Quiz papers as served: the question maps with the payload a pupil may see, shuffled by
// seed texts so that a pupil gets the same paper until they submit it.
#include "core/util/seeded_random.h"
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Turns stored quiz questions into the JSON of a paper, with each shuffle driven by a generator
// seeded from text, so equal seed text gives an equal paper. The quiz seed holds the user, the
// quiz and the number of attempts; question ids and list tags are appended to it so that the lists
// are shuffled independently. The payload is rebuilt field by field for each question type instead
// of being copied, so a stored field not named there is not served. The answer key is consulted
// only for ordering and slider questions, to steer the start state away from the solution.
template <class T> QList<T> shuffledWith(const QList<T>& items, const QString& seedText) {
    core::XorShift32 random = core::XorShift32::fromText(seedText);
    return core::seededShuffle(items, random);
}

// A text, or the text form of another value; null stays null.
Json servedText(const Json& value) {
    if (value.is_null())
        return nullptr;
    return textOrNull(asString(value));
}

Json textsJson(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& t : texts)
        list.push_back(text(t));
    return list;
}

Json listJson(const QList<Json>& items) {
    Json list = Json::array();
    for (const Json& item : items)
        list.push_back(item);
    return list;
}

// The fallback is read as UTF-8 because callers pass Arabic literals, which a Latin-1 reading
// would garble.
Json textOr(const Json& value, const char* fallback) {
    return text(asString(value).value_or(QString::fromUtf8(fallback)));
}

// Only a real JSON boolean counts; a number such as 1 or the text "true" gives the fallback.
Json boolOr(const Json& value, bool fallback) {
    return value.is_boolean() ? value.get<bool>() : fallback;
}

Json mediaJson(const std::optional<Json>& media) {
    // A question without media gets null, while one with media gets the full set of fields, with
    // "image" as the kind when none is stored.
    if (!media)
        return nullptr;
    const Json& m = *media;
    return Json{
        {"kind", text(core::read::text(m, "kind", QStringLiteral("image")))},
        {"url", textOrNull(optText(m, "url"))},
        {"mime", textOrNull(optText(m, "mime"))},
        {"alt", textOrNull(optText(m, "alt"))},
        {"width", intOrNull(optInteger(m, "width"))},
        {"height", intOrNull(optInteger(m, "height"))},
        {"duration_seconds", intOrNull(optInteger(m, "duration_seconds"))},
    };
}

bool sameKeys(const QList<Json>& items, const QStringList& order) {
    // Comparing the sizes first also keeps order.at(i) within range in the loop.
    if (items.size() != order.size())
        return false;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (asString(field(items.at(i), "key")) != order.at(i))
            return false;
    return true;
}

// Rounds the exact binary value to `decimals` places, halves away from zero.
double roundExactDecimals(double x, int decimals) {
    // Infinity and NaN print without a decimal point, so the digit handling below could not work
    // on them.
    if (!std::isfinite(x))
        return x;
    // The largest double has 309 digits before the point; with the point, 1100 decimals and the
    // terminator that is 1411 characters. A double needs at most 1074 decimals to be written
    // exactly, so the printed text is not rounded itself.
    std::vector<char> buffer(1500);
    std::snprintf(buffer.data(), buffer.size(), "%.1100f", std::fabs(x));
    std::string digits(buffer.data());
    const auto point = digits.find('.');
    // Keeps the digits up to the wanted place and looks at the one after it. At two decimals 0.125
    // keeps "0.12" and sees 5, giving 0.13, while 1.005 is stored slightly below that value, sees
    // 4 and gives 1.00.
    std::string kept = digits.substr(0, point + 1 + decimals);
    const char next = digits[point + 1 + decimals];
    if (next >= '5') {
        // Carry one into the last kept digit.
        qsizetype i = qsizetype(kept.size()) - 1;
        // The carry runs left through nines and steps over the point. For 9.97 at one decimal,
        // "9.9" becomes "0.0" with the carry left over, and the inserted 1 makes it "10.0".
        while (i >= 0) {
            if (kept[i] == '.') {
                --i;
                continue;
            }
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    const double magnitude = std::strtod(kept.c_str(), nullptr);
    // The digits were taken from the absolute value, so the sign is put back here; this is what
    // rounds negative halves away from zero.
    return x < 0 ? -magnitude : magnitude;
}

} // namespace

// User 7 on quiz 12 gets "7:12:0" before the first attempt and "7:12:1" after it. Reopening the
// quiz between attempts therefore repeats the paper, and a new attempt record changes it.
QString DemoResources::quizSeedText(const SeedQuiz& quiz) const {
    return QStringLiteral("%1:%2:%3")
        .arg(m_context->userId)
        .arg(quiz.id)
        .arg(attemptsOfQuiz(quiz.id).size());
}

Json DemoResources::quizJson(const SeedQuiz& quiz) const {
    const QString seedText = quizSeedText(quiz);
    QList<const SeedQuestion*> questions;
    for (const SeedQuestion& question : quiz.questions)
        questions.append(&question);
    // The suffix keeps the question order independent of the option orders, which extend the same
    // text with a question id.
    if (quiz.shuffleQuestions)
        questions = shuffledWith(questions, seedText + QStringLiteral(":questions"));
    Json json = quizSummaryJson(quiz);
    json["lesson"] = lessonRefOf(quiz.lessonId);
    json["unit"] = unitRefOf(quiz.unitId);
    Json list = Json::array();
    for (const SeedQuestion* question : std::as_const(questions))
        list.push_back(questionJson(*question, seedText));
    json["questions"] = std::move(list);
    return json;
}

Json DemoResources::questionJson(const SeedQuestion& question, const QString& seedText,
                                 bool shuffle, bool withOrigin) const {
    // The quiz may be missing from the seed. Options are then treated as shufflable, and the
    // origin carries an empty title with null unit and lesson.
    const SeedQuiz* quiz = m_context->seed.quiz(question.quizId);
    Json json{
        {"id", question.id},
        {"type", text(question.type)},
        {"stem", text(question.stem)},
        {"media", mediaJson(question.media)},
        {"points", question.points},
        {"difficulty", text(question.difficulty)},
        {"payload", servedPayload(question, seedText, shuffle, quiz ? quiz->shuffleOptions : true)},
    };
    if (withOrigin)
        json["origin"] = Json{
            {"quiz_id", question.quizId},
            {"quiz_title", text(quiz ? quiz->title : QString())},
            {"unit_id", quiz ? Json(quiz->unitId) : Json(nullptr)},
            {"lesson_id", quiz ? intOrNull(quiz->lessonId) : Json(nullptr)},
        };
    return json;
}

Json DemoResources::servedPayload(const SeedQuestion& question, const QString& seedText,
                                  bool shuffle, bool shuffleOptions) const {
    const Json& p = question.payload;
    const Json* storedKey = m_context->seed.answerKeyOf(question.id);
    const Json& key = storedKey ? asMapRef(*storedKey) : asMapRef(Json());
    const QList<Json> rows = asMapList(field(p, "items"));

    // Collects the rows of one role in stored order and skips those whose key is not a string.
    // Each item is rebuilt with four fields, so anything else stored on a row stays out of the
    // paper.
    const auto role = [&rows](const char* r) {
        QList<Json> items;
        for (const Json& row : rows) {
            const Json& itemKey = field(row, "key");
            if (asString(field(row, "role")) != QString::fromLatin1(r) || !itemKey.is_string())
                continue;
            items.append(Json{{"key", itemKey},
                              {"role", r},
                              {"text", servedText(field(row, "text"))},
                              {"image_url", servedText(field(row, "image_url"))}});
        }
        return items;
    };
    // For question 31 under "7:12:0" the option list is seeded with "7:12:0:31:option". Changing a
    // tag changes the order that pupils see for that list.
    const QString questionSeed = seedText + u':' + QString::number(question.id) + u':';
    const auto shuffled = [&](const auto& list, const QString& tag, bool when = true) {
        // Both flags must be true: shuffle covers the whole question, while `when` carries the
        // condition for one list. Otherwise the list keeps its stored order.
        return shuffle && when ? shuffledWith(list, questionSeed + tag) : list;
    };
    // Only a JSON true in fixed_order pins the options; a missing field leaves the quiz setting in
    // charge.
    const bool optionsShuffle = shuffleOptions && field(p, "fixed_order") != Json(true);
    const auto options = [&] {
        return listJson(shuffled(role("option"), QStringLiteral("option"), optionsShuffle));
    };
    const auto layout = [&] {
        return Json(asString(field(p, "layout")) == QStringLiteral("grid2") ? "grid2" : "list");
    };
    // Types that have no items still serve an empty array, so "items" is present for each question
    // type.
    const Json noItems = Json::array();

    const QString type = question.type;
    if (type == u"single_choice")
        return Json{{"layout", layout()}, {"items", options()}};
    if (type == u"multiple_choice")
        return Json{{"layout", layout()},
                    {"select_count_hint", intOrNull(asInt(field(p, "select_count")))},
                    {"items", options()}};
    if (type == u"true_false") {
        const Json labels = asMap(field(p, "labels"));
        return Json{{"labels", Json{{"true", textOr(field(labels, "true"), "صح")},
                                    {"false", textOr(field(labels, "false"), "خطأ")}}},
                    {"items", noItems}};
    }
    if (type == u"fill_blank") {
        Json gaps = Json::array();
        for (const Json& gap : asMapList(field(p, "gaps"))) {
            // A gap without a string id is dropped, since the id is served with the gap and also
            // seeds the order of its choices.
            const Json& id = field(gap, "id");
            if (!id.is_string())
                continue;
            const QString gapId = asString(id).value_or(QString());
            QString input = asString(field(gap, "input")).value_or(QString());
            // An unknown or missing input kind becomes "text" before the fields below are chosen,
            // so such a gap also gets a size.
            if (input != u"text" && input != u"choice" && input != u"number")
                input = QStringLiteral("text");
            Json size = nullptr;
            // Size, choices and unit suffix each belong to one input kind and stay null for the
            // others. A text gap is "short" unless it is marked "long".
            if (input == u"text")
                size = asString(field(gap, "size")) == QStringLiteral("long") ? "long" : "short";
            Json choices = nullptr;
            // The gap id is part of the tag, so two gaps with the same choices are shuffled
            // separately.
            if (input == u"choice")
                choices = textsJson(shuffled(stringList(field(gap, "choices")),
                                             QStringLiteral("gap:") + gapId, shuffleOptions));
            gaps.push_back(Json{
                {"id", id},
                {"input", text(input)},
                {"size", size},
                {"choices", choices},
                {"unit_suffix",
                 input == u"number" ? textOrNull(asString(field(gap, "unit"))) : Json()},
                {"placeholder", textOrNull(asString(field(gap, "placeholder")))},
            });
        }
        // The word bank is shuffled whenever shuffle is on, even if the quiz keeps its options
        // fixed. Without a stored array it is null, which differs from an empty bank.
        const Json& bank = field(p, "word_bank");
        return Json{{"gaps", gaps},
                    {"word_bank", bank.is_array() ? textsJson(shuffled(stringList(bank),
                                                                       QStringLiteral("word_bank")))
                                                  : Json()},
                    {"word_bank_reusable", false},
                    {"items", noItems}};
    }
    if (type == u"numeric") {
        QString mode = asString(field(p, "unit_mode")).value_or(QString());
        // An unknown mode falls back to "none". The unit is then served only for "fixed" and the
        // choices only for "choose", so the mode decides which of the two can be non-null.
        if (mode != u"none" && mode != u"fixed" && mode != u"choose" && mode != u"free")
            mode = QStringLiteral("none");
        return Json{{"unit_mode", text(mode)},
                    {"unit", mode == u"fixed" ? textOrNull(asString(field(p, "unit"))) : Json()},
                    {"unit_choices", mode == u"choose"
                                         ? textsJson(shuffled(stringList(field(p, "unit_choices")),
                                                              QStringLiteral("units")))
                                         : Json()},
                    {"allow_scientific", boolOr(field(p, "allow_scientific"), true)},
                    {"placeholder", textOr(field(p, "placeholder"), "القيمة")},
                    {"items", noItems}};
    }
    if (type == u"matching") {
        QList<Json> items = shuffled(role("left"), QStringLiteral("left"), shuffleOptions);
        // The right column ignores shuffleOptions, so it is mixed even when the left column stays
        // in stored order. Left items come first in the combined list, and the role field tells
        // them apart.
        items.append(shuffled(role("right"), QStringLiteral("right")));
        return Json{{"left_title", textOr(field(p, "left_title"), "العناصر")},
                    {"right_title", textOr(field(p, "right_title"), "ما يناسبها")},
                    {"one_to_one", boolOr(field(p, "one_to_one"), true)},
                    {"items", listJson(items)}};
    }
    if (type == u"ordering") {
        // If the key order is A, B, C and the shuffle yields the same, B, C, A is served: the
        // first item is taken out and appended. A single item has no other order, hence the size
        // test.
        QList<Json> items = shuffled(role("item"), QStringLiteral("item"));
        // A shuffle that happens to give the correct order is not served as it is.
        if (shuffle && items.size() > 1 && sameKeys(items, stringList(field(key, "order"))))
            items.append(items.takeFirst());
        return Json{{"start_label", textOr(field(p, "start_label"), "الأول")},
                    {"end_label", textOr(field(p, "end_label"), "الأخير")},
                    {"items", listJson(items)}};
    }
    // max_len is held between 1 and 1000: a stored 5000 becomes 1000, 0 becomes 1, and a missing
    // value gives 300.
    if (type == u"short_answer")
        return Json{
            {"multiline", boolOr(field(p, "multiline"), false)},
            {"max_len", std::clamp<qint64>(asInt(field(p, "max_len")).value_or(300), 1, 1000)},
            {"placeholder", textOr(field(p, "placeholder"), "اكتب إجابتك…")},
            {"items", noItems}};
    if (type == u"classification") {
        // Categories keep their stored order and precede the items; only the items are shuffled,
        // whatever shuffleOptions says.
        QList<Json> items = role("category");
        items.append(shuffled(role("item"), QStringLiteral("item")));
        return Json{{"layout", "bins"}, {"items", listJson(items)}};
    }
    // Three columns are served only when exactly 3 is stored; any other value gives two.
    if (type == u"image_choice")
        return Json{{"multiple", boolOr(field(p, "multiple"), false)},
                    {"columns", asInt(field(p, "columns")) == 3 ? 3 : 2},
                    {"aspect", asDouble(field(p, "aspect")).value_or(1.0)},
                    {"items", options()}};
    if (type == u"hotspot")
        return Json{
            {"max_points", std::clamp<qint64>(asInt(field(p, "max_points")).value_or(1), 1, 5)},
            {"marker", textOr(field(p, "marker"), "pin")},
            {"items", noItems}};
    if (type == u"slider") {
        Json ticks = nullptr;
        // Ticks stay null unless an array is stored, and entries that are not numbers are left out
        // of it.
        if (field(p, "ticks").is_array()) {
            ticks = Json::array();
            for (const Json& tick : field(p, "ticks"))
                if (tick.is_number())
                    ticks.push_back(tick);
        }
        const QString sliderSeed =
            seedText + u':' + QString::number(question.id) + QStringLiteral(":initial");
        return Json{{"min", field(p, "min")},
                    {"max", field(p, "max")},
                    {"step", field(p, "step")},
                    {"unit", textOrNull(asString(field(p, "unit")))},
                    {"ticks", ticks},
                    {"decimals", asInt(field(p, "decimals")).value_or(0)},
                    {"label", textOrNull(asString(field(p, "label")))},
                    {"initial", shuffle ? sliderInitial(p, key, sliderSeed) : Json()},
                    {"items", noItems}};
    }
    // An unknown type serves only the empty items list.
    return Json{{"items", noItems}};
}

// Chooses a repeatable start position on the slider's step grid that lies away from the target.
// The grid positions far enough below and above the target are counted as one range, and the
// seeded generator picks an index from it.
Json DemoResources::sliderInitial(const Json& payload, const Json& key, const QString& seedText) {
    const auto min = asDouble(field(payload, "min"));
    const auto max = asDouble(field(payload, "max"));
    const auto step = asDouble(field(payload, "step"));
    // The limit of 0 to 6 keeps the digit index in roundExactDecimals within the printed text.
    const int decimals =
        int(std::clamp<qint64>(asInt(field(payload, "decimals")).value_or(0), 0, 6));
    // Written as negated comparisons so that NaN fails them too. An unusable range starts at its
    // minimum, or at null when there is none.
    if (!min || !max || !step || !(*step > 0) || !(*max > *min))
        return min ? Json(*min) : Json(nullptr);

    const double target = asDouble(field(key, "target")).value_or(*min);
    // Positions are exact integers in a double up to 2^53; beyond that steps no longer differ.
    constexpr qint64 kMaxSteps = qint64(1) << 53;
    const double steps = (*max - *min) / *step;
    // n is the index of the last position, so 0 to 10 in steps of 1 gives n = 10 and eleven
    // positions. The finite test catches a division that overflowed.
    const qint64 n = std::isfinite(steps) && steps < double(kMaxSteps)
                         ? core::roundToInt(steps).value_or(kMaxSteps)
                         : kMaxSteps;

    const Json& tol = asMapRef(field(key, "tol"));
    const auto value = asDouble(field(tol, "value"));
    const auto kind = asString(field(tol, "type"));
    // Half a step applies unless the key gives its own tolerance. A relative one is a percentage
    // of the target: 5 with target 200 gives 10. Negative values count as 0.
    double tolerance = *step / 2;
    if (kind == QStringLiteral("abs") && value)
        tolerance = std::max(*value, 0.0);
    else if (kind == QStringLiteral("rel") && value)
        tolerance = std::max(*value, 0.0) / 100 * std::fabs(target);
    // The start keeps at least a tenth of the range from the target, even when the tolerance is
    // tiny.
    const double threshold = std::max(tolerance, (*max - *min) * 0.1);

    // The cap at max covers a range that is not a whole number of steps, where the last index
    // could overshoot.
    const auto position = [&](qint64 i) { return std::min(*min + double(i) * *step, *max); };
    // Positions never decrease with the index, so the ones far enough from the target are a
    // prefix below it and a suffix above it; find both ends by bisection instead of walking
    // every position (a tiny step over a wide range has billions).
    const auto firstIndex = [n](const std::function<bool(qint64)>& holds) {
        qint64 lo = 0, hi = n + 1; // first index in [lo, hi) where `holds`, else n + 1
        // Works only for a condition that turns from false to true once as the index grows.
        // Halving keeps even the largest n to about 54 rounds.
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (holds(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const qint64 below = firstIndex([&](qint64 i) { return !(position(i) - target < -threshold); });
    const qint64 above = firstIndex([&](qint64 i) { return position(i) - target > threshold; });
    // For 0 to 10 in steps of 1, target 5 and threshold 1, positions 0 to 3 qualify below and 7 to
    // 10 above. So below is 4, above is 7, and there are 4 + (11 - 7) = 8 candidates.
    const qint64 candidates = below + (n + 1 - above);

    qint64 index;
    if (candidates > 0) {
        core::XorShift32 random = core::XorShift32::fromText(seedText);
        const qint64 pick = qint64(random.next() % quint64(candidates));
        // Joins the two groups over the gap around the target. In the example above, pick 3 stays
        // index 3 and pick 5 becomes 7 + (5 - 4) = 8.
        index = pick < below ? pick : above + (pick - below);
    } else {
        // No position is far enough away when the tolerance covers the range, so the end farther
        // from the target is used, and the minimum on a tie.
        index = std::fabs(position(0) - target) >= std::fabs(position(n) - target) ? 0 : n;
    }
    // Multiplying by the step leaves binary noise: 3 * 0.1 is slightly above 0.3 and is rounded
    // back at one decimal.
    const double start = roundExactDecimals(position(index), decimals);
    // Without decimals the value is returned as an integer, so the JSON holds 3 and not 3.0.
    if (decimals == 0)
        return core::roundToInt(start).value_or(0);
    return start;
}

} // namespace orva::data
