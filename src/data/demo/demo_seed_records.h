/*
 * Holds the demo content as plain value records that refer to one another by integer id, not by
 * pointer, so they can be copied and moved freely. Streams, sections and questions are stored
 * inside the year, lesson or quiz that owns them; units, lessons and the other items sit in
 * separate lists and name their owner by id. An empty optional marks something the content did not
 * give or that could not be resolved. Equality is member by member and includes the nested lists,
 * so a difference in one question makes two quizzes unequal.
 */
#pragma once
// The records of the demo content set. Built once while the seed loads, read-only afterwards.

#include "core/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::data {

// Lives inside its SeedYear. A unit's stream slugs are matched against the streams of its own
// year, so the same slug may occur in two years.
struct SeedStream {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    QString slug;
    QString name;
    bool operator==(const SeedStream&) const = default;
};

struct SeedYear {
    qint64 id = 0;
    QString slug;
    QString name;
    QString shortName;
    std::optional<QString> subtitle;
    std::optional<QString> icon;
    std::optional<QString> gradientFrom;
    std::optional<QString> gradientTo;
    qint64 sortOrder = 0;
    QList<SeedStream> streams;
    bool operator==(const SeedYear&) const = default;
};

struct SeedUnit {
    qint64 id = 0;
    // Stays 0 when the unit's year slug is unknown; such a unit is also marked hidden.
    qint64 schoolYearId = 0;
    // Counts within the school year, and together with the year id forms the key by which other
    // content finds the unit.
    qint64 number = 0;
    QString title;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> domain;
    std::optional<QString> coverImageUrl;
    // Holds the streams whose slugs matched; an unknown slug is warned about and left out, so the
    // list can be empty.
    QList<qint64> streamIds;
    qint64 sortOrder = 0;
    bool operator==(const SeedUnit&) const = default;
};

struct SeedSection {
    qint64 id = 0;
    QString title;
    Json blocks;
    qint64 sortOrder = 0;
    bool operator==(const SeedSection&) const = default;
};

struct SeedLesson {
    qint64 id = 0;
    qint64 unitId = 0;
    // Counts within the unit; summaries, exercises, quizzes and flashcards name their lesson by it
    // in the content files.
    qint64 number = 0;
    QString title;
    std::optional<QString> description;
    QString videoProvider = QStringLiteral("none"); // "none", "youtube" or "url"
    std::optional<QString> videoUrl;
    std::optional<QString> youtubeId;
    std::optional<qint64> durationSeconds;
    std::optional<QString> thumbnailUrl;
    qint64 sortOrder = 0;
    QList<SeedSection> sections;

    // Looks at the provider alone; videoUrl and youtubeId are not consulted.
    bool hasVideo() const { return videoProvider != u"none"; }
    bool operator==(const SeedLesson&) const = default;
};

struct SeedSummary {
    qint64 id = 0;
    qint64 unitId = 0;
    // Empty when the summary belongs to the unit as a whole.
    std::optional<qint64> lessonId;
    QString kind = QStringLiteral("summary"); // or "mindmap"
    QString title;
    Json blocks;
    std::optional<QString> pdfPath;
    qint64 sortOrder = 0;
    bool operator==(const SeedSummary&) const = default;
};

struct SeedExercise {
    qint64 id = 0;
    qint64 unitId = 0;
    std::optional<qint64> lessonId;
    qint64 number = 0;
    QString title;
    QString difficulty = QStringLiteral("medium");
    Json statement;
    QStringList questions;
    qint64 sortOrder = 0;
    // Set together with the stored solution, so a true value means there is an entry under this
    // exercise's id.
    bool hasSolution = false; // the solution itself is behind DemoSeed::solutionOf
    bool operator==(const SeedExercise&) const = default;
};

