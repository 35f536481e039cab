/*
 * Turns quiz and paper models into the texts and row order of list pages, keeping no state between
 * calls. combineUnitExams merges the two loaded lists into one value, and unitExamsRows flattens
 * that value into headings and entries. The text helpers build on one another: examMeta joins the
 * type's label with examDurationText, which words its minutes through durationText. Texts are
 * resolved in the language of the moment of the call, so a kept string does not follow a later
 * language change.
 */
#include "features/unit/unit_papers.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"

namespace orva::features::unit {

QString quizMeta(const models::QuizListItem& quiz) {
    const QString questions = l10n::Tr::trCount(u"questions", quiz.questionsCount);
    const qint64 seconds = quiz.timeLimitSeconds.value_or(0);
    // A missing, zero or negative limit counts as no limit.
    if (seconds <= 0)
        return questions;
    // Rounds up to whole minutes: 60 seconds give 1, 61 give (61 + 59) / 60 = 2, and a limit under
    // a minute still shows as 1.
    const qint64 minutes = (seconds + 59) / 60;
    return l10n::Tr::tr(u"unit.quiz.meta",
                        {{QStringLiteral("questions"), questions},
                         {QStringLiteral("minutes"), l10n::Tr::trCount(u"minutes", minutes)}});
}

QString durationText(qint64 minutes) {
    if (l10n::Tr::isArabicUi())
        return core::formatDurationAr(minutes * 60);
    return l10n::Tr::trCount(u"minutes", minutes);
}

std::optional<double> quizBestPercent(const models::QuizListItem& quiz) {
    if (quiz.progress.attemptsCount < 1)
        return std::nullopt;
    return quiz.progress.bestPercent;
}

ExamTypeLook examTypeLook(models::ExamType type) {
    using models::ExamType;
    // Mapped before the switch, so that the label key below is a test's as well, not just the hue.
    const ExamType shown = type == ExamType::unknown ? ExamType::test : type;
    const char16_t* hue = u"blue";
    switch (shown) {
    case ExamType::test:
        hue = u"orange";
        break;
    case ExamType::exam:
    case ExamType::bac:
    case ExamType::bacMock:
        hue = u"red";
        break;
    default:
        break;
    }
    return {models::labelKey(shown), hue};
}

std::optional<QString> examDurationText(const models::Exam& exam) {
    const qint64 minutes = exam.durationMinutes.value_or(0);
    if (minutes < 1)
        return std::nullopt;
    return l10n::Tr::tr(u"unit.exams.duration",
                        {{QStringLiteral("duration"), durationText(minutes)}});
}

QString examMeta(const models::Exam& exam) {
    QString meta = l10n::Tr::tr(examTypeLook(exam.type).typeKey);
    if (const auto duration = examDurationText(exam))
        meta += QStringLiteral(" • ") + *duration;
    return meta;
}

QString seriesDescription(const models::ExamSeriesEntry& series) {
    if (series.description && !series.description->trimmed().isEmpty())
        return *series.description;
    return l10n::Tr::tr(u"unit.exams.series_fallback");
}

QString seriesMeta(const models::ExamSeriesEntry& series) {
    return l10n::Tr::trCount(u"tests", series.examsCount) + QStringLiteral(" • ") +
           seriesDescription(series);
}

bool examSaved(const models::Exam& exam, const models::DownloadsState* saved) {
    if (!exam.isDownloadable || !saved)
        return false;
    // The key is made from updatedAt too, so a copy saved before the paper last changed is not
    // found under it.
    return saved
        ->fileFor(
            models::DownloadRequest::keyFor(models::DownloadKind::exam, exam.id, exam.updatedAt))
        .has_value();
}

state::AsyncValue<UnitExamsData>
combineUnitExams(const state::AsyncValue<QList<models::QuizListItem>>& quizzes,
                 const state::AsyncValue<QList<models::ExamListEntry>>& entries) {
    using Value = state::AsyncValue<UnitExamsData>;
    const auto* q = quizzes.valueOrNull();
    const auto* e = entries.valueOrNull();
    // Values are tested before errors: an error beside a value that is still held does not take
    // the page away.
    if (q && e)
        return Value::data(UnitExamsData{*q, *e});
    if (quizzes.hasError())
        return Value::error(quizzes.error());
    if (entries.hasError())
        return Value::error(entries.error());
    return Value::loading();
}

QList<UnitExamsRow> unitExamsRows(const UnitExamsData& data) {
    QList<UnitExamsRow> rows;
    bool first = true;
    for (const models::QuizMode mode : {models::QuizMode::practice, models::QuizMode::exam}) {
        bool headed = false;
        for (const models::QuizListItem& quiz : data.quizzes) {
            // Asks only whether each side is exam, so a quiz of any other mode lands in the
            // practice group instead of being dropped.
            if ((quiz.defaultMode == models::QuizMode::exam) != (mode == models::QuizMode::exam))
                continue;
            if (!headed) {
                rows << UnitGroupHeading{mode == models::QuizMode::exam
                                             ? QStringLiteral("unit.quizzes.group.exam")
                                             : QStringLiteral("unit.quizzes.group.practice"),
                                         first};
                // The heading goes in at the group's first match, so an empty group has none.
                // Without practice quizzes, the exam heading is the one marked first.
                headed = true;
                first = false;
            }
            rows << quiz;
        }
    }
    // `first` is still true here only when no quiz was listed.
    if (!data.entries.isEmpty())
        rows << UnitGroupHeading{QStringLiteral("unit.quizzes.group.papers"), first};
    for (const models::ExamListEntry& entry : data.entries) {
        if (const auto* paper = std::get_if<models::ExamEntry>(&entry))
            rows << paper->exam;
        else if (const auto* series = std::get_if<models::ExamSeriesEntry>(&entry))
            rows << *series;
    }
    return rows;
}

QList<models::Exam> papersOf(const QList<models::ExamListEntry>& entries) {
    QList<models::Exam> out;
    for (const models::ExamListEntry& entry : entries)
        if (const auto* paper = std::get_if<models::ExamEntry>(&entry))
            out << paper->exam;
    return out;
}

} // namespace orva::features::unit
