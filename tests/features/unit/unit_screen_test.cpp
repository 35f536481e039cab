// The unit hub on a signed-in graph: which cards it shows and what they hold, its loading and
// error states, the refresh, the taps, and the section pages it opens.
#include "../shell/study_graph.h"

#include "core/run_task.h"
#include "core/theme/app_motion.h"

#include "features/unit/unit_hub_views.h"
#include "features/unit/unit_screen.h"
#include "features/unit/unit_section_page.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exercise_status_overlay.h"
#include "providers/progress_overlay.h"
#include "providers/review_marks_notifier.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/pull_to_refresh.h"
#include "ui/widgets/theme_lookup.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::unit {
namespace {

using test::study::StudyGraph;
using test::study::studyPupil;

// The tests build the unit hub and its section pages on a StudyGraph whose api answers by call
// name, then read the widgets back. The usual path is to set the answers and failures, build the
// screen, settle the graph so that reads and rebuilds finish, and compare cards, labels, routes or
// call counts. Later changes come through the graph's container, by invalidating a provider or
// recording in an overlay, and need another settle before they are read. Hub and
// SectionOnNavigator put a screen on a navigator for tests that tap. Language and motion settings
// are global, so each test that changes them puts them back.
struct EnglishScope {
    EnglishScope() { l10n::Tr::setLanguage(u"en"); }
    // Goes back to Arabic whatever was set before, so these scopes don't nest. Tests declare it
    // ahead of the graph and the widgets, which are then destroyed while English still holds.
    ~EnglishScope() { l10n::Tr::setLanguage(u"ar"); }
};

// Unit 7 is the one every screen here opens, and the lessons and exercises below carry the same
// id. The counts keep their defaults; a test sets those that should make a card appear.
models::UnitDetail hubUnitOf(qint64 number = 3) {
    models::UnitDetail u;
    u.id = 7;
    u.schoolYearId = 2;
    u.number = number;
    u.title = QStringLiteral("Electricity");
    return u;
}

models::LessonListItem hubLessonOf(qint64 id, bool completed) {
    models::LessonListItem l;
    l.id = id;
    l.unitId = 7;
    l.number = id;
    l.title = QStringLiteral("Lesson %1").arg(id);
    l.progress.lessonId = id;
    l.progress.completed = completed;
    // The percent goes with the completed flag, so the two can't tell the hub different things.
    l.progress.progressPercent = completed ? 100 : 0;
    return l;
}

models::ExerciseListItem hubExerciseOf(qint64 id, bool solved) {
    models::ExerciseListItem e;
    e.id = id;
    e.unitId = 7;
    e.title = QStringLiteral("Exercise %1").arg(id);
    e.progress.exerciseId = id;
    e.progress.solved = solved;
    return e;
}

// Shows the unit screen as the first page of a navigator and settles it, so a test begins with the
// loaded hub or its error. The graph is held by reference and must outlive the Hub.
struct Hub {
    StudyGraph& graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    UnitScreen* screen = nullptr;

    Hub(StudyGraph& g, std::optional<QString> title = QStringLiteral("Unit three"),
        std::optional<QString> subtitle = std::nullopt)
        : graph(g) {
        // The page builder writes the screen pointer through this, so a Hub must stay where it was
        // made. The pointer is only a view of the page and doesn't own it.
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("unit"), [this, title, subtitle](ui::ScreenContext& c) {
                            screen = new UnitScreen(c, 7, title, subtitle);
                            return static_cast<QWidget*>(screen);
                        }});
        navigator->resize(420, 900);
        navigator->show();
        graph.settle();
    }
    // Finds a card by its title in the language set now, and gives null when the hub doesn't show
    // that section. Call it again after a change, since a rebuild can replace the card and leave
    // an old pointer behind.
    HubSectionCard* card(UnitSection section) const {
        const QString title = l10n::Tr::tr(QString::fromLatin1(sectionInfo(section).titleKey));
        for (auto* c : screen->cards())
            if (c->input().title.resolve() == title)
                return c;
        return nullptr;
    }
    void click(QWidget* w) {
        // The event goes straight to the given widget, at its centre. Settling afterwards lets the
        // route it pushes or the rebuild it causes finish.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        graph.settle();
    }
};

// Every list answered empty unless the test answers it.
void answerLists(StudyGraph& g) {
    // Call this before the test's own answers, which take the place of these. The lists of papers
    // are not among them, so a test that shows papers must answer "unitExams" or "exams" itself.
    g.api->answer("unitLessons", QList<models::LessonListItem>{});
    g.api->answer("unitExercises", QList<models::ExerciseListItem>{});
    g.api->answer("unitQuizzes", QList<models::QuizListItem>{});
    g.api->answer("unitSummaries", QList<models::SummaryListItem>{});
    g.api->answer("experiments", QList<models::ExperimentSummary>{});
}

TEST(UnitHub, EmptyUnitShowsTheHeroAndTheEmptyCardOnly) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    Hub h(graph);
    ASSERT_EQ(h.screen->mode(), UnitScreen::Mode::hub);
    EXPECT_NE(h.screen->hero(), nullptr);
    EXPECT_TRUE(h.screen->cards().isEmpty());
    // With no lessons, exercises or quizzes there is no progress to sum up, so the progress card
    // stays away as well as the section cards.
    EXPECT_EQ(h.screen->content()->findChildren<UnitProgressCard*>().size(), 0);
    auto* empty = h.screen->content()->findChild<ui::EmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->options().title.key, QStringLiteral("unit.hub.empty"));
    EXPECT_EQ(h.screen->summaryButton(), nullptr);
}

