// The segmented tab strip: how the segments share the width, when they scroll, and how the
// highlight follows the controller.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"
#include "../choice_nodes.h"
#include "../manual_animation_driver.h"

#include "core/device/device_platform.h"
#include "models/font_settings.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Stands in for the device and counts selection clicks, so a test can tell a tap that changed the
// choice from one that did nothing.
struct TabsHapticCounter : core::DevicePlatform {
    int n = 0;
    void selectionClick() override { ++n; }
};

// The fixture hands the device layer a plain pointer to its own counter. TearDown takes it back
// while the counter still exists, and before the base tears down, in the reverse order of the
// set-up.
struct SegmentedTabsTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        core::setDevicePlatform(&clicks);
    }
    void TearDown() override {
        core::setDevicePlatform(nullptr);
        BrandGuard::TearDown();
    }
    TabsHapticCounter clicks;
    AppTheme theme = AppTheme::light({});
};

TEST_F(SegmentedTabsTest, SolidSegmentsShareByNeed) {
    const auto even = layoutSegmentedTabs(400, {{QStringLiteral("Cours"), QStringLiteral("Quiz")}},
                                          Qt::LeftToRight, theme);
    ASSERT_FALSE(even.scrolls);
    // One gap of 8 lies between the two segments, which leaves 392, or 196 each.
    EXPECT_DOUBLE_EQ(even.segments[0].target.width(), 196);
    EXPECT_DOUBLE_EQ(even.segments[1].target.width(), 196);
    EXPECT_EQ(even.segments[0].box.height(), 44);

    // One long and one short: they fit together but not in halves.
    const QString longLabel = QStringLiteral("Exercices corrigés du baccalauréat");
    // Half the width is too little for the long label, yet both labels fit in 392 together. The
    // strip then gives the long one more room instead of scrolling or cutting it.
    const SegmentedTabsInput uneven{{longLabel, QStringLiteral("Quiz")}};
    const auto prop = layoutSegmentedTabs(400, uneven, Qt::RightToLeft, theme);
    ASSERT_FALSE(prop.scrolls);
    EXPECT_GT(prop.segments[0].target.width(), prop.segments[1].target.width());
    EXPECT_NEAR(prop.segments[0].target.width() + prop.segments[1].target.width(), 392, 0.01);
    EXPECT_NEAR(prop.segments[0].target.right(), 400, 0.01); // first at the right in RTL
    EXPECT_FALSE(prop.segments[0].label.elided);
}

TEST_F(SegmentedTabsTest, LabelsThatDoNotFitScrollAndCentreTheSelected) {
    QStringList labels;
    for (int i = 0; i < 6; ++i)
        labels << QStringLiteral("Chapitre numéro %1").arg(i);
    SegmentedTabsInput in{labels};
    in.insets = QMargins(16, 0, 16, 0);
    const auto s = layoutSegmentedTabs(360, in, Qt::LeftToRight, theme);
    ASSERT_TRUE(s.scrolls);
    EXPECT_EQ(s.inset, 10);
    // With no scroll, the first segment starts just after the left inset.
    EXPECT_EQ(s.segments[0].target.left(), 16);
    // The offset is worked out from a finished layout, then fed back through the input for a
    // second one. Segment 3 must then have its centre at 360 / 2 = 180.
    const qreal centre = scrollCentring(s, 3, 360, Qt::LeftToRight);
    in.scroll = centre;
    const auto centred = layoutSegmentedTabs(360, in, Qt::LeftToRight, theme);
    EXPECT_NEAR(centred.segments[3].target.center().x(), 180, 0.01);
    // Back to zero first, so that the right-to-left strip is measured from its own start, where
    // the first segment ends at 360 - 16 = 344.
    in.scroll = 0;
    const auto rtlStart = layoutSegmentedTabs(360, in, Qt::RightToLeft, theme);
    EXPECT_NEAR(rtlStart.segments[0].target.right(), 360 - 16, 0.01);
    in.scroll = scrollCentring(rtlStart, 3, 360, Qt::RightToLeft);
    const auto rtl = layoutSegmentedTabs(360, in, Qt::RightToLeft, theme);
    EXPECT_NEAR(rtl.segments[3].target.center().x(), 180, 0.01);
}

