// The rows of the exam lists as a pupil sees them: what a paper, a series folder and a quiz
// show and say, and when a paper shows its saved mark.
#include "exams_graph.h"

#include "core/run_task.h"
#include "features/exams/exam_cards.h"
#include "features/exams/exam_lists.h"
#include "features/exams/exam_texts.h"
#include "l10n/tr.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/progress_views.h"
#include "ui/theme/app_motion.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exams {
namespace {

using l10n::Tr;
using models::ExamType;
using test::exams::ExamsGraph;
using test::exams::paper;
using test::exams::seriesEntry;

// The fixture turns reduced motion on for the whole test. Its members are built before the
// constructor body runs, so nothing may be shown until then. The destructor turns the flag off
// again because it is a static setting that would otherwise carry over into the next test.
struct ExamListsTest : ::testing::Test {
    ExamListsTest() { ui::AppMotion::setPlatformReduced(true); }
    ~ExamListsTest() override { ui::AppMotion::setPlatformReduced(false); }

    ExamsGraph graph;
    // Declared after the graph and so destroyed before it: the rows shown in the window go while
    // the screen context they were built on still exists.
    QWidget window;

    // Call this once per test. It gives the window its layout, and Qt refuses a second layout on
    // the same widget; a widget that comes later is added through window.layout(). The settle at
    // the end lets pending provider work reach the widget before it is checked.
    template <class W> W* show(W* widget) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(widget);
        window.resize(420, 900);
        window.show();
        graph.settle();
        return widget;
    }
    // Saves a document through the downloads notifier, the same provider whose state a visible row
    // follows. The key must match the one the row works out for itself: paper(9) has id 9 and
    // update second 100, which gives "exam-9-100".
    void save(const QString& key) {
        test::runTask(graph.container->notifierHandle(providers::downloadsProvider)
                          ->ensure({key, models::DownloadKind::exam, QStringLiteral("Old"),
                                    core::MemoryPdfSource{"%PDF-old", "o.pdf"}}));
        graph.settle();
    }
};

TEST_F(ExamListsTest, APaperShowsItsSavedMarkOnlyWhenItMayBeKept) {
    models::Exam closed = paper(9);
    closed.isDownloadable = false;
    save(QStringLiteral("exam-9-100")); // a copy kept from before it was closed
    save(QStringLiteral("exam-10-100"));
    auto* box = show(new QWidget);
    auto* column = new QVBoxLayout(box);
    auto* closedRow = new ExamItem(*graph.context, closed);
    auto* savedRow = new ExamItem(*graph.context, paper(10));
    auto* laterRow = new ExamItem(*graph.context, paper(11));
    // The rows join a box that is already on show, so another settle is needed before their saved
    // state can be read.
    column->addWidget(closedRow);
    column->addWidget(savedRow);
    column->addWidget(laterRow);
    graph.settle();

    // A copy is saved under this paper's current key, so a lookup by key alone would put the mark
    // on. The row must also look at isDownloadable.
    EXPECT_FALSE(closedRow->card()->downloaded());
    EXPECT_FALSE(closedRow->card()->badge()->state().doneIcon);
    EXPECT_TRUE(savedRow->card()->downloaded());
    EXPECT_TRUE(savedRow->card()->badge()->state().doneIcon);
    EXPECT_TRUE(savedRow->card()->accessibleName().endsWith(Tr::tr(u"exams.actions.downloaded")));
    EXPECT_FALSE(laterRow->card()->downloaded());

    // Saved while the row shows: the mark comes without a rebuild.
    save(QStringLiteral("exam-11-100"));
    EXPECT_TRUE(laterRow->card()->downloaded());
    EXPECT_EQ(laterRow->objectName(), QStringLiteral("exam-row-11"));
}

