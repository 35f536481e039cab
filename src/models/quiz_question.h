#pragma once
// A whole quiz and its questions. A question never carries its answer key: the reader drops
// every answer-key entry of the payload so that only the service (or the demo backend) grades.

#include "core/json/json.h"
#include "models/curriculum.h"
#include "models/quiz.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

struct QuizMedia {
    QString kind = QStringLiteral("image");
    QString url; // never empty
    std::optional<QString> alt;
    std::optional<qint64> width;
    std::optional<qint64> height;

    static QuizMedia fromJson(const Json& json);
    bool isImage() const { return kind == u"image"; }
};

// One element of a payload's "items": an option, card, token or area.
struct QuizItem {
    QString key;
    QString role;
    std::optional<QString> text;
    std::optional<QString> imageUrl;

    static QuizItem fromJson(const Json& json);
};

// Where a practice question was taken from.
struct QuestionOrigin {
    QString quizTitle;
    std::optional<qint64> unitId;

    static QuestionOrigin fromJson(const Json& json);
};

struct QuizQuestion {
    qint64 id = 0;
    QuestionType type = QuestionType::unknown;
    QString stem;
    std::optional<QuizMedia> media;
    qint64 points = 1;
    Json payload = Json::object(); // a private copy without answer-key entries
    std::optional<QuestionOrigin> origin;

    static QuizQuestion fromJson(const Json& json);
    // The payload's "items", read on each call.
    QList<QuizItem> items() const;
    QList<QuizItem> itemsOf(const QString& role) const;
};

struct Quiz : QuizListItem {
    std::optional<LessonRef> lesson;
    std::optional<UnitRef> unit;
    QList<QuizQuestion> questions;

    // questionsCount is "questions_count" when the key is there at all (null gives 0), else
    // the number of questions read.
    static Quiz fromJson(const Json& json);
};

} // namespace orva::models
