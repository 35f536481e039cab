/*
 * Gives a launch its text form and its hash. Both work from the four fields that the defaulted
 * equality compares, which lets a launch serve as a hash key.
 */
#include "models/quiz_launch.h"

#include <QHash>

namespace orva::models {

namespace {

QString idText(const std::optional<qint64>& id) {
    return id ? QString::number(*id) : QStringLiteral("null");
}

} // namespace

QString name(QuizSource source) {
    switch (source) {
    case QuizSource::quiz:
        return QStringLiteral("quiz");
    case QuizSource::daily:
        return QStringLiteral("daily");
    case QuizSource::mistakes:
        return QStringLiteral("mistakes");
    }
    // Reached only by a value outside the enum, such as a cast integer; it gives a null string.
    return {};
}

QString name(QuizModeArg mode) {
    switch (mode) {
    case QuizModeArg::practice:
        return QStringLiteral("practice");
    case QuizModeArg::exam:
        return QStringLiteral("exam");
    case QuizModeArg::quizDefault:
        return QStringLiteral("quizDefault");
    }
    return {};
}

QString QuizLaunch::toString() const {
    return QStringLiteral("QuizLaunch(") + name(source) + QStringLiteral(", quiz: ") +
           idText(quizId) + QStringLiteral(", mode: ") + name(mode) + QStringLiteral(", unit: ") +
           idText(unitId) + QLatin1Char(')');
}

// Any field hashed here must also take part in operator==, or equal launches could hash
// differently and miss each other's session.
size_t qHash(const QuizLaunch& launch, size_t seed) {
    // An absent id hashes apart from every present one, 0 included.
    return qHashMulti(seed, int(launch.source), launch.quizId.has_value(),
                      launch.quizId.value_or(0), int(launch.mode), launch.unitId.has_value(),
                      launch.unitId.value_or(0));
}

} // namespace orva::models