TEST_F(SegmentedTabsTest, SoftLookColoursAndBar) {
    SegmentedTabsInput in{{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                          AppSegmentedStyle::soft};
    in.position = 1;
    const auto s = layoutSegmentedTabs(316, in, Qt::LeftToRight, theme);
    // Two gaps of 8 leave 300 of the 316, so each of the three segments gets 100.
    EXPECT_DOUBLE_EQ(s.segments[0].target.width(), 100);
    EXPECT_EQ(s.segments[1].fill, theme.tokens->brandSoft);
    EXPECT_EQ(s.segments[1].ink, theme.tokens->brandInk);
    EXPECT_EQ(s.segments[0].fill, theme.colors.page);
    ASSERT_TRUE(s.segments[1].bar.has_value());
    // The second segment starts at 100 + 8 = 108. Its bar is drawn in by 8 on both sides, from 116
    // with a width of 84, and its 3 pixels end at 47. Only the selected segment has one.
    EXPECT_EQ(*s.segments[1].bar, QRectF(108 + 8, 47 - 3, 84, 3));
    EXPECT_FALSE(s.segments[0].bar.has_value());
}

TEST_F(SegmentedTabsTest, HighlightFollowsASwipePastHalfway) {
    TabController controller(3);
    AppSegmentedTabs tabs(&controller,
                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    tabs.resize(300, 48);
    const struct {
        double at;
        int selected;
    } steps[] = {{0.4, 0}, {0.6, 1}, {0.45, 0}, {1.7, 2}};
    // The drags follow one another on the same controller, so the third step also proves that the
    // highlight goes back once the position falls below a half.
    for (const auto& st : steps) {
        controller.dragTo(st.at);
        EXPECT_EQ(tabs.state().selected, st.selected) << st.at;
    }
}

TEST_F(SegmentedTabsTest, TapsSelectOthersOnly) {
    ManualAnimationDriver clock;
    TabController controller(2);
    AppSegmentedTabs tabs(&controller, {QStringLiteral("A"), QStringLiteral("B")});
    // The strip is never shown, so it is sized by hand; the click points below are taken from the
    // segments laid out at this size.
    tabs.resize(300, 48);
    const auto s = tabs.state();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, s.segments[0].target.center().toPoint());
    // A tap on the segment already chosen gives no click and starts no movement.
    EXPECT_EQ(clicks.n, 0);
    EXPECT_FALSE(controller.animating());
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, s.segments[1].target.center().toPoint());
    EXPECT_EQ(clicks.n, 1);
    // The index changes at once, while the position still has to travel there.
    EXPECT_EQ(controller.index(), 1);
    EXPECT_TRUE(controller.animating());
    clock.advanceBy(400);
    EXPECT_EQ(controller.position(), 1);
    clock.advanceBy(200); // the colours follow the highlight
    EXPECT_EQ(tabs.state().segments[1].fill, AppPalette::current().primary);
}

