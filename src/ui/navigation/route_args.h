#pragma once
// Small values that routes take: which summary to show, and the enumerations that pick a
// screen's starting tab, segment or mode.

#include <QHashFunctions>
#include <QString>

#include <variant>

namespace orva::ui {

struct SummaryById {
    qint64 id = 0;
    bool operator==(const SummaryById&) const = default;
};
// A lesson's summary; a lesson without one shows the summary screen's empty state.
struct SummaryByLesson {
    qint64 lessonId = 0;
    bool operator==(const SummaryByLesson&) const = default;
};
using SummaryRef = std::variant<SummaryById, SummaryByLesson>;

size_t qHash(const SummaryRef& ref, size_t seed = 0);
// "summary 3" or "lesson 3".
QString describe(const SummaryRef& ref);

enum class OnboardingMode { firstRun, edit };
enum class ExamPdfTab { paper, solution };
enum class ExamsSegment { devoirs, compositions };
// The unit hub and the lesson reader add their other tabs; routes open the first.
enum class UnitTab { lessons };
enum class LessonTab { explanation, summary, exercises };

} // namespace orva::ui
