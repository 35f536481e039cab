/*
 * Hashes and describes a summary reference, testing for the lesson form first and otherwise taking
 * the id form.
 */
#include "ui/navigation/route_args.h"

namespace orva::ui {

size_t qHash(const SummaryRef& ref, size_t seed) {
    // The leading word is hashed too, so lesson 3 and summary 3 feed different input.
    if (const auto* byLesson = std::get_if<SummaryByLesson>(&ref))
        return qHashMulti(seed, QStringLiteral("lesson"), byLesson->lessonId);
    return qHashMulti(seed, QStringLiteral("summary"), std::get<SummaryById>(ref).id);
}

QString describe(const SummaryRef& ref) {
    if (const auto* byLesson = std::get_if<SummaryByLesson>(&ref))
        return QStringLiteral("lesson %1").arg(byLesson->lessonId);
    return QStringLiteral("summary %1").arg(std::get<SummaryById>(ref).id);
}

} // namespace orva::ui
