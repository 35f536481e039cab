// The units of a year as the pupil sees them: the unit rules, what the year's answer shows,
// the taps, the bar that takes the title and the ring; and the page that leads to the pupil's
// year.
#include "../shell/study_graph.h"

#include "core/run_task.h"
#include "features/curriculum/curriculum_header.h"
#include "features/curriculum/curriculum_routes.h"
#include "features/curriculum/school_years_screen.h"
#include "features/curriculum/unit_row_card.h"
#include "features/curriculum/units_screen.h"
#include "l10n/tr.h"
#include "providers/auth_notifier.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/cards/unit_rules.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/snack_bar_host.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace orva::features::curriculum {
namespace {

using test::study::schoolYear;
using test::study::StudyGraph;
using test::study::studyPupil;

// The number and title follow from the id, so `unitOf(3, ...)` is the third unit, titled `Unit
// title 3`. Counts and percent are stored as given, with no clamping, which lets tests pass
// impossible values such as 140 or -5.
models::UnitSummary unitOf(qint64 id, qint64 lessons, qint64 done, qint64 percent,
                           QString description = QStringLiteral("Forces")) {
    models::UnitSummary u;
    u.id = id;
    u.number = id;
    u.title = QStringLiteral("Unit title %1").arg(id);
    u.description = description;
    u.lessonsCount = lessons;
    u.completedLessonsCount = done;
    u.progressPercent = percent;
    return u;
}

// Goes back to Arabic at the end, not to the language that was set before. A scope inside another
// would therefore leave the outer one in Arabic.
struct LanguageScope {
    explicit LanguageScope(QStringView code) { l10n::Tr::setLanguage(code); }
    ~LanguageScope() { l10n::Tr::setLanguage(u"ar"); }
};

// --- Pure rules ---------------------------------------------------------------------------

TEST(UnitRules, StatusFollowsLessonsAndClampedPercent) {
    // A unit without lessons is `soon` whatever its other numbers say. With lessons, one finished
    // lesson is enough for `inProgress` even at 0 percent. The shown percent is held to 0 to 100,
    // so 140 gives 100 and -5 gives 0.
    const struct {
        qint64 lessons, done, percent;
        UnitStatus::Value status;
        int shown;
    } rows[] = {
        {0, 0, 100, UnitStatus::soon, 100},      {0, 3, 50, UnitStatus::soon, 50},
        {4, 4, 100, UnitStatus::completed, 100}, {4, 3, 99, UnitStatus::inProgress, 99},
        {4, 1, 0, UnitStatus::inProgress, 0},    {4, 0, 0, UnitStatus::notStarted, 0},
        {4, 4, 140, UnitStatus::completed, 100}, {4, 0, -5, UnitStatus::notStarted, 0},
    };
    for (const auto& r : rows) {
        const auto u = unitOf(1, r.lessons, r.done, r.percent);
        EXPECT_EQ(UnitStatus::of(u), r.status) << r.lessons << " " << r.percent;
        // Being open depends on having lessons, not on status, so a completed unit can still be
        // entered.
        EXPECT_EQ(UnitRowCard::isOpen(u), r.lessons > 0);
        EXPECT_EQ(unitPercent(u), r.shown);
    }
}

TEST(UnitRules, OrdinalIsAnArabicWordUpToTenOnlyInArabic) {
    {
        // The block ends this scope before the next begins. Otherwise its destructor would run
        // later, after another language had been chosen.
        LanguageScope ar(u"ar");
        EXPECT_EQ(unitOrdinal(3), QStringLiteral("الوحدة الثالثة"));
        EXPECT_EQ(unitOrdinal(12), QStringLiteral("الوحدة 12"));
    }
    {
        LanguageScope fr(u"fr");
        EXPECT_EQ(unitOrdinal(3), QStringLiteral("Unité 3"));
    }
    LanguageScope en(u"en");
    EXPECT_EQ(unitOrdinal(3), QStringLiteral("Unit 3"));
}

TEST(UnitRules, YearProgressCountsLessonsNotUnitPercents) {
    // The first row has 5 + 2 finished of 10 + 2 lessons, 7/12, so 58, where the mean of the unit
    // percents would be 75. 1 of 8 is 12.5 and rounds up to 13. Finished counts are held between 0
    // and the unit's lessons: 9 and -3 of 4 count as 4 and 0, giving 50. A unit without lessons
    // adds nothing, and no lessons at all gives 0 without dividing by zero.
    const struct {
        QList<models::UnitSummary> units;
        int percent;
    } rows[] = {
        {{unitOf(1, 10, 5, 50), unitOf(2, 2, 2, 100)}, 58},
        {{unitOf(1, 8, 1, 12)}, 13},
        {{unitOf(1, 4, 9, 100), unitOf(2, 4, -3, 0)}, 50},
        {{unitOf(1, 10, 5, 50), unitOf(2, 2, 2, 100), unitOf(3, 0, 7, 90)}, 58},
        {{unitOf(1, 0, 2, 100)}, 0},
        {{}, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(yearProgressPercent(r.units), r.percent);
}

// --- The card -----------------------------------------------------------------------------

TEST(UnitRowCardView, LabelSkipsABlankDescriptionAndSoonHasNoPercent) {
    StudyGraph graph;
    {
        LanguageScope ar(u"ar");
        // A description of spaces alone counts as none: the label skips it and no view is made for
        // it. The percent of 140 reaches the label as 100.
        const auto u = unitOf(3, 4, 1, 140, QStringLiteral("   "));
        EXPECT_EQ(UnitRowCard::semanticLabelOf(u),
                  QStringLiteral("الوحدة الثالثة، Unit title 3، مكتملة 100%"));
        UnitRowCard card(*graph.context, u, [] {});
        EXPECT_EQ(card.descriptionView(), nullptr);
        EXPECT_EQ(card.heroTag(), QStringLiteral("unit-3"));
        EXPECT_EQ(ui::heroTagOf(card.cover()), QStringLiteral("unit-3"));
    }
    LanguageScope fr(u"fr");
    // The stored 60 percent must not show up anywhere: the label ends with the soon text in its
    // place and the footer has no progress bar.
    const auto soon = unitOf(2, 0, 0, 60);
    EXPECT_EQ(UnitRowCard::semanticLabelOf(soon),
              QStringLiteral("Unité 2, Unit title 2, Forces, Bientôt disponible"));
    UnitRowCard card(*graph.context, soon, [] {});
    EXPECT_NE(card.lock(), nullptr);
    EXPECT_NE(card.cover()->lock(), nullptr);
    EXPECT_EQ(card.footer()->findChild<ui::ThinProgress*>(), nullptr);
    EXPECT_NE(card.cover()->graphicsEffect(), nullptr); // the veiled, grey cover
}

TEST(UnitRowCardView, NoHeroTagUnderReducedMotion) {
    StudyGraph graph;
    // The card decides on its hero tag while it is being built, so the switch has to be on before
    // the constructor runs and can go back right after it.
    ui::AppMotion::setPlatformReduced(true);
    UnitRowCard card(*graph.context, unitOf(5, 3, 0, 0), [] {});
    ui::AppMotion::setPlatformReduced(false);
    EXPECT_TRUE(ui::heroTagOf(card.cover()).isEmpty());
}

// --- The screen ---------------------------------------------------------------------------

struct UnitsHarness {
    // Borrowed, so the graph must outlive the harness. The navigator and its pages work on the
    // graph's context.
    StudyGraph& graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    UnitsScreen* screen = nullptr;

    UnitsHarness(StudyGraph& g, qint64 yearId, std::optional<QString> title = std::nullopt,
                 QSize size = QSize(420, 800))
        : graph(g) {
        // The builder writes the page it makes into `screen` through the captured `this`, so the
        // harness must stay at the address where it was built.
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("units"), [this, yearId, title](ui::ScreenContext& c) {
                            screen = new UnitsScreen(c, yearId, title);
                            return static_cast<QWidget*>(screen);
                        }});
        // The size is set before showing, so the first layout already has it. The settling that
        // follows lets the year's answer arrive, and tests start from a filled page.
        navigator->resize(size);
        navigator->show();
        graph.settle();
    }
    QList<UnitRowCard*> cards() const {
        // There is no list while the page shows an error or an empty state; that reads as no
        // cards.
        return screen->list() ? screen->list()->cards() : QList<UnitRowCard*>{};
    }
    // As the pointer does: to the widget on top at that point.
    void tap(QWidget* w, QPoint at) {
        // `childAt` gives the innermost visible child at the point, or null where `w` has none.
        // The click needs the target's own coordinates, hence the mapping. A widget lying over the
        // expected one would take the click, as it would for the pupil.
        QWidget* target = w->childAt(at);
        const QPoint local = target ? target->mapFrom(w, at) : at;
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {}, local);
        graph.settle();
    }
    QString snack() const {
        // Without a host no message has been shown, which reads as an empty string.
        auto* host = ui::SnackBarHost::existing(navigator.get());
        return host ? host->currentText() : QString();
    }
    QString emptyKey() const {
        // Gives the key, not the wording, so the check does not depend on the language. Any other
        // kind of content makes the cast null and the key empty.
        auto* empty = dynamic_cast<ui::EmptyState*>(screen->content()->current());
        return empty ? empty->options().title.key : QString();
    }
};

