// The unit hub's figures: counts from the unit while a list is missing, progress from the lists
// and the local overlays, the next item of each kind, and the hero's line of counts.
#include "features/unit/unit_hub_model.h"
#include "l10n/tr.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

// The percent follows the completed flag, 100 or 0, so the two agree. The title is "L" and the id,
// which the grouping test further down expects back as L1, L2 and L3.
models::LessonListItem modelLessonOf(qint64 id, bool completed = false,
                                     std::optional<QDateTime> opened = std::nullopt) {
    models::LessonListItem l;
    l.id = id;
    l.title = QStringLiteral("L%1").arg(id);
    l.progress.lessonId = id;
    l.progress.completed = completed;
    l.progress.progressPercent = completed ? 100 : 0;
    l.progress.lastOpenedAt = opened;
    return l;
}

models::ExerciseListItem modelExerciseOf(qint64 id, bool solved) {
    models::ExerciseListItem e;
    e.id = id;
    e.progress.exerciseId = id;
    e.progress.solved = solved;
    return e;
}

models::QuizListItem modelQuizOf(qint64 id, bool passed, qint64 attempts) {
    models::QuizListItem q;
    q.id = id;
    q.progress.bestPassed = passed;
    q.progress.attemptsCount = attempts;
    return q;
}

// Minutes within one fixed UTC hour, so a larger argument is a later opening. The argument must
// stay within 0 to 59 for the time to be valid.
QDateTime modelAt(int minute) {
    return QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
}

// The unit carries its number of lessons twice, in the counts and in lessonsCount. They are
// separate parameters so that a case can set the first to 0 and see the second used.
models::UnitDetail modelUnitWith(qint64 countsLessons, qint64 lessonsCount, qint64 done,
                                 qint64 percent) {
    models::UnitDetail u;
    u.id = 7;
    u.counts.lessons = countsLessons;
    u.lessonsCount = lessonsCount;
    u.completedLessonsCount = done;
    u.progressPercent = percent;
    return u;
}

// Passes no exercises, quizzes or experiments, so a difference between two results comes from the
// unit, the lessons or the overlay.
UnitHubModel lessonsModel(const models::UnitDetail& unit, const OptList<models::LessonListItem>& l,
                          const providers::LessonProgressMap& overlay = {}) {
    return UnitHubModel::of(unit, l, overlay, std::nullopt, {}, std::nullopt, std::nullopt);
}

// Without a list, the total is the unit's count, or lessonsCount when that count is 0, and the
// unit's percent is held within 0 to 100: 140 gives 100 and -3 gives 0. With a list, the unit's
// figures no longer matter: an empty list gives 0 of 0 although the unit says 2 of 6. Percents are
// rounded, so 1 of 3 is 33 and 2 of 3 is 67.
TEST(UnitHubModel, LessonFiguresFromTheUnitOrTheList) {
    const struct {
        const char* name;
        models::UnitDetail unit;
        OptList<models::LessonListItem> lessons;
        qint64 total, done;
        int percent;
        std::optional<qint64> next;
    } rows[] = {
        {"no list, counts 0", modelUnitWith(0, 12, 4, 140), std::nullopt, 12, 4, 100, std::nullopt},
        {"no list, negative percent", modelUnitWith(5, 12, 0, -3), std::nullopt, 5, 0, 0,
         std::nullopt},
        {"1 of 3", modelUnitWith(3, 3, 0, 0),
         QList{modelLessonOf(1, true), modelLessonOf(2), modelLessonOf(3)}, 3, 1, 33, 2},
        {"2 of 3", modelUnitWith(3, 3, 0, 0),
         QList{modelLessonOf(1, true), modelLessonOf(2, true), modelLessonOf(3)}, 3, 2, 67, 3},
        {"empty list", modelUnitWith(6, 6, 2, 50), QList<models::LessonListItem>{}, 0, 0, 0,
         std::nullopt},
    };
    for (const auto& r : rows) {
        const UnitHubModel m = lessonsModel(r.unit, r.lessons);
        EXPECT_EQ(m.lessonsTotal, r.total) << r.name;
        EXPECT_EQ(m.lessonsDone, r.done) << r.name;
        EXPECT_EQ(m.percent, r.percent) << r.name;
        // The id is wrapped in an optional so that a model without a next lesson compares equal to
        // a row that expects none, without dereferencing anything.
        EXPECT_EQ(m.nextLesson ? std::optional(m.nextLesson->id) : std::nullopt, r.next) << r.name;
    }
}

