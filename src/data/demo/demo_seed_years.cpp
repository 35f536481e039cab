// The "school_years" content file: school years with their streams, then the subjects.

#include "core/network/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"

#include <algorithm>

namespace orva::data {

namespace {

using namespace seed_fields;
using core::asBool;
using core::asInt;
using core::asMapList;
using core::asString;
using core::field;

Json jsonText(const QString& text) {
    return core::toStdString(text);
}

QString streamKey(const QString& yearSlug, const QString& streamSlug) {
    return yearSlug + u'/' + streamSlug;
}

// Used when a school-years file names no subject at all.
Json defaultSubject() {
    Json subject = Json::object();
    subject["slug"] = "physics";
    subject["name"] = "العلوم الفيزيائية";
    subject["short_name"] = "الفيزياء";
    subject["icon"] = "atom";
    subject["palette"] = "blue";
    subject["has_lab"] = true;
    subject["sort_order"] = 1;
    return subject;
}

} // namespace

void DemoSeedBuilder::readYears(const Json& content) {
    for (const Json& item : asMapList(field(content, "school_years"))) {
        SeedYear year;
        year.id = next(QStringLiteral("school_years"));
        year.slug = textOr(item, "slug");
        for (const Json& s : asMapList(field(item, "streams"))) {
            SeedStream stream;
            stream.id = next(QStringLiteral("streams"));
            stream.schoolYearId = year.id;
            stream.slug = textOr(s, "slug");
            stream.name = textOr(s, "name");
            key(QStringLiteral("streams"), streamKey(year.slug, stream.slug), stream.id);
            year.streams.append(stream);
        }
        year.name = textOr(item, "name");
        year.shortName = textOr(item, "short_name", year.slug.toUpper());
        year.subtitle = textOrNone(item, "subtitle");
        year.icon = textOrNone(item, "icon");
        year.gradientFrom = textOrNone(item, "gradient_from");
        year.gradientTo = textOrNone(item, "gradient_to");
        year.sortOrder = asInt(field(item, "sort_order")).value_or(year.id);

        years.append(year);
        yearPublished.append(published(item));
        yearsBySlug.insert(year.slug, year);
    }
    readSubjects(content);
}

void DemoSeedBuilder::readSubjects(const Json& content) {
    QList<Json> items = asMapList(field(content, "subjects"));
    std::stable_partition(items.begin(), items.end(), [](const Json& item) {
        return asString(field(item, "slug")) == QStringLiteral("physics");
    });
    if (items.isEmpty())
        items.append(defaultSubject());

    for (const Json& item : std::as_const(items)) {
        const qint64 id = next(QStringLiteral("subjects"));
        if (!published(item))
            continue;

        Json streams = Json::array();
        for (const Json& ref : asMapList(field(item, "streams"))) {
            const auto yearSlug = asString(field(ref, "school_year_slug"));
            const auto streamSlug = asString(field(ref, "stream_slug"));
            if (!yearSlug || !streamSlug)
                continue;
            const auto streamId =
                lookupKey(QStringLiteral("streams"), streamKey(*yearSlug, *streamSlug));
            if (!streamId)
                continue;
            const auto coefficient = asInt(field(ref, "coefficient"));
            Json link = Json::object();
            link["stream_id"] = *streamId;
            link["coefficient"] = coefficient ? Json(*coefficient) : Json(nullptr);
            streams.push_back(std::move(link));
        }

        const QString name = textOr(item, "name");
        Json subject = Json::object();
        subject["id"] = id;
        subject["slug"] = jsonText(textOr(item, "slug"));
        subject["name"] = jsonText(name);
        subject["short_name"] = jsonText(textOr(item, "short_name", name));
        subject["icon"] = jsonTextOrNull(textOrNone(item, "icon"));
        subject["palette"] = jsonText(textOr(item, "palette", QStringLiteral("blue")));
        subject["has_lab"] = asBool(field(item, "has_lab"), false);
        subject["sort_order"] = asInt(field(item, "sort_order")).value_or(id);
        subject["streams"] = std::move(streams);
        subjects.append(std::move(subject));
    }
    std::stable_sort(subjects.begin(), subjects.end(), [](const Json& a, const Json& b) {
        return asInt(field(a, "sort_order")).value_or(0) <
               asInt(field(b, "sort_order")).value_or(0);
    });
}

} // namespace orva::data