// Every year made here is named `Year`; the title tests rely on that as the name in the year's own
// record.
models::YearDetail yearWith(qint64 id, QList<qint64> streams, QList<models::UnitSummary> units) {
    models::YearDetail d;
    d.year = schoolYear(id, "Year", std::move(streams));
    d.units = std::move(units);
    return d;
}

TEST(UnitsScreenData, EmptyTextDependsOnWhoseYearAndHowManyStreams) {
    // The pupil's stream is 21 in each row. It is sent only when the opened year is the pupil's
    // own: opening year 2 from year 1 asks for `year(2,none)`. The wording that mentions the
    // stream also needs a year with more than one, so the last row sends 21 but shows the plain
    // text.
    const struct {
        qint64 pupilYear, openedYear;
        QList<qint64> streams;
        const char* streamArg;
        const char* key;
    } rows[] = {
        {1, 2, {21, 22}, "none", "curriculum.units.empty"},
        {2, 2, {21, 22}, "21", "curriculum.units.empty_stream"},
        {2, 2, {21}, "21", "curriculum.units.empty"},
    };
    for (const auto& r : rows) {
        StudyGraph graph(studyPupil(r.pupilYear, 21));
        graph.api->answer("year", yearWith(r.openedYear, r.streams, {}));
        UnitsHarness h(graph, r.openedYear);
        EXPECT_TRUE(graph.api->calls.contains(
            QStringLiteral("year(%1,%2)").arg(r.openedYear).arg(QLatin1String(r.streamArg))))
            << graph.api->calls.join(u' ').toStdString();
        EXPECT_EQ(h.emptyKey(), QLatin1String(r.key));
        // With no units there is nothing to count, so the band has no caption.
        EXPECT_FALSE(h.screen->hero()->input().caption.has_value());
    }
}

