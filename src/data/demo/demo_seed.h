#pragma once
// The demo backend's content set: read once from "assets/demo/manifest.json" and the files it
// lists, read-only afterwards, with lookups by id.

#include "data/demo/demo_seed_records.h"

#include <QHash>

#include <qcoro/qcorotask.h>

#include <functional>

namespace orva::core {
class AssetBundle;
}

namespace orva::data {

class DemoSeedBuilder;

class DemoSeed {
public:
    using Now = std::function<QDateTime()>;

    struct LoadResult;

    // The seed with no content: settings {}, fingerprint "00000000".
    DemoSeed();
    static DemoSeed empty() { return DemoSeed(); }

    // Reads the manifest and its files from the bundle and builds the seed; never fails on
    // bad content (problems become warnings, which are written to the debug log). The bundle
    // is read before the task first returns, so it need not outlive the call.
    static QCoro::Task<DemoSeed> load(const core::AssetBundle& bundle, Now clock);
    // The same at once, handing back the warnings instead of logging them.
    static LoadResult read(const core::AssetBundle& bundle, Now clock);

    const Json& settings() const { return m_settings; }
    const QList<SeedYear>& years() const { return m_years; }
    const QList<Json>& subjects() const { return m_subjects; }
    const QList<SeedUnit>& units() const { return m_units; }
    const QList<SeedLesson>& lessons() const { return m_lessons; }
    const QList<SeedSummary>& summaries() const { return m_summaries; }
    const QList<SeedExercise>& exercises() const { return m_exercises; }
    const QList<SeedQuiz>& quizzes() const { return m_quizzes; }
    const QList<SeedFlashcard>& flashcards() const { return m_flashcards; }
    const QList<SeedExperiment>& experiments() const { return m_experiments; }
    const QList<SeedExamSeries>& examSeries() const { return m_examSeries; }
    const QList<SeedExam>& exams() const { return m_exams; }
    const QList<SeedNotification>& notifications() const { return m_notifications; }
    const QList<SeedNews>& news() const { return m_news; }
    const std::optional<Json>& physicsUnits() const { return m_physicsUnits; }
    const std::optional<Json>& labParamSchema() const { return m_labParamSchema; }
    const QString& fingerprint() const { return m_fingerprint; }
    const QDateTime& contentDate() const { return m_contentDate; }

    // Lookups: null when there is no such item. The pointers live as long as this seed.
    const SeedYear* year(qint64 id) const;
    const SeedStream* stream(qint64 id) const;
    const SeedUnit* unit(qint64 id) const;
    const SeedLesson* lesson(qint64 id) const;
    const SeedSummary* summary(qint64 id) const;
    const SeedExercise* exercise(qint64 id) const;
    const SeedQuiz* quiz(qint64 id) const;
    const SeedQuestion* question(qint64 id) const;
    const SeedFlashcard* flashcard(qint64 id) const;
    const SeedExperiment* experimentBySlug(const QString& slug) const;
    const SeedExperiment* experimentById(qint64 id) const;
    const SeedExamSeries* series(qint64 id) const;
    const SeedExam* exam(qint64 id) const;
    // Of every question and exercise read, published or not.
    const Json* answerKeyOf(qint64 questionId) const;
    std::optional<QString> explanationOf(qint64 questionId) const;
    const Json* solutionOf(qint64 exerciseId) const;

private:
    friend class DemoSeedBuilder;
    void buildIndexes();

    Json m_settings = Json::object();
    QList<SeedYear> m_years;
    QList<Json> m_subjects;
    QList<SeedUnit> m_units;
    QList<SeedLesson> m_lessons;
    QList<SeedSummary> m_summaries;
    QList<SeedExercise> m_exercises;
    QList<SeedQuiz> m_quizzes;
    QList<SeedFlashcard> m_flashcards;
    QList<SeedExperiment> m_experiments;
    QList<SeedExamSeries> m_examSeries;
    QList<SeedExam> m_exams;
    QList<SeedNotification> m_notifications;
    QList<SeedNews> m_news;
    std::optional<Json> m_physicsUnits;
    std::optional<Json> m_labParamSchema;
    QHash<qint64, Json> m_answerKeys;
    QHash<qint64, std::optional<QString>> m_explanations;
    QHash<qint64, Json> m_solutions;
    QString m_fingerprint;
    QDateTime m_contentDate;

    // Positions in the lists above (questions: quiz position, question position).
    QHash<qint64, qsizetype> m_yearIndex, m_unitIndex, m_lessonIndex, m_summaryIndex,
        m_exerciseIndex, m_quizIndex, m_flashcardIndex, m_experimentIndex, m_seriesIndex,
        m_examIndex;
    QHash<qint64, std::pair<qsizetype, qsizetype>> m_streamIndex, m_questionIndex;
    QHash<QString, qsizetype> m_experimentSlugIndex;
};

struct DemoSeed::LoadResult {
    DemoSeed seed;
    QStringList warnings;
    // False when the manifest was missing or unreadable, or a file it lists could not be read
    // or decoded: the seed then lacks content it should have.
    bool complete = false;
};

} // namespace orva::data
