#pragma once
// The curriculum tree the pupil browses: school years with their streams, a year's units,
// a unit's page with its counts, the short unit and lesson references, and difficulty.

#include "core/json/json_fwd.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

// Ordered from easy to hard; exercise lists sort by this order.
enum class Difficulty { easy, medium, hard };

// Trimmed and lower-cased; anything unknown, and none, is medium.
Difficulty difficultyFromWire(const std::optional<QString>& text);
QString memberName(Difficulty value);
// "widgets.difficulty.<member>"
QString labelKey(Difficulty value);

struct StreamOption {
    qint64 id = 0;
    QString name;

    static StreamOption fromJson(const Json& json);
};

struct SchoolYear {
    qint64 id = 0;
    QString slug;
    QString name;
    std::optional<QString> subtitle;
    std::optional<QString> icon;
    std::optional<QString> gradientFrom;
    std::optional<QString> gradientTo;
    QList<StreamOption> streams;
    qint64 unitsCount = 0;
    qint64 lessonsCount = 0;

    static SchoolYear fromJson(const Json& json);

    // The pupil's stream name in this year, or none. Duck-typed over the signed-in user
    // (its optional `streamId` and optional `stream` reference with `id` and `name`).
    template <class User> std::optional<QString> streamNameOf(const User* user) const {
        if (!user || !user->streamId)
            return std::nullopt;
        std::optional<QString> refName;
        if (user->stream && user->stream->id == *user->streamId)
            refName = user->stream->name;
        return streamNameFor(*user->streamId, refName);
    }
    // The same from the plain values: the reference's name when it matches and is not
    // empty, else the first stream of this year with that id and a non-empty name.
    std::optional<QString> streamNameFor(qint64 streamId,
                                         const std::optional<QString>& matchingRefName) const;
};

struct UnitSummary {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    qint64 number = 0;
    QString title;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> domain;
    std::optional<QString> coverImageUrl;
    qint64 lessonsCount = 0;
    qint64 completedLessonsCount = 0;
    qint64 progressPercent = 0; // as sent, not clamped

    static UnitSummary fromJson(const Json& json);
};

struct UnitCounts {
    qint64 lessons = 0;
    qint64 summaries = 0;
    qint64 mindmaps = 0;
    qint64 exercises = 0;
    qint64 exams = 0;
    qint64 quizzes = 0;
    qint64 prep = 0;
    qint64 exerciseSeries = 0;

    static UnitCounts fromJson(const Json& json);
};

struct UnitDetail : UnitSummary {
    UnitCounts counts;

    static UnitDetail fromJson(const Json& json);
};

struct YearDetail {
    SchoolYear year;
    QList<UnitSummary> units;

    // The year's fields come nested under "year" or at the top beside "units".
    static YearDetail fromJson(const Json& json);
};

struct UnitRef {
    qint64 id = 0;
    QString title;

    static UnitRef fromJson(const Json& json);
    // A reference when the value is an object, else none.
    static std::optional<UnitRef> maybe(const Json& value);
    bool operator==(const UnitRef&) const = default;
};

struct LessonRef {
    qint64 id = 0;
    std::optional<qint64> unitId;
    QString title;

    static LessonRef fromJson(const Json& json);
    static std::optional<LessonRef> maybe(const Json& value);
    bool operator==(const LessonRef&) const = default;
};

} // namespace orva::models