TEST(UnitsScreenData, APupilChangeReadsTheYearAgainOnlyWhenItsStreamMoves) {
    StudyGraph graph(studyPupil(2, 21));
    graph.api->answer("year", yearWith(2, {21, 22}, {unitOf(1, 4, 1, 25)}));
    UnitsHarness h(graph, 2);
    // The baseline: the first read built the list once. The later counts make sense only from
    // here.
    ASSERT_EQ(h.screen->listBuilds(), 1);
    // Runs the profile change to its end, then settles so that the screen has had its chance to
    // react before anything is checked.
    const auto update = [&](models::UpdateMeRequest change) {
        test::runTask(
            graph.container->notifierHandle(providers::authProvider)->updateProfile(change));
        graph.settle();
    };

    models::UpdateMeRequest rename;
    rename.name = QStringLiteral("Another name");
    // A new name leaves the year and stream alone, so the list must stay as built. The check that
    // `year(2,22)` has not been asked for also gives the later check its meaning.
    update(rename);
    EXPECT_EQ(h.screen->listBuilds(), 1);
    EXPECT_FALSE(graph.api->calls.contains(QStringLiteral("year(2,22)")));

    // The year stays 2 and the stream moves from 21 to 22, which changes the question sent to the
    // service. The same scripted answer comes back, so a second build still shows one card.
    models::UpdateMeRequest stream;
    stream.schoolYearId = 2;
    stream.streamId = 22;
    update(stream);
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("year(2,22)")))
        << graph.api->calls.join(u' ').toStdString();
    EXPECT_EQ(h.screen->listBuilds(), 2);
    EXPECT_EQ(h.cards().size(), 1);
}

