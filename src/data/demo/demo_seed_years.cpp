// The "school_years" content file: school years with their streams, then the subjects.

#include "core/json/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"

#include <algorithm>

namespace orva::data {

namespace {

using namespace seed_fields;

// The year is part of the key because two years may each have a stream with the same slug.
// readYears registers ids under this form and readSubjects looks them up with it, so both must
// build it here: year "a" with stream "b" gives "a/b".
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

// Streams must be registered before readSubjects runs, since subjects refer to them by slug. An
// unpublished year is still read and takes its ids; only its flag in yearPublished tells it apart.
void DemoSeedBuilder::readYears(const Json& content) {
    for (const Json& item : asMapList(field(content, "school_years"))) {
        SeedYear year;
        year.id = next(QStringLiteral("school_years"));
        year.slug = text(item, "slug");
        for (const Json& s : asMapList(field(item, "streams"))) {
            SeedStream stream;
            stream.id = next(QStringLiteral("streams"));
            stream.schoolYearId = year.id;
            stream.slug = text(s, "slug");
            stream.name = text(s, "name");
            key(QStringLiteral("streams"), streamKey(year.slug, stream.slug), stream.id);
            year.streams.append(stream);
        }
        year.name = text(item, "name");
        year.shortName = text(item, "short_name", year.slug.toUpper());
        year.subtitle = optText(item, "subtitle");
        year.icon = optText(item, "icon");
        year.gradientFrom = optText(item, "gradient_from");
        year.gradientTo = optText(item, "gradient_to");
        year.sortOrder = integer(item, "sort_order", year.id);

        years.append(year);
        // Appended in step with years, so the same index in both lists means the same year.
        yearPublished.append(published(item));
        yearsBySlug.insert(year.slug, year);
    }
    readSubjects(content);
}

void DemoSeedBuilder::readSubjects(const Json& content) {
    QList<Json> items = asMapList(field(content, "subjects"));
    // Ids are drawn in the order of this list, so moving physics to the front gives it the first
    // subject id wherever the file puts it. The others keep their order: math, physics, biology
    // becomes physics, math, biology.
    std::stable_partition(items.begin(), items.end(), [](const Json& item) {
        return optText(item, "slug") == QStringLiteral("physics");
    });
    if (items.isEmpty())
        items.append(defaultSubject());

    for (const Json& item : std::as_const(items)) {
        // Drawn before the published check, so a hidden subject uses up an id and publishing it
        // later does not shift the ids after it.
        const qint64 id = next(QStringLiteral("subjects"));
        if (!published(item))
            continue;

        Json streams = Json::array();
        for (const Json& ref : asMapList(field(item, "streams"))) {
            const auto yearSlug = optText(ref, "school_year_slug");
            const auto streamSlug = optText(ref, "stream_slug");
            if (!yearSlug || !streamSlug)
                continue;
            // A reference to an unregistered stream is dropped, while the subject itself stays.
            const auto streamId =
                lookupKey(QStringLiteral("streams"), streamKey(*yearSlug, *streamSlug));
            if (!streamId)
                continue;
            const auto coefficient = optInteger(ref, "coefficient");
            Json link = Json::object();
            link["stream_id"] = *streamId;
            link["coefficient"] = coefficient;
            streams.push_back(std::move(link));
        }

        const QString name = text(item, "name");
        Json subject = Json::object();
        subject["id"] = id;
        subject["slug"] = text(item, "slug");
        subject["name"] = name;
        subject["short_name"] = text(item, "short_name", name);
        subject["icon"] = optText(item, "icon");
        subject["palette"] = text(item, "palette", QStringLiteral("blue"));
        subject["has_lab"] = flag(item, "has_lab");
        subject["sort_order"] = integer(item, "sort_order", id);
        subject["streams"] = std::move(streams);
        subjects.append(std::move(subject));
    }
    // Display order is settled here, apart from the ids. With physics at 2, math at 1 and biology
    // at 2 the result is math, physics, biology, as equal values keep their order.
    std::stable_sort(subjects.begin(), subjects.end(), [](const Json& a, const Json& b) {
        return integer(a, "sort_order", 0) < integer(b, "sort_order", 0);
    });
}

} // namespace orva::data
