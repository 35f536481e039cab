// The lab screens: the list's states and rows, the experiment page's bodies, step bar and
// stage, the controls, the parameters panel, readouts and chart figures, and the full screen.
#include "../reviews/reviews_graph.h"
#include "core/device/app_orientation.h"
#include "core/theme/app_motion.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_fullscreen_screen.h"
#include "features/lab/experiment_guide.h"
#include "features/lab/experiment_screen.h"
#include "features/lab/lab_routes.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/lab_chart_view.h"
#include "features/lab/views/params_panel.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/views/result_card.h"
#include "features/lab/views/sim_controls.h"
#include "features/lab/virtual_lab_screen.h"
#include "features/lab/widgets/experiment_viewport.h"
#include "features/lab/widgets/lab_cover_art.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/registry.h"
#include "lab_test_support.h"
#include "providers/backend_providers.h"
#include "providers/lab_providers.h"
#include "ui/app_fonts_fixture.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/status_views.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/widgets/confetti_burst.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::features::lab;
using namespace orva::test::lab;
using namespace std::chrono_literals;

namespace {

// --- Figures ----------------------------------------------------------------------------------

TEST(LabFiguresTest, ListMarginsAndYearLine) {
    // The margin centres the list on wide windows and stops shrinking on narrow ones: at 1000 px,
    // 180 on both sides leaves a column of 640, while 600 px is narrower than that column and gets
    // the fixed 16.
    EXPECT_EQ(labListMargin(1000), 180);
    EXPECT_EQ(labListMargin(600), 16);
    const auto user = [](const char* year, const char* stream) {
        models::AppUser u;
        u.schoolYear = models::YearRef{3, {}, QString::fromUtf8(year), {}};
        if (stream)
            u.stream = models::StreamRef{1, {}, QString::fromUtf8(stream)};
        return std::optional(u);
    };
    // The year name leads the line. A blank one gives no line at all even though a stream is set,
    // whereas a blank stream is merely dropped together with its bullet. Both names are trimmed
    // before they are joined.
    EXPECT_EQ(labYearLine(user("  ", "Sciences")), std::nullopt);
    EXPECT_EQ(labYearLine(user(" Bac ", " Sciences ")), QStringLiteral("Bac • Sciences"));
    EXPECT_EQ(labYearLine(user("Bac", "  ")), QStringLiteral("Bac"));
    EXPECT_EQ(labYearLine(std::nullopt), std::nullopt);
}

// Rows give way before anything else: a height of 60 holds one row and no caption, 200 holds all
// three candidates and the caption. A height of 10 still yields one row, so the card is not
// emptied while it has a candidate, and with no candidates the caption stands alone.
TEST(LabFiguresTest, LiveCardFitsItsRows) {
    const struct {
        int candidates;
        qreal maxHeight;
        bool caption;
        int rows;
    } cases[] = {{3, 60, false, 1}, {3, 200, true, 3}, {0, 60, true, 0}, {3, 10, false, 1}};
    for (const auto& c : cases) {
        const auto f = LiveReadoutCard::fit(c.candidates, c.maxHeight);
        EXPECT_EQ(f.caption, c.caption) << c.maxHeight;
        EXPECT_EQ(f.rows, c.rows) << c.maxHeight;
    }
}

TEST(LabFiguresTest, ChartRangesAndTicks) {
    experiments::LabAxis y;
    // The pair is the top first and the bottom second. The top is rounded up to a tidy figure, 7.3
    // to 10, and the NaN sample is skipped rather than spoiling the result.
    EXPECT_EQ(LabChartView::range(y, {1, 7.3, qQNaN()}), std::make_pair(10.0, 0.0));
    // A declared maximum holds until a sample passes it, and then `grow` decides: 55 over a
    // maximum of 40 lifts the top to 100 when growing is allowed and leaves it at 40 when it is
    // not.
    y.max = 40;
    y.grow = true;
    EXPECT_EQ(LabChartView::range(y, {55}).first, 100);
    y.grow = false;
    EXPECT_EQ(LabChartView::range(y, {55}).first, 40);
    experiments::LabAxis x;
    // A negative sample pulls the bottom below zero exactly, without rounding. No samples, or
    // samples that are all zero, would leave a range of no height, so they fall back to 1 over 0
    // and a later division by the span stays defined.
    EXPECT_EQ(LabChartView::range(x, {-3, 2}).second, -3);
    EXPECT_EQ(LabChartView::range(x, {}), std::make_pair(1.0, 0.0));
    EXPECT_EQ(LabChartView::range(x, {0, 0}), std::make_pair(1.0, 0.0));

    experiments::LabChart chart;
    experiments::LabSeries s(0xFF0000FFu);
    s.add(0, 1);
    s.add(5, 7.3);
    chart.series << s;
    // The samples 1 and 7.3 give a range of 0 to 10. At 220 px tall that is cut in steps of 2, six
    // ticks with both ends counted; the 140 px layout below has less room and goes to steps of 5.
    const auto full = LabChartView::layout(chart, QSizeF(360, 220), false);
    EXPECT_EQ(full.yStep, 2);
    QStringList ticks;
    for (const auto& t : full.yTicks)
        ticks << t.text;
    EXPECT_EQ(ticks, (QStringList{"0", "2", "4", "6", "8", "10"}));
    EXPECT_EQ(LabChartView::layout(chart, QSizeF(360, 140), true).yStep, 5);
    // The step, not the value, sets how many decimals a tick shows: 0.05 needs two and 10 needs
    // none. The count stops at four, so a step of 0.00001 gets four and not five.
    EXPECT_EQ(LabChartView::tick(1.5, 0.5), QStringLiteral("1.5"));
    EXPECT_EQ(LabChartView::decimalsFor(0.05), 2);
    EXPECT_EQ(LabChartView::decimalsFor(0.00001), 4);
    EXPECT_EQ(LabChartView::decimalsFor(10), 0);
}

TEST(LabFiguresTest, SliderPositionsValuesAndDivisions) {
    // The range 100 to 100000 spans three decades, which makes positions easy to check by hand:
    // halfway is 10 to the power 3.5, about 3162, and the nearest E12 value is 3300. One decade
    // up, 1000 sits at a third of the track.
    experiments::LabParam r{.key = "r",
                            .defaultValue = 1000.0,
                            .min = 100.0,
                            .max = 100000.0,
                            .step = 0.0,
                            .unit = QStringLiteral("Ω"),
                            .logScale = true,
                            .snap = experiments::LabSnap::e12};
    EXPECT_EQ(labParamValueOf(r, 0.5), 3300);
    EXPECT_NEAR(labParamPositionOf(r, 1000), 1.0 / 3, 1e-9);
    // A value under the minimum is held at the start of the track instead of giving a negative
    // position.
    EXPECT_EQ(labParamPositionOf(r, 10), 0);
    // A step of 0 means a continuous slider, reported as zero divisions.
    EXPECT_EQ(labParamDivisionsOf(r), 0);
    // A thousand steps are also reported as zero divisions, but the step still rules the value:
    // position 0.12345 is 123.45 on this range and comes out as 123. Don't take zero divisions to
    // mean that values are unrounded.
    experiments::LabParam whole{.key = "n", .min = 0.0, .max = 1000.0, .step = 1.0};
    EXPECT_EQ(labParamDivisionsOf(whole), 0);
    EXPECT_EQ(labParamValueOf(whole, 0.12345), 123);
    // Here the steps are few enough to be divisions: 5 / 0.5 = 10.
    experiments::LabParam half{.key = "h", .min = 0.0, .max = 5.0, .step = 0.5};
    EXPECT_EQ(labParamDivisionsOf(half), 10);
    // With equal ends the position would be 0 / 0, so the start of the track is the agreed answer.
    experiments::LabParam flat{.key = "f", .min = 2.0, .max = 2.0};
    EXPECT_EQ(labParamPositionOf(flat, 2), 0);
}

// A reader hears and sets the resistance, not the slider's position; every key step reaches
// another value, also where one snapped value covers many positions.
TEST(LabFiguresTest, ASliderReadsAndStepsByTheParametersValues) {
    ui::test::ensureAppFonts();
    const experiments::LabParam r{.key = "r",
                                  .defaultValue = 1000.0,
                                  .min = 100.0,
                                  .max = 100000.0,
                                  .step = 0.0,
                                  .unit = QStringLiteral("Ω"),
                                  .logScale = true,
                                  .snap = experiments::LabSnap::e12};
    LabSlider slider(labParamDivisionsOf(r));
    // The scale takes the mapping from position to value, its inverse, and the spoken text,
    // followed by the lowest and highest value. The two mappings must agree with each other, since
    // keys and readers work in values while the slider itself works in positions. The lambdas hold
    // their own copy of the parameter.
    slider.setScale({[r](double t) { return labParamValueOf(r, t); },
                     [r](double v) { return labParamPositionOf(r, v); },
                     [r](double v) { return experiments::LabFormat::withUnit(r.unit, 0, v); }, 100,
                     100000, 0});
    slider.resize(300, 48);
    slider.show();
    slider.setFocus();
    const struct {
        Qt::Key key;
        int way;
    } steps[] = {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, -1}, {Qt::Key_Right, 1},
                 {Qt::Key_Left, -1},  {Qt::Key_Up, 1},        {Qt::Key_Down, -1}};
    // Both directions start from 10000, whose E12 neighbours are 8200 and 12000. A plain nudge of
    // the position could be lost to snapping: 0.01 of this track leads to about 10715, which snaps
    // back to 10000. The value is set again before every key so that one press cannot hide the
    // failure of another.
    for (const auto& step : steps) {
        slider.setShownValue(10000);
        ASSERT_EQ(slider.shownValue(), 10000);
        QTest::keyClick(&slider, step.key);
        const double now = slider.shownValue();
        // Reduces the change to its sign, because how far a page key or an arrow key goes is not
        // fixed here, just that it moves the right way.
        EXPECT_EQ(now > 10000 ? 1 : now < 10000 ? -1 : 0, step.way) << step.key << ": " << now;
    }
    slider.setShownValue(10000);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Slider);
    EXPECT_EQ(node->text(QAccessible::Value), experiments::LabFormat::withUnit(r.unit, 0, 10000));
    // The numeric interface speaks in ohms too: its maximum is 100000 and not 1, and a value set
    // through it arrives in the slider unchanged because 3300 is already an E12 value.
    QAccessibleValueInterface* value = node->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 10000);
    EXPECT_EQ(value->maximumValue().toDouble(), 100000);
    value->setCurrentValue(3300.0);
    EXPECT_EQ(slider.shownValue(), 3300);
}