TEST(UnitsScreenData, NoUnitWithLessonsShowsZeroAvailableNoRingAndLockedCards) {
    StudyGraph graph(studyPupil(2, 21));
    graph.api->answer("year", yearWith(2, {21}, {unitOf(1, 0, 0, 30), unitOf(2, 0, 0, 0)}));
    UnitsHarness h(graph, 2);
    // The page was built in Arabic and the language changes only now. The caption still resolves
    // to English because it is looked up when asked for, not stored as finished text.
    LanguageScope en(u"en");
    ASSERT_TRUE(h.screen->hero()->input().caption.has_value());
    EXPECT_EQ(h.screen->hero()->input().caption->resolve(), QStringLiteral("Available: 0 of 2"));
    // No unit has lessons, so there is no progress to measure; the 30 percent on the first unit
    // does not bring the ring back.
    EXPECT_EQ(h.screen->hero()->ring(), nullptr);
    ASSERT_EQ(h.cards().size(), 2);
    for (auto* card : h.cards()) {
        EXPECT_NE(card->lock(), nullptr);
        EXPECT_EQ(card->footer()->findChild<ui::ThinProgress*>(), nullptr);
        EXPECT_EQ(card->footer()->findChild<UnitStatusChip*>()->status(), UnitStatus::soon);
    }
}

TEST(UnitsHeroView, LoadingWithNothingKnownShowsEveryPlaceholder) {
    // The title is empty, the optional values are absent and the last argument marks loading. In
    // that state each missing part must hold its place with a placeholder.
    UnitsHero hero(
        {QString(), std::nullopt, std::nullopt, ui::LiveText("curriculum.units.progress"), true});
    EXPECT_NE(hero.titleBar(), nullptr);
    EXPECT_NE(hero.captionBar(), nullptr);
    ASSERT_NE(hero.ring(), nullptr);
    EXPECT_TRUE(hero.ring()->isPlaceholder());
    // A placeholder says nothing useful to a screen reader, so its node is marked invisible and
    // has no name.
    auto* node = QAccessible::queryAccessibleInterface(hero.ring());
    EXPECT_TRUE(node->state().invisible);
    EXPECT_TRUE(node->text(QAccessible::Name).isEmpty());
    UnitsSkeleton skeleton;
    // The screen's column gives it its preferred height.
    EXPECT_EQ(skeleton.sizeHint().height(), 4 * 148 + 3 * 12);
    // Takes the height the skeleton asks for: four boxes of 148 with three gaps of 12, 628 in all.
    // Any other height could stretch or squeeze the boxes.
    skeleton.resize(388, skeleton.sizeHint().height());
    skeleton.show();
    // Lets the layout run; the boxes have no final geometry before it.
    QCoreApplication::processEvents();
    auto boxes = skeleton.findChildren<ui::SkeletonBox*>();
    ASSERT_EQ(boxes.size(), 4);
    // `findChildren` follows the object tree, not the position on screen, so sorting by top edge
    // makes the index match the row.
    std::sort(boxes.begin(), boxes.end(),
              [](auto* a, auto* b) { return a->geometry().top() < b->geometry().top(); });
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // The tops come out at 0, 160, 320 and 480, and the last box ends at 628, the skeleton's
        // full height.
        const QRect r(boxes[i]->mapTo(&skeleton, QPoint(0, 0)), boxes[i]->size());
        EXPECT_EQ(r, QRect(0, static_cast<int>(i) * (148 + 12), 388, 148)) << i;
    }
}

