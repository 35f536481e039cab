/*
 * Reads curriculum values out of JSON objects and turns difficulty texts into an enum and back.
 * The larger readers are built from the smaller ones: a year's page reads a SchoolYear and a list
 * of UnitSummary, and a unit's page reads a UnitSummary and then its counts. Key lookups go
 * through the model_json helpers, and the readers hold no state between calls. Once a year is
 * read, its streams also serve to find a stream's name by id.
 */
#include "models/curriculum.h"

#include "models/model_json.h"

namespace orva::models {

// The whole text has to match after clean-up: " HARD " gives hard, but "very hard" gives medium.
Difficulty difficultyFromWire(const std::optional<QString>& text) {
    if (!text)
        return Difficulty::medium;
    const QString t = text->trimmed().toLower();
    if (t == u"easy")
        return Difficulty::easy;
    if (t == u"hard")
        return Difficulty::hard;
    return Difficulty::medium;
}

QString memberName(Difficulty value) {
    switch (value) {
    case Difficulty::easy:
        return QStringLiteral("easy");
    case Difficulty::hard:
        return QStringLiteral("hard");
    // Shares the return below the switch, so a value outside the enum also yields "medium".
    // Without a default label, compilers can still warn when a new member is not handled.
    case Difficulty::medium:
        break;
    }
    return QStringLiteral("medium");
}

QString labelKey(Difficulty value) {
    return QStringLiteral("widgets.difficulty.") + memberName(value);
}

StreamOption StreamOption::fromJson(const Json& json) {
    return {integer(json, "id"), text(json, "name")};
}

SchoolYear SchoolYear::fromJson(const Json& json) {
    SchoolYear y;
    y.id = integer(json, "id");
    y.slug = text(json, "slug");
    y.name = text(json, "name");
    y.subtitle = optText(json, "subtitle");
    y.icon = optText(json, "icon");
    y.gradientFrom = optText(json, "gradient_from");
    y.gradientTo = optText(json, "gradient_to");
    y.streams = parseList(field(json, "streams"), &StreamOption::fromJson);
    y.unitsCount = integer(json, "units_count");
    y.lessonsCount = integer(json, "lessons_count");
    return y;
}

std::optional<QString>
SchoolYear::streamNameFor(qint64 streamId, const std::optional<QString>& matchingRefName) const {
    // An empty name counts as no name and the search goes on. For stream 3 with the reference name
    // "" and the streams {3, ""} and {3, "Science"}, the result is "Science".
    if (matchingRefName && !matchingRefName->isEmpty())
        return matchingRefName;
    for (const StreamOption& s : streams)
        if (s.id == streamId && !s.name.isEmpty())
            return s.name;
    return std::nullopt;
}

UnitSummary UnitSummary::fromJson(const Json& json) {
    UnitSummary u;
    u.id = integer(json, "id");
    u.schoolYearId = integer(json, "school_year_id");
    u.number = integer(json, "number");
    u.title = text(json, "title");
    u.description = optText(json, "description");
    u.icon = optText(json, "icon");
    u.color = optText(json, "color");
    u.domain = optText(json, "domain");
    u.coverImageUrl = optText(json, "cover_image_url");
    u.lessonsCount = integer(json, "lessons_count");
    u.completedLessonsCount = integer(json, "completed_lessons_count");
    u.progressPercent = integer(json, "progress_percent");
    return u;
}

UnitCounts UnitCounts::fromJson(const Json& json) {
    UnitCounts c;
    c.lessons = integer(json, "lessons");
    c.summaries = integer(json, "summaries");
    c.mindmaps = integer(json, "mindmaps");
    c.exercises = integer(json, "exercises");
    c.exams = integer(json, "exams");
    c.quizzes = integer(json, "quizzes");
    c.prep = integer(json, "prep");
    c.exerciseSeries = integer(json, "exercise_series");
    return c;
}

UnitDetail UnitDetail::fromJson(const Json& json) {
    UnitDetail d;
    // Assigning through the base reference fills just the inherited fields. They come from the top
    // level of the same object that holds "counts" as a nested one.
    static_cast<UnitSummary&>(d) = UnitSummary::fromJson(json);
    d.counts = UnitCounts::fromJson(asMapRef(field(json, "counts")));
    return d;
}

YearDetail YearDetail::fromJson(const Json& json) {
    const Json& nested = field(json, "year");
    YearDetail d;
    // Only an object under "year" is taken as the year; with "year": 3 the fields are read from
    // the top level instead. The units are read from the top level in both layouts.
    d.year = SchoolYear::fromJson(nested.is_object() ? nested : json);
    d.units = parseList(field(json, "units"), &UnitSummary::fromJson);
    return d;
}

UnitRef UnitRef::fromJson(const Json& json) {
    return {integer(json, "id"), text(json, "title")};
}

std::optional<UnitRef> UnitRef::maybe(const Json& value) {
    // An empty object still passes this test and gives a reference, so having one does not prove
    // that its id was sent.
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

LessonRef LessonRef::fromJson(const Json& json) {
    // The values are matched to the members by position, so this order must follow the
    // declaration: id, unitId, title.
    return {integer(json, "id"), optInteger(json, "unit_id"), text(json, "title")};
}

std::optional<LessonRef> LessonRef::maybe(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    return fromJson(value);
}

} // namespace orva::models