struct SeedQuestion {
    qint64 id = 0;
    qint64 quizId = 0;
    QString type;
    QString stem;
    Json payload = Json::object(); // without the answer key
    std::optional<Json> media;
    // The reader limits this to 1 through 20, so a question is never worth nothing.
    qint64 points = 1;
    QString difficulty = QStringLiteral("medium");
    qint64 sortOrder = 0;
    bool operator==(const SeedQuestion&) const = default;
};

struct SeedQuiz {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    qint64 unitId = 0;
    std::optional<qint64> lessonId;
    // The slug comes from the content file and is kept even if no experiment matches; code that
    // needs a working link must test labExperimentId.
    std::optional<QString> labExperimentSlug;
    std::optional<qint64> labExperimentId; // linked once every file is read
    QString title;
    std::optional<QString> description;
    QString defaultMode = QStringLiteral("practice");
    // Empty means no limit; the reader turns 0 and negative values into empty.
    std::optional<qint64> timeLimitSeconds;
    bool shuffleQuestions = false;
    bool shuffleOptions = true;
    qint64 passPercent = 50;
    QString revealPolicy = QStringLiteral("immediate");
    qint64 sortOrder = 0;
    QList<SeedQuestion> questions;

    // Added up on each call, so it cannot drift from the questions: points of 1, 2 and 5 give 8,
    // and a quiz without questions gives 0.
    qint64 maxPoints() const {
        qint64 sum = 0;
        for (const auto& q : questions)
            sum += q.points;
        return sum;
    }
    bool operator==(const SeedQuiz&) const = default;
};

struct SeedFlashcard {
    qint64 id = 0;
    qint64 unitId = 0;
    std::optional<qint64> lessonId;
    QString front;
    QString back;
    std::optional<QString> hint;
    qint64 sortOrder = 0;
    bool operator==(const SeedFlashcard&) const = default;
};

struct SeedExperiment {
    qint64 id = 0;
    QString slug;
    QString category;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> description;
    std::optional<QString> objective;
    std::optional<QString> thumbnailUrl;
    QStringList steps;
    std::optional<Json> theory;
    Json defaultParams = Json::object();
    std::optional<qint64> schoolYearId;
    // Set only if the year resolved, just as lessonId is set only if this did, so a lesson never
    // appears without its unit.
    std::optional<qint64> unitId;
    std::optional<qint64> lessonId;
    // Leaves out unitId and repeats, so unitId and this list can be joined without showing the
    // experiment twice in a unit.
    QList<qint64> extraUnitIds;
    QString difficulty = QStringLiteral("medium");
    std::optional<qint64> estimatedMinutes;
    qint64 sortOrder = 0;
    bool operator==(const SeedExperiment&) const = default;
};

struct SeedExamSeries {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    QString title;
    std::optional<QString> description;
    qint64 sortOrder = 0;
    bool operator==(const SeedExamSeries&) const = default;
};

// Unit, series and stream are independent optional links; schoolYearId is the one owner that is
// always a plain id.
struct SeedExam {
    qint64 id = 0;
    qint64 schoolYearId = 0;
    std::optional<qint64> unitId;
    std::optional<qint64> examSeriesId;
    std::optional<qint64> streamId;
    QString title;
    QString type;
    std::optional<qint64> term;
    std::optional<qint64> year;
    std::optional<qint64> durationMinutes;
    std::optional<QString> filePath;
    std::optional<QString> solutionFilePath;
    qint64 sortOrder = 0;
    bool operator==(const SeedExam&) const = default;
};

struct SeedNotification {
    qint64 id = 0;
    QString type;
    QString title;
    std::optional<QString> body;
    std::optional<Json> target; // {"type", "id", "slug", "url"}
    // Stored in UTC; relative dates have already been worked out against the load time.
    QDateTime publishedAt;
    bool operator==(const SeedNotification&) const = default;
};

struct SeedNews {
    qint64 id = 0;
    QString text;
    std::optional<QString> url;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    bool isActive = true;
    qint64 sortOrder = 0;
    bool operator==(const SeedNews&) const = default;
};

} // namespace orva::data
