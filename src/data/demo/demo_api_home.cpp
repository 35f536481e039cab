// The home page, the library page and the pupil's favourites.
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_daily.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

constexpr qsizetype kLibraryLessonsCap = 10;
constexpr qsizetype kLibraryFavoritesCap = 20;
constexpr qsizetype kLibraryAttemptsCap = 10;
constexpr qsizetype kLibraryRunsCap = 10;

const QString& favoritesKind() {
    static const QString kind = QStringLiteral("favorites");
    return kind;
}

// The fallback applies when asString yields no value for the setting, so homeBody has a banner
// text without stored settings too.
QString settingText(const DemoSeed& seed, const char* key, const QString& fallback) {
    return asString(field(seed.settings(), key)).value_or(fallback);
}

// Builds the home page as one JSON object and lets HomeData::fromJson read it. For another subject
// the started lessons and the state of the daily challenge are held back, while streak, unread
// count and banner are built the same way.
Task<HomeData> homeBody(DemoFrame& frame) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();
    const bool gated = frame.otherSubject();
    const std::optional<Json> record = context.user();
    // Without a user record the user is read from an empty object, so the greeting is still built.
    const AppUser user = AppUser::fromJson(record ? resources.userJson(*record) : Json::object());
    const QList<const SeedLesson*> started =
        gated ? QList<const SeedLesson*>() : resources.startedLessons();
    const Json home{
        {"greeting", text(resources.greeting(user.firstName()))},
        {"current_year", resources.yearRefOf(context.userYearId())},
        {"continue_learning",
         started.isEmpty() ? Json(nullptr) : resources.continueLearningJson(*started.first())},
        {"daily_challenge", gated ? DemoDaily::placeholder(context) : DemoDaily::state(resources)},
        {"streak", resources.streakJson()},
        {"unread_notifications", resources.unreadCount()},
        {"banner",
         {{"title",
           text(settingText(seed, "banner_title", QStringLiteral("طريقك نحو التفوق في كل موادك")))},
          {"subtitle", text(settingText(seed, "banner_subtitle",
                                        QStringLiteral("دروس، ملخصات، تمارين، تجارب")))},
          {"action", text(settingText(seed, "banner_action", QStringLiteral("years")))}}},
    };
    co_return HomeData::fromJson(home);
}