TEST(UnitHub, PapersOnlyGiveTheBrowseLinkWithoutBar) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    auto unit = hubUnitOf();
    // The paper count comes from the unit itself while the quiz list is empty. That is enough for
    // the quizzes card, but papers carry no progress, so there is nothing to fill a bar or to
    // continue.
    unit.counts.exams = 2;
    graph.api->answer("unit", unit);
    Hub h(graph);
    auto* quizzes = h.card(UnitSection::quizzes);
    ASSERT_NE(quizzes, nullptr);
    EXPECT_EQ(quizzes->input().count.resolve(), QStringLiteral("2 term tests"));
    EXPECT_EQ(quizzes->input().actionLabel->resolve(), QStringLiteral("Browse papers"));
    EXPECT_EQ(quizzes->bar(), nullptr);
    EXPECT_EQ(quizzes->continueLine(), nullptr);
    EXPECT_NE(quizzes->linkLine(), nullptr);
    // With the link as its one action, the card gives its header no target of its own.
    EXPECT_EQ(quizzes->headerTarget(), nullptr);
}

TEST(UnitHub, ExercisesCardGainsItsSecondTargetWhenTheListArrives) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    // The failure wins over the empty answer that answerLists gave for the same call.
    graph.api->failures.insert(QStringLiteral("unitExercises"),
                               core::ApiException(core::ApiErrorCode::network));
    auto unit = hubUnitOf();
    unit.counts.exercises = 5;
    graph.api->answer("unit", unit);
    Hub h(graph);
    auto* before = h.card(UnitSection::exercises);
    ASSERT_NE(before, nullptr);
    // Without the list, the card falls back on the count in the unit, 5. It can't tell what is
    // solved, so it has no bar and no action.
    EXPECT_EQ(before->input().count.resolve(), QStringLiteral("5 exercises"));
    EXPECT_EQ(before->bar(), nullptr);
    EXPECT_FALSE(before->input().actionLabel.has_value());
    EXPECT_EQ(before->continueLine(), nullptr);

    graph.api->failures.clear();
    graph.api->answer("unitExercises", QList{hubExerciseOf(1, true), hubExerciseOf(2, false)});
    // The provider holds the failed read, so it must be invalidated before the new answer is asked
    // for.
    graph.container->invalidate(providers::unitExercisesProvider(7));
    graph.settle();
    auto* after = h.card(UnitSection::exercises);
    ASSERT_NE(after, nullptr);
    // Once the list is there its own length counts, 2 and not the unit's 5, and the line to
    // continue names the first exercise not yet solved.
    EXPECT_EQ(after->input().count.resolve(), QStringLiteral("2 exercises"));
    ASSERT_NE(after->footerTarget(), nullptr);
    EXPECT_EQ(after->input().continueTitle, QStringLiteral("Exercise 2"));
    EXPECT_EQ(after->input().actionLabel->resolve(), QStringLiteral("Continue where you left off"));
}

TEST(UnitHub, FinishedLessonsAndReviewMarks) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, true), hubLessonOf(2, true)});
    auto unit = hubUnitOf();
    unit.counts.lessons = 2;
    graph.api->answer("unit", unit);
    Hub h(graph);
    auto* lessons = h.card(UnitSection::lessons);
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->input().actionLabel->resolve(), QStringLiteral("Section completed"));
    ASSERT_NE(lessons->bar(), nullptr);
    // Two of two lessons done makes 1.0. With no next lesson the line to continue goes, and with
    // it the header's separate target.
    EXPECT_DOUBLE_EQ(*lessons->input().progress, 1.0);
    EXPECT_EQ(lessons->continueLine(), nullptr);
    EXPECT_EQ(lessons->headerTarget(), nullptr);
    EXPECT_TRUE(lessons->input().badges.isEmpty());
    EXPECT_EQ(h.screen->content()->findChildren<UnitProgressCard*>().size(), 1);

    auto marks = graph.container->notifierHandle(providers::reviewMarksProvider);
    // Two sections of the same lesson are marked, so the badge must count marks and not lessons:
    // one lesson, "2 to review".
    for (int section : {0, 1}) {
        providers::ReviewMark mark;
        mark.lessonId = 1;
        mark.sectionIndex = section;
        mark.unitId = 7;
        mark.markedAt = QDateTime::currentDateTimeUtc();
        graph.container->notifierHandle(providers::reviewMarksProvider)->toggle(mark);
    }
    graph.settle();
    // The marks change what the card holds, so it is looked up again instead of using the pointer
    // from before.
    lessons = h.card(UnitSection::lessons);
    ASSERT_EQ(lessons->input().badges.size(), 1);
    EXPECT_EQ(lessons->input().badges[0].label.resolve(), QStringLiteral("2 to review"));
}

