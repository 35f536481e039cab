// The greeting, the study streak, the lessons to continue and the favourite rows.
#include "core/util/local_day.h"
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <QDate>

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Builds the pupil's home data: the greeting, the study streak, the lessons to continue and the
// favourites. All of it is read from the context's time, locale and stored records, then matched
// with seed rows by id. Records whose target isn't in the seed are dropped, so the lists can be
// shorter than what is stored. Both lists are ordered newest first by comparing stored times as
// text, which is right only while those times share one sortable format.
constexpr int kBestStreakDays = 366;
constexpr int kWeekDays = 7;

QString greetingPhrase(const QString& locale, int hour) {
    // French has a single change in the day: 4 to 17 is daytime, and the rest, including 0 to 3,
    // is evening.
    if (locale == u"fr")
        return hour >= 4 && hour <= 17 ? QStringLiteral("Bonjour, ") : QStringLiteral("Bonsoir, ");
    if (locale == u"en") {
        // English splits the day in three: 4 to 11, 12 to 17, and the rest. At 3 in the morning
        // the greeting is still the evening one.
        if (hour >= 4 && hour <= 11)
            return QStringLiteral("Good morning, ");
        return hour >= 12 && hour <= 17 ? QStringLiteral("Good afternoon, ")
                                        : QStringLiteral("Good evening, ");
    }
    // Serves Arabic and any other locale. It changes at noon, so 12 already gets the evening
    // phrase.
    return hour >= 4 && hour <= 11 ? QStringLiteral("صباح الخير، ")
                                   : QStringLiteral("مساء الخير، ");
}

} // namespace

// The hour comes from the app's local time, not from the device's time zone setting or from UTC.
// Each phrase ends with its own comma and space, so the name is simply appended.
QString DemoResources::greeting(const QString& name) const {
    return greetingPhrase(m_context->locale, core::LocalTime::hourOf(m_context->now)) + name;
}

Json DemoResources::streakJson() const {
    const QStringList& list = m_context->activityDays();
    // A set makes each day lookup cheap, which matters with several hundred lookups per call, and
    // it also removes duplicate days.
    const QSet<QString> days(list.begin(), list.end());
    // The UTC+1 calendar keeps no daylight saving, so a day back is a calendar day back.
    const QDate today = QDate::fromString(m_context->today(), Qt::ISODate);
    // Takes a number of days back from today, with 0 for today itself. Days are compared as ISO
    // text, so the stored days must have that same form.
    const auto active = [&days, &today](qint64 back) {
        return days.contains(today.addDays(-back).toString(Qt::ISODate));
    };
    qint64 current = 0;
    // A streak isn't lost before today is over: if today has no activity yet, counting starts from
    // yesterday. With activity yesterday and the day before but not today, the anchor is 1 and the
    // current streak is 2. If both today and yesterday are empty, it is 0.
    const std::optional<qint64> anchor = active(0)   ? std::optional<qint64>(0)
                                         : active(1) ? std::optional<qint64>(1)
                                                     : std::nullopt;
    if (anchor)
        while (active(*anchor + current))
            ++current;
    qint64 best = 0, run = 0;
    // Walks from the oldest day of the window to today, and a day without activity resets the run.
    // Days active, active, idle, active give runs 1, 2, 0, 1 and a best of 2.
    for (qint64 back = kBestStreakDays - 1; back >= 0; --back) {
        run = active(back) ? run + 1 : 0;
        best = std::max(best, run);
    }
    Json week = Json::array();
    // Gives seven entries, oldest first, the last being today.
    for (qint64 back = kWeekDays - 1; back >= 0; --back)
        week.push_back(Json{{"date", text(today.addDays(-back).toString(Qt::ISODate))},
                            {"active", active(back)}});
    // The current streak has no window, so it can be longer than the best found within 366 days.
    // Taking the larger keeps best from falling below current.
    return Json{{"current", current}, {"best", std::max(best, current)}, {"week", std::move(week)}};
}