TEST_F(ExamListsTest, APaperSaysItsTypeTitleDurationAndSolution) {
    // The unknown type must be read out with the word for an exam, and the padded title must come
    // out trimmed.
    models::Exam odd = paper(3, ExamType::unknown, true);
    odd.durationMinutes = 90;
    odd.title = QStringLiteral("  Odd paper ");
    auto* row = show(new ExamItem(*graph.context, odd));
    EXPECT_EQ(row->card()->accessibleName(),
              ui::cardSemantics({Tr::tr(u"widgets.exam_type.exam"), QStringLiteral("Odd paper"),
                                 examMeta(odd), Tr::tr(u"widgets.exam.with_solution")}));
    EXPECT_NE(row->card()->findChild<QWidget*>(QStringLiteral("exam-solution-chip")), nullptr);

    // A test paper with neither duration nor solution: its label is just the type and the title,
    // with no empty parts for what is missing.
    auto* plain = new ExamItem(*graph.context, paper(4));
    window.layout()->addWidget(plain);
    graph.settle();
    EXPECT_EQ(plain->card()->findChild<QWidget*>(QStringLiteral("exam-solution-chip")), nullptr);
    EXPECT_EQ(plain->card()->accessibleName(),
              ui::cardSemantics({Tr::tr(u"widgets.exam_type.test"), QStringLiteral("Paper 4")}));
}

TEST_F(ExamListsTest, AFolderUsesTheFallbackOnlyWithoutADescription) {
    struct Case {
        std::optional<QString> description;
        std::optional<QString> subtitle; // none: no subtitle at all
    };
    // A null description and an empty one are different cases. Null brings the fallback wording;
    // an empty or blank text means no subtitle view at all; " Term one " is trimmed to "Term one".
    const Case cases[] = {
        {std::nullopt, seriesFallbackSubtitle(ui::ExamsSegment::compositions)},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral(" Term one "), QStringLiteral("Term one")},
    };
    auto* box = show(new QWidget);
    auto* column = new QVBoxLayout(box);
    for (const Case& c : cases) {
        auto* entry = new ExamEntryCard(*graph.context, seriesEntry(5, c.description, 3),
                                        ui::ExamsSegment::compositions);
        column->addWidget(entry);
        auto* folder = qobject_cast<SeriesFolderCard*>(entry->content());
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->objectName(), QStringLiteral("exam-series-5"));
        EXPECT_EQ(folder->subtitleView() != nullptr, c.subtitle.has_value())
            << c.description.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(folder->accessibleName(),
                  ui::cardSemantics({QStringLiteral("Series 5"), c.subtitle,
                                     seriesCountLabel(ui::ExamsSegment::compositions, 3)}));
    }
}

TEST_F(ExamListsTest, OnlyATriedQuizShowsItsBestScore) {
    models::QuizListItem untried;
    untried.id = 1;
    untried.title = QStringLiteral("Untried");
    untried.questionsCount = 5;
    untried.progress.bestPercent = 90; // sent, but never attempted
    untried.progress.bestPassed = true;
    // Copied before the changes, so both quizzes have five questions. The attempt count is what
    // decides whether a score shows: untried keeps its default although its bestPercent is 90.
    models::QuizListItem tried = untried;
    tried.id = 2;
    tried.title = QStringLiteral("Tried");
    tried.defaultMode = models::QuizMode::exam;
    tried.progress.attemptsCount = 3;
    tried.progress.bestPercent = 42.6;
    tried.progress.bestPassed = false;
    auto* list = show(new InteractiveQuizList(*graph.context, {untried, tried}));
    ASSERT_EQ(list->cards().size(), 2);
    auto* first = qobject_cast<QuizItemCard*>(list->cards()[0]);
    auto* second = qobject_cast<QuizItemCard*>(list->cards()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), QStringLiteral("quiz-row-1"));
    EXPECT_EQ(first->bestBar(), nullptr);
    EXPECT_EQ(first->accessibleName(),
              ui::cardSemantics({QStringLiteral("Untried"), quizMeta(untried),
                                 Tr::tr(u"widgets.quiz.mode.practice")}));
    ASSERT_NE(second->bestBar(), nullptr);
    // The bar takes the exact share, 42.6 / 100 = 0.426, while the spoken label further down
    // rounds the same score to 43.
    EXPECT_NEAR(static_cast<ui::ThinProgress*>(second->bestBar())->shown(), 0.426, 1e-9);
    const QString verdict =
        Tr::tr(u"exams.quiz.best", {{QStringLiteral("verdict"), Tr::tr(u"widgets.quiz.failed")}});
    EXPECT_TRUE(second->accessibleName().contains(verdict));
    EXPECT_TRUE(second->accessibleName().endsWith(
        Tr::tr(u"widgets.quiz.best", {{QStringLiteral("p"), 43}})));
}

} // namespace
} // namespace orva::features::exams
