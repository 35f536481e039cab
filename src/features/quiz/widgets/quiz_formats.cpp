/*
 * Wraps numbers in invisible Unicode isolate marks and words a time limit by the interface
 * language, for use inside translated sentences.
 */
#include "features/quiz/widgets/quiz_formats.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"

#include <cmath>

namespace orva::features::quiz {

namespace {

const QString& leftToRightIsolate() {
    static const QString mark(QChar(0x2066));
    return mark;
}

const QString& popDirectionalIsolate() {
    static const QString mark(QChar(0x2069));
    return mark;
}

} // namespace

QString ltrIsolate(const QString& text) {
    return leftToRightIsolate() + text + popDirectionalIsolate();
}

QString isolatedPercent(double value) {
    return ltrIsolate(core::formatPercent(value, 2));
}

QString quizDurationLabel(qint64 seconds) {
    if (l10n::Tr::isArabicUi())
        return core::formatDurationAr(seconds);
    // The division is done in double, so part minutes count: 89 seconds give 1, 90 give 2, and 20
    // give 0.
    const auto minutes = static_cast<qint64>(std::round(static_cast<double>(seconds) / 60.0));
    return l10n::Tr::trCount(u"minutes", minutes);
}

} // namespace orva::features::quiz
