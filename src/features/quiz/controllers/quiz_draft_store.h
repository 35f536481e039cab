#pragma once
// Unfinished play-throughs kept on the device, one preference key per quiz and one per daily
// challenge day, so the pupil can resume later the same local day. A draft is valid only on
// the local day it was saved, for the attempts count it was saved with, and for the pupil it
// was saved for.

#include "core/json/json.h"
#include "models/quiz_launch.h"
#include "models/quiz_question.h"
#include "models/quiz_verdict.h"
#include "state/provider.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class LocalStore;
} // namespace orva::core

namespace orva::features::quiz {

struct QuizDraft {
    qint64 attemptsCount = 0;
    qint64 index = 0;
    qint64 elapsedSeconds = 0;
    QMap<qint64, Json> answers;     // question id -> the answer's JSON object
    QSet<qint64> checked;           // questions that had a verdict
    QMap<qint64, Json> corrections; // question id -> verdict object (verdictToJson)
    QDateTime savedAt;              // UTC
    std::optional<qint64> userId;   // the pupil the draft belongs to

    // "v" 1 first, then the fields in order; "user_id" last.
    Json toJson() const;
    // None unless an object with "v" 1 and a readable "saved_at"; other parts are lenient.
    static std::optional<QuizDraft> fromJson(const Json& value);
};

// A verdict as the object QuestionVerdict::fromJson reads back to the same verdict.
Json verdictToJson(const models::QuestionVerdict& verdict);
// The first question with that id.
std::optional<models::QuizQuestion> questionById(const QList<models::QuizQuestion>& questions,
                                                 qint64 id);

class QuizDraftStore {
public:
    using Now = std::function<QDateTime()>;

    // `userId` stamps every write and must match on every read.
    QuizDraftStore(std::shared_ptr<core::LocalStore> store, Now now,
                   std::optional<qint64> userId = std::nullopt);

    // A quiz's key (quiz id 0 when the launch has none), a daily key when `date` is given;
    // none for a daily launch without a date and for mistakes practice.
    static std::optional<QString> keyFor(const models::QuizLaunch& launch,
                                         const std::optional<QString>& date = std::nullopt);

    // The draft under `key` when it is for this attempts count, this pupil and today (the
    // application's local day). Reading never deletes.
    std::optional<QuizDraft> read(const QString& key, qint64 attemptsCount) const;
    // Stamps the store's pupil on the draft; store failures reach the caller.
    QCoro::Task<> write(QString key, QuizDraft draft);
    QCoro::Task<> remove(QString key);
    bool hasQuizDraft(qint64 quizId, qint64 attemptsCount) const;

    QDateTime now() const { return m_now(); }

private:
    std::shared_ptr<core::LocalStore> m_store;
    Now m_now;
    std::optional<qint64> m_userId;
};

// Rebuilt when the local store, the clock or the signed-in pupil changes.
extern const state::Provider<std::shared_ptr<QuizDraftStore>> quizDraftStoreProvider;

} // namespace orva::features::quiz