// The hub follows one value: a language change reaches the texts of the cards it has, and a
// change of progress builds again only the card it touches.
TEST(UnitHub, ALanguageChangeKeepsEveryCardAndProgressRebuildsOnlyItsCard) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, true), hubLessonOf(2, false)});
    graph.api->answer("unitExercises", QList{hubExerciseOf(1, false), hubExerciseOf(2, false)});
    auto unit = hubUnitOf();
    unit.counts.lessons = 2;
    unit.counts.exercises = 2;
    graph.api->answer("unit", unit);
    Hub h(graph);
    // Kept to compare addresses: equal pointers after the language change show that the same
    // widgets were given new texts and not built again.
    const QList<HubSectionCard*> cards = h.screen->cards();
    ASSERT_EQ(cards.size(), 2);
    HubSectionCard* lessons = h.card(UnitSection::lessons);
    ASSERT_NE(lessons, nullptr);
    ASSERT_NE(lessons->headerTarget(), nullptr);
    const int hubBuilds = h.screen->hubBuilds();
    const int cardBuilds = h.screen->cardBuilds();
    // Reads the text the labels hold now, not the card's input, which resolves its texts on demand
    // and would look right even if the labels had not followed.
    const auto paintedTexts = [](QWidget* w) {
        QStringList texts;
        for (auto* t : w->findChildren<ui::KitText*>())
            texts << t->text();
        return texts;
    };
    {
        const l10n::ScopedLanguage english(u"en");
        // Setting the language doesn't touch widgets that exist already. This broadcast is what
        // makes them take their texts again.
        ui::broadcastLanguageChange();
        graph.settle();
        EXPECT_EQ(h.screen->cards(), cards);
        EXPECT_EQ(h.screen->hubBuilds(), hubBuilds);
        EXPECT_EQ(h.screen->cardBuilds(), cardBuilds);
        EXPECT_TRUE(paintedTexts(lessons).contains(QStringLiteral("2 lessons")))
            << paintedTexts(lessons).join(u'|').toStdString();
        EXPECT_TRUE(lessons->headerTarget()->accessibleName().contains(QStringLiteral("Lessons")));
        ASSERT_NE(h.screen->hero()->statsText(), nullptr);
        EXPECT_EQ(h.screen->hero()->statsText()->text(), QStringLiteral("2 lessons, 2 exercises"));
    }
    // The scope has ended and the former language is back, so a second broadcast is needed to take
    // the English texts away.
    ui::broadcastLanguageChange();
    graph.settle();
    EXPECT_FALSE(paintedTexts(lessons).contains(QStringLiteral("2 lessons")));

    graph.container->notifierHandle(providers::exerciseStatusOverlayProvider)
        ->record(models::ExerciseProgress{1, true});
    graph.settle();
    // Solving exercise 1 touches one card: a single card build more, no hub build, and the lessons
    // card is still the same widget.
    EXPECT_EQ(h.screen->cardBuilds(), cardBuilds + 1);
    EXPECT_EQ(h.screen->hubBuilds(), hubBuilds);
    EXPECT_EQ(h.card(UnitSection::lessons), lessons);
    HubSectionCard* exercises = h.card(UnitSection::exercises);
    ASSERT_NE(exercises, nullptr);
    // The old card may be gone by now, so its address is compared and not followed.
    EXPECT_NE(exercises, cards[1]);
    // One of two exercises solved gives 0.5.
    EXPECT_DOUBLE_EQ(*exercises->input().progress, 0.5);
}

TEST(UnitHub, ChipNumberAndSummaryButton) {
    // The number is padded to two digits and longer ones are left whole: 3 gives 03, 12 stays 12
    // and 105 stays 105.
    const struct {
        qint64 number;
        const char* chip;
    } rows[] = {{3, "Unit 03"}, {12, "Unit 12"}, {105, "Unit 105"}};
    EnglishScope en;
    for (const auto& r : rows) {
        StudyGraph graph(studyPupil(2, 21));
        answerLists(graph);
        auto unit = hubUnitOf(r.number);
        unit.counts.mindmaps = 1;
        models::SummaryListItem map;
        map.id = 4;
        // The kind decides the icon of the summary button: the unit's one summary is a mindmap,
        // which gives the tree icon checked below.
        map.kind = models::SummaryKind::mindmap;
        graph.api->answer("unitSummaries", QList{map});
        graph.api->answer("unit", unit);
        Hub h(graph);
        EXPECT_EQ(h.screen->hero()->chip()->text(), QString::fromLatin1(r.chip));
        auto* button = dynamic_cast<ui::IconButton*>(h.screen->summaryButton());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->icon().ligature, QStringLiteral("account_tree"));
    }
}

TEST(UnitHub, LoadingShowsTheOpenersTextsAndErrorShowsThePlainHeader) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->failures.insert(QStringLiteral("unit"),
                               core::ApiException(core::ApiErrorCode::network));
    Hub h(graph, QStringLiteral("Third unit"));
    ASSERT_EQ(h.screen->mode(), UnitScreen::Mode::error);
    EXPECT_NE(h.screen->content()->findChild<ui::ErrorStateView*>(), nullptr);

    // A good retry brings the hub.
    graph.api->failures.clear();
    graph.api->answer("unit", hubUnitOf());
    // The button belongs to the error view, which the hub replaces, so it is used at once and not
    // kept.
    h.screen->content()->findChild<ui::ErrorStateView*>()->button()->click();
    graph.settle();
    EXPECT_EQ(h.screen->mode(), UnitScreen::Mode::hub);
    // The title handed over by the opener stays, although the loaded unit is called "Electricity".
    EXPECT_EQ(h.screen->screenTitle(), QStringLiteral("Third unit"));
}

