// The exercises of a lesson as a pupil meets them: the order and numbers, the cards and the
// solved summary, a status set elsewhere showing at once, the empty and failed states, and
// the routes in and out.
#include "../shell/study_graph.h"

#include "core/json/json.h"
#include "features/exercises/exercise_routes.h"
#include "features/exercises/exercise_screen.h"
#include "features/exercises/lesson_exercises_screen.h"
#include "features/exercises/widgets/exercise_card.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "providers/exercise_status_overlay.h"
#include "providers/lesson_providers.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/route_screens.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"

#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exercises {
namespace {

using l10n::Tr;
using models::Difficulty;
using models::ExerciseListItem;
using test::study::StudyGraph;

// The progress carries the same id as the exercise, so a status recorded later for that id can be
// matched to it. A number of 0 or less stands for a missing one in the sort tests.
ExerciseListItem exercise(qint64 id, qint64 number, Difficulty difficulty, bool solved = false,
                          const char* title = "Exercise") {
    ExerciseListItem e;
    e.id = id;
    e.number = number;
    e.title = QString::fromUtf8(title);
    e.difficulty = difficulty;
    e.progress.exerciseId = id;
    e.progress.solved = solved;
    return e;
}

// Reduces each entry to its id and shown number, so one comparison checks both the order and the
// numbering.
QList<std::pair<qint64, qint64>> order(const QList<NumberedExercise>& sorted) {
    QList<std::pair<qint64, qint64>> out; // (id, number shown)
    for (const NumberedExercise& n : sorted)
        out << std::pair{n.item.id, n.number};
    return out;
}

// A missing number is filled from the position in the input, not in the sorted result: exercise 12
// stands third in the input, so it shows 3 although it is listed second. Within a level the input
// order stays, even against the numbers: in the second case exercise 2, shown as 9, comes before
// exercise 4, shown as 4.
TEST(SortEasyToHard, SortsByLevelKeepsTheServiceOrderAndNumbersFromPositionWhenMissing) {
    // Positions 0, 1, 2: hard, easy, easy with numbers 0, 5, 0.
    EXPECT_EQ(
        order(sortEasyToHard({exercise(10, 0, Difficulty::hard), exercise(11, 5, Difficulty::easy),
                              exercise(12, 0, Difficulty::easy)})),
        (QList<std::pair<qint64, qint64>>{{11, 5}, {12, 3}, {10, 1}}));
    // Medium between easy and hard whatever the numbers; a negative number is a missing one.
    EXPECT_EQ(order(sortEasyToHard(
                  {exercise(1, 1, Difficulty::hard), exercise(2, 9, Difficulty::medium),
                   exercise(3, 7, Difficulty::easy), exercise(4, -2, Difficulty::medium)})),
              (QList<std::pair<qint64, qint64>>{{3, 7}, {2, 9}, {4, 4}, {1, 1}}));
    EXPECT_TRUE(sortEasyToHard({}).isEmpty());
}

// The odd item goes through the real JSON parsing, because the fallback to medium happens there
// and the sort only sees its result. It then lands between easy and hard and keeps its own number
// 2.
TEST(SortEasyToHard, AnUnknownDifficultySortsAsMedium) {
    const ExerciseListItem odd = ExerciseListItem::fromJson(
        Json::parse(R"({"id": 5, "number": 2, "title": "x", "difficulty": "legendary"})"));
    EXPECT_EQ(odd.difficulty, Difficulty::medium);
    EXPECT_EQ(order(sortEasyToHard(
                  {exercise(1, 1, Difficulty::hard), odd, exercise(3, 3, Difficulty::easy)})),
              (QList<std::pair<qint64, qint64>>{{3, 3}, {5, 2}, {1, 1}}));
}

TEST(NumberTile, ShowsTwoDigitsAtLeastLeftToRightAndTheCheckAtTheTopEndCorner) {
    const ui::AppTheme theme = ui::AppTheme::light({});
    // Lays the tile out right to left, where 1 must still give 01 with the zero first, and 123
    // must keep its three digits.
    const auto digits = [&](qint64 n) {
        return layoutNumberTile(n, Difficulty::easy, false, 48, Qt::RightToLeft, theme)
            .digits.layout->text();
    };
    EXPECT_EQ(digits(1), QStringLiteral("01"));
    EXPECT_EQ(digits(123), QStringLiteral("123"));
    EXPECT_FALSE(layoutNumberTile(1, Difficulty::easy, false, 48, Qt::LeftToRight, theme).disc);

    const NumberTileState ltr =
        layoutNumberTile(1, Difficulty::hard, true, 48, Qt::LeftToRight, theme);
    const NumberTileState rtl =
        layoutNumberTile(1, Difficulty::hard, true, 48, Qt::RightToLeft, theme);
    // Stops the test here when either disc is missing, since the lines below dereference both.
    ASSERT_TRUE(ltr.disc && rtl.disc);
    // The end side is the right in a left-to-right layout and the left in a right-to-left one, so
    // the two comparisons run in opposite directions.
    EXPECT_GT(ltr.disc->center().x(), ltr.tile.center().x());
    EXPECT_LT(rtl.disc->center().x(), rtl.tile.center().x());
    EXPECT_LT(ltr.disc->top(), ltr.tile.top() + 1);
}

// Reduced motion is a static setting that outlives one test, so the destructor puts it back to
// false for whatever runs next in the process.
struct LessonExercisesFixture : ::testing::Test {
    LessonExercisesFixture() { ui::AppMotion::setPlatformReduced(true); }
    ~LessonExercisesFixture() override { ui::AppMotion::setPlatformReduced(false); }

