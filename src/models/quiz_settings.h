#pragma once
// The pupil's quiz player settings, stored as a JSON object under "quiz.settings".

#include "core/json/json_fwd.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace orva::models {

// When the correction is shown; written as the member's name.
enum class QuizReveal { atEnd, immediate };

QString quizRevealName(QuizReveal reveal);

struct QuizSettings {
    // The fields a settings screen may change; everything else is carried over.
    struct Changes {
        std::optional<bool> timerEnabled{};
        std::optional<int> timerMinutes{};
        std::optional<bool> animations{};
        std::optional<bool> vibration{};
        std::optional<bool> sound{};
        std::optional<QuizReveal> revealMode{};
        std::optional<int> revealDelaySeconds{};
    };

    bool timerEnabled = false;
    int timerMinutes = 10;
    bool autoNext = false; // kept and written back; nothing reads it
    bool animations = true;
    bool vibration = true;
    bool sound = true;
    bool shuffleQuestions = false; // kept and written back; nothing reads it
    bool shuffleOptions = false;   // kept and written back; nothing reads it
    QuizReveal revealMode = QuizReveal::immediate;
    // Seconds after a correct answer before moving on by itself; 0: by hand.
    int revealDelaySeconds = 0;

    // The ten keys in field order.
    orva::Json toJson() const;
    QString encode() const;
    // All or nothing: a value of the wrong type anywhere gives the whole default record.
    static QuizSettings fromJson(const orva::Json& value);
    static QuizSettings decode(const QString& text);

    QuizSettings copyWith(const Changes& changes) const;
    bool operator==(const QuizSettings&) const = default;
};

size_t qHash(const QuizSettings& settings, size_t seed = 0);

} // namespace orva::models