// A unit read that hangs until its gate is opened. The test leaves the gate shut, which keeps the
// screen in its loading state for as long as the test looks; were it opened, the read would fail.
QCoro::Task<models::UnitDetail> heldUnit(core::SharedPromise<void> gate) {
    co_await gate.future();
    throw core::ApiException(core::ApiErrorCode::network);
}

TEST(UnitHub, SkeletonCarriesTheOpenersTitleAndSubtitleOrTheBars) {
    for (const bool subtitle : {true, false}) {
        // Only the unit is read before it comes, and it never comes here.
        const core::SharedPromise<void> gate;
        // A bare container with this one provider replaced is enough here. The order of
        // declaration matters: the screen is destroyed first, then the context, then the container
        // they use.
        state::ProviderContainer container{providers::unitProvider.overrideWith(
            [gate](state::Ref&, const qint64&) { return heldUnit(gate); })};
        core::ManualPostFrameScheduler frames;
        ui::ScreenContext context{container, frames};
        UnitScreen screen(context, 7, QStringLiteral("Third unit"),
                          subtitle ? std::optional(QStringLiteral("Electricity")) : std::nullopt);
        QCoreApplication::processEvents();
        ASSERT_EQ(screen.mode(), UnitScreen::Mode::skeleton);
        auto* hero = screen.content()->findChild<UnitHero*>();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->chip()->text(), QStringLiteral("Third unit"));
        // The opener's title sits in the chip, and its subtitle takes the place of the unit's
        // title. With no subtitle, bars hold that place, so exactly one of the two is shown.
        EXPECT_EQ(hero->titleBars() != nullptr, !subtitle);
        if (subtitle) {
            EXPECT_EQ(hero->titleText()->text(), QStringLiteral("Electricity"));
        }
    }
}

TEST(UnitHub, TwoTargetsOpenTheSectionOrTheNextItemWithOneHapticEach) {
    // Reduced motion is set for the whole process and put back at the end, so the other tests keep
    // their transitions.
    ui::AppMotion::setPlatformReduced(true);
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, true), hubLessonOf(2, false)});
    auto unit = hubUnitOf();
    unit.counts.lessons = 2;
    graph.api->answer("unit", unit);
    Hub h(graph);
    auto* lessons = h.card(UnitSection::lessons);
    ASSERT_NE(lessons, nullptr);
    ASSERT_NE(lessons->footerTarget(), nullptr);
    const int before = graph.haptics.clicks;
    // The footer leads to the next lesson, the header further down to the whole section. One click
    // more for each tap shows that a tap on one target doesn't also set off the other.
    h.click(lessons->footerTarget());
    EXPECT_EQ(h.navigator->routeNames().last(), u"lesson");
    EXPECT_EQ(graph.haptics.clicks, before + 1);
    h.navigator->pop();
    graph.settle();
    // Looked up again after the return, in case the hub has replaced its card meanwhile.
    h.click(h.card(UnitSection::lessons)->headerTarget());
    EXPECT_EQ(h.navigator->routeNames().last(), u"unit-lessons");
    EXPECT_EQ(graph.haptics.clicks, before + 2);
    ui::AppMotion::setPlatformReduced(false);
}

TEST(UnitHub, RefreshInvalidatesTheListsAndEndsWithTheUnit) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    auto unit = hubUnitOf();
    unit.counts.lessons = 1;
    graph.api->answer("unit", unit);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, false)});
    Hub h(graph);
    // Counted after the first load, so that the checks below see only what the refresh reads: the
    // unit and the lesson list once more each.
    const int units = graph.calls(QStringLiteral("unit"));
    const int lessons = graph.calls(QStringLiteral("unitLessons"));
    bool done = false;
    // Declared after the flag its callback writes, so it is destroyed before the flag.
    core::Lifetime life;
    life.track(h.screen->refresh(), [&] { done = true; });
    graph.settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(graph.calls(QStringLiteral("unit")), units + 1);
    EXPECT_EQ(graph.calls(QStringLiteral("unitLessons")), lessons + 1);
    EXPECT_EQ(h.screen->mode(), UnitScreen::Mode::hub);
}

TEST(UnitHub, FailedSimulationsShowTheErrorCardLastAndRetryReplacesIt) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    auto unit = hubUnitOf();
    unit.counts.lessons = 1;
    graph.api->answer("unit", unit);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, false)});
    graph.api->failures.insert(QStringLiteral("experiments"),
                               core::ApiException(core::ApiErrorCode::network));
    Hub h(graph);
    // A failed experiment list doesn't take down the hub; it shows as an error card of its own
    // beside the other sections.
    ASSERT_NE(h.screen->sectionError(), nullptr);
    graph.api->failures.clear();
    models::ExperimentSummary e;
    e.id = 1;
    e.slug = QStringLiteral("rc");
    e.title = QStringLiteral("RC");
    e.unitId = 7;
    graph.api->answer("experiments", QList{e});
    auto* retry = h.screen->sectionError()->findChild<QAbstractButton*>();
    ASSERT_NE(retry, nullptr);
    retry->click();
    graph.settle();
    // The retry reads the list again, and the simulations card comes in place of the error card.
    EXPECT_EQ(h.screen->sectionError(), nullptr);
    EXPECT_NE(h.card(UnitSection::simulations), nullptr);
}

