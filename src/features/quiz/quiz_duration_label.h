#pragma once
// The text of a quiz's time limit, shared by the screens that show one.

#include <QString>

namespace orva::features {

// Arabic words for hours and minutes in the Arabic interface; elsewhere the counted minutes,
// rounded to the nearest whole minute (halves up).
QString quizDurationLabel(qint64 seconds);

} // namespace orva::features
