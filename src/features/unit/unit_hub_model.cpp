/*
 * Condenses a unit and its lists into the counts, percentage and next items of the unit's hub.
 * UnitHubModel::of counts from a list when it is given and otherwise falls back on the figures
 * carried by the unit, where there are any. Progress overlays are consulted before the lists' own
 * progress, and the continue functions share the tests used for counting, so totals and
 * suggestions agree. Grouping exercises, choosing a unit-level summary and formatting numbers
 * stand apart from that path.
 */
#include "features/unit/unit_hub_model.h"

#include "l10n/tr.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orva::features::unit {

using models::ExerciseListItem;
using models::ExperimentSummary;
using models::LessonListItem;
using models::QuizListItem;

// Prefers the unfinished lesson opened last, then the first unfinished one, then none. If A was
// never opened, B was opened at 10:00 and C at 09:00, all unfinished, B is chosen. The pointers
// refer into the caller's list, which does not change here, and the result is a copy.
std::optional<LessonListItem> continueLesson(const QList<LessonListItem>& lessons,
                                             const providers::LessonProgressMap& overlay) {
    const LessonListItem* first = nullptr;
    const LessonListItem* kept = nullptr;
    std::optional<QDateTime> keptAt;
    for (const LessonListItem& lesson : lessons) {
        const models::LessonProgress p =
            providers::shownProgress(lesson.id, lesson.progress, overlay);
        if (p.completed)
            continue;
        if (!first)
            first = &lesson;
        // Strictly later only: on equal times the earlier lesson stays.
        if (p.lastOpenedAt && (!keptAt || *p.lastOpenedAt > *keptAt)) {
            kept = &lesson;
            keptAt = p.lastOpenedAt;
        }
    }
    if (kept)
        return *kept;
    if (first)
        return *first;
    return std::nullopt;
}

// An overlay entry wins in both directions: an exercise marked solved in the list counts as
// unsolved when its overlay entry says so.
bool exerciseSolved(const ExerciseListItem& exercise,
                    const providers::ExerciseProgressMap& overlay) {
    const auto found = overlay.constFind(exercise.id);
    return found == overlay.constEnd() ? exercise.progress.solved : found->solved;
}

// Uses the same test as the solved count, so it gives none exactly when all exercises are solved
// or there are none.
std::optional<ExerciseListItem> continueExercise(const QList<ExerciseListItem>& exercises,
                                                 const providers::ExerciseProgressMap& overlay) {
    for (const ExerciseListItem& e : exercises)
        if (!exerciseSolved(e, overlay))
            return e;
    return std::nullopt;
}

// A quiz that was attempted but not passed still qualifies; list order decides.
std::optional<QuizListItem> continueQuiz(const QList<QuizListItem>& quizzes) {
    for (const QuizListItem& q : quizzes)
        if (!q.progress.bestPassed)
            return q;
    return std::nullopt;
}

std::optional<ExperimentSummary> continueExperiment(const QList<ExperimentSummary>& experiments) {
    for (const ExperimentSummary& e : experiments)
        if (e.runsCount == 0)
            return e;
    return std::nullopt;
}

// Summaries tied to a lesson are passed over. The first ordinary summary wins even when a mind map
// stands before it; the first mind map serves only when there is no other.
std::optional<models::SummaryListItem>
unitLevelSummary(const QList<models::SummaryListItem>& summaries) {
    const models::SummaryListItem* mindMap = nullptr;
    for (const models::SummaryListItem& s : summaries) {
        if (s.lessonId)
            continue;
        if (s.kind != models::SummaryKind::mindmap)
            return s;
        if (!mindMap)
            mindMap = &s;
    }
    if (mindMap)
        return *mindMap;
    return std::nullopt;
}

// Applies the same test as the offline prefetch. If one changes alone, the experiments shown and
// those kept offline no longer match.
QList<ExperimentSummary> experimentsOfUnit(const QList<ExperimentSummary>& all, qint64 unitId) {
    QList<ExperimentSummary> kept;
    for (const ExperimentSummary& e : all)
        if (e.unitId == unitId || e.isLinkedTo(unitId))
            kept << e;
    return kept;
}

QList<ExerciseGroup> groupExercisesByLesson(const QList<ExerciseListItem>& exercises,
                                            const QList<LessonListItem>& lessons) {
    QHash<qint64, qsizetype> position;
    QHash<qint64, QString> titles;
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        position.insert(lessons[i].id, i);
        titles.insert(lessons[i].id, lessons[i].title);
    }
    // Maps a lesson to an index in groups, not to a reference, because groups may move its
    // elements as it grows.
    QHash<qint64, qsizetype> groupOf;
    QList<ExerciseGroup> groups;
    QList<qsizetype> ranks;
    QList<ExerciseListItem> unattached;
    for (qsizetype j = 0; j < exercises.size(); ++j) {
        const ExerciseListItem& e = exercises[j];
        if (!e.lessonId) {
            unattached << e;
            continue;
        }
        auto found = groupOf.constFind(*e.lessonId);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(*e.lessonId, groups.size());
            ExerciseGroup group;
            group.lessonId = e.lessonId;
            groups << group;
            // Known lessons rank by position; others rank behind them by their first exercise.
            // With lessons 10 and 20 and exercises for 20, 99 and 10, the ranks are 1, 3 (2 + 1)
            // and 0, giving 10, 20, 99. Ranks never tie, so the unstable sort is enough.
            ranks << position.value(*e.lessonId, lessons.size() + j);
        }
        groups[*found].exercises << e;
    }
    QList<qsizetype> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return ranks[a] < ranks[b]; });
    QList<ExerciseGroup> out;
    out.reserve(groups.size() + 1);
    for (qsizetype index : order) {
        // Each index occurs once in order, so no group is read again after it has been moved from.
        ExerciseGroup group = std::move(groups[index]);
        const qint64 lesson = *group.lessonId;
        if (position.contains(lesson)) {
            group.title = titles.value(lesson);
        } else {
            // A group is created together with its first exercise, so first() has an element. The
            // title comes from that exercise when the lesson is not in the list, and may be empty.
            const ExerciseListItem& first = group.exercises.first();
            group.title = first.lessonTitle ? *first.lessonTitle
                          : first.lesson    ? first.lesson->title
                                            : QString();
        }
        out << std::move(group);
    }
    // Exercises without a lesson come last, in a group with neither lesson id nor title.
    if (!unattached.isEmpty())
        out << ExerciseGroup{unattached, std::nullopt, std::nullopt};
    return out;
}

