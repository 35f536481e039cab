/*
 * Builds the home screen record from one JSON object. The lesson to continue is optional and stays
 * empty unless an object was sent, while the challenge and the streak are always read, so callers
 * get a record for both.
 */
#include "models/home.h"

#include "models/model_json.h"

#include <algorithm>

namespace orva::models {

ContinueLearning ContinueLearning::fromJson(const Json& json) {
    ContinueLearning c;
    // `lesson_id` is listed ahead of the plain `id`. With neither, or with an unreadable value,
    // the id is 0.
    if (const Json* id = firstOfRef(json, {"lesson_id", "id"}))
        c.lessonId = asInt(*id).value_or(0);
    c.title = text(json, "title");
    c.unitNumber = integer(json, "unit_number");
    c.unitTitle = text(json, "unit_title");
    c.thumbnailUrl = optText(json, "thumbnail_url");
    // Keeps the documented range whatever was sent: 140 becomes 100 and -5 becomes 0.
    c.progressPercent = std::clamp<qint64>(integer(json, "progress_percent"), 0, 100);
    c.lastOpenedAt = instant(json, "last_opened_at");
    return c;
}

StreakDay StreakDay::fromJson(const Json& json) {
    return StreakDay{flag(json, "active")};
}

Streak Streak::fromJson(const Json& json) {
    Streak s;
    s.current = integer(json, "current");
    s.best = integer(json, "best");
    // The list is as long as the one sent; it is not padded to seven days.
    s.week = parseList(field(json, "week"), &StreakDay::fromJson);
    return s;
}

HomeData HomeData::fromJson(const Json& json) {
    HomeData h;
    if (const Json& next = field(json, "continue_learning"); next.is_object())
        h.continueLearning = ContinueLearning::fromJson(next);
    h.dailyChallenge = DailyChallengeState::fromJson(asMapRef(field(json, "daily_challenge")));
    h.streak = Streak::fromJson(asMapRef(field(json, "streak")));
    return h;
}

} // namespace orva::models