// --- Controls over a scripted run -------------------------------------------------------------

struct LabWidgetTest : ::testing::Test {
    core::ManualClock clock;
    std::shared_ptr<LabApi> api = std::make_shared<LabApi>();
    // Borrowed: the controller owns the experiment, so this pointer is valid no longer than the
    // controller keeps it.
    ScriptedExperiment* script = nullptr;
    std::shared_ptr<ExperimentController> controller;
    // The time of the last tick. It carries on between calls of `frames()`, so ticks don't run
    // backwards when a test calls it more than once.
    std::chrono::microseconds now{0};

    void SetUp() override {
        ui::test::ensureAppFonts();
        // Answers the save request of a finished run, so that the run recorder gets a reply when a
        // test plays to the end.
        api->answer("saveLabRun", true);
        auto experiment = std::make_unique<ScriptedExperiment>();
        // Must be taken before the move below, after which `experiment` is empty.
        script = experiment.get();
        controller = std::make_shared<ExperimentController>(
            labDetail(QStringLiteral("scripted")), std::move(experiment),
            std::make_shared<const LabRunRecorder>(api, [] {}), clock);
    }
    void TearDown() override { controller->dispose(); }
    // Ticks once at the present time before advancing, which gives the controller a starting
    // point; the `count` ticks that follow then each add one whole frame. With the default of 100
    // ms, `frames(10)` is one second of run.
    void frames(int count, std::chrono::microseconds frame = 100ms) {
        controller->onTick(now);
        for (int i = 0; i < count; ++i) {
            now += frame;
            controller->onTick(now);
        }
    }
    // Reads the experiment's own value and not what a panel displays, which lets a test tell a
    // sent change from one that is still being dragged. `std::get` throws if the parameter isn't
    // held as a double.
    double value(const char* key) const {
        return std::get<double>(script->values().value(QString::fromLatin1(key)));
    }
};

