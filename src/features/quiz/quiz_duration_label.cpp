/*
 * Turns seconds into display text by interface language.
 */
#include "features/quiz/quiz_duration_label.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"

#include <cmath>

namespace orva::features {

QString quizDurationLabel(qint64 seconds) {
    if (l10n::Tr::isArabicUi())
        return core::formatDurationAr(seconds);
    // 90 seconds are 1.5 and give 2; 29 give 0.
    const auto minutes = static_cast<qint64>(std::round(static_cast<double>(seconds) / 60.0));
    return l10n::Tr::trCount(u"minutes", minutes);
}

} // namespace orva::features