// A hub whose value is already at hand builds the cards that enter later once its first frame
// is out (every card at once under reduced motion, where all show in that frame); a change that
// comes in between keeps every card, once and in order, and shows the change.
TEST(UnitHub, AChangeBeforeTheLowerCardsAreBuiltKeepsEveryCardOnceInOrder) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    auto unit = hubUnitOf();
    unit.counts.lessons = 2;
    unit.counts.exercises = 2;
    unit.counts.quizzes = 1;
    graph.api->answer("unit", unit);
    graph.api->answer("unitLessons", QList{hubLessonOf(1, true), hubLessonOf(2, false)});
    graph.api->answer("unitExercises", QList{hubExerciseOf(1, false), hubExerciseOf(2, false)});
    models::QuizListItem quiz;
    quiz.id = 1;
    quiz.title = QStringLiteral("Quiz 1");
    graph.api->answer("unitQuizzes", QList{quiz});
    models::ExperimentSummary experiment;
    experiment.id = 1;
    experiment.slug = QStringLiteral("rc");
    experiment.title = QStringLiteral("RC");
    experiment.unitId = 7;
    experiment.schoolYearId = 2;
    graph.api->answer("experiments", QList{experiment});
    Hub h(graph);
    const QList<UnitSection> order{UnitSection::lessons, UnitSection::exercises,
                                   UnitSection::quizzes, UnitSection::simulations};
    // Compares cards by title, which shows a missing, doubled or misplaced card in one look. A
    // null entry is written as "(none)" so that it fails the comparison and doesn't crash it.
    const auto titles = [](const QList<HubSectionCard*>& cards) {
        QStringList out;
        for (const HubSectionCard* c : cards)
            out << (c ? c->input().title.resolve() : QStringLiteral("(none)"));
        return out;
    };
    QStringList expected;
    for (UnitSection s : order)
        expected << l10n::Tr::tr(QString::fromLatin1(sectionInfo(s).titleKey));
    // The first hub must be complete before the cases start: it has read every list, so the second
    // screen finds its values in the container.
    ASSERT_EQ(titles(h.screen->cards()), expected);

    struct Case {
        const char* what;
        bool reduced, changeFirst;
    };
    // The change stays on the device: it comes last.
    for (const Case& c : {Case{"entering, no change", false, false},
                          Case{"reduced motion: every card in the first frame", true, false},
                          Case{"entering, a change before the rest", false, true}}) {
        SCOPED_TRACE(c.what);
        // Set before the screen is built, because the constructor already decides how many cards
        // come in the first frame.
        core::AppMotion::setUserReduced(c.reduced);
        UnitScreen second(*graph.context, 7, std::nullopt, std::nullopt);
        // Checked before anything is settled, so this is what the constructor alone has built: all
        // four cards under reduced motion, fewer otherwise.
        if (c.reduced)
            EXPECT_EQ(titles(second.cards()), expected);
        else
            EXPECT_LT(second.cards().size(), order.size());
        if (c.changeFirst)
            graph.container->notifierHandle(providers::exerciseStatusOverlayProvider)
                ->record(models::ExerciseProgress{1, true});
        graph.settle();
        core::AppMotion::setUserReduced(false);
        EXPECT_EQ(titles(second.cards()), expected);
        qsizetype shown = 0;
        // Counts the cards in the widget tree, so one left behind but missing from cards() would
        // show up. It asks isHidden because the second screen itself is not shown, and isVisible
        // would be false for every card.
        for (const HubSectionCard* card : second.content()->findChildren<HubSectionCard*>())
            shown += card->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, order.size());
        const HubSectionCard* exercises = second.cards().value(1);
        ASSERT_NE(exercises, nullptr);
        // Two exercises with one solved on the device give 0.5. Without that change both are open
        // and the progress is 0.0.
        EXPECT_EQ(exercises->input().progress, c.changeFirst ? 0.5 : 0.0);
    }
}

TEST(UnitSectionPage, TitleFallsBackThenFollowsTheUnitAndListsTheLessons) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->failures.insert(QStringLiteral("unit"),
                               core::ApiException(core::ApiErrorCode::network));
    graph.api->answer("unitLessons", QList{hubLessonOf(1, true), hubLessonOf(2, false)});
    {
        EnglishScope en;
        // A title of blanks counts as none, and the unit can't be read, so the general word "Unit"
        // is left. The lessons come from their own list and show all the same.
        UnitSectionPage blank(*graph.context, 7, UnitSection::lessons, QStringLiteral("  "));
        graph.settle();
        EXPECT_EQ(blank.unitTitle(), QStringLiteral("Unit"));
        EXPECT_EQ(blank.frame()->items().size(), 2);
        EXPECT_EQ(blank.frame()->storageKey(), QStringLiteral("unit-7-lessons"));
    }
    graph.api->failures.clear();
    graph.api->answer("unit", hubUnitOf());
    // Drops the failed read from the container, so the next page asks for the unit again.
    graph.container->invalidate(providers::unitProvider(7));
    UnitSectionPage page(*graph.context, 7, UnitSection::summaries, QStringLiteral("Opener"));
    graph.settle();
    // Once the unit is known, its title wins over the one the opener gave.
    EXPECT_EQ(page.unitTitle(), QStringLiteral("Electricity"));
    // An empty summary list still makes one item, the empty state, not a blank page.
    ASSERT_EQ(page.frame()->items().size(), 1);
    EXPECT_NE(dynamic_cast<ui::EmptyState*>(page.frame()->items()[0]), nullptr);
}