// The result card rises into place as it fades in and throws one burst from its top centre
// over the page; with reduced motion it is simply there, and nothing is thrown.
TEST_F(LabWidgetTest, TheResultCardRisesAndCelebratesOnlyWhereMotionIsWelcome) {
    ui::ManualAnimationDriver animations;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        core::AppMotion::setUserReduced(reduced);
        QWidget page;
        page.resize(400, 800);
        auto* card = new ResultCard(controller, &page);
        // Offset from the page's corner on purpose, so that page and card coordinates differ: the
        // card's centre is at 20 + 360 / 2 = 200 and its top at 300, the figures the burst is
        // checked against.
        card->setGeometry(20, 300, 360, card->sizeHint().height());
        page.show();
        QCoreApplication::processEvents();
        if (reduced) {
            EXPECT_EQ(card->entrance()->currentValue().toReal(), 1.0) << "in place at once";
        }
        EXPECT_EQ(card->confettiStarted(), !reduced);
        EXPECT_EQ(card->confetti() != nullptr, !reduced);
        if (!reduced) {
            EXPECT_EQ(card->confetti()->parentWidget(), &page) << "not clipped to the card";
            EXPECT_EQ(card->confetti()->x() + card->confetti()->width() / 2, 200);
            EXPECT_EQ(card->confetti()->geometry().top(), 300);
            EXPECT_EQ(card->confetti()->field().settings().particlesPerEmission, 60);
            EXPECT_TRUE(card->confetti()->isPlaying());
        }
        animations.advanceBy(300);
        QCoreApplication::processEvents();
        EXPECT_EQ(card->entrance()->currentValue().toReal(), 1.0);
        // The burst is a child of the page, so Qt's ownership would keep it alive after the card;
        // the card has to remove it itself. The guarded pointer turns null on deletion, and under
        // reduced motion it is null from the start.
        QPointer<ui::ConfettiBurst> burst = card->confetti();
        delete card;
        EXPECT_TRUE(burst.isNull()) << "the burst goes with its card";
    }
    // The setting is global to the process and would otherwise leak into the tests that run after
    // this one.
    core::AppMotion::setUserReduced(false);
}

TEST_F(LabWidgetTest, StripFollowsThePlayState) {
    SimPlaybackStrip strip(*controller);
    strip.resize(400, 60);
    strip.show();
    EXPECT_EQ(strip.playButton()->icon().ligature, QStringLiteral("play_arrow"));
    EXPECT_FALSE(strip.stepButton()->isHidden());
    QTest::mouseClick(strip.playButton(), Qt::LeftButton);
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(strip.playButton()->icon().ligature, QStringLiteral("pause"));
    EXPECT_TRUE(strip.stepButton()->isHidden());
    // Ten frames make one second, well past the end at 0.5 s, so the run completes on the way. A
    // completed run offers a replay, and stepping stays hidden just as it does during play.
    script->finishAt = 0.5;
    frames(10);
    EXPECT_TRUE(controller->experiment().isRunComplete());
    // The strip is brought up to date by hand before its icon is read, since the run ended through
    // ticks and not through a click on the strip.
    strip.sync();
    EXPECT_EQ(strip.playButton()->icon().ligature, QStringLiteral("replay"));
    EXPECT_TRUE(strip.stepButton()->isHidden());
}

