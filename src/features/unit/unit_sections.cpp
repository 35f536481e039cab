/*
 * Opens the unit's sections and their items as pages, and holds the fixed table that describes
 * each section. Each open routine builds a page, from `ui::Routes` for an item or by hand for a
 * section, and hands it to one helper. That helper starts the navigation from the given widget and
 * has the caller's lifetime track it, so no routine waits for the page or reports its result.
 */
#include "features/unit/unit_sections.h"

#include "features/unit/unit_section_page.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"

#include <QCoro/QCoroTask>

#include <array>

namespace orva::features::unit {

namespace {

void openAndForget(QWidget& from, core::Lifetime& lifetime, ui::AppPage page) {
    // The lambda holds `page` by reference and moves it out, so `track` has to call it before this
    // function returns, and only once. The empty second callback drops the page's result.
    lifetime.track([&] { return ui::AppNav::open(from, std::move(page)); }, [](const QVariant&) {});
}

} // namespace

const UnitSectionInfo& sectionInfo(UnitSection section) {
    // Rows stand in the order of `UnitSection`, since the enum value is the index: `series` is 3
    // and picks the fourth row. Moving or adding an enumerator means changing the table and
    // `kUnitSectionCount` with it; a missing row would compile and leave null strings. The table
    // is static, so the returned reference stays valid.
    static const std::array<UnitSectionInfo, kUnitSectionCount> table{{
        {"unit-lessons", "unit.section.lessons", "unit.section.lessons.subtitle", "menu_book",
         "lessons", 148},
        {"unit-summaries", "unit.section.summaries", "unit.section.summaries.subtitle",
         "account_tree", "summaries", 96},
        {"unit-exercises", "unit.section.exercises", "unit.section.exercises.subtitle", "edit_note",
         "exercises", 104},
        {"unit-series", "unit.section.series", "unit.section.series.subtitle", "library_books",
         "series", 96},
        {"unit-prep", "unit.section.prep", "unit.section.prep.subtitle", "assignment", "prep", 96},
        {"unit-quizzes", "unit.section.quizzes", "unit.section.quizzes.subtitle", "quiz", "quizzes",
         104},
        {"unit-simulations", "unit.section.simulations", "unit.section.simulations.subtitle",
         "science", "simulations", 260},
    }};
    return table[static_cast<size_t>(section)];
}

void openUnitSection(QWidget& from, core::Lifetime& lifetime, UnitSection section, qint64 unitId,
                     const std::optional<QString>& unitTitle) {
    ui::AppPage page;
    page.name = QString::fromLatin1(sectionInfo(section).routeName);
    page.kind = ui::PushKind::deeper;
    // The builder may run after this function has returned, so it captures copies, including the
    // title that came in by reference.
    page.builder = [section, unitId, unitTitle](ui::ScreenContext& context) -> QWidget* {
        return new UnitSectionPage(context, unitId, section, unitTitle);
    };
    openAndForget(from, lifetime, std::move(page));
}

void openUnitLesson(QWidget& from, core::Lifetime& lifetime, const models::LessonListItem& lesson) {
    openAndForget(from, lifetime, ui::Routes::lesson(lesson.id));
}

void openUnitExercise(QWidget& from, core::Lifetime& lifetime,
                      const models::ExerciseListItem& exercise) {
    openAndForget(from, lifetime, ui::Routes::exercise(exercise.id));
}

void openUnitQuiz(QWidget& from, core::Lifetime& lifetime, const models::QuizListItem& quiz) {
    openAndForget(from, lifetime, ui::Routes::quizIntro(quiz.id));
}

void openUnitSummary(QWidget& from, core::Lifetime& lifetime,
                     const models::SummaryListItem& summary) {
    // Mind maps have their own route, which also takes the title; every other kind opens the
    // summary page by id alone.
    if (summary.kind == models::SummaryKind::mindmap)
        openAndForget(from, lifetime, ui::Routes::mindMap(summary.id, summary.title));
    else
        openAndForget(from, lifetime, ui::Routes::summary(ui::SummaryById{summary.id}));
}

void openUnitPaper(QWidget& from, core::Lifetime& lifetime, const models::Exam& exam) {
    openAndForget(from, lifetime, ui::Routes::examPdf(exam.id, exam.title, exam.hasSolution));
}

void openUnitSeries(QWidget& from, core::Lifetime& lifetime,
                    const models::ExamSeriesEntry& series) {
    openAndForget(from, lifetime, ui::Routes::examSeries(series.id, series.title));
}

void openExperiment(QWidget& from, core::Lifetime& lifetime, const QString& slug,
                    const QString& title) {
    openAndForget(from, lifetime, ui::Routes::experiment(slug, title));
}

} // namespace orva::features::unit