    // Declared before the window because members are destroyed in reverse order: the window and
    // the screen inside it go first, while the context the screen was given still exists.
    StudyGraph graph;
    QWidget window;
    // Null until open() has run. The window owns the screen through its layout, so nothing here
    // deletes it.
    LessonExercisesScreen* screen = nullptr;

    // The answer is registered before the screen is built, so the first load finds it, and
    // settle() lets that load finish before the test looks. Call it once per test: Qt does not
    // install a second layout on a window that already has one.
    void open(const QList<ExerciseListItem>& items) {
        graph.api->answer(QStringLiteral("lessonExercises"), items);
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(0, 0, 0, 0);
        screen = new LessonExercisesScreen(*graph.context, 5, QStringLiteral("Ohm's law"));
        v->addWidget(screen);
        window.resize(420, 800);
        window.show();
        graph.settle();
    }
    QList<QWidget*> cards() const { return screen->body()->items(); }
    // Null when the screen shows no summary, which the empty and failed tests rely on.
    QWidget* summary() const {
        return screen->findChild<QWidget*>(QStringLiteral("exercise-solved-summary"));
    }
    QString headline() const {
        auto* t = screen->findChild<ui::KitText*>(QStringLiteral("exercise-solved-headline"));
        return t ? t->text() : QString();
    }
    // Builds the expected headline from its translation key, so the comparison does not depend on
    // the language in use.
    static QString progress(int solved, int total) {
        return Tr::tr(u"exercises.list.progress",
                      {{QStringLiteral("solved"), solved}, {QStringLiteral("total"), total}});
    }
};

TEST_F(LessonExercisesFixture, ListsTheCardsEasiestFirstUnderTheSummary) {
    open({exercise(1, 1, Difficulty::hard, true, "Capacitor energy"),
          exercise(2, 2, Difficulty::easy, false, "Reading a curve"),
          exercise(3, 3, Difficulty::easy, false, "   ")});
    // An assertion rather than an expectation, because the indexes below would run past a shorter
    // list.
    ASSERT_EQ(cards().size(), 3);
    EXPECT_EQ(cards()[0]->objectName(), QStringLiteral("exercise-2"));
    EXPECT_EQ(cards()[1]->objectName(), QStringLiteral("exercise-3"));
    EXPECT_EQ(cards()[2]->objectName(), QStringLiteral("exercise-1"));

    // A blank title reads as the exercise's heading; the solved card says so.
    const QString heading3 = Tr::tr(u"exercises.list.heading", {{QStringLiteral("n"), 3}});
    EXPECT_EQ(cards()[1]->accessibleName(),
              ui::cardSemantics({heading3, QString(), ui::difficultyText(Difficulty::easy)}));
    // Without an object name, findChild gives the first text it meets, so this also requires the
    // title to come before the card's other texts.
    auto* blankTitle = cards()[1]->findChild<ui::KitText*>();
    ASSERT_NE(blankTitle, nullptr);
    EXPECT_EQ(blankTitle->text(), heading3);
    EXPECT_TRUE(cards()[2]->accessibleName().endsWith(Tr::tr(u"exercises.list.solved")));
    EXPECT_NE(cards()[2]->findChild<QWidget*>(QStringLiteral("exercise-solved-chip")), nullptr);
    EXPECT_EQ(cards()[0]->findChild<QWidget*>(QStringLiteral("exercise-solved-chip")), nullptr);

    // The summary: one of three, 33 %, one pill per level present.
    ASSERT_NE(summary(), nullptr);
    EXPECT_EQ(headline(), progress(1, 3));
    EXPECT_TRUE(summary()->accessibleName().contains(QStringLiteral("33%")));
    // Two pills for three exercises: two are easy, one is hard, and medium has none and gets no
    // pill.
    EXPECT_EQ(summary()->findChildren<QWidget*>(QStringLiteral("exercise-level-count")).size(), 2);
    EXPECT_EQ(graph.calls(QStringLiteral("lessonExercises")), 1);
}

TEST_F(LessonExercisesFixture, AStatusSetElsewhereShowsAtOnceWithoutAReload) {
    open({exercise(1, 1, Difficulty::medium), exercise(2, 2, Difficulty::medium)});
    EXPECT_EQ(headline(), progress(0, 2));
    models::ExerciseProgress solved;
    solved.exerciseId = 2;
    solved.solved = true;
    // Writes straight to the overlay provider, as another screen could, without going through the
    // backend. The headline must then move from 0 to 1 of 2 while the count of list requests stays
    // at 1.
    graph.container->notifierHandle(providers::exerciseStatusOverlayProvider)->record(solved);
    graph.settle();
    EXPECT_EQ(headline(), progress(1, 2));
    EXPECT_NE(cards()[1]->findChild<QWidget*>(QStringLiteral("exercise-solved-chip")), nullptr);
    EXPECT_EQ(summary()->findChildren<QWidget*>(QStringLiteral("exercise-level-count")).size(), 1);
    EXPECT_EQ(graph.calls(QStringLiteral("lessonExercises")), 1);
}

TEST_F(LessonExercisesFixture, AnEmptyLessonShowsTheIntroWithoutSummaryAndTheEmptyState) {
    open({});
    EXPECT_NE(screen->body()->intro(), nullptr);
    EXPECT_EQ(summary(), nullptr);
    // The cast gives null both for no status and for a status of another type, so the assertion
    // below covers both.
    auto* empty = qobject_cast<ui::EmptyState*>(screen->body()->status());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->options().title.key, QStringLiteral("exercises.list.empty_title"));
}

