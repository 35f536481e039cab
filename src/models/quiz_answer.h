#pragma once
// The pupil's answer to one question: a closed family of ten kinds with one JSON form each
// (service, draft and demo backend alike), whether it counts as given, and a canonical
// equality and hash that ignore the insertion order of maps.

#include "core/json/json_fwd.h"
#include "models/quiz.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace orva::models {

// Text keys to texts in insertion order; setting a key that is present keeps its place.
class TextMap {
public:
    using Entry = std::pair<QString, QString>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries);

    void insert(const QString& key, const QString& value);
    void remove(const QString& key);
    std::optional<QString> value(const QString& key) const;
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }

private:
    qsizetype indexOf(const QString& key) const;
    QList<Entry> m_entries;
};

// singleChoice, multipleChoice, imageChoice; keys without repeats.
struct ChoiceAnswer {
    QStringList selected;
};

// trueFalse
struct BoolAnswer {
    std::optional<bool> value;
};

// fillBlank: gap key to text
struct GapsAnswer {
    TextMap gaps;
};

// numeric: the value as typed
struct NumericAnswer {
    QString value;
    std::optional<QString> unit;
};

// matching: left item key to right item key
struct PairsAnswer {
    TextMap pairs;
};

// ordering; keys without repeats
struct OrderAnswer {
    QStringList order;
    bool touched = true; // the pupil moved an item; not written to JSON
};

// shortAnswer
struct TextAnswer {
    QString text;
};

// classification: item key to group key
struct MapAnswer {
    TextMap map;
};

struct AnswerPoint {
    double x = 0;
    double y = 0;
};

// hotspot
struct PointsAnswer {
    QList<AnswerPoint> points;
};

// slider: an integer or a float, written back as it is
struct SliderAnswer {
    std::variant<qint64, double> value = qint64(0);
    bool touched = true; // not written to JSON

    double number() const;
};

using QuizAnswerKinds =
    std::variant<ChoiceAnswer, BoolAnswer, GapsAnswer, NumericAnswer, PairsAnswer, OrderAnswer,
                 TextAnswer, MapAnswer, PointsAnswer, SliderAnswer>;

struct QuizAnswer : QuizAnswerKinds {
    using QuizAnswerKinds::QuizAnswerKinds;

    // The kind for the question type read from the value; none when the value is not an
    // object, does not fit the type, or the type is unknown.
    static std::optional<QuizAnswer> fromJson(QuestionType type, const Json& value);

    // This answer as an answer to a question of the type, the same form fromJson gives for its
    // toJson (keys listed twice kept once); none when its kind is not the type's.
    std::optional<QuizAnswer> forType(QuestionType type) const;

    Json toJson() const;
    // Whether the answer counts as given (the demo backend grades only those).
    bool isAnswered() const;
    // "ChoiceAnswer", "BoolAnswer", …
    QString kindName() const;
    // The identity object (toJson, plus "touched" for ordering and slider answers) as JSON
    // text with every object's keys sorted by UTF-16 code units, recursively.
    QString canonicalText() const;
    // For diagnostics: kind name, "(", JSON text, ")".
    QString toString() const;

    friend bool operator==(const QuizAnswer& a, const QuizAnswer& b) {
        return a.index() == b.index() && a.canonicalText() == b.canonicalText();
    }
};

size_t qHash(const QuizAnswer& answer, size_t seed = 0);

} // namespace orva::models