TEST(UnitsScreenData, AFailedReadKeepsTheTitleAndRetryAsksAgain) {
    StudyGraph graph(studyPupil(2, 21));
    // Set before the harness is built, because the screen reads the year as soon as it opens.
    graph.api->failures.insert(QStringLiteral("year"),
                               core::ApiException(core::ApiErrorCode::notFound));
    UnitsHarness h(graph, 2, QStringLiteral("2AS"));
    EXPECT_EQ(h.screen->content()->kind(), ui::AsyncViewKind::error);
    // The title was handed to the screen by its opener, so it survives a failed read. The caption
    // and ring come from the answer and are missing.
    EXPECT_EQ(h.screen->hero()->input().title, QStringLiteral("2AS"));
    EXPECT_FALSE(h.screen->hero()->input().caption.has_value());
    EXPECT_EQ(h.screen->hero()->ring(), nullptr);
    // Counted just before the press, so the check below means one further read, however many came
    // earlier.
    const int before = graph.calls(QStringLiteral("year"));
    // The failure has to be lifted and an answer put in place before the press, since pressing
    // starts the new read.
    graph.api->failures.clear();
    graph.api->answer("year", yearWith(2, {21}, {unitOf(1, 3, 1, 30)}));
    auto* error = h.screen->content()->findChild<ui::ErrorStateView*>();
    ASSERT_NE(error, nullptr);
    error->button()->click();
    graph.settle();
    EXPECT_EQ(graph.calls(QStringLiteral("year")), before + 1);
    EXPECT_EQ(h.cards().size(), 1);
}

TEST(UnitsScreenTaps, OpenUnitPushesHubSoonShowsMessageExamsCardTopOpensExams) {
    // Pages come and go at once.
    ui::AppMotion::setPlatformReduced(true);
    StudyGraph graph(studyPupil(2, 21));
    graph.api->answer("year", yearWith(2, {21}, {unitOf(3, 4, 1, 20), unitOf(4, 0, 0, 0)}));
    LanguageScope en(u"en");
    UnitsHarness h(graph, 2);
    ASSERT_EQ(h.cards().size(), 2);

    // The second card is unit 4, which has no lessons. A tap leaves the navigator with its one
    // page and explains itself in the snack bar.
    auto* soon = h.cards()[1]->card();
    h.tap(soon, soon->rect().center());
    EXPECT_EQ(h.navigator->routeNames().size(), 1);
    EXPECT_EQ(h.snack(), l10n::Tr::tr(u"curriculum.unit.soon_message"));

    auto* open = h.cards()[0]->card();
    h.tap(open, open->rect().center());
    EXPECT_EQ(h.navigator->routeNames().last(), u"unit");
    // The units page stayed beneath the pushed one, so the harness's `screen` pointer is still
    // good after going back.
    h.navigator->pop();
    h.graph.settle();

    // The card's top 36 px lie over the band: a tap there still reaches the card.
    auto* exams = h.screen->examsCard();
    // 10 px below the card's top edge, so well inside the 36 px that overlap the band.
    const QPoint overBand(exams->width() / 2, 10);
    // Makes sure the point really lies above the band's lower edge; otherwise the hit test below
    // would pass without testing the overlap.
    ASSERT_LT(exams->mapTo(h.screen->hero()->parentWidget(), overBand).y(),
              h.screen->hero()->geometry().bottom());
    // Asked of the whole window, so the stacking order decides. If the band lay above the card, it
    // would be found here instead.
    QWidget* hit = h.screen->window()->childAt(exams->mapTo(h.screen->window(), overBand));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == exams || exams->isAncestorOf(hit))
        << hit->metaObject()->className() << " " << hit->objectName().toStdString();
    h.tap(exams->card(), exams->card()->mapFrom(exams, overBand));
    ui::AppMotion::setPlatformReduced(false);
    EXPECT_EQ(h.navigator->routeNames().last(), u"exams")
        << h.navigator->routeNames().join(u' ').toStdString();
}