TEST_F(SegmentedTabsTest, ScreenReadersSeeOneButtonASegmentFollowingTheHighlight) {
    using test::ChoiceNode;
    ManualAnimationDriver clock;
    TabController controller(3);
    for (const AppSegmentedStyle style : {AppSegmentedStyle::solid, AppSegmentedStyle::soft}) {
        // The controller outlives each strip, and a pass ends with a move that is still running.
        // Going to 0 and letting the clock run out gives both styles the same start.
        controller.animateTo(0);
        clock.advanceBy(400);
        AppSegmentedTabs tabs(
            &controller,
            {QStringLiteral("Données"), QStringLiteral("Mesures"), QStringLiteral("Théorie")},
            style);
        tabs.resize(360, 48);
        EXPECT_EQ(test::choiceNodes(&tabs),
                  (std::vector<ChoiceNode>{{QStringLiteral("Données"), true},
                                           {QStringLiteral("Mesures"), false},
                                           {QStringLiteral("Théorie"), false}}));
        controller.dragTo(1.6); // past halfway: the highlight, and the checked node, move
        EXPECT_EQ(test::choiceNodes(&tabs)[2].checked, true);
        // Let go at 1.6, the controller settles on 2, which is why the press on node 2 below
        // changes nothing.
        controller.endDrag();
        clock.advanceBy(400);
        // The counter runs on through both styles, so only the difference is compared.
        const int clicksBefore = clicks.n;
        test::pressChoiceNode(&tabs, 2); // already there
        EXPECT_EQ(clicks.n, clicksBefore);
        // A press from a reader acts like a tap: it moves the choice and gives one click.
        test::pressChoiceNode(&tabs, 0);
        EXPECT_EQ(controller.index(), 0);
        EXPECT_EQ(clicks.n, clicksBefore + 1);
    }
}

// Tab lands on the strip, and a reader on its chosen segment, not on the strip as a panel;
// the arrow keys move the reader with the choice.
TEST_F(SegmentedTabsTest, WithTheFocusAReaderIsOnTheChosenSegment) {
    ManualAnimationDriver clock;
    TabController controller(3);
    // The window owns the strip and is declared after the controller, so it is destroyed first,
    // and the strip goes while its controller still exists.
    QWidget window;
    auto* tabs = new AppSegmentedTabs(
        &controller,
        {QStringLiteral("Cours"), QStringLiteral("Exercices"), QStringLiteral("Examens")},
        AppSegmentedStyle::solid, {}, &window);
    tabs->resize(360, 48);
    window.show();
    // A widget only gets the keyboard focus while its window is the active one.
    QApplication::setActiveWindow(&window);
    tabs->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(tabs);
    // Gathers each focused segment rather than the first one found, so comparing with a list of
    // one also proves that no second segment claims the focus.
    const auto focusedNodes = [strip] {
        QList<int> out;
        for (int i = 0; i < strip->childCount(); ++i)
            if (strip->child(i)->state().focused)
                out << i;
        return out;
    };
    EXPECT_FALSE(strip->state().focusable);
    EXPECT_FALSE(strip->state().focused);
    EXPECT_EQ(focusedNodes(), QList<int>{0});
    ASSERT_NE(strip->focusChild(), nullptr);
    EXPECT_EQ(strip->focusChild()->text(QAccessible::Name), QStringLiteral("Cours"));
    EXPECT_TRUE(strip->child(0)->state().focusable);
    // The key moves the choice, and the reader's focus has to move with it: segment 0 must no
    // longer report it.
    QTest::keyClick(tabs, Qt::Key_Right);
    clock.advanceBy(400);
    EXPECT_EQ(focusedNodes(), QList<int>{1});
    // The choice stays where it is, but no segment may report the focus once the strip has lost
    // it.
    tabs->clearFocus();
    EXPECT_TRUE(focusedNodes().isEmpty());
}

TEST_F(SegmentedTabsTest, ReducedMotionChangesAtOnce) {
    // No clock is stepped in this test: position, colours and scroll must all be final as soon as
    // animateTo returns.
    AppMotion::setPlatformReduced(true);
    QStringList labels;
    for (int i = 0; i < 6; ++i)
        labels << QStringLiteral("Chapitre numéro %1").arg(i);
    TabController controller(6);
    AppSegmentedTabs tabs(&controller, labels);
    tabs.resize(360, 48);
    controller.animateTo(4);
    EXPECT_EQ(controller.position(), 4);
    const auto s = tabs.state();
    EXPECT_EQ(s.segments[4].fill, AppPalette::current().primary);
    EXPECT_FALSE(tabs.scrolling());
    // The strip has also scrolled by itself to bring the chosen segment to the middle, 360 / 2 =
    // 180.
    EXPECT_NEAR(s.segments[4].target.center().x(), 180, 0.5);
}

} // namespace
} // namespace orva::ui
