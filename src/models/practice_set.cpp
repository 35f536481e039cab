/*
 * Reads the two practice papers and maps the daily status to and from its wire text. The challenge
 * is its state plus the questions, so its reader runs the state reader first and then adds the
 * list.
 */
#include "models/practice_set.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// `unknown` is left out: it is never matched by a text.
constexpr std::array<WireName<DailyStatus>, 3> dailyStatuses{{
    {DailyStatus::available, u"available"},
    {DailyStatus::done, u"done"},
    {DailyStatus::noYear, u"no_year"},
}};

} // namespace

DailyStatus dailyStatusFromWire(const std::optional<QString>& text) {
    return lookupWire(dailyStatuses, text).value_or(DailyStatus::unknown);
}

QString wire(DailyStatus value) {
    // The table has no row for unknown, so it must be answered before wireOf searches there.
    if (value == DailyStatus::unknown)
        return QStringLiteral("unknown");
    return wireOf(dailyStatuses, value);
}

DailyResult DailyResult::fromJson(const Json& json) {
    DailyResult r;
    r.attemptId = integer(json, "attempt_id");
    r.score = asDouble(field(json, "score")).value_or(0.0);
    r.maxScore = asDouble(field(json, "max_score")).value_or(0.0);
    r.percent = asDouble(field(json, "percent")).value_or(0.0);
    r.passed = flag(json, "passed");
    return r;
}

DailyChallengeState DailyChallengeState::fromJson(const Json& json) {
    DailyChallengeState s;
    s.date = text(json, "date");
    s.status = dailyStatusFromWire(optText(json, "status"));
    s.questionsCount = integer(json, "questions_count");
    s.timeLimitSeconds = optInteger(json, "time_limit_seconds");
    // A limit of 0 or less counts as no limit, so callers may rely on at least 1 when one is
    // present.
    if (s.timeLimitSeconds && *s.timeLimitSeconds < 1)
        s.timeLimitSeconds.reset();
    const Json& result = field(json, "result");
    if (result.is_object())
        s.result = DailyResult::fromJson(result);
    return s;
}

DailyChallenge DailyChallenge::fromJson(const Json& json) {
    DailyChallenge c;
    // The cast assigns the base part alone and leaves questions as it was.
    static_cast<DailyChallengeState&>(c) = DailyChallengeState::fromJson(json);
    // Unset and empty differ: no array leaves the list unset, while [] gives a list without
    // questions.
    const Json& questions = field(json, "questions");
    if (questions.is_array())
        c.questions = parseList(questions, &QuizQuestion::fromJson);
    return c;
}

MistakesSet MistakesSet::fromJson(const Json& json) {
    MistakesSet m;
    m.title = text(json, "title");
    m.questions = parseList(field(json, "questions"), &QuizQuestion::fromJson);
    // The questions must be read first, since their number is the fallback: three questions and no
    // total_count give 3.
    m.totalCount = integer(json, "total_count", m.questions.size());
    return m;
}

} // namespace orva::models
