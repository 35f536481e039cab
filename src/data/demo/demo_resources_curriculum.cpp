// The user JSON, the references, and the years, units, lessons, progress and summaries.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <algorithm>
#include <cmath>

namespace orva::data {

using namespace demo_json;

namespace {

// Builds the JSON that describes the signed-in user and the curriculum: years, units, lessons,
// lesson progress and summaries. Static content comes from the seed and the pupil's own state from
// the context, and the two are joined by id at the moment a row is built. The query methods pick
// seed rows and hand back pointers to them, the Ref methods give the short form nested in other
// rows, and the larger builders add counts, progress and favourite flags. Summary pages extend the
// list row, so a field added there appears in both.
template <class T> void byOrderNumber(QList<const T*>& items) {
    // The tuple compares left to right: sort order first, then number, then id. With (sort,
    // number, id), the row (1, 2, 9) comes before (1, 3, 4), since the number settles it before
    // the id is looked at.
    std::stable_sort(items.begin(), items.end(), [](const T* a, const T* b) {
        return std::tie(a->sortOrder, a->number, a->id) < std::tie(b->sortOrder, b->number, b->id);
    });
}

// Presence means "not null", so a key stored with an explicit null reads as unset. Completion
// relies on this: a lesson is complete when its completed_at is set.
bool isSet(const Json& record, const char* key) {
    return !core::field(record, key).is_null();
}

} // namespace

// Only the addresses of the context and the unit table are kept, so both must outlive this object.
// The host string is moved in and owned here.
DemoResources::DemoResources(const DemoContext& context, const grading::UnitTable& unitTable,
                             QString videoImageHost)
    : m_context(&context)
    , m_unitTable(&unitTable)
    , m_videoImageHost(std::move(videoImageHost)) {}

// The record is read leniently: a wrong or absent id becomes 0, absent names become empty text,
// and optional texts become null. The result therefore has the same keys for every record.
Json DemoResources::userJson(const Json& record) const {
    using core::asBool;
    using core::asInt;
    using core::asString;
    using core::field;
    // Each id is parsed once and used twice, for the plain id and for the nested reference. An id
    // the seed doesn't know is still sent as a number, while its reference is null.
    const auto yearId = asInt(field(record, "school_year_id"));
    const auto streamId = asInt(field(record, "stream_id"));
    Json providers = Json::array();
    for (const QString& provider : models::stringList(field(record, "providers")))
        providers.push_back(text(provider));
    // The default is true: only an explicit boolean false reports an account without a password.
    // The two flags email_verified and is_device_account go the other way and need an explicit
    // true.
    const Json& hasPassword = field(record, "has_password");
    return Json{
        {"id", asInt(field(record, "id")).value_or(0)},
        {"name", text(asString(field(record, "name")).value_or(QString()))},
        {"email", text(asString(field(record, "email")).value_or(QString()))},
        {"email_verified", field(record, "email_verified") == Json(true)},
        {"is_device_account", field(record, "is_device_account") == Json(true)},
        {"phone", textOrNull(asString(field(record, "phone")))},
        {"birth_date", textOrNull(asString(field(record, "birth_date")))},
        {"avatar_url", textOrNull(asString(field(record, "avatar_url")))},
        {"has_password", !(hasPassword.is_boolean() && !hasPassword.get<bool>())},
        {"providers", std::move(providers)},
        {"locale", text(asString(field(record, "locale")).value_or(QStringLiteral("ar")))},
        {"school_year_id", intOrNull(yearId)},
        {"stream_id", intOrNull(streamId)},
        {"school_year", yearRefOf(yearId)},
        {"stream", streamRefOf(streamId)},
        {"created_at", field(record, "created_at")},
        {"last_login_at", field(record, "last_login_at")},
    };
}

// ---- references ----

Json DemoResources::yearRef(const SeedYear& year) {
    return Json{{"id", year.id},
                {"slug", text(year.slug)},
                {"name", text(year.name)},
                {"short_name", text(year.shortName)}};
}

// An absent id and an id the seed can't find both end as null, so callers may pass an optional
// straight from a record without checking it. The stream, unit and lesson lookups below follow the
// same rule.
Json DemoResources::yearRefOf(std::optional<qint64> id) const {
    const SeedYear* year = id ? m_context->seed.year(*id) : nullptr;
    return year ? yearRef(*year) : Json(nullptr);
}

Json DemoResources::streamRef(const SeedStream& stream) {
    return Json{{"id", stream.id}, {"slug", text(stream.slug)}, {"name", text(stream.name)}};
}

Json DemoResources::streamRefOf(std::optional<qint64> id) const {
    const SeedStream* stream = id ? m_context->seed.stream(*id) : nullptr;
    return stream ? streamRef(*stream) : Json(nullptr);
}

Json DemoResources::unitRef(const SeedUnit& unit) {
    return Json{{"id", unit.id},
                {"school_year_id", unit.schoolYearId},
                {"number", unit.number},
                {"title", text(unit.title)}};
}

Json DemoResources::unitRefOf(std::optional<qint64> id) const {
    const SeedUnit* unit = id ? m_context->seed.unit(*id) : nullptr;
    return unit ? unitRef(*unit) : Json(nullptr);
}

Json DemoResources::lessonRef(const SeedLesson& lesson) {
    return Json{{"id", lesson.id},
                {"unit_id", lesson.unitId},
                {"number", lesson.number},
                {"title", text(lesson.title)}};
}

Json DemoResources::lessonRefOf(std::optional<qint64> id) const {
    const SeedLesson* lesson = id ? m_context->seed.lesson(*id) : nullptr;
    return lesson ? lessonRef(*lesson) : Json(nullptr);
}

// The reference tells whether a PDF exists but leaves out its path and the blocks, which keeps it
// small enough to nest.
Json DemoResources::summaryRef(const SeedSummary& summary) {
    return Json{{"id", summary.id},
                {"kind", text(summary.kind)},
                {"title", text(summary.title)},
                {"has_pdf", summary.pdfPath.has_value()}};
}

// ---- queries ----

bool DemoResources::unitInStream(const SeedUnit& unit, std::optional<qint64> streamId) {
    // Both sides can be open: no stream given means no filter, and a unit with no streams listed
    // belongs to all of them. A unit listed for streams 1 and 2 is kept for stream 2 and dropped
    // for stream 3.
    return !streamId || unit.streamIds.isEmpty() || unit.streamIds.contains(*streamId);
}

// The pointers refer to the seed's own rows and nothing is copied, so they must not be kept beyond
// the seed. An unknown year gives an empty list.
QList<const SeedUnit*> DemoResources::unitsOfYear(qint64 yearId,
                                                  std::optional<qint64> streamId) const {
    QList<const SeedUnit*> units;
    for (const SeedUnit& unit : m_context->seed.units())
        if (unit.schoolYearId == yearId && unitInStream(unit, streamId))
            units.append(&unit);
    byOrderNumber(units);
    return units;
}

QList<const SeedLesson*> DemoResources::lessonsOfUnit(qint64 unitId) const {
    QList<const SeedLesson*> lessons;
    for (const SeedLesson& lesson : m_context->seed.lessons())
        if (lesson.unitId == unitId)
            lessons.append(&lesson);
    // Sorting here gives each caller the same lesson order without having to sort again.
    byOrderNumber(lessons);
    return lessons;
}

// Unlike units and lessons, summaries keep the order in which the seed lists them.
QList<const SeedSummary*> DemoResources::summariesOfUnit(qint64 unitId) const {
    QList<const SeedSummary*> summaries;
    for (const SeedSummary& summary : m_context->seed.summaries())
        if (summary.unitId == unitId)
            summaries.append(&summary);
    return summaries;
}

// ---- rows ----

Json DemoResources::yearJson(const SeedYear& year, std::optional<qint64> streamId) const {
    // The stream filter applies to the units, and through them to both counts. The streams array
    // below is not filtered and lists each stream of the year.
    const auto units = unitsOfYear(year.id, streamId);
    qint64 lessons = 0;
    // Lessons are counted through the filtered units, so a lesson in another stream's unit doesn't
    // count. Each turn scans the seed's whole lesson list.
    for (const SeedUnit* unit : units)
        lessons += lessonsOfUnit(unit->id).size();
    Json streams = Json::array();
    for (const SeedStream& stream : year.streams)
        streams.push_back(Json{{"id", stream.id},
                               {"school_year_id", stream.schoolYearId},
                               {"slug", text(stream.slug)},
                               {"name", text(stream.name)}});
    return Json{
        {"id", year.id},
        {"slug", text(year.slug)},
        {"name", text(year.name)},
        {"short_name", text(year.shortName)},
        {"subtitle", textOrNull(year.subtitle)},
        {"icon", textOrNull(year.icon)},
        {"gradient_from", textOrNull(year.gradientFrom)},
        {"gradient_to", textOrNull(year.gradientTo)},
        {"sort_order", year.sortOrder},
        {"units_count", units.size()},
        {"lessons_count", lessons},
        {"streams", std::move(streams)},
    };
}

Json DemoResources::unitSummaryJson(const SeedUnit& unit) const {
    const auto lessons = lessonsOfUnit(unit.id);
    qint64 completed = 0;
    // Only completed_at makes a lesson count as done; watched seconds or a high progress percent
    // don't.
    for (const SeedLesson* lesson : lessons)
        if (isSet(progressOf(lesson->id), "completed_at"))
            ++completed;
    // The empty check prevents a division by zero. Otherwise the share is rounded to the nearest
    // whole number, halves upwards: 1 of 3 gives 33, 2 of 3 gives 67 and 1 of 8 (12.5) gives 13.
    const qint64 percent =
        lessons.isEmpty() ? 0 : std::llround(double(completed) * 100.0 / double(lessons.size()));
    return Json{
        {"id", unit.id},
        {"school_year_id", unit.schoolYearId},
        {"number", unit.number},
        {"title", text(unit.title)},
        {"description", textOrNull(unit.description)},
        {"icon", textOrNull(unit.icon)},
        {"color", textOrNull(unit.color)},
        {"domain", textOrNull(unit.domain)},
        {"cover_image_url", textOrNull(unit.coverImageUrl)},
        {"lessons_count", lessons.size()},
        {"completed_lessons_count", completed},
        {"progress_percent", percent},
    };
}

// The path begins with a slash, so the configured host must be given without one at its end.
QString DemoResources::videoThumbnail(const QString& videoId) const {
    return m_videoImageHost + QStringLiteral("/vi/") + videoId + QStringLiteral("/hqdefault.jpg");
}

// The lesson's own image wins, then the image derived from its YouTube video, then nothing, which
// the JSON shows as null. The empty checks matter because a present but empty string would
// otherwise yield a blank or broken address.
std::optional<QString> DemoResources::lessonThumbnail(const SeedLesson& lesson) const {
    if (lesson.thumbnailUrl && !lesson.thumbnailUrl->isEmpty())
        return lesson.thumbnailUrl;
    if (lesson.videoProvider == u"youtube" && lesson.youtubeId && !lesson.youtubeId->isEmpty())
        return videoThumbnail(*lesson.youtubeId);
    return std::nullopt;
}

Json DemoResources::lessonSummaryJson(const SeedLesson& lesson) const {
    return Json{
        {"id", lesson.id},
        {"unit_id", lesson.unitId},
        {"number", lesson.number},
        {"title", text(lesson.title)},
        {"description", textOrNull(lesson.description)},
        {"duration_seconds", intOrNull(lesson.durationSeconds)},
        {"thumbnail_url", textOrNull(lessonThumbnail(lesson))},
        {"has_video", lesson.hasVideo()},
        {"is_favorite", m_context->isFavorite(QStringLiteral("lesson"), lesson.id)},
        {"progress", lessonProgressJson(lesson.id)},
    };
}

// Progress is stored in a map keyed by the lesson id as decimal text, so lesson 42 is found under
// "42". The record is returned by value, so the caller's copy doesn't follow later changes.
Json DemoResources::progressOf(qint64 lessonId) const {
    // The string needs a name of its own because the lookup takes its raw character pointer.
    const std::string key = std::to_string(lessonId);
    return core::asMap(core::field(m_context->progress(), key.c_str()));
}

// A lesson that was never opened still gets a full object, with zeros, false and nulls, so readers
// need no special case for missing progress.
Json DemoResources::lessonProgressJson(qint64 lessonId) const {
    const Json record = progressOf(lessonId);
    return Json{
        {"watched_seconds", core::asInt(core::field(record, "watched_seconds")).value_or(0)},
        {"progress_percent", core::asInt(core::field(record, "progress_percent")).value_or(0)},
        {"completed", isSet(record, "completed_at")},
        {"completed_at", textOrNull(core::asString(core::field(record, "completed_at")))},
        {"last_opened_at", textOrNull(core::asString(core::field(record, "last_opened_at")))},
    };
}

// The row serves both as a favourite's item and as the base of the full summary. Its updated_at is
// the content date of the whole seed, the same for each summary.
Json DemoResources::summaryItemJson(const SeedSummary& summary) const {
    return Json{
        {"id", summary.id},
        {"unit_id", summary.unitId},
        {"kind", text(summary.kind)},
        {"title", text(summary.title)},
        {"lesson_id", intOrNull(summary.lessonId)},
        {"has_pdf", summary.pdfPath.has_value()},
        {"is_favorite", m_context->isFavorite(QStringLiteral("summary"), summary.id)},
        {"updated_at", text(models::isoUtc(m_context->seed.contentDate()))},
        {"unit", unitRefOf(summary.unitId)},
        {"lesson", lessonRefOf(summary.lessonId)},
    };
}

Json DemoResources::summaryJson(const SeedSummary& summary) const {
    Json json = summaryItemJson(summary);
    // Anything that isn't an array is replaced by an empty one, so readers can loop over blocks
    // without a type check.
    json["blocks"] = summary.blocks.is_array() ? summary.blocks : Json::array();
    // The address is a relative path built from the id, such as /summaries/7/pdf for summary 7.
    // The stored file path itself is not sent.
    json["pdf_url"] =
        summary.pdfPath ? text(QStringLiteral("/summaries/%1/pdf").arg(summary.id)) : Json(nullptr);
    // The key is kept with a null value, so the size reads as unknown rather than as zero.
    json["pdf_size_bytes"] = nullptr;
    return json;
}

} // namespace orva::data