TEST_F(LabWidgetTest, SpeedChipCyclesAndPlayStaysLeftInRtl) {
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    // Declared after its parent so that it is destroyed first and leaves the page's child list;
    // the other way round, the page would delete an object that lives on the stack.
    SimPlaybackStrip strip(*controller, &page);
    strip.resize(400, 60);
    page.show();
    QApplication::processEvents();
    // A layout would normally be mirrored under a right-to-left page. Transport controls keep
    // their order, play to the left of step, in both directions.
    EXPECT_LT(strip.playButton()->x(), strip.stepButton()->x());
    QList<double> speeds;
    // Five presses go once round the cycle: from 1 up to 2 and 4, then wrapping to 0.25, and
    // through 0.5 back to 1. The key is used in place of a click, which also proves that the chip
    // can be worked from the keyboard.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(strip.speedChip(), Qt::Key_Space);
        speeds << controller->clock().speed;
    }
    EXPECT_EQ(speeds, (QList<double>{2, 4, 0.25, 0.5, 1}));
}

TEST_F(LabWidgetTest, BannerShowsEachNewEventForSixSeconds) {
    // This event is delivered before the banner exists. It checks that a banner built in the
    // middle of a run waits for the next event instead of repeating the last one.
    script->pending << experiments::LabEvent{QStringLiteral("old")};
    controller->play();
    frames(1);
    EventBanner banner(*controller, clock);
    EXPECT_FALSE(banner.shownEvent()); // the event of the moment is not shown
    script->pending << experiments::LabEvent{QStringLiteral("first")};
    frames(1);
    EXPECT_EQ(banner.shownEvent()->id, QStringLiteral("first"));
    // The second event comes 4 s into the first one's six and must start a count of its own. At
    // 5.9 s it is still there, 9.9 s after the first, and at 6.1 s it is gone; a leftover timer
    // from the first would have cleared it after 2 s.
    clock.advance(4000ms);
    script->pending << experiments::LabEvent{QStringLiteral("second")};
    frames(1);
    EXPECT_EQ(banner.shownEvent()->id, QStringLiteral("second"));
    clock.advance(5900ms);
    EXPECT_TRUE(banner.shownEvent());
    clock.advance(200ms);
    EXPECT_FALSE(banner.shownEvent());
}

