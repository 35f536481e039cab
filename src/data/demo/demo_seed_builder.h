#pragma once
// Builds a DemoSeed from the parsed manifest entries and content files. The readers of each
// content kind live in their own files (demo_seed_years.cpp, ...) and share the id counters,
// key registry and cross-file maps held here.

#include "data/demo/demo_seed.h"

#include <QSet>

namespace orva::data {

// The running 32-bit FNV-1a hash of the content fingerprint.
class Fnv1a {
public:
    void add(const QByteArray& bytes);
    QString hex() const;
    quint32 value() const { return m_hash; }

private:
    quint32 m_hash = 2166136261u;
};

// UTF-8 (malformed sequences replaced), one leading byte-order mark dropped, then JSON;
// none when it does not parse or parses to null.
std::optional<Json> decodeDemoJson(const QByteArray& bytes);

class DemoSeedBuilder {
public:
    DemoSeedBuilder(QList<Json> entries, QHash<QString, Json> files, DemoSeed::Now clock,
                    QString fingerprint, QStringList warnings);

    DemoSeed build();
    const QStringList& warnings() const { return m_warnings; }

    // For the kind readers.
    qint64 next(const QString& kind);
    qint64 key(const QString& kind, const QString& key, qint64 id);
    std::optional<qint64> lookupKey(const QString& kind, const QString& key) const;
    static std::optional<QString> image(const std::optional<QString>& path);
    void warn(const QString& text) { m_warnings.append(text); }

    // Kind readers.
    void readYears(const Json& content);
    void readSubjects(const Json& content);
    void readUnitFile(const QString& path, const Json& file);
    void readExams(const Json& content);
    void readLabExperiments(const Json& content);
    void readNotifications(const Json& content);
    void readNews(const Json& content);
    // Once every file is read: quizzes get the id of the experiment their slug names.
    void linkLabQuizzes();

    // A publication time: "now", "now-<count><m|h|d>" or an ISO date-time; none otherwise.
    static std::optional<QDateTime> relative(const std::optional<QString>& text,
                                             const QDateTime& now);
    // A notification's link {"type", "id", "slug", "url"} from content keys; none when a
    // key does not resolve against what was read so far.
    std::optional<Json> target(const Json& target) const;

    // Image paths inside content blocks (nested blocks too) and question payload items.
    static void rewriteBlock(Json& block);
    // A copy of a list of blocks with rewriteBlock applied to each.
    static Json rewrittenBlocks(const Json& value);
    static Json payload(const Json& value);

    QList<Json> entries;
    QHash<QString, Json> files;
    DemoSeed::Now clock;
    QString fingerprint;

    QHash<QString, qint64> counters;
    QHash<QString, QHash<QString, qint64>> keyRegistry;
    Json settings = Json::object();
    std::optional<Json> physicsUnits;
    std::optional<Json> labParamSchema;
    QList<SeedYear> years;
    QList<Json> subjects;
    QList<bool> yearPublished;
    QList<SeedUnit> units;
    QSet<qint64> hiddenUnitIds;
    QList<SeedLesson> lessons;
    QSet<qint64> hiddenLessonIds;
    QList<SeedSummary> summaries;
    QList<SeedExercise> exercises;
    QList<SeedQuiz> quizzes;
    QList<SeedFlashcard> flashcards;
    QList<SeedExperiment> experiments;
    QList<SeedExamSeries> examSeries;
    QList<SeedExam> exams;
    QList<SeedNotification> notifications;
    QList<SeedNews> news;
    QHash<qint64, Json> answerKeys;
    QHash<qint64, std::optional<QString>> explanations;
    QHash<qint64, Json> solutions;
    QHash<QString, SeedYear> yearsBySlug;
    QHash<QString, qint64> unitIdsByNumber;   // year id "/" unit number
    QHash<QString, qint64> lessonIdsByNumber; // unit id "/" lesson number
    QHash<QString, qint64> seriesIdsByTitle;  // year id "/" series title

private:
    // What the items of one unit file share.
    struct UnitScope {
        QString path;
        qint64 unitId = 0;
        qint64 schoolYearId = 0;
        bool hidden = false; // the unit or its school year is unpublished or unknown
    };
    // An item's "lesson_number", resolved in its unit.
    struct LessonRef {
        bool named = false; // the item has a "lesson_number"
        std::optional<qint64> id;
    };

    void apply(const QString& path, const std::optional<QString>& kind, const Json& content);

    // The steps of readUnitFile.
    UnitScope readUnit(const QString& path, const Json& file);
    void readLessons(const UnitScope& unit, const Json& items);
    LessonRef lessonFor(const UnitScope& unit, const Json& item, const char* what);
    bool visible(const UnitScope& unit, const Json& item, const LessonRef& ref) const;
    void readSummaries(const UnitScope& unit, const Json& items);
    void readExercises(const UnitScope& unit, const Json& items);
    void readQuizzes(const UnitScope& unit, const Json& items);
    SeedQuestion readQuestion(qint64 quizId, const Json& item, qsizetype index);
    void readFlashcards(const UnitScope& unit, const Json& items);

    QStringList m_warnings;
};

} // namespace orva::data