// The next lesson is chosen among those not completed once the overlay is applied. The latest
// opening wins, and list order settles the rest.
TEST(UnitHubModel, NextLessonFollowsTheOverlayAndTheLatestOpening) {
    const auto unit = modelUnitWith(3, 3, 0, 0);
    {
        // Completed only on this device: done, and never the next lesson.
        providers::LessonProgressMap overlay;
        models::LessonProgress p;
        p.lessonId = 1;
        p.completed = true;
        // The map's key and the record's lessonId name the same lesson. The list itself says that
        // lesson 1 is not completed, so the done count of 1 can come from the overlay alone.
        overlay.insert(1, p);
        const auto m = lessonsModel(unit, QList{modelLessonOf(1), modelLessonOf(2)}, overlay);
        EXPECT_EQ(m.lessonsDone, 1);
        EXPECT_EQ(m.nextLesson->id, 2);
    }
    {
        // Opened only on this device: it can be next.
        providers::LessonProgressMap overlay;
        models::LessonProgress p;
        p.lessonId = 3;
        p.lastOpenedAt = modelAt(5);
        overlay.insert(3, p);
        // The list has lesson 1 opened at 10:01 and the overlay has lesson 3 opened at 10:05.
        // Lesson 3 wins, so overlay times compete with the list's times on equal terms.
        const auto m = lessonsModel(
            unit, QList{modelLessonOf(1, false, modelAt(1)), modelLessonOf(2), modelLessonOf(3)},
            overlay);
        EXPECT_EQ(m.nextLesson->id, 3);
        EXPECT_TRUE(m.started);
    }
    // Equal times: the earlier lesson; none opened: the first.
    EXPECT_EQ(lessonsModel(unit, QList{modelLessonOf(1), modelLessonOf(2, false, modelAt(4)),
                                       modelLessonOf(3, false, modelAt(4))})
                  .nextLesson->id,
              2);
    // Nothing is opened or completed here, in the list or in the overlay, so started stays false
    // although there is a next lesson to offer.
    const auto fresh = lessonsModel(unit, QList{modelLessonOf(4), modelLessonOf(5)});
    EXPECT_EQ(fresh.nextLesson->id, 4);
    EXPECT_FALSE(fresh.started);
}