TEST(UnitSectionPage, ExercisesFollowTheOverlayAndTheLessonOrder) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    // Exercise 1 belongs to lesson 2 and exercise 2 to lesson 1, so the order of the list and that
    // of the lessons disagree.
    auto first = hubExerciseOf(1, true);
    first.lessonId = 2;
    auto second = hubExerciseOf(2, false);
    second.lessonId = 1;
    graph.api->answer("unitExercises", QList{first, second});
    graph.api->answer("unitLessons", QList{hubLessonOf(1, false), hubLessonOf(2, false)});
    UnitSectionPage page(*graph.context, 7, UnitSection::exercises, std::nullopt);
    graph.settle();
    // Reads the items anew on each call, since a change in the overlay can replace the rows.
    const auto labelAt = [&page](int i) { return page.frame()->items()[i]->accessibleName(); };
    // Heading, row, heading, row: lesson 1 first although its exercise comes second.
    ASSERT_EQ(page.frame()->items().size(), 4);
    EXPECT_TRUE(labelAt(1).contains(QStringLiteral("Exercise 2"))) << labelAt(1).toStdString();
    EXPECT_TRUE(labelAt(3).contains(QStringLiteral("Solved"))) << labelAt(3).toStdString();

    // Unsolved on this device: the done tag goes.
    graph.container->notifierHandle(providers::exerciseStatusOverlayProvider)
        ->record(models::ExerciseProgress{1, false});
    graph.settle();
    EXPECT_FALSE(labelAt(3).contains(QStringLiteral("Solved"))) << labelAt(3).toStdString();
}

// Each lesson row shows the progress with the pupil's local change over the service's, and
// follows the change.
TEST(UnitSectionPage, LessonsShowTheLocalProgressOverTheServices) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    graph.api->answer("unitLessons", QList{hubLessonOf(1, false), hubLessonOf(2, false)});
    UnitSectionPage page(*graph.context, 7, UnitSection::lessons, std::nullopt);
    graph.settle();
    const QString done = l10n::Tr::tr(u"widgets.state.completed");
    // A row counts as completed when any widget inside it has the translated word in its
    // accessible name, so the check doesn't depend on how the row is built.
    const auto completedRows = [&] {
        QList<bool> out;
        for (QWidget* row : page.frame()->items()) {
            const QList<QWidget*> parts = row->findChildren<QWidget*>();
            out << std::any_of(parts.begin(), parts.end(),
                               [&](QWidget* w) { return w->accessibleName().contains(done); });
        }
        return out;
    };
    EXPECT_EQ(completedRows(), (QList<bool>{false, false}));

    // Only the answer to the save says completed. The lesson list keeps saying not completed, so
    // the change in the first row can come only from the overlay.
    graph.api->answer("saveLessonProgress", hubLessonOf(1, true).progress);
    models::LessonProgressUpdate finished;
    finished.completed = true;
    // Waits for the save to finish, so the overlay has the service's answer before the rows are
    // read.
    test::runTask(
        graph.container->notifierHandle(providers::progressOverlayProvider)->save(1, finished));
    graph.settle();
    EXPECT_EQ(completedRows(), (QList<bool>{true, false}));
}

TEST(UnitSectionPage, SimulationsListTheUnitsExperimentsWithTheirChips) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    const struct {
        const char* difficulty;
        std::optional<qint64> minutes;
        const char* shows;
        const char* hides;
    } rows[] = {
        {" HARD ", 12, "Hard", "Medium"},
        {"tricky", 0, "Medium", "minute"},
        {"easy", std::nullopt, "Easy", "minute"},
    };
    QList<models::ExperimentSummary> list;
    for (const auto& r : rows) {
        models::ExperimentSummary e;
        e.id = list.size() + 1;
        e.slug = QStringLiteral("exp-%1").arg(e.id);
        e.title = QStringLiteral("Experiment %1").arg(e.id);
        // The third experiment has unit 9 as its own and reaches this page only through its link
        // to unit 7.
        e.unitId = list.size() == 2 ? 9 : 7;
        if (list.size() == 2)
            e.units << models::LabUnitLink{7, 2}; // linked, not its own unit
        e.difficulty = QString::fromLatin1(r.difficulty);
        e.estimatedMinutes = r.minutes;
        list << e;
    }
    models::ExperimentSummary other;
    other.id = 9;
    // Unit 8 and no link to unit 7, so this one must be left out: four experiments in the list,
    // three cards on the page.
    other.unitId = 8;
    list << other;
    graph.api->answer("experiments", list);
    UnitSectionPage page(*graph.context, 7, UnitSection::simulations, std::nullopt);
    graph.settle();
    ASSERT_EQ(page.frame()->items().size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* card = dynamic_cast<ui::ImageCoverCard*>(page.frame()->items()[i]);
        ASSERT_NE(card, nullptr);
        const QString label = card->card()->accessibleName();
        EXPECT_TRUE(label.contains(QString::fromLatin1(rows[i].shows))) << label.toStdString();
        EXPECT_FALSE(label.contains(QString::fromLatin1(rows[i].hides))) << label.toStdString();
    }
}

// A section page on a navigator, so that its taps push routes.
struct SectionOnNavigator {
    StudyGraph& graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    UnitSectionPage* page = nullptr;

