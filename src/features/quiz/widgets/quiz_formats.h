#pragma once
// Numbers inside right-to-left sentences, and the words of a quiz's time limit.

#include <QString>

namespace orva::features::quiz {

// The text between a left-to-right isolate and its closing mark, so that digits, slashes
// and percent signs keep their order inside an Arabic sentence.
QString ltrIsolate(const QString& text);
// The percentage with at most two decimals and "%", isolated left to right.
QString isolatedPercent(double value);
// In Arabic the duration in words; elsewhere the counted minutes, rounded half away from zero.
QString quizDurationLabel(qint64 seconds);

} // namespace orva::features::quiz