// Collects the pupil's numbers and recent work. For another subject the lessons, attempts, started
// lessons and lab runs stay empty, while favourites and streak are still given.
Task<LibraryData> libraryBody(DemoFrame& frame) {
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    const DemoSeed& seed = frame.seed();
    const bool gated = frame.otherSubject();

    QList<const SeedLesson*> lessons;
    if (!gated) {
        // The total follows the pupil's year; without a year the lessons of the whole seed count.
        if (const auto yearId = context.userYearId()) {
            for (const SeedUnit* unit : resources.unitsOfYear(*yearId, std::nullopt))
                lessons.append(resources.lessonsOfUnit(unit->id));
        } else {
            for (const SeedLesson& lesson : seed.lessons())
                lessons.append(&lesson);
        }
    }
    // A lesson counts as completed when its progress entry has a completed_at that is not null.
    // The walk goes over the lessons collected above, so progress for a lesson outside the pupil's
    // year is left out.
    qint64 completed = 0;
    for (const SeedLesson* lesson : std::as_const(lessons))
        completed +=
            !field(asMapRef(field(context.progress(), std::to_string(lesson->id))), "completed_at")
                 .is_null();

    // Pairs the sort key with a pointer to the attempt, which avoids copying the JSON. An attempt
    // without submitted_at gets the empty text and, as the order is descending, ends up last.
    QList<std::pair<QString, const Json*>> attempts;
    if (!gated)
        for (const Json& attempt : context.attempts())
            attempts.append(
                {asString(field(attempt, "submitted_at")).value_or(QString()), &attempt});
    std::stable_sort(attempts.begin(), attempts.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Stays null without attempts, which also avoids a division by zero. An attempt without
    // percent adds 0 and still counts: 80, 50 and a missing one give 130 / 3, not 130 / 2.
    Json average = nullptr;
    if (!attempts.isEmpty()) {
        double sum = 0;
        for (const auto& [at, attempt] : std::as_const(attempts))
            sum += asDouble(field(*attempt, "percent")).value_or(0);
        average = DemoResources::round2(sum / double(attempts.size()));
    }
    const QList<Json>& runs = context.labRuns();

    Json continueLearning = Json::array();
    if (!gated) {
        const QList<const SeedLesson*> started = resources.startedLessons();
        for (qsizetype i = 0; i < started.size() && i < kLibraryLessonsCap; ++i)
            continueLearning.push_back(resources.continueLearningJson(*started.at(i)));
    }
    // The six lists are created before filling, so a type without favourites shows as an empty
    // list instead of a missing key. The cap holds for each type on its own: 25 lessons and 3
    // quizzes give 20 and 3.
    Json favorites = Json::object();
    for (const char* kind : {"lesson", "summary", "exercise", "exam", "experiment", "quiz"})
        favorites[kind] = Json::array();
    for (const Json& row : resources.favoritesJson()) {
        Json& list = favorites[field(row, "type").get<std::string>()];
        if (qsizetype(list.size()) < kLibraryFavoritesCap)
            list.push_back(row);
    }
    static const char* const recentKeys[] = {
        "id",      "quiz_id", "source",           "mode",        "title", "score", "max_score",
        "percent", "passed",  "duration_seconds", "submitted_at"};
    Json recent = Json::array();
    // Takes the newest ten, as attempts is already sorted, and copies just the fields in
    // recentKeys, so the rest of the attempt's JSON stays out of the library answer.
    for (qsizetype i = 0; i < attempts.size() && i < kLibraryAttemptsCap; ++i) {
        const Json full = DemoAttempts::attemptJson(resources, *attempts.at(i).second);
        Json row = Json::object();
        for (const char* key : recentKeys)
            row[key] = field(full, key);
        recent.push_back(std::move(row));
    }
    Json runRows = Json::array();
    if (!gated)
        for (qsizetype i = 0; i < runs.size() && i < kLibraryRunsCap; ++i)
            runRows.push_back(resources.labRunSummaryJson(runs.at(i)));

    // The stats use the full counts, not the capped lists: 14 attempts give quizzes_taken 14
    // beside 10 recent rows.
    const Json library{
        {"stats",
         {{"lessons_completed", completed},
          {"lessons_total", lessons.size()},
          {"quizzes_taken", attempts.size()},
          {"average_percent", average},
          {"lab_runs", gated ? 0 : runs.size()},
          {"streak", resources.streakJson()}}},
        {"continue_learning", std::move(continueLearning)},
        {"favorites", std::move(favorites)},
        {"recent_attempts", std::move(recent)},
        {"lab_runs", std::move(runRows)},
    };
    co_return LibraryData::fromJson(library);
}

// Rows that FavoriteItem::tryParse cannot read are skipped, so one odd entry does not spoil the
// list.
Task<QList<FavoriteItem>> favoritesBody(DemoFrame& frame, std::optional<FavoriteType> type) {
    const DemoContext context = frame.context();
    QList<FavoriteItem> items;
    for (const Json& row : frame.resources(context).favoritesJson()) {
        const auto item = FavoriteItem::tryParse(row);
        // The type filter is applied here; the rows are the same either way.
        if (item && (!type || item->type == *type))
            items.append(*item);
    }
    co_return items;
}

// Looks the id up among the seed entries of the given type; a found pointer turns into true. The
// last return covers a value outside the enumerators, and without a default case a compiler can
// warn when a new type is not handled.
bool favoriteTargetExists(const DemoSeed& seed, FavoriteType type, qint64 id) {
    switch (type) {
    case FavoriteType::lesson:
        return seed.lesson(id);
    case FavoriteType::summary:
        return seed.summary(id);
    case FavoriteType::exercise:
        return seed.exercise(id);
    case FavoriteType::exam:
        return seed.exam(id);
    case FavoriteType::experiment:
        return seed.experimentById(id);
    case FavoriteType::quiz:
        return seed.quiz(id);
    }
    return false;
}

// Adding twice does nothing the second time: the early return avoids a duplicate and keeps the
// first created_at. The target must exist in the seed. A new entry goes to the end of the list,
// and the whole list is written back.
Task<void> addFavoriteBody(DemoFrame& frame, FavoriteType type, qint64 id) {
    const DemoContext context = frame.context();
    if (!favoriteTargetExists(frame.seed(), type, id))
        DemoFrame::notFound();
    const QString wireText = wire(type);
    if (context.isFavorite(wireText, id))
        co_return;
    Json list = Json::array();
    for (const Json& entry : context.favorites())
        list.push_back(entry);
    list.push_back(Json{
        {"type", text(wireText)}, {"id", id}, {"created_at", text(models::isoUtc(context.now))}});
    co_await frame.store().write(DemoStore::userKey(favoritesKind(), context.userId),
                                 std::move(list));
}

// Does not look the target up, so a favourite whose target is gone from the seed can still be
// removed. An entry is dropped when both type and id match; if none does, the same entries are
// written again.
Task<void> removeFavoriteBody(DemoFrame& frame, FavoriteType type, qint64 id) {
    const DemoContext context = frame.context();
    const QString wireText = wire(type);
    Json kept = Json::array();
    for (const Json& entry : context.favorites())
        if (asString(field(entry, "type")) != wireText || asInt(field(entry, "id")) != id)
            kept.push_back(entry);
    co_await frame.store().write(DemoStore::userKey(favoritesKind(), context.userId),
                                 std::move(kept));
}

} // namespace

Task<HomeData> DemoPhysicsApi::home() {
    return m_frame->run(true, &homeBody);
}

Task<LibraryData> DemoPhysicsApi::library() {
    return m_frame->run(true, &libraryBody);
}

Task<QList<FavoriteItem>> DemoPhysicsApi::favorites(std::optional<FavoriteType> type) {
    return m_frame->run(true, &favoritesBody, type);
}

Task<void> DemoPhysicsApi::addFavorite(FavoriteType type, qint64 id) {
    return m_frame->run(true, &addFavoriteBody, type, id);
}

Task<void> DemoPhysicsApi::removeFavorite(FavoriteType type, qint64 id) {
    return m_frame->run(true, &removeFavoriteBody, type, id);
}

} // namespace orva::data