TEST(UnitsScreenCollapse, HeaderFlipsOnlyAtTheBandAndTheListIsBuiltOnce) {
    // Created before the page so that its animations run on this clock and move only when the test
    // advances it.
    ui::ManualAnimationDriver clock;
    StudyGraph graph(studyPupil(2, 21));
    QList<models::UnitSummary> units;
    for (int i = 1; i <= 12; ++i)
        units << unitOf(i, 4, 1, 25);
    graph.api->answer("year", yearWith(2, {21}, units));
    // Twelve units in a low window make the page long enough to scroll past the band.
    UnitsHarness h(graph, 2, std::nullopt, QSize(420, 600));
    ui::AppBar* bar = h.screen->header();
    EXPECT_FALSE(h.screen->isCollapsed());
    // Clear over the band: the title is the band's alone.
    EXPECT_EQ(bar->groundShown(), 0.0);
    EXPECT_FALSE(bar->titleView()->isVisible());

    auto* scroll = h.screen->scrollArea()->verticalScrollBar();
    // The scroll distance at which the band's lower edge reaches the bar's. Collapsing needs more
    // than this: at the threshold the header is still open, one pixel later it is not.
    const int threshold = h.screen->hero()->height() - bar->height();
    scroll->setValue(threshold);
    EXPECT_FALSE(h.screen->isCollapsed());
    scroll->setValue(threshold + 1);
    EXPECT_TRUE(h.screen->isCollapsed());
    // After 90 ms the ground is part of the way in; 100 ms more, 190 in all, must complete it. A
    // fade slower than that would fail here.
    clock.advanceBy(90);
    EXPECT_TRUE(bar->titleView()->isVisible());
    EXPECT_GT(bar->groundShown(), 0.0);
    EXPECT_LT(bar->groundShown(), 1.0);
    clock.advanceBy(100);
    EXPECT_DOUBLE_EQ(bar->groundShown(), 1.0);

    // Steps of 37 wrapped at the maximum run down the page and jump back towards the top again and
    // again, crossing the threshold both ways. None of it may rebuild the list.
    for (int i = 0; i < 200; ++i)
        scroll->setValue((i * 37) % (scroll->maximum() + 1));
    scroll->setValue(0);
    EXPECT_FALSE(h.screen->isCollapsed());
    EXPECT_EQ(h.screen->listBuilds(), 1);
    const int flips = h.screen->headerFlips();
    // Each flip crossed the threshold: never more than the steps that crossed it.
    EXPECT_GE(flips, 2);
    // Both positions lie on the open side of the threshold, so scrolling there must not count as a
    // flip.
    scroll->setValue(1);
    scroll->setValue(2);
    EXPECT_EQ(h.screen->headerFlips(), flips);
}

TEST(UnitsScreenCollapse, ReducedMotionShowsTheHeaderAtOnce) {
    ui::AppMotion::setPlatformReduced(true);
    StudyGraph graph(studyPupil(2, 21));
    QList<models::UnitSummary> units;
    for (int i = 1; i <= 8; ++i)
        units << unitOf(i, 4, 0, 0);
    graph.api->answer("year", yearWith(2, {21}, units));
    UnitsHarness h(graph, 2, std::nullopt, QSize(420, 500));
    // Jumps to the end, past the threshold. No clock is advanced afterwards, so the ground has to
    // be complete as soon as the value changes.
    h.screen->scrollArea()->verticalScrollBar()->setValue(
        h.screen->scrollArea()->verticalScrollBar()->maximum());
    EXPECT_DOUBLE_EQ(h.screen->header()->groundShown(), 1.0);
    ui::AppMotion::setPlatformReduced(false);
}

TEST(UnitsScreenCollapse, NothingChangesBeforeTheFirstLayout) {
    StudyGraph graph(studyPupil(2, 21));
    // Built directly, without a navigator, a size or a call to `show`. The band and bar have no
    // laid-out heights yet, so a threshold taken from them would mean nothing.
    UnitsScreen screen(*graph.context, 2, std::nullopt);
    screen.scrollArea()->verticalScrollBar()->setValue(500);
    EXPECT_FALSE(screen.isCollapsed());
}

TEST(HeroRingView, FillsOverThreeHundredMillisecondsAndIsOneNode) {
    ui::ManualAnimationDriver clock;
    QWidget window;
    // The window is the ring's parent and deletes it. The window is declared after the clock, so
    // the ring is gone before the animation driver is.
    auto* ring = new HeroRing(58, ui::LiveText("curriculum.units.progress"), false, &window);
    window.show();
    // Lets the animation start without any time passing, so the fill is seen at zero.
    clock.advanceBy(0);
    EXPECT_DOUBLE_EQ(ring->shown(), 0);
    // Half of the 300 ms. Ease-out cubic gives 1 - 0.5³ = 0.875 there, about 50.75 of 58, which is
    // why the value must lie above 29 and below 58.
    clock.advanceBy(150);
    // Ease-out cubic: past the linear midpoint at half time.
    EXPECT_GT(ring->shown(), 29);
    EXPECT_LT(ring->shown(), 58);
    clock.advanceBy(150);
    EXPECT_DOUBLE_EQ(ring->shown(), 58);
    // Changed after the ring was built, so the accessible name must be looked up when it is asked
    // for.
    LanguageScope en(u"en");
    auto* node = QAccessible::queryAccessibleInterface(ring);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Progress"));
    EXPECT_EQ(node->text(QAccessible::Value), QStringLiteral("58%"));
    // The figure inside the ring is not a node of its own; a screen reader meets one item with a
    // name and a value.
    EXPECT_EQ(node->childCount(), 0);
}

