#pragma once
// The attempt machinery shared by quiz submissions and the practice sets: the canonical text of
// a paper, the recognition of a paper sent twice, grading a paper, storing the attempt and the
// question statistics, and the attempt as the service answers it.

#include "core/json/json.h"
#include "models/quiz_submission.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orva::data {

class DemoContext;
class DemoFrame;
class DemoResources;
struct SeedQuestion;

struct DemoGradedAnswer {
    bool answered = false;
    bool checked = false; // counted already when it was checked one by one
    Json entry;
};

struct DemoAttemptFields {
    std::optional<qint64> quizId;
    QString source;
    QString mode;
    QString title;
    QString revealPolicy;
    qint64 passPercent = 50;
    qint64 durationSeconds = 0;
    std::optional<QString> challengeDate;
};

class DemoAttempts {
public:
    // Decides against the freshly read attempts, just before the new one is appended: an
    // attempt to answer instead (nothing is stored), or none to store; may throw.
    using Conflict = std::function<std::optional<Json>(const QList<Json>& attempts)>;

    static QString canonical(const QList<models::SubmittedAnswer>& answers);
    // The latest attempt of the last 60 seconds that passes `test` and has this canonical text.
    static std::optional<Json> duplicate(const QList<Json>& attempts, const QDateTime& now,
                                         const std::function<bool(const Json&)>& test,
                                         const QString& canonical);
    // Entries (with "type" and "points") and graded answers, in grading order.
    static QList<DemoGradedAnswer> gradeAll(const DemoResources& resources,
                                            const QList<const SeedQuestion*>& questions,
                                            const QList<models::SubmittedAnswer>& answers,
                                            bool keepSelectionOrder = false);
    struct Saved {
        Json record;
        bool stored = false; // false: `conflict` named the record
    };
    // Takes the next attempt id, then appends the attempt unless `conflict` finds one to
    // answer instead.
    static QCoro::Task<Saved> save(DemoFrame& frame, const DemoContext& context,
                                   DemoAttemptFields fields, QList<DemoGradedAnswer> graded,
                                   QString canonical, Conflict conflict);
    static QCoro::Task<> recordStats(DemoFrame& frame, const DemoContext& context,
                                     const QList<DemoGradedAnswer>& graded);
    static Json attemptJson(const DemoResources& resources, const Json& record,
                            bool review = false);
    // The eleven keys of a history row.
    static Json summaryJson(const DemoResources& resources, const Json& record);

    // The graded record of one question with its score s in 0..1; correct from s ≥ 0.9999.
    static Json entryOf(qint64 questionId, const Json& answer, double score, qint64 points);
    // floor(x·10^k + 0.5 + 1e-9) / 10^k
    static double roundTo(double x, int decimals);
};

} // namespace orva::data
