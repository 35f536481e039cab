/*
 * Turns counts, durations and time limits into localised texts for exam, series and quiz rows;
 * each call reads the interface language anew, so a text already handed out does not follow a
 * later change.
 */
#include "features/exams/exam_texts.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"

namespace orva::features::exams {

using l10n::Tr;

QString seriesCountLabel(ui::ExamsSegment segment, qint64 count) {
    return Tr::trCount(segment == ui::ExamsSegment::compositions ? u"compositions" : u"tests",
                       count);
}

QString seriesFallbackSubtitle(ui::ExamsSegment segment) {
    return Tr::tr(segment == ui::ExamsSegment::compositions ? u"exams.series.subtitle_compositions"
                                                            : u"exams.series.subtitle");
}

QString examDurationText(qint64 minutes) {
    if (Tr::isArabicUi())
        return core::formatDurationAr(minutes * 60);
    // 90 minutes give 1 and 30, and both parts are joined; 120 give only the hours, 45 only the
    // minutes.
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return Tr::trCount(u"minutes", rest);
    if (rest == 0)
        return Tr::trCount(u"hours", hours);
    return Tr::trCount(u"hours", hours) + u' ' + Tr::trCount(u"minutes", rest);
}

std::optional<QString> examMeta(const models::Exam& exam) {
    // A missing duration becomes 0, so it falls under the same test as a zero or negative one.
    const qint64 minutes = exam.durationMinutes.value_or(0);
    if (minutes <= 0)
        return std::nullopt;
    return Tr::tr(u"exams.duration", {{QStringLiteral("d"), examDurationText(minutes)}});
}

QString quizMeta(const models::QuizListItem& quiz) {
    const QString questions = Tr::trCount(u"questions", quiz.questionsCount);
    const qint64 seconds = quiz.timeLimitSeconds.value_or(0);
    if (seconds <= 0)
        return questions;
    // Adding 59 before the whole division rounds up: 61 seconds give 120 / 60 = 2, while 60 give
    // 119 / 60 = 1.
    const qint64 minutes = (seconds + 59) / 60;
    return Tr::tr(u"exams.quiz.meta_timed",
                  {{QStringLiteral("questions"), questions},
                   {QStringLiteral("duration"), Tr::trCount(u"minutes", minutes)}});
}

} // namespace orva::features::exams
