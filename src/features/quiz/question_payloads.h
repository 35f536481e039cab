#pragma once
// What the question views read from a question's payload, as plain values. An entry of another
// JSON type than the one read counts as absent and gives the stated fallback.

#include "core/json/json.h"
#include "models/quiz_question.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orva::features::quiz {

// A text entry as it is (blank or not).
std::optional<QString> payloadString(const models::QuizQuestion& question, const char* key);
// A text entry that is not blank after trimming.
std::optional<QString> payloadText(const models::QuizQuestion& question, const char* key);
// A text entry of the map under `map`, not blank after trimming.
std::optional<QString> payloadText(const models::QuizQuestion& question, const char* map,
                                   const char* key);
// The entry is the JSON true, or the JSON false.
bool payloadIsTrue(const models::QuizQuestion& question, const char* key);
bool payloadIsFalse(const models::QuizQuestion& question, const char* key);
std::optional<double> payloadNumber(const models::QuizQuestion& question, const char* key);
// The text elements of a list entry.
QStringList payloadTexts(const models::QuizQuestion& question, const char* key);

// A single-choice layout of "grid2": two columns, else one.
int singleChoiceColumns(const models::QuizQuestion& question);

struct FillGap {
    QString id;
    int n = 0;     // 1-based among the kept gaps
    QString input; // "choice", "number" or "text"
    bool isLong = false;
    QStringList choices;
    std::optional<QString> unitSuffix;
};

// The payload's gaps (first of an id wins) and its word bank (non-blank words, untrimmed).
QList<FillGap> parseFillGaps(const Json& payload);
QStringList parseWordBank(const Json& payload);

// "max_points": a whole number clamped to 1..5; anything else 1.
int hotspotMaxPoints(const Json& payload);

// "columns" 3 gives three columns, anything else two.
int imageChoiceColumns(const Json& payload);
// Card width over height: "aspect" within 0.5..2, else 1.
qreal imageChoiceAspect(const Json& payload);
// "multiple" is the JSON true.
bool imageChoiceMultiple(const Json& payload);

// The scale a slider payload describes, with its unusable entries replaced.
struct SliderScale {
    // The slider's track starts and ends this far inside its box.
    static constexpr int trackInset = 20;

    double min = 0, max = 100, step = 1;
    int decimals = 0;
    QString unit;
    QList<double> ticks;
    double initial = 0;

    static SliderScale of(const Json& payload);
    // Equal steps of the slider itself: 1 to 1000.
    int divisions() const;
    QString format(double v) const;
    QString withUnit(double v) const;
    // The nearest point of the scale, rounded to the shown precision.
    double snap(double v) const;
    // Where v sits along a band `width` wide that lines up with the track.
    double xOf(double v, double width) const;
};

} // namespace orva::features::quiz