TEST_F(LabWidgetTest, NonLiveDragSendsOnceAtReleaseAndWaitsWhilePlaying) {
    ParamsPanel panel(*controller);
    panel.resize(360, 400);
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(panel.shownKeys(), (QStringList{"a", "b"}));
    EXPECT_TRUE(panel.showsNote());
    LabSlider* a = panel.sliderOf(QStringLiteral("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->divisions(), 10);
    // Turns a position from 0 to 1 into a pixel, leaving out the 12 px inset at both ends of the
    // track. It reads the width at the time of the call, so the panel has to be laid out first.
    const auto xAt = [a](double t) { return int(12 + t * (a->width() - 24)); };
    const int y = a->height() / 2;
    // The press lands on the present value, 5 at half of the track, so the change comes from the
    // moves. During the drag the label follows the finger to 9 while the experiment keeps 5; the
    // release is what hands the value over.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(xAt(0.5), y));
    QTest::mouseMove(a, QPoint(xAt(0.8), y));
    QTest::mouseMove(a, QPoint(xAt(0.9), y));
    EXPECT_EQ(value("a"), 5); // nothing sent yet
    EXPECT_EQ(panel.valueTextOf(QStringLiteral("a")), QStringLiteral("9"));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(xAt(0.9), y));
    EXPECT_EQ(value("a"), 9);

    controller->play();
    // No frame is ticked here, so the signal that refreshes the panel is raised by hand. Parameter
    // a, which is not applied live, is locked while the run plays; b stays usable.
    controller->uiTick.bump();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(panel.sliderOf(QStringLiteral("b"))->isEnabled());
}

TEST_F(LabWidgetTest, ReadoutGridColumnsByWidth) {
    QList<experiments::LabReadout> five;
    for (int i = 0; i < 5; ++i)
        five << experiments::LabReadout{.key = QStringLiteral("r%1").arg(i), .value = i * 1.0};
    // At 360 px the grid has two columns, so five readouts take three rows with the last one half
    // full. At 300 px it drops to one column and five rows.
    LabReadoutGrid grid(five, QStringLiteral("scripted"));
    grid.resize(360, 400);
    EXPECT_EQ(grid.rows(), 3);
    grid.resize(300, 400);
    EXPECT_EQ(grid.rows(), 5);
}

TEST_F(LabWidgetTest, StepCardsShowTheirParts) {
    // The index counts from zero while the header counts from one: index 1 of 4 must read as step
    // 2 of 4. The objective is two spaces, which counts as none, so no box appears.
    GuidedStepInput in{1,
                       4,
                       QStringLiteral("Close the switch"),
                       GuideStepStatus::upcoming,
                       QStringLiteral("scripted"),
                       QStringLiteral("  ")};
    GuidedStepCard upcoming(in);
    EXPECT_EQ(upcoming.statusText(), std::nullopt);
    EXPECT_FALSE(upcoming.objectiveBox());
    EXPECT_TRUE(upcoming.headerLabel().contains(l10n::Tr::tr(
        u"lab.guide.step_of", {{QStringLiteral("n"), 2}, {QStringLiteral("count"), 4}})));
    // The same input with its optional parts filled in: a done step gains a status text, a real
    // objective gets its box, and the warning event becomes a note.
    in.status = GuideStepStatus::done;
    in.objective = QStringLiteral("Study");
    in.warning =
        experiments::LabEvent{QStringLiteral("w"), {}, experiments::LabEventLevel::warning};
    GuidedStepCard done(in);
    EXPECT_EQ(done.statusText(), l10n::Tr::tr(u"lab.common.step_done"));
    EXPECT_TRUE(done.objectiveBox());
    EXPECT_TRUE(done.note());
    // A page's step with a formula between dollar signs is set as math, never shown raw.
    in.text = QStringLiteral("Find $\\tau$ where $u_C = 0{,}63\\,E$");
    GuidedStepCard formula(in);
    EXPECT_NE(formula.findChild<ui::ThemedContentText*>(), nullptr);
    EXPECT_EQ(upcoming.findChild<ui::ThemedContentText*>(), nullptr);
    // With no steps the card takes no height, so it leaves no gap in the page that holds it.
    StepsCard none({});
    EXPECT_EQ(none.sizeHint().height(), 0);
    StepsCard five({"1", "2", "3", "4", "5"});
    EXPECT_EQ(five.rows().size(), 5);
}

// --- Screens ----------------------------------------------------------------------------------

models::ExperimentDetail pageOf(const QString& slug, QStringList steps = {}) {
    models::ExperimentDetail d;
    d.id = 5;
    d.slug = slug;
    d.title = QStringLiteral("Charging a capacitor");
    d.steps = std::move(steps);
    d.objective = QStringLiteral("Watch u_C");
    return d;
}

// The id is derived from the run count, so two rows without runs share id 1. Tell rows apart by
// slug or position.
models::ExperimentSummary rowOf(const QString& slug, qint64 runs, const char* subtitle = "") {
    models::ExperimentSummary e;
    e.id = runs + 1;
    e.slug = slug;
    e.title = QStringLiteral("T");
    e.subtitle = QString::fromUtf8(subtitle);
    e.runsCount = runs;
    return e;
}

// Opens real pages in a navigator over a provider graph with canned lab data. A test calls
// `make()` to choose configuration and pupil, then `open()` to push a page and let it come to
// rest. `make()` can be called again in the same test, but pointers to earlier pages are dead from
// then on.
struct LabScreenTest : ::testing::Test {
    std::unique_ptr<test::reviews::ReviewsGraph> graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    ui::ManualAnimationDriver animations;

    void SetUp() override { ui::test::ensureAppFonts(); }
    void TearDown() override {
        // The pages read from the graph, so the navigator goes first here as well.
        navigator.reset();
        graph.reset();
    }
    void make(std::optional<models::AppConfigData> config = models::AppConfigData{},
              models::AppUser user = test::study::studyPupil(3, 31)) {
        navigator.reset(); // its pages hold the old graph
        graph = std::make_unique<test::reviews::ReviewsGraph>(
            config,
            QList<state::Override>{
                providers::experimentProvider.overrideWith(
                    [](state::Ref&, const QString& slug) -> QCoro::Task<models::ExperimentDetail> {
                        co_return pageOf(slug);
                    }),
                providers::labChaptersProvider.overrideWith(
                    [](state::Ref&,
                       const providers::YearKey&) -> QCoro::Task<QList<providers::LabChapter>> {
                        models::UnitSummary u;
                        u.id = 7;
                        u.number = 2;
                        u.title = QStringLiteral("Electricity");
                        co_return QList<providers::LabChapter>{
                            {u,
                             {rowOf(QStringLiteral("rc-circuit"), 3, "S"),
                              rowOf(QStringLiteral("rl-circuit"), 0),
                              rowOf(QStringLiteral("unknown-lab"), 0)}}};
                    }),
                providers::fakeMediaProvider.overrideWithValue(true),
            },
            user);
        // Needs the graph's context, and has to be done before `open()` pushes a lab route.
        installLabRoutes(*graph->context);
    }
    // Settles the page's loading, runs the push transition to its end, then settles again for work
    // that the end of the transition set off. The result is null if another type of page is on
    // top, so callers should assert it before use.
    template <class T> T* open(ui::AppPage page) {
        navigator = std::make_unique<ui::PageNavigator>(*graph->context, &ui::rootNavigatorKey(),
                                                        ui::Routes::years());
        // Sized like a phone before the push, so that the page is laid out at its final width from
        // the start. The cover test derives its expected art size from this width.
        navigator->resize(420, 860);
        navigator->show();
        navigator->push(std::move(page));
        graph->settle();
        animations.advanceBy(1000);
        graph->settle();
        return dynamic_cast<T*>(navigator->topPage());
    }
};

TEST_F(LabScreenTest, LabListStates) {
    models::AppConfigData off;
    off.features.lab = false;
    // This pupil has no year either, so the test also fixes the order of the checks: a
    // switched-off lab is reported ahead of a missing year.
    make(off, test::study::studyPupil());
    auto* disabled = open<VirtualLabScreen>(ui::Routes::virtualLab());
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->body(), VirtualLabScreen::Body::disabled);

    make(models::AppConfigData{}, test::study::studyPupil());
    EXPECT_EQ(open<VirtualLabScreen>(ui::Routes::virtualLab())->body(),
              VirtualLabScreen::Body::noYear);

    make(std::nullopt); // no configuration: the lab is on
    auto* list = open<VirtualLabScreen>(ui::Routes::virtualLab());
    EXPECT_EQ(list->body(), VirtualLabScreen::Body::chapters);
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 3);
    // Three runs make a row done and none leave it open. The unknown slug asks for an update
    // although it has no runs either, so support is judged apart from progress.
    EXPECT_EQ(rows[0]->status(), ExperimentRow::Status::done);
    EXPECT_EQ(rows[1]->status(), ExperimentRow::Status::open);
    EXPECT_EQ(rows[2]->status(), ExperimentRow::Status::update);
    // Title, subtitle and status are spoken as one phrase, joined by the Arabic comma.
    EXPECT_EQ(rows[0]->spokenLabel(), QStringLiteral("T، S، ") + l10n::Tr::tr(u"lab.common.done"));
    // The status pills are as tall as their text, in the middle of their row.
    for (const char* name : {"lab-row-done", "lab-row-update"}) {
        auto* pill = list->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(pill) << name;
        auto* card = pill->parentWidget();
        EXPECT_EQ(pill->height(), pill->sizeHint().height()) << name;
        // Guards against a pill stretched to fill the row: it must stay more than 12 px shorter
        // than its card. The centres may differ by one pixel through rounding.
        EXPECT_LT(pill->height(), card->height() - 12) << name;
        EXPECT_NEAR(pill->geometry().center().y(), card->rect().center().y(), 1) << name;
    }

    // Tapping an unsupported row still opens its page, which offers the update.
    auto* card = rows[2]->findChild<ui::SoftCard*>();
    ASSERT_TRUE(card);
    // `QTest` sends the click straight to the widget it is given, so the child under the card's
    // centre is looked up first, as a real tap would find it. A null result means the card's own
    // surface is hit.
    QWidget* hit = card->childAt(card->rect().center());
    QTest::mouseClick(hit ? hit : card, Qt::LeftButton);
    graph->settle();
    animations.advanceBy(300);
    graph->settle();
    // Years at the bottom, the list above it and the experiment on top make three; a tap handled
    // twice would show up as four.
    EXPECT_EQ(navigator->depth(), 3) << navigator->routeNames().join(',').toStdString();
    animations.advanceBy(1000);
    graph->settle();
    auto* page = dynamic_cast<ExperimentScreen*>(navigator->topPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body(), ExperimentScreen::Body::unsupported);
    EXPECT_FALSE(page->guided());
    EXPECT_TRUE(page->findChild<UpdateAppCard*>());
    EXPECT_FALSE(page->findChild<UpdateAppCard*>()->button()); // no store address
}

