/*
 * Reads lessons, their video, documents and progress from JSON, and prepares progress for upload.
 * The same facts can arrive nested or flat, so the readers try one form and then the other. The
 * detail reader starts from the list row, adds the page parts and then fills gaps in the row from
 * the video. A local progress update can be sent with `toJson()` or turned into a full progress
 * record, and two progress records can be merged.
 */
#include "models/lesson.h"

#include "models/model_json.h"

#include <QUrl>

#include <algorithm>

namespace orva::models {

namespace {

qint64 clampPercent(qint64 v) {
    return std::clamp<qint64>(v, 0, 100);
}

// For lessons that carry the video keys themselves, without a `video` object. The caller passes
// the provider it has already parsed.
LessonVideo flatVideo(const Json& json, VideoProvider provider) {
    return {provider, optText(json, "video_url"), optText(json, "youtube_id"),
            optInteger(json, "duration_seconds"), optText(json, "thumbnail_url")};
}

} // namespace

// Missing, empty and "none" mean there is no video. Other unrecognised text, including "YouTube"
// in that letter case, gives unknown, which still counts as a video.
VideoProvider videoProviderFromWire(const std::optional<QString>& text) {
    if (!text || text->isEmpty() || *text == u"none")
        return VideoProvider::none;
    if (*text == u"youtube")
        return VideoProvider::youtube;
    if (*text == u"url")
        return VideoProvider::url;
    return VideoProvider::unknown;
}

LessonProgress LessonProgress::fromJson(const Json& json, qint64 lessonId) {
    LessonProgress p;
    p.lessonId = optInteger(json, "lesson_id").value_or(lessonId);
    p.watchedSeconds = integer(json, "watched_seconds");
    p.progressPercent = clampPercent(integer(json, "progress_percent"));
    p.completedAt = instant(json, "completed_at");
    // A completion time alone marks the lesson completed, but an explicit `completed` wins. The
    // time must be read first.
    p.completed = flag(json, "completed", p.completedAt.has_value());
    p.lastOpenedAt = instant(json, "last_opened_at");
    return p;
}

// The lesson id is not written, so whoever reads this back has to pass it to `fromJson()`.
Json LessonProgress::toJson() const {
    Json out = Json::object();
    out["watched_seconds"] = watchedSeconds;
    out["progress_percent"] = progressPercent;
    out["completed"] = completed;
    out["completed_at"] = isoUtcOrNull(completedAt);
    out["last_opened_at"] = isoUtcOrNull(lastOpenedAt);
    return out;
}

// Not symmetric: the id comes from `other` unless it is 0, and the completion time of this record
// is preferred. Completion is sticky, since one completed side is enough.
LessonProgress LessonProgress::merge(const LessonProgress& other) const {
    LessonProgress m;
    m.lessonId = other.lessonId != 0 ? other.lessonId : lessonId;
    m.watchedSeconds = other.watchedSeconds;
    m.completed = completed || other.completed;
    // 40 and 70 merge to 70, but to 100 as soon as either side is completed.
    m.progressPercent = m.completed ? 100 : std::max(progressPercent, other.progressPercent);
    m.completedAt = completedAt ? completedAt : other.completedAt;
    // With both times set the later one wins; otherwise whichever exists is kept.
    if (lastOpenedAt && other.lastOpenedAt)
        m.lastOpenedAt = *lastOpenedAt > *other.lastOpenedAt ? lastOpenedAt : other.lastOpenedAt;
    else
        m.lastOpenedAt = other.lastOpenedAt ? other.lastOpenedAt : lastOpenedAt;
    return m;
}

LessonListItem LessonListItem::fromJson(const Json& json) {
    LessonListItem l;
    l.id = integer(json, "id");
    l.unitId = integer(json, "unit_id");
    l.number = integer(json, "number");
    l.title = text(json, "title");
    l.description = optText(json, "description");
    l.durationSeconds = optInteger(json, "duration_seconds");
    l.thumbnailUrl = optText(json, "thumbnail_url");

    const Json& video = field(json, "video");
    const VideoProvider topProvider = videoProviderFromWire(optText(json, "video_provider"));
    // The fallback covers rows without `has_video`: a video object or any provider but none is
    // enough, even an unknown one.
    l.hasVideo = flag(json, "has_video", video.is_object() || topProvider != VideoProvider::none);
    // The row's own provider comes first; the nested one is used only when that is none.
    l.provider = topProvider != VideoProvider::none
                     ? topProvider
                     : videoProviderFromWire(optText(video, "provider"));
    l.youtubeId = optText(json, "youtube_id");
    if (!l.youtubeId)
        l.youtubeId = optText(video, "youtube_id");

    l.isFavorite = flag(json, "is_favorite");
    const Json& progress = field(json, "progress");
    // Three cases in order: a nested object, progress keys on the row itself, or no progress. One
    // flat key is enough for the second.
    if (progress.is_object()) {
        l.progress = LessonProgress::fromJson(progress, l.id);
    } else if (has(json, "progress_percent") || has(json, "watched_seconds") ||
               has(json, "completed") || has(json, "completed_at") || has(json, "last_opened_at")) {
        l.progress = LessonProgress::fromJson(json, l.id);
    } else {
        // The id is set even without progress, so the empty record still belongs to this lesson.
        l.progress.lessonId = l.id;
    }
    const Json& hasPage = field(json, "has_page");
    // A null value leaves the member untouched instead of reading as false.
    if (!hasPage.is_null())
        l.hasPage = asBool(hasPage);
    l.documentsCount = optInteger(json, "documents_count");
    l.isDownloadable = flag(json, "is_downloadable", true);
    return l;
}

LessonVideo LessonVideo::fromJson(const Json& json) {
    LessonVideo v;
    // Accepts the short key names as well as the prefixed ones used on flat lessons.
    const Json* provider = firstOfRef(json, {"provider", "video_provider"});
    v.provider = videoProviderFromWire(provider ? asString(*provider) : std::nullopt);
    const Json* url = firstOfRef(json, {"url", "video_url"});
    v.videoUrl = url ? asString(*url) : std::nullopt;
    v.youtubeId = optText(json, "youtube_id");
    v.durationSeconds = optInteger(json, "duration_seconds");
    v.thumbnailUrl = optText(json, "thumbnail_url");
    return v;
}

// The served thumbnail is preferred and the address built from the video id is the fallback. Empty
// strings count as absent, and the provider is not consulted.
std::optional<QString> LessonVideo::posterUrl() const {
    if (thumbnailUrl && !thumbnailUrl->isEmpty())
        return thumbnailUrl;
    if (youtubeId && !youtubeId->isEmpty()) {
        // Encoded so that a served id cannot step out of its path segment.
        const QByteArray id = QUrl::toPercentEncoding(*youtubeId);
        return QStringLiteral("https://img.youtube.com/vi/") + QString::fromLatin1(id) +
               QStringLiteral("/hqdefault.jpg");
    }
    return std::nullopt;
}

LessonSection LessonSection::fromJson(const Json& json) {
    return {text(json, "title"), ContentBlock::listFromJson(field(json, "blocks"))};
}

std::optional<LessonDocument> LessonDocument::tryParse(const Json& json) {
    const auto id = optInteger(json, "id");
    // Only the id is required; a document without a kind, title or date is still kept.
    if (!id)
        return std::nullopt;
    return LessonDocument{*id, text(json, "kind"), text(json, "title"), instant(json, "updated_at"),
                          flag(json, "is_downloadable", true)};
}

LessonDetail LessonDetail::fromJson(const Json& json) {
    LessonDetail d;
    static_cast<LessonListItem&>(d) = LessonListItem::fromJson(json);
    d.unit = UnitRef::maybe(field(json, "unit"));

    const Json& video = field(json, "video");
    // A nested object wins over the flat keys, which are used only when they name a provider other
    // than none.
    if (video.is_object()) {
        d.video = LessonVideo::fromJson(video);
    } else {
        const VideoProvider provider = videoProviderFromWire(optText(json, "video_provider"));
        if (provider != VideoProvider::none)
            d.video = flatVideo(json, provider);
    }

    d.sections = parseList(field(json, "sections"), &LessonSection::fromJson);
    d.summary = SummaryRefData::maybe(field(json, "summary"));
    if (!d.summary && flag(json, "has_summary") && optInteger(json, "summary_id"))
        d.summary = SummaryRefData{};
    d.exercisesCount = integer(json, "exercises_count");
    d.quizzes = parseList(field(json, "quizzes"), &QuizListItem::fromJson);
    d.experiments = parseListSkipping(field(json, "experiments"), &ExperimentSummary::tryParse);
    d.next = LessonRef::maybe(field(json, "next"));
    d.htmlUrl = optText(json, "html_url");
    d.documents = parseListSkipping(field(json, "documents"), &LessonDocument::tryParse);

    // Must come after both the row and the video are read. The row's own duration, thumbnail and
    // video id are kept and only gaps are filled, but `hasVideo` and `provider` are overwritten: a
    // video found here outweighs a `has_video` of false.
    if (d.video) {
        if (!d.durationSeconds)
            d.durationSeconds = d.video->durationSeconds;
        if (!d.thumbnailUrl)
            d.thumbnailUrl = d.video->thumbnailUrl;
        d.hasVideo = true;
        d.provider = d.video->provider;
        if (!d.youtubeId)
            d.youtubeId = d.video->youtubeId;
    }
    // Replaces the value taken from `has_page`: on a detail only a non-empty page address counts.
    d.hasPage = d.htmlUrl && !d.htmlUrl->isEmpty();
    return d;
}

// Writes only what was set, so an absent key means no change. `completed` is sent only as true, so
// an update cannot withdraw a completion. Seconds of -4 go out as 0 and a percent of 130 as 100.
Json LessonProgressUpdate::toJson() const {
    Json out = Json::object();
    if (watchedSeconds)
        out["watched_seconds"] = std::max<qint64>(*watchedSeconds, 0);
    if (progressPercent)
        out["progress_percent"] = clampPercent(*progressPercent);
    if (completed)
        out["completed"] = true;
    return out;
}

LessonProgress LessonProgressUpdate::asProgress(qint64 lessonId, const QDateTime& at) const {
    const qint64 percent = clampPercent(progressPercent.value_or(0));
    LessonProgress p;
    p.lessonId = lessonId;
    // 90 percent counts as completed: 92 gives completed with the percent left at 92, while an
    // explicit completion gives 100. At 89 the lesson stays open and has no completion time.
    p.completed = completed || percent >= 90;
    p.watchedSeconds = watchedSeconds.value_or(0);
    p.progressPercent = completed ? 100 : percent;
    p.completedAt = p.completed ? std::optional(at.toUTC()) : std::nullopt;
    // Set for each update, completed or not, and in UTC like the completion time.
    p.lastOpenedAt = at.toUTC();
    return p;
}

} // namespace orva::models