QString unitNumberText(qint64 number) {
    // 7 gives "07", 12 gives "12" and -3 gives "-3".
    return number >= 0 && number < 10 ? QStringLiteral("0%1").arg(number) : QString::number(number);
}

UnitHubModel UnitHubModel::of(const models::UnitDetail& unit,
                              const OptList<LessonListItem>& lessons,
                              const providers::LessonProgressMap& lessonOverlay,
                              const OptList<ExerciseListItem>& exercises,
                              const providers::ExerciseProgressMap& exerciseOverlay,
                              const OptList<QuizListItem>& quizzes,
                              const OptList<ExperimentSummary>& experiments) {
    UnitHubModel m;
    if (lessons) {
        m.lessonsTotal = lessons->size();
        // Any trace of activity marks the unit as started, even when no lesson is completed.
        bool touched = false;
        for (const LessonListItem& lesson : *lessons) {
            const models::LessonProgress p =
                providers::shownProgress(lesson.id, lesson.progress, lessonOverlay);
            if (p.completed)
                ++m.lessonsDone;
            if (p.progressPercent > 0 || p.watchedSeconds > 0 || p.completed || p.lastOpenedAt)
                touched = true;
        }
        // 2 of 3 gives 66.67, rounded to 67. An empty list gives 0 and avoids dividing by zero.
        const double exact =
            m.lessonsTotal == 0 ? 0.0 : double(m.lessonsDone) * 100.0 / double(m.lessonsTotal);
        m.percent = std::clamp(int(std::round(exact)), 0, 100);
        m.started = m.lessonsDone > 0 || touched;
        m.nextLesson = continueLesson(*lessons, lessonOverlay);
    } else {
        // A lesson count of zero falls back on lessonsCount. No next lesson is set on this path,
        // as that needs the list.
        m.lessonsTotal = unit.counts.lessons > 0 ? unit.counts.lessons : unit.lessonsCount;
        m.lessonsDone = unit.completedLessonsCount;
        // Clamped while still 64 bits wide, so an outsized value cannot overflow the conversion to
        // int.
        m.percent = int(std::clamp<qint64>(unit.progressPercent, 0, 100));
        m.started = m.lessonsDone > 0;
    }
    // Summaries and mind maps form one total, taken from the unit because no summary list is
    // passed in.
    m.summariesTotal = unit.counts.summaries + unit.counts.mindmaps;
    if (exercises) {
        m.exercisesTotal = exercises->size();
        m.exercisesSolved =
            std::count_if(exercises->begin(), exercises->end(), [&](const ExerciseListItem& e) {
                return exerciseSolved(e, exerciseOverlay);
            });
        m.nextExercise = continueExercise(*exercises, exerciseOverlay);
    } else {
        m.exercisesTotal = unit.counts.exercises;
    }
    if (quizzes) {
        m.quizzesTotal = quizzes->size();
        m.quizzesPassed =
            std::count_if(quizzes->begin(), quizzes->end(),
                          [](const QuizListItem& q) { return q.progress.bestPassed; });
        // Counted apart from the passes, so a quiz tried without success adds here and not to
        // quizzesPassed.
        m.quizzesAttempted =
            std::count_if(quizzes->begin(), quizzes->end(),
                          [](const QuizListItem& q) { return q.progress.attemptsCount > 0; });
        m.nextQuiz = continueQuiz(*quizzes);
    } else {
        m.quizzesTotal = unit.counts.quizzes;
    }
    m.examsTotal = unit.counts.exams;
    m.prepTotal = unit.counts.prep;
    m.seriesTotal = unit.counts.exerciseSeries;
    // Without the list nothing about experiments is filled in; there is no fallback on the unit's
    // counts here.
    if (experiments) {
        m.experiments = experiments;
        m.experimentsRun =
            std::count_if(experiments->begin(), experiments->end(),
                          [](const ExperimentSummary& e) { return e.runsCount > 0; });
        m.nextExperiment = continueExperiment(*experiments);
    }
    return m;
}

ui::LiveText UnitHubModel::stats() const {
    std::vector<ui::LiveText> parts;
    // Zero counts are left out: 4 lessons, no exercises, 2 quizzes and no exams give two parts.
    const auto add = [&parts](const char* noun, qint64 n) {
        if (n > 0)
            parts.push_back(ui::LiveText::count(QString::fromLatin1(noun), n));
    };
    add("lessons", lessonsTotal);
    add("exercises", exercisesTotal);
    add("exams", quizzesTotal);
    add("tests", examsTotal);
    // With nothing to count, the result is a default LiveText and no separator is involved.
    if (parts.empty())
        return {};
    return ui::LiveText::joined(std::move(parts), QStringLiteral("unit.hub.list_separator"));
}

} // namespace orva::features::unit
