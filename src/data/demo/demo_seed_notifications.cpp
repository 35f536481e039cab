// The "notifications" and "news" content files. Notifications may date themselves relative to
// the load ("now-2d") and link to content by keys (year slug, unit/lesson numbers, exam title,
// experiment slug), which resolve against the files read before them.

#include "core/json/json_coercion.h"
#include "core/time/clock.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"
#include "models/model_json.h"

#include <QtNumeric>

#include <algorithm>

namespace orva::data {

namespace {

using namespace seed_fields;

// Sets the same four keys whatever the type, so a reader of the target can rely on their presence.
Json link(const QString& type, std::optional<qint64> id, const std::optional<QString>& slug,
          const std::optional<QString>& url) {
    Json out = Json::object();
    out["type"] = type;
    out["id"] = id;
    out["slug"] = slug;
    out["url"] = url;
    return out;
}

} // namespace

// Tries "now", then the "now-" offset, then hands the text to core::utcDate. An empty result means
// no usable time, and the caller picks the fallback.
std::optional<QDateTime> DemoSeedBuilder::relative(const std::optional<QString>& text,
                                                   const QDateTime& now) {
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed == u"now")
        return now;
    // "now-<count><m|h|d>", read by hand to keep the regular-expression engine out of the load.
    if (trimmed.size() > 5 && trimmed.startsWith(u"now-")) {
        // Drops the four characters of "now-" and the unit at the end: "now-2d" has size 6, so
        // sliced(4, 1) gives "2". The size check above guarantees at least one character here;
        // "now-d" has size 5 and goes on to utcDate.
        const QStringView count = QStringView(trimmed).sliced(4, trimmed.size() - 5);
        const QChar unit = trimmed.back();
        // Checked by hand because toLongLong also accepts a sign: "now--2d" would read as -2 and
        // land two days in the future.
        const bool digits =
            std::all_of(count.begin(), count.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits && (unit == u'm' || unit == u'h' || unit == u'd')) {
            bool ok = false;
            const qint64 n = count.toLongLong(&ok);
            // For "now-2d" the unit is 86,400,000 ms, so 172,800,000 ms are taken off now.
            const qint64 unitMs = unit == u'm' ? 60'000 : unit == u'h' ? 3'600'000 : 86'400'000;
            qint64 ms = 0;
            // A count too large to subtract cannot be dated: read it as no time at all.
            if (!ok || qMulOverflow(n, unitMs, &ms))
                return std::nullopt;
            // The product can fit in 64 bits and still lead outside the range of QDateTime, hence
            // the second check. Since ms is never negative here, negating it cannot overflow.
            const QDateTime at = now.addMSecs(-ms);
            return at.isValid() ? std::optional(at) : std::nullopt;
        }
    }
    return core::utcDate(Json(trimmed));
}

// Turns the keys of a target into ids, so the years, units, lessons, exams and experiments must be
// in place first. An empty result means the type is missing or a lookup for lesson, unit, exam or
// experiment failed.
std::optional<Json> DemoSeedBuilder::target(const Json& target) const {
    const auto type = optText(target, "type");
    if (!type)
        return std::nullopt;

    // Shared by the lesson and unit branches. It captures by reference and is called only within
    // this method.
    const auto unitOf = [&]() -> std::optional<qint64> {
        const auto year = yearsBySlug.constFind(text(target, "school_year_slug"));
        const auto number = optInteger(target, "unit_number");
        if (year == yearsBySlug.cend() || !number)
            return std::nullopt;
        const auto it = unitIdsByNumber.constFind(numberKey(year->id, *number));
        return it == unitIdsByNumber.cend() ? std::nullopt : std::optional(*it);
    };

    if (*type == u"lesson") {
        const auto unitId = unitOf();
        const auto number = optInteger(target, "lesson_number");
        if (!unitId || !number)
            return std::nullopt;
        // Second step of the lookup: if unitOf turned "3/2" into unit 14, lesson 5 is sought under
        // "14/5".
        const auto it = lessonIdsByNumber.constFind(numberKey(*unitId, *number));
        if (it == lessonIdsByNumber.cend())
            return std::nullopt;
        return link(*type, *it, std::nullopt, std::nullopt);
    }
    if (*type == u"unit") {
        const auto unitId = unitOf();
        return unitId ? std::optional(link(*type, unitId, std::nullopt, std::nullopt))
                      : std::nullopt;
    }
    if (*type == u"exam") {
        // Exams are found by year slug and title joined with a slash, such as "y1/Final", so the
        // exams must be registered under the same form of key.
        const auto id = lookupKey(QStringLiteral("exams"),
                                  text(target, "school_year_slug") + u'/' + text(target, "title"));
        return id ? std::optional(link(*type, id, std::nullopt, std::nullopt)) : std::nullopt;
    }
    if (*type == u"experiment") {
        const auto slug = optText(target, "slug");
        // Scans the list in order and takes the first match. An unpublished experiment was never
        // appended, so a link to it counts as unresolved.
        for (const SeedExperiment& experiment : experiments) {
            if (slug && experiment.slug == *slug)
                return link(*type, experiment.id, slug, std::nullopt);
        }
        return std::nullopt;
    }
    if (*type == u"url")
        return link(*type, std::nullopt, std::nullopt, optText(target, "url"));
    // Any other type passes its raw id and slug through unchecked.
    return link(*type, optInteger(target, "id"), optText(target, "slug"), std::nullopt);
}

// Reads the time once, so relative dates in the same load keep their exact distances: "now-1h" and
// "now-2h" end up one hour apart. The clock member, when set, replaces the system clock.
void DemoSeedBuilder::readNotifications(const Json& content) {
    const QDateTime now = (clock ? clock() : core::SystemClock::instance().now()).toUTC();
    for (const Json& item : asMapList(field(content, "notifications"))) {
        SeedNotification notification;
        // Taken before the target is checked, so a dropped notification leaves a gap in the ids.
        notification.id = next(QStringLiteral("app_notifications"));
        notification.title = text(item, "title");

        const Json& data = asMapRef(field(item, "data"));
        const Json& given = field(data, "target");
        notification.target = target(asMapRef(given));
        // A null target is fine and gives a notification without a link. A target that was given
        // but not resolved drops the whole notification, so none is shown with a dead link.
        if (!notification.target && !given.is_null()) {
            warn(QStringLiteral("notifications.json: \"") + notification.title +
                 QStringLiteral("\" has an unresolved target"));
            continue;
        }

        notification.type = optText(item, "type").value_or(QStringLiteral("system"));
        notification.body = optText(item, "body");
        // A missing or unreadable date falls back to the load time, so publishedAt is set in
        // either case.
        notification.publishedAt =
            relative(optText(item, "published_at"), now).value_or(now).toUTC();
        notifications.append(std::move(notification));
    }
}

// Keeps inactive entries with their flag and does not compare the start and end times with the
// clock; that choice is left to whoever reads the records.
void DemoSeedBuilder::readNews(const Json& content) {
    const QList<Json> items = asMapList(field(content, "news"));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Json& item = items.at(i);
        SeedNews entry;
        entry.id = next(QStringLiteral("news"));
        // Without a sort_order, an entry takes its place in the list counted from 1.
        entry.sortOrder = integer(item, "sort_order", i + 1);
        entry.text = text(item, "text");
        entry.url = optText(item, "url");
        entry.startsAt = instant(item, "starts_at");
        entry.endsAt = instant(item, "ends_at");
        entry.isActive = flag(item, "is_active", true);
        news.append(std::move(entry));
    }
}

} // namespace orva::data