TEST(CurriculumBarView, TheYearsBarShowsItsTitleAtTheStartAndNoBackOnATabRoot) {
    QWidget host;
    host.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the bar to the layout gives it to `host`, which deletes it.
    auto* bar = new ui::AppBar(curriculumBar(ui::LiveText("curriculum.years.title"), false, false));
    layout->addWidget(bar);
    layout->addStretch(1);
    host.resize(400, 300);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->backButton()->isVisible());
    auto* title = qobject_cast<ui::KitText*>(bar->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), l10n::Tr::tr(u"curriculum.years.title"));
    // Right to left the title's first letter stands at the right edge, inset 16.
    const QRect box(title->mapTo(&host, QPoint(0, 0)), title->size());
    // `QRect::right()` is the last pixel inside the box, one less than its edge, hence the `+ 1`.
    // The edge must be at 384 of 400.
    EXPECT_EQ(box.right() + 1, 400 - 16);
}

// --- School years -------------------------------------------------------------------------

struct YearsHarness {
    StudyGraph& graph;
    // Must stay declared before `navigator`: the page builder writes here, and if this member were
    // initialised later, its null default would wipe out a pointer already stored.
    SchoolYearsScreen* screen = nullptr;
    ui::PageNavigator navigator;

    explicit YearsHarness(StudyGraph& g, QSize size = QSize(420, 800))
        : graph(g)
        , navigator(*g.context, nullptr,
                    ui::AppPage{QStringLiteral("years"), [this](ui::ScreenContext& c) {
                                    screen = new SchoolYearsScreen(c);
                                    return static_cast<QWidget*>(screen);
                                }}) {
        // Sized before showing, as the scrolling tests need the page's height to be the requested
        // one from the first layout.
        navigator.resize(size);
        navigator.show();
        graph.settle();
    }
    // As the onboarding in edit mode saves it.
    void chooseYear(qint64 year, std::optional<qint64> stream = std::nullopt) {
        // Year and stream go out in one change. With no stream given, `streamId` stays empty.
        models::UpdateMeRequest change;
        change.schoolYearId = year;
        change.streamId = stream;
        test::runTask(
            graph.container->notifierHandle(providers::authProvider)->updateProfile(change));
        graph.settle();
    }
    // Read from the cards on display, not from the scripted answer. While there is no units page,
    // or it has no list, the result is empty.
    QStringList unitTitles() const {
        QStringList titles;
        if (screen->units() && screen->units()->list())
            for (auto* card : screen->units()->list()->cards())
                titles << card->unit().title;
        return titles;
    }
};

TEST(SchoolYearsScreenView, NoYearSendsToOnboardingThenTheSamePageShowsTheChosenYear) {
    // A pupil without a year: the page offers the way to onboarding and does not build a units
    // page. The answer for year 2 is already in place, ready for when the year is chosen.
    StudyGraph graph(studyPupil(std::nullopt));
    graph.api->answer("year", yearWith(2, {}, {unitOf(1, 3, 0, 0)}));
    YearsHarness h(graph);
    ASSERT_NE(h.screen->noYear(), nullptr);
    EXPECT_EQ(h.screen->units(), nullptr);
    h.screen->noYear()->button()->click();
    graph.settle();
    EXPECT_EQ(h.navigator.routeNames().last(), u"onboarding");
    // Going back alone does not set a year; the profile change further down does that, as saving
    // in onboarding would.
    h.navigator.pop();
    graph.settle();

    // Held for comparison: running the page builder again would replace `h.screen`, so equality
    // shows that the open page changed its own content.
    SchoolYearsScreen* const page = h.screen;
    h.chooseYear(2);
    EXPECT_EQ(h.screen, page);
    EXPECT_EQ(h.navigator.routeNames(), QStringList{QStringLiteral("years")});
    EXPECT_EQ(h.screen->noYear(), nullptr);
    ASSERT_NE(h.screen->units(), nullptr);
    // The units page is now embedded in the years page, and the route list above confirms that
    // nothing was pushed to show it.
    EXPECT_EQ(h.screen->units()->yearId(), 2);
    EXPECT_TRUE(h.screen->units()->isVisible());
    EXPECT_EQ(h.unitTitles(), QStringList{QStringLiteral("Unit title 1")});
}