TEST_F(LabScreenTest, ExperimentPageBodies) {
    models::AppConfigData off;
    off.features.lab = false;
    make(off);
    auto* disabled = open<ExperimentScreen>(
        ui::Routes::experiment(QStringLiteral("rc-circuit"), QStringLiteral("Caller")));
    EXPECT_EQ(disabled->body(), ExperimentScreen::Body::disabled);
    EXPECT_EQ(disabled->headerTitle(), QStringLiteral("Caller"));

    make();
    auto* page = open<ExperimentScreen>(ui::Routes::experiment(QStringLiteral("rc-circuit")));
    ASSERT_EQ(page->body(), ExperimentScreen::Body::guided);
    GuidedExperimentView* guided = page->guided();
    ExperimentController* c = guided->controller();
    // The page gave no steps: the experiment's own.
    EXPECT_EQ(guided->steps(), c->experiment().defaultStepsAr());
    EXPECT_EQ(page->headerSubtitle(),
              l10n::Tr::tr(u"lab.guide.step_of",
                           {{QStringLiteral("n"), 1},
                            {QStringLiteral("count"), qint64(guided->steps().size())}}));
    EXPECT_TRUE(guided->stepCard()->objectiveBox());
    // The view on top owns the controller's frame ticks. The full screen test below follows this
    // ownership there and back.
    EXPECT_EQ(c->vsyncOwner(), guided);
    EXPECT_TRUE(graph->container->read(ui::navBarHiddenProvider) || page->holdsNavBar());
    // The play disc runs the run.
    auto* strip = guided->stageHeader()->strip();
    QTest::mouseClick(strip->playButton(), Qt::LeftButton);
    EXPECT_TRUE(c->playing());
}