// Returns lessons that were opened but not completed, latest first.
QList<const SeedLesson*> DemoResources::startedLessons() const {
    QList<std::pair<QString, const SeedLesson*>> started;
    for (const auto& [key, value] : m_context->progress().items()) {
        const Json& record = asMapRef(value);
        if (!field(record, "completed_at").is_null())
            continue;
        const Json& opened = field(record, "last_opened_at");
        if (opened.is_null())
            continue;
        // Keys are text, so one that isn't a whole number is skipped, as is an id with no lesson
        // in the seed.
        bool ok = false;
        const qint64 id = QString::fromStdString(key).toLongLong(&ok);
        const SeedLesson* lesson = ok ? m_context->seed.lesson(id) : nullptr;
        if (lesson)
            started.append({asString(opened).value_or(QString()), lesson});
    }
    // The sort is stable, so lessons opened at the same time keep the order of the progress map.
    std::stable_sort(started.begin(), started.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<const SeedLesson*> lessons;
    for (const auto& [opened, lesson] : std::as_const(started))
        lessons.append(lesson);
    return lessons;
}

// Progress goes through lessonProgressJson so that the defaults match those of the lesson rows. If
// the unit isn't found, its number is 0 and its title empty, and the lesson is still shown.
Json DemoResources::continueLearningJson(const SeedLesson& lesson) const {
    const SeedUnit* unit = m_context->seed.unit(lesson.unitId);
    const Json progress = lessonProgressJson(lesson.id);
    return Json{
        {"lesson_id", lesson.id},
        {"number", lesson.number},
        {"title", text(lesson.title)},
        {"unit_id", lesson.unitId},
        {"unit_number", unit ? unit->number : 0},
        {"unit_title", text(unit ? unit->title : QString())},
        {"thumbnail_url", textOrNull(lessonThumbnail(lesson))},
        {"duration_seconds", intOrNull(lesson.durationSeconds)},
        {"progress_percent", field(progress, "progress_percent")},
        {"watched_seconds", field(progress, "watched_seconds")},
        {"last_opened_at", field(progress, "last_opened_at")},
    };
}

QList<Json> DemoResources::favoritesJson() const {
    QList<std::pair<QString, const Json*>> entries;
    for (const Json& entry : m_context->favorites())
        entries.append({asString(field(entry, "created_at")).value_or(QString()), &entry});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Json> rows;
    // An entry without a row is left out, so the result may hold fewer rows than there are
    // favourites.
    for (const auto& [created, entry] : std::as_const(entries))
        if (auto row = favoriteJson(*entry))
            rows.append(std::move(*row));
    return rows;
}

// The type decides both which seed table the id is looked up in and which builder shapes the item.
// The same id can therefore exist under several types without a clash. An unknown type or an id
// that isn't found returns nothing.
std::optional<Json> DemoResources::favoriteJson(const Json& entry) const {
    const QString type = asString(field(entry, "type")).value_or(QString());
    const qint64 id = integer(entry, "id");
    const DemoSeed& seed = m_context->seed;
    std::optional<Json> item;
    if (type == u"lesson") {
        if (const SeedLesson* lesson = seed.lesson(id))
            item = lessonSummaryJson(*lesson);
    } else if (type == u"summary") {
        if (const SeedSummary* summary = seed.summary(id))
            item = summaryItemJson(*summary);
    } else if (type == u"exercise") {
        if (const SeedExercise* exercise = seed.exercise(id))
            item = exerciseSummaryJson(*exercise);
    } else if (type == u"exam") {
        if (const SeedExam* exam = seed.exam(id))
            item = examSummaryJson(*exam);
    } else if (type == u"experiment") {
        if (const SeedExperiment* experiment = seed.experimentById(id))
            item = experimentSummaryJson(*experiment);
    } else if (type == u"quiz") {
        if (const SeedQuiz* quiz = seed.quiz(id))
            item = quizSummaryJson(*quiz);
    }
    if (!item)
        return std::nullopt;
    return Json{{"type", text(type)},
                {"id", id},
                {"created_at", field(entry, "created_at")},
                {"item", std::move(*item)}};
}

double DemoResources::round2(double x) {
    return DemoAttempts::roundTo(x, 2);
}

} // namespace orva::data