TEST_F(LessonExercisesFixture, AFailureShowsTheErrorUnderTheIntroAndItsRetryReloads) {
    // Set before open(), because the first load already runs there. The list passed to open()
    // stays registered behind the failure and is what the retry gets once the failures are
    // cleared.
    graph.api->failures.insert(QStringLiteral("lessonExercises"),
                               core::ApiException(core::ApiErrorCode::network));
    open({exercise(1, 1, Difficulty::easy)});
    auto* error = qobject_cast<ui::ErrorStateView*>(screen->body()->status());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(summary(), nullptr);
    graph.api->failures.clear();
    QTest::mouseClick(error->button(), Qt::LeftButton);
    graph.settle();
    // The failed first load and the retry make two requests.
    EXPECT_EQ(graph.calls(QStringLiteral("lessonExercises")), 2);
    ASSERT_EQ(cards().size(), 1);
    EXPECT_EQ(headline(), progress(0, 1));
}

TEST_F(LessonExercisesFixture, TheRouteOpensTheListAndATapOrTheKeyboardOpensTheExercise) {
    // This test goes through the navigator instead of open(), so the fixture's screen stays null
    // and its helpers that read it must not be used here.
    graph.api->answer(QStringLiteral("lessonExercises"),
                      QList<ExerciseListItem>{exercise(8, 1, Difficulty::easy)});
    installExerciseRoutes(graph.context->routes);
    // A plain widget serves as the first page, so the list is a pushed page as it would be when
    // reached from a lesson.
    ui::PageNavigator navigator(
        *graph.context, nullptr,
        ui::AppPage{QStringLiteral("lesson"), [](ui::ScreenContext&) { return new QWidget; }});
    navigator.resize(420, 800);
    navigator.show();
    navigator.push(ui::Routes::lessonExercises(5, QStringLiteral("Ohm's law")));
    graph.settle();
    auto* list = dynamic_cast<LessonExercisesScreen*>(navigator.topPage());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->body()->items().size(), 1);

    QWidget* card = list->body()->items().first();
    // The key press is meant for the focused card, so focus is set first; Return must then open
    // the exercise.
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    graph.settle();
    EXPECT_NE(dynamic_cast<ExerciseScreen*>(navigator.topPage()), nullptr);
    EXPECT_EQ(navigator.routeNames().constLast(), QStringLiteral("exercise"));
    // The recorded call includes its argument, so this checks that exercise 8 was requested, and
    // just once.
    EXPECT_EQ(graph.api->calls.filter(QStringLiteral("exercise(8)")).size(), 1);
}

} // namespace
} // namespace orva::features::exercises