TEST_F(LabScreenTest, FullScreenSharesTheRunAndGivesItBack) {
    make();
    auto* page = open<ExperimentScreen>(ui::Routes::experiment(QStringLiteral("rc-circuit")));
    GuidedExperimentView* guided = page->guided();
    ExperimentController* c = guided->controller();
    c->play();
    // Moves the speed from 1 to 2, a setting that differs from the default, so a run that had been
    // restarted or rebuilt on the way would be noticed.
    c->cycleSpeed();
    // Taken before the first round and compared after the last: each full screen that opens a
    // rotating view must close it again, or the count would drift by one per visit.
    const int rotations = core::AppOrientation::shared().openRotatingViews();
    // The second round proves that the page got everything back and can give it away again. The
    // stage is looked up inside the loop instead of being kept from the round before.
    for (int round = 0; round < 2; ++round) {
        auto* stage = guided->stageHeader()->stage();
        QTest::mouseClick(stage->fullscreenButton(), Qt::LeftButton);
        graph->settle();
        animations.advanceBy(1000);
        graph->settle();
        auto* full = dynamic_cast<ExperimentFullscreenScreen*>(navigator->topPage());
        ASSERT_TRUE(full);
        ASSERT_TRUE(full->view());
        EXPECT_EQ(full->view()->controller(), c);
        EXPECT_EQ(c->vsyncOwner(), full->view());
        EXPECT_EQ(labSystemUiMode(), LabSystemUiMode::immersiveSticky);
        EXPECT_TRUE(c->playing());
        QTest::mouseClick(full->view()->closeButton(), Qt::LeftButton);
        graph->settle();
        animations.advanceBy(1000);
        graph->settle();
        EXPECT_EQ(c->vsyncOwner(), guided);
        EXPECT_TRUE(c->playing());
        EXPECT_EQ(c->clock().speed, 2);
    }
    EXPECT_EQ(core::AppOrientation::shared().openRotatingViews(), rotations);
    EXPECT_EQ(labSystemUiMode(), LabSystemUiMode::edgeToEdge);
}

// The experiment's cover lies over the stage until the first frame is drawn, lets every tap
// through to the stage, and then fades out over 180 ms, or goes at once under reduced motion.
TEST_F(LabScreenTest, TheCoverHidesTheStageUntilItsFirstFrame) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        core::AppMotion::setUserReduced(reduced);
        make();
        auto* page = open<ExperimentScreen>(ui::Routes::experiment(QStringLiteral("rc-circuit")));
        GuidedExperimentView* guided = page->guided();
        LabStage* stage = guided->stageHeader()->stage();
        // `open()` has already advanced the animations by a second, so this shows that elapsed
        // time alone does not lift the cover; it waits for a drawn frame.
        EXPECT_FALSE(guided->ready());
        ASSERT_TRUE(stage->cover());
        EXPECT_EQ(stage->cover()->geometry(), stage->rect());
        EXPECT_EQ(stage->coverOpacity(), 1);
        EXPECT_EQ(stage->cover()->thumbnail()->artSize(), labCoverArtSize(navigator->width()));
        // `childAt` passes over widgets that are transparent to the mouse, so finding the viewport
        // or something inside it shows that the cover lying above takes no taps.
        QWidget* hit = stage->childAt(stage->rect().center());
        EXPECT_TRUE(hit == stage->viewport() || stage->viewport()->isAncestorOf(hit));

        graph->frames.drawFrame();
        EXPECT_TRUE(guided->ready());
        if (!reduced) {
            ASSERT_TRUE(stage->cover());
            // Halfway through the 180 ms fade. The wide bounds accept different easing curves but
            // rule out a cover that has not started or has already gone. The next 100 ms bring the
            // total to 190, past the end.
            animations.advanceBy(90);
            EXPECT_GT(stage->coverOpacity(), 0.2);
            EXPECT_LT(stage->coverOpacity(), 0.8);
            animations.advanceBy(100);
        }
        EXPECT_FALSE(stage->cover());
        // The art must be removed from the stage, not left behind invisible.
        EXPECT_FALSE(stage->findChild<QWidget*>(QStringLiteral("lab-card-art")));
    }
    core::AppMotion::setUserReduced(false);
}