    SectionOnNavigator(StudyGraph& g, UnitSection section)
        : graph(g) {
        // Takes the root navigator's key, which Hub leaves out, and so the routes that tapRoute
        // reads land on this navigator.
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("unit-section"), [this, section](ui::ScreenContext& c) {
                            page = new UnitSectionPage(c, 7, section, std::nullopt);
                            return static_cast<QWidget*>(page);
                        }});
        navigator->resize(420, 900);
        navigator->show();
        graph.settle();
    }
    // Gives null for an index past the end, and label then gives an empty text, as it does for a
    // heading that is no card.
    QWidget* item(int i) const { return page->frame()->items().value(i); }
    QString label(int i) const {
        auto* card = dynamic_cast<ui::SoftCard*>(item(i));
        return card ? card->accessibleName() : QString();
    }
    // Taps an item, notes the route on top and pops it, so that the section page is back for the
    // next tap. The tap must push a route, or the pop would be aimed at the section page itself.
    QString tapRoute(int i) {
        // The event goes to what lies under the point, as a real click's does.
        auto* card = item(i);
        const QPoint at(card->width() / 2, 24);
        // Takes the innermost child at the point, or the card where there is none, and turns the
        // point into that widget's own coordinates.
        QWidget* w = card->childAt(at) ? card->childAt(at) : card;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(card, at));
        graph.settle();
        const QString route = navigator->routeNames().constLast();
        navigator->pop();
        graph.settle();
        return route;
    }
};

models::Exam sectionPaperOf(qint64 id, models::ExamType type) {
    models::Exam e;
    e.id = id;
    e.title = QStringLiteral("Paper %1").arg(id);
    e.type = type;
    // A fixed time, because it serves as the version in the key of a saved copy: the same paper
    // always gives the same key.
    e.updatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return e;
}

// Puts a copy of a paper among the downloads from bytes in memory. The version is part of the key,
// so an older copy is an entry of its own and not the current one.
void savePaper(StudyGraph& graph, qint64 id, const QDateTime& version) {
    test::runTask(
        graph.container->notifierHandle(providers::downloadsProvider)
            ->ensure({models::DownloadRequest::keyFor(models::DownloadKind::exam, id, version),
                      models::DownloadKind::exam, QStringLiteral("Paper"),
                      core::MemoryPdfSource{"%PDF-paper", "p.pdf"}}));
    graph.settle();
}

TEST(UnitSectionPage, QuizzesShowTheBestScoreOnlyOnceAttemptedAndOpenTheirScreens) {
    EnglishScope en;
    ui::AppMotion::setPlatformReduced(true);
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    models::QuizListItem tried;
    tried.id = 31;
    tried.title = QStringLiteral("Charges");
    tried.questionsCount = 10;
    // One second over a minute, to show that minutes are rounded up: the row says 2 minutes.
    tried.timeLimitSeconds = 61;
    tried.progress.attemptsCount = 1;
    tried.progress.bestPercent = 66.5;
    models::QuizListItem untried = tried;
    untried.id = 32;
    untried.title = QStringLiteral("Fields");
    // The copied best percent of 66.5 stays, so the row must leave out the score because of the
    // attempts, not for want of a number.
    untried.progress.attemptsCount = 0;
    models::QuizListItem passed = tried;
    passed.id = 33;
    // The default mode puts this quiz under the exam heading, at index 4, while the other two stay
    // under practice.
    passed.defaultMode = models::QuizMode::exam;
    passed.progress.bestPassed = true;
    graph.api->answer("unitQuizzes", QList{tried, untried, passed});
    models::ExamSeriesEntry series;
    series.id = 41;
    series.title = QStringLiteral("Revision");
    series.examsCount = 2;
    graph.api->answer(
        "unitExams", QList<models::ExamListEntry>{
                         models::ExamEntry{sectionPaperOf(40, models::ExamType::unknown)}, series});
    SectionOnNavigator s(graph, UnitSection::quizzes);
    // Practice heading, two quizzes, exam heading, one quiz, papers heading, paper, series.
    ASSERT_EQ(s.page->frame()->items().size(), 8);

    EXPECT_TRUE(s.label(1).contains(QStringLiteral("10 questions • 2 minutes")))
        << s.label(1).toStdString();
    // 66.5 is rounded to 67 for display.
    EXPECT_TRUE(s.label(1).contains(QStringLiteral("Best score: 67%")));
    EXPECT_TRUE(s.label(1).contains(QStringLiteral("Try again")));
    auto* bar = s.item(1)->findChild<ui::ThinProgress*>();
    ASSERT_NE(bar, nullptr);
    // Works out the colour a hue has in the bar's own theme, so the check holds for whichever
    // theme is in use.
    const auto ink = [bar](const char16_t* hue) {
        return ui::AppHueInk::ink(*ui::AppHues::byName(hue), ui::themeOf(bar));
    };
    ASSERT_TRUE(bar->state().percent.has_value());
    // Tried but not passed: orange, and no done mark on the row. The passed quiz at index 4 has
    // the mark.
    EXPECT_EQ(bar->state().percent->color, ink(u"orange"));
    EXPECT_NE(bar->state().percent->color, ink(u"green"));
    EXPECT_EQ(s.item(2)->findChild<ui::ThinProgress*>(), nullptr);
    EXPECT_FALSE(s.label(2).contains(QStringLiteral("Best score")));
    EXPECT_TRUE(s.label(4).contains(QStringLiteral("Passed")));
    const auto doneMark = [&s](int i) {
        return s.item(i)->findChild<QWidget*>(QStringLiteral("unit-row-done")) != nullptr;
    };
    EXPECT_FALSE(doneMark(1));
    EXPECT_TRUE(doneMark(4));
    // A paper of unknown type is still listed and is named as a term test.
    EXPECT_TRUE(s.label(6).startsWith(QStringLiteral("Paper 40, Term test")))
        << s.label(6).toStdString();
    EXPECT_TRUE(s.label(7).contains(QStringLiteral("2 term tests")));

    EXPECT_EQ(s.tapRoute(1), QStringLiteral("quiz-intro"));
    EXPECT_EQ(s.tapRoute(6), QStringLiteral("exam-pdf"));
    EXPECT_EQ(s.tapRoute(7), QStringLiteral("exam-series"));
    ui::AppMotion::setPlatformReduced(false);
}

