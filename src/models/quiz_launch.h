#pragma once
// What the quiz player plays: the argument of its route and the key of a quiz session, so
// equal launches share one session.

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace orva::models {

// The session switches on the position: keep the order.
enum class QuizSource { quiz, daily, mistakes };
// quizDefault: the mode the quiz itself defaults to.
enum class QuizModeArg { practice, exam, quizDefault };

// The member name ("quiz", "daily", …).
QString name(QuizSource source);
QString name(QuizModeArg mode);

struct QuizLaunch {
    QuizSource source = QuizSource::quiz;
    std::optional<qint64> quizId;
    QuizModeArg mode = QuizModeArg::practice;
    std::optional<qint64> unitId; // mistakes: none means every unit

    // "QuizLaunch(quiz, quiz: 7, mode: practice, unit: null)"
    QString toString() const;
    bool operator==(const QuizLaunch&) const = default;
};

size_t qHash(const QuizLaunch& launch, size_t seed = 0);

} // namespace orva::models