TEST(UnitHubModel, ExercisesQuizzesAndExperiments) {
    models::UnitDetail unit = modelUnitWith(0, 0, 0, 0);
    unit.counts.exercises = 9;
    unit.counts.quizzes = 4;
    // Missing lists: the unit's counts, no solved or passed figure, no next item.
    const auto missing =
        UnitHubModel::of(unit, std::nullopt, {}, std::nullopt, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(missing.exercisesTotal, 9);
    EXPECT_FALSE(missing.exercisesSolved.has_value());
    EXPECT_EQ(missing.quizzesTotal, 4);
    EXPECT_FALSE(missing.quizzesPassed.has_value());
    EXPECT_FALSE(missing.experiments.has_value());

    // The overlay's unsolved wins over the record's solved.
    providers::ExerciseProgressMap overlay;
    // Both exercises are solved in their own records. The overlay turns exercise 1 back to
    // unsolved, which leaves one solved and makes exercise 1 the next. The braces fill the fields
    // by position, so their order in the struct matters.
    overlay.insert(1, models::ExerciseProgress{1, false});
    models::ExperimentSummary run, fresh;
    run.id = 1;
    run.runsCount = 2;
    fresh.id = 2;
    // Exercises, quizzes and experiments are now given as lists, while the unit still claims 9
    // exercises and 4 quizzes. Lessons stay missing, since the kinds are worked out independently.
    const auto m = UnitHubModel::of(
        unit, std::nullopt, {}, QList{modelExerciseOf(1, true), modelExerciseOf(2, true)}, overlay,
        QList{modelQuizOf(1, true, 1), modelQuizOf(2, true, 3)}, QList{run, fresh});
    EXPECT_EQ(m.exercisesSolved, 1);
    EXPECT_EQ(m.nextExercise->id, 1);
    // Both listed quizzes are passed, so this holds when the total is the list's 2 and fails if
    // the unit's count of 4 is still used.
    EXPECT_EQ(m.quizzesPassed, m.quizzesTotal);
    EXPECT_FALSE(m.nextQuiz.has_value());
    // Counts quizzes with at least one attempt, not the attempts themselves: 1 and 3 attempts give
    // 2, not 4.
    EXPECT_EQ(m.quizzesAttempted, 2);
    // In the same way, an experiment with two runs counts once. The one without runs is the next
    // to offer.
    EXPECT_EQ(m.experimentsRun, 1);
    EXPECT_EQ(m.nextExperiment->id, 2);
}

TEST(UnitHubModel, UnitLevelSummaryAndLinkedExperiments) {
    const auto summary = [](qint64 id, std::optional<qint64> lesson, models::SummaryKind kind) {
        models::SummaryListItem s;
        s.id = id;
        s.lessonId = lesson;
        s.kind = kind;
        return s;
    };
    using K = models::SummaryKind;
    // Both items belong to a lesson, so neither can stand for the whole unit and the result is
    // empty.
    EXPECT_FALSE(unitLevelSummary({summary(1, 4, K::summary), summary(2, 5, K::mindmap)}));
    // Items 1 and 3 have no lesson. The mind map comes first in the list, yet the item of kind
    // summary is preferred, so kind outranks position.
    EXPECT_EQ(unitLevelSummary({summary(1, std::nullopt, K::mindmap), summary(2, 5, K::summary),
                                summary(3, std::nullopt, K::summary)})
                  ->id,
              3);
    // With no unit-level item of kind summary, the unit-level mind map is taken. The summary of
    // lesson 4 does not compete.
    EXPECT_EQ(
        unitLevelSummary({summary(1, 4, K::summary), summary(2, std::nullopt, K::mindmap)})->id, 2);

    models::ExperimentSummary own, linked, other;
    own.id = 1;
    own.unitId = 7;
    linked.id = 2;
    linked.unitId = 8;
    // This experiment's own unit is 8, so the link to unit 7 is its one reason to be kept. The
    // third experiment has unit 8 and no link, and is dropped.
    linked.units << models::LabUnitLink{7};
    other.id = 3;
    other.unitId = 8;
    const auto kept = experimentsOfUnit({own, linked, other}, 7);
    ASSERT_EQ(kept.size(), 2);
    // The kept experiments stay in their given order, so the linked one follows the unit's own.
    EXPECT_EQ(kept[1].id, 2);
}

// Exercises and experiments are left at zero and must not appear in the line. The language is
// scoped to a block because both the words and the separator depend on it.
TEST(UnitHubModel, StatsJoinTheNonZeroCountsInTheLanguage) {
    UnitHubModel m;
    m.lessonsTotal = 3;
    m.quizzesTotal = 2;
    m.examsTotal = 1;
    {
        l10n::ScopedLanguage fr(u"fr");
        EXPECT_EQ(m.stats().resolve(), QStringLiteral("3 leçons, 2 tests, 1 devoir"));
    }
    {
        l10n::ScopedLanguage ar(u"ar");
        EXPECT_TRUE(m.stats().resolve().contains(QStringLiteral("، ")));
        // Three non-zero counts need two separators, so there is none before the first or after
        // the last. The Arabic comma is a different character from the Latin one.
        EXPECT_EQ(m.stats().resolve().count(QStringLiteral("، ")), 2);
    }
    // With every count at zero the line is empty. Qt treats a null and an empty string as equal,
    // so either would pass.
    EXPECT_EQ(UnitHubModel{}.stats().resolve(), QString());
}

// The lesson title here is the exercise's own copy, which names the group when the lesson is not
// in the list of lessons.
models::ExerciseListItem groupedExercise(qint64 id, std::optional<qint64> lesson,
                                         std::optional<QString> lessonTitle = std::nullopt) {
    models::ExerciseListItem e;
    e.id = id;
    e.lessonId = lesson;
    e.lessonTitle = lessonTitle;
    return e;
}

QString groupsText(const QList<ExerciseGroup>& groups) {
    QStringList out;
    for (const auto& g : groups) {
        QStringList ids;
        for (const auto& e : g.exercises)
            ids << QString::number(e.id);
        out << (g.lessonId ? QString::number(*g.lessonId) : QStringLiteral("-")) +
                   QLatin1Char(':') + g.title.value_or(QStringLiteral("<none>")) +
                   QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return out.join(QLatin1String(" | "));
}

// Groups of listed lessons come first, in the list's order. Lessons that are not listed follow in
// the order of their first exercise: lesson 9 goes before 8 because exercise 10 precedes 11. With
// no lessons loaded, that second rule orders them all. Within a group, exercises keep their given
// order, as in "3:L3:10,12".
TEST(ExerciseGroups, LessonOrderThenFirstExerciseThenUnattached) {
    const QList<models::LessonListItem> lessons{modelLessonOf(1), modelLessonOf(2),
                                                modelLessonOf(3)};
    const struct {
        const char* name;
        QList<models::ExerciseListItem> exercises;
        QList<models::LessonListItem> lessons;
        const char* groups;
    } rows[] = {
        {"lesson order",
         {groupedExercise(10, 3), groupedExercise(11, 1), groupedExercise(12, 3),
          groupedExercise(13, 2)},
         lessons,
         "1:L1:11 | 2:L2:13 | 3:L3:10,12"},
        {"missing lessons after, by first exercise",
         {groupedExercise(10, 9, QStringLiteral("Nine")), groupedExercise(11, 8),
          groupedExercise(12, 2)},
         lessons,
         "2:L2:12 | 9:Nine:10 | 8::11"},
        {"lessons still loading",
         {groupedExercise(10, 3), groupedExercise(11, 1)},
         {},
         "3::10 | 1::11"},
        {"unattached last",
         {groupedExercise(10, std::nullopt), groupedExercise(11, 1)},
         lessons,
         "1:L1:11 | -:<none>:10"},
        {"unattached alone", {groupedExercise(10, std::nullopt)}, lessons, "-:<none>:10"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(groupsText(groupExercisesByLesson(r.exercises, r.lessons)),
                  QString::fromUtf8(r.groups))
            << r.name;
}

// The number is padded to two digits and not cut, so 3 becomes 03 while 105 keeps its three
// digits.
TEST(UnitHubModel, UnitNumberHasAtLeastTwoDigits) {
    EXPECT_EQ(unitNumberText(3), QStringLiteral("03"));
    EXPECT_EQ(unitNumberText(12), QStringLiteral("12"));
    EXPECT_EQ(unitNumberText(105), QStringLiteral("105"));
}

} // namespace
} // namespace orva::features::unit