// "Finish" on a finished run glides the result card to the top of the list over 300 ms, easing
// in and out; under reduced motion it is there at once.
TEST_F(LabScreenTest, FinishScrollsToTheResultCard) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        core::AppMotion::setUserReduced(reduced);
        make();
        auto* page = open<ExperimentScreen>(ui::Routes::experiment(QStringLiteral("rc-circuit")));
        GuidedExperimentView* guided = page->guided();
        ExperimentController* c = guided->controller();
        // Runs an hour of simulated time in one go, directly on the experiment, so the controller
        // has not noticed the end until the call below.
        c->experiment().stepFor(3600);
        c->performAction(QString()); // the controller sees the run's end
        graph->settle();
        ASSERT_TRUE(c->finished());
        ASSERT_TRUE(guided->resultCard());
        QScrollBar* bar = guided->page()->scrollArea()->verticalScrollBar();
        bar->setValue(0);
        // The card's offset inside the scrolled body is the scroll value that puts it at the top.
        // If the content below is too short for that, the bar's maximum is as far as it can go.
        // The check on the distance makes sure there is enough of a glide to measure.
        const int top = guided->resultCard()->mapTo(guided->page()->body(), QPoint(0, 0)).y();
        const int target = std::min(top, bar->maximum());
        ASSERT_GT(target, 100);
        guided->finish();
        if (!reduced) {
            EXPECT_EQ(bar->value(), 0) << "no jump";
            animations.advanceBy(75);
            // At 75 of 300 ms a quarter of the time has passed, and a cubic ease in and out gives
            // 4 × 0.25³ = 0.0625 of the way, where a linear glide would be at 0.25. At 150 ms both
            // would be at half, so the first sample is the one that tells them apart.
            EXPECT_NEAR(bar->value(), 0.0625 * target, 2) << "eased in";
            animations.advanceBy(75);
            EXPECT_NEAR(bar->value(), 0.5 * target, 2);
            animations.advanceBy(150);
        }
        EXPECT_EQ(bar->value(), target);
    }
    core::AppMotion::setUserReduced(false);
}

// Full screen: the title sits in the middle of the top bar between its buttons, on the side the
// language reads from; the controls' rows are centred; the event's icon comes before its text.
TEST_F(LabScreenTest, FullScreenLayoutFollowsTheDirection) {
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "ar" : "fr");
        l10n::ScopedLanguage language(rtl ? u"ar" : u"fr");
        QGuiApplication::setLayoutDirection(direction);
        make();
        // Opened straight from its route with no experiment page beneath it, so the view has to
        // come up with a run of its own.
        auto* full = open<ExperimentFullscreenScreen>(
            ui::Routes::experimentFullscreen(QStringLiteral("rc-circuit")));
        ASSERT_TRUE(full && full->view());
        FullscreenView* view = full->view();
        ui::KitText* title = view->title();
        // The title and the buttons may have different parents, so their boxes are all mapped into
        // the view before they are compared.
        const QRect titleBox(title->mapTo(view, QPoint(0, 0)), title->size());
        const QRect close(view->closeButton()->mapTo(view, QPoint(0, 0)),
                          view->closeButton()->size());
        const QRect panels(view->panelsButton()->mapTo(view, QPoint(0, 0)),
                           view->panelsButton()->size());
        EXPECT_GT(titleBox.top(), 0) << "off the window's top";
        EXPECT_NEAR(titleBox.center().y(), close.center().y(), 1);
        // Taking the smaller right edge and the larger left edge picks the inner sides of the two
        // buttons whichever way round they are, so the same check serves both directions.
        EXPECT_GE(titleBox.left(), std::min(close.right(), panels.right()));
        EXPECT_LE(titleBox.right(), std::max(close.left(), panels.left()));
        // The box alone doesn't show where the words are, so the laid-out line is measured: it
        // must touch the right edge of the box in Arabic and the left edge in French.
        const QTextLine line = title->layoutAt(title->width()).layout->lineAt(0);
        if (rtl)
            EXPECT_NEAR(line.naturalTextRect().right(), title->width(), 2);
        else
            EXPECT_NEAR(line.naturalTextRect().left(), 0, 2);

        SimControlsBar* controls = view->controls();
        // Groups that share a top edge form one row, and their rectangles are united to give the
        // row's full extent; a new entry starts as a null rectangle, which adds nothing to the
        // union.
        QMap<int, QRect> rows; // the controls' groups by row
        for (QWidget* group :
             controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (group->isVisible())
                rows[group->y()] |= group->geometry();
        ASSERT_FALSE(rows.isEmpty());
        for (const QRect& row : rows)
            EXPECT_NEAR(row.left(), controls->width() - 1 - row.right(), 1);

        // Set directly on the controller, so the banner appears without playing a run to its end.
        view->controller()->lastEvent.set(experiments::LabEvent{
            QStringLiteral("finished"), {}, experiments::LabEventLevel::success});
        EventBanner* banner = view->banner();
        ASSERT_TRUE(banner->isVisible());
        const QRectF icon = banner->iconRect();
        const QRect text = banner->textView()->geometry();
        EXPECT_FALSE(icon.intersects(QRectF(text)));
        if (rtl)
            EXPECT_GE(icon.left(), text.right() + 8 - 1);
        else
            EXPECT_LE(icon.right(), text.left() - 8 + 1);
    }
    // Application-wide, like the motion setting, so it is put back for the tests that follow; the
    // language is restored by its scope at the end of each round.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(LabScreenTest, FakeMediaGivesTheStageGradient) {
    make();
    auto* page = open<ExperimentScreen>(ui::Routes::experiment(QStringLiteral("rc-circuit")));
    QWidget* viewport = page->guided()->stageHeader()->stage()->viewport();
    EXPECT_TRUE(qobject_cast<FakeExperimentViewport*>(viewport));
    EXPECT_EQ(viewport->objectName(), QStringLiteral("lab-viewport"));
}

} // namespace