TEST(SchoolYearsScreenView, AYearChangeShowsTheNewYearFromTheTopWithTheHeaderOpen) {
    // With reduced motion the header reaches its final state at once, so the values below can be
    // read without a clock.
    ui::AppMotion::setPlatformReduced(true);
    StudyGraph graph(studyPupil(2, 21));
    QList<models::UnitSummary> units;
    for (int i = 1; i <= 10; ++i)
        units << unitOf(i, 4, 1, 25);
    graph.api->answer("year", yearWith(2, {21}, units));
    YearsHarness h(graph, QSize(420, 600));
    UnitsScreen* before = h.screen->units();
    ASSERT_NE(before, nullptr);
    auto* bar = before->scrollArea()->verticalScrollBar();
    // Scrolled to the end so that the change starts from a collapsed header; the assertion makes
    // sure there is something to undo.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(before->isCollapsed());

    // Put in place before the change, since saving the new year starts the read that uses it.
    graph.api->answer("year", yearWith(3, {31}, {unitOf(40, 2, 0, 0), unitOf(41, 2, 0, 0)}));
    h.chooseYear(3, 31);
    ui::AppMotion::setPlatformReduced(false);
    // Fetched again because the change may replace the units page. From here on `before` is only
    // compared, not followed, and `bar`, which belonged to it, is no longer used.
    UnitsScreen* after = h.screen->units();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->yearId(), 3);
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("year(3,31)")))
        << graph.api->calls.join(u' ').toStdString();
    EXPECT_EQ(h.unitTitles(),
              (QStringList{QStringLiteral("Unit title 40"), QStringLiteral("Unit title 41")}));
    // A scroll position carried over from the longer year would hide the start of the new one and
    // leave the header collapsed.
    EXPECT_EQ(after->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(after->isCollapsed());
    EXPECT_FALSE(after->header()->titleView()->isVisible());
    EXPECT_DOUBLE_EQ(after->header()->groundShown(), 0.0);
    EXPECT_TRUE(after->isVisible());
    // Keeping the page and replacing it are both allowed. After a replacement the old page may
    // still await deletion, which plain event processing can leave pending, so deferred deletes
    // are sent by hand before counting that one page remains.
    if (after != before) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(h.screen->findChildren<UnitsScreen*>().size(), 1);
    }
}

TEST(SchoolYearsScreenView, TitleIsTheStoredYearNameElseTheYearRecords) {
    // No stored name and an empty one both fall back to `Year` from the year's record. A stored
    // `2AS` wins over the record.
    const struct {
        std::optional<QString> storedName;
        const char* title;
    } rows[] = {
        {std::nullopt, "Year"},
        {QString(), "Year"},
        {QStringLiteral("2AS"), "2AS"},
    };
    for (const auto& r : rows) {
        models::AppUser pupil = studyPupil(2, 21);
        // Only rows with a name replace the pupil's year; the first row keeps what `studyPupil`
        // gives. An empty name is still present as an optional, so it does get stored.
        if (r.storedName)
            pupil.schoolYear = models::YearRef{2, QStringLiteral("year-2"), *r.storedName, {}};
        StudyGraph graph(pupil);
        graph.api->answer("year", yearWith(2, {21}, {unitOf(1, 3, 0, 0)}));
        YearsHarness h(graph);
        ASSERT_NE(h.screen->units(), nullptr);
        EXPECT_EQ(h.screen->units()->hero()->input().title, QLatin1String(r.title))
            << (r.storedName ? r.storedName->toStdString() : "none");
    }
}

} // namespace
} // namespace orva::features::curriculum