TEST(UnitSectionPage, AFailedQuizListShowsTheErrorThoughThePapersLoaded) {
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    graph.api->answer("unitExams", QList<models::ExamListEntry>{models::ExamEntry{
                                       sectionPaperOf(40, models::ExamType::exam)}});
    graph.api->failures.insert(QStringLiteral("unitQuizzes"),
                               core::ApiException(core::ApiErrorCode::network));
    UnitSectionPage page(*graph.context, 7, UnitSection::quizzes, std::nullopt);
    graph.settle();
    // The error stands alone: the loaded paper is held back, so the pupil doesn't take a partial
    // page for the whole section.
    ASSERT_EQ(page.frame()->items().size(), 1);
    auto* error = dynamic_cast<ui::ErrorStateView*>(page.frame()->items()[0]);
    ASSERT_NE(error, nullptr);

    // The retry reloads both lists; with the quizzes back the rows come.
    graph.api->failures.clear();
    // Empties the log, so that the two calls found below must come from the retry.
    graph.api->calls.clear();
    error->button()->click();
    // Several rounds, since one read can start another and a single settle may not see the end of
    // them.
    for (int i = 0; i < 5; ++i)
        graph.settle();
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("unitQuizzes(7)")));
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("unitExams(7)")));
    EXPECT_EQ(page.frame()->items().size(), 2); // heading and paper
}

TEST(UnitSectionPage, PrepListsItsPapersOnlyAndMarksTheCurrentSavedVersion) {
    EnglishScope en;
    StudyGraph graph(studyPupil(2, 21));
    answerLists(graph);
    graph.api->answer("unit", hubUnitOf());
    auto locked = sectionPaperOf(52, models::ExamType::prep);
    // Paper 52 gets a saved copy of its current version, yet shows no mark because it is not
    // downloadable.
    locked.isDownloadable = false;
    // The series is in the answer but gets no row: the page shows two items for three entries.
    models::ExamSeriesEntry series;
    series.id = 9;
    graph.api->answer("exams", QList<models::ExamListEntry>{
                                   models::ExamEntry{sectionPaperOf(51, models::ExamType::prep)},
                                   series, models::ExamEntry{locked}});
    const QDateTime current = *sectionPaperOf(51, models::ExamType::prep).updatedAt;
    // Saved an hour before the current version, so it has another key and must not count as saved.
    savePaper(graph, 51, current.addSecs(-3600)); // an older version
    savePaper(graph, 52, current);
    UnitSectionPage page(*graph.context, 7, UnitSection::prep, std::nullopt);
    graph.settle();
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("exams(none,none,prep,7)")))
        << graph.api->calls.join(u' ').toStdString();
    const auto savedMarks = [&page] {
        QList<bool> out;
        for (QWidget* row : page.frame()->items())
            out << (row->findChild<QWidget*>(QStringLiteral("unit-paper-saved")) != nullptr);
        return out;
    };
    EXPECT_EQ(savedMarks(), (QList<bool>{false, false}));

    // Saving the current version elsewhere brings the mark.
    savePaper(graph, 51, current);
    EXPECT_EQ(savedMarks(), (QList<bool>{true, false}));
}

TEST(UnitSectionPage, SimulationsRefreshReadsTheYearsListAgainOnlyOnceTheUnitIsKnown) {
    // The list of experiments belongs to a school year, which the page learns from the unit.
    // Without the unit a refresh has no year to read again, so the count stays; with it, there is
    // one more call.
    for (const bool unitKnown : {false, true}) {
        StudyGraph graph(studyPupil(2, 21));
        answerLists(graph);
        if (unitKnown)
            graph.api->answer("unit", hubUnitOf());
        else
            graph.api->failures.insert(QStringLiteral("unit"),
                                       core::ApiException(core::ApiErrorCode::network));
        UnitSectionPage page(*graph.context, 7, UnitSection::simulations, std::nullopt);
        graph.settle();
        // Taken after the first load, so only calls made by the refresh are counted.
        const int before = graph.calls(QStringLiteral("experiments"));
        page.frame()->findChild<ui::PullToRefresh*>()->trigger();
        for (int i = 0; i < 5; ++i)
            graph.settle();
        EXPECT_EQ(graph.calls(QStringLiteral("experiments")), before + (unitKnown ? 1 : 0))
            << unitKnown;
    }
}

} // namespace
} // namespace orva::features::unit
