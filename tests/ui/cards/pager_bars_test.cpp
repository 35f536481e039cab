// The page header and the step pager: positions, clamps, insets, disabled buttons and the
// centred view.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/device/device_platform.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/cards/pager_bars.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/announcer.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Checks the step pager and the page header mostly through their layout functions: a test fills an
// input, calls layoutStepPager, layoutHeader or headerBackground, and compares the returned boxes,
// colours and text with sums written out from the paddings. Two tests go further: one paints a
// pager into an image and reads the pixels to see where the chevrons point, the other clicks a
// live StepPagerBar and listens to its callbacks, haptics and live region. The fixture holds the
// light theme and sets French for the length of each test, which the announced text depends on.
struct PagerBarsTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    AppTheme theme = AppTheme::light({});
    l10n::ScopedLanguage lang{u"fr"};
};

// Reads the string from the laid out text, so the tests see what would be drawn and not the input.
QString pagerCounterText(const StepPagerState& s) {
    return s.counter.layout->text();
}

// The index counts from 0 and the shown position from 1. A count of 0 is treated as 1, index 7 of
// 5 shows as 5/5 and -3 of 4 as 1/4. The fraction is the shown position over the count, so 2/4
// gives 0.5.
TEST_F(PagerBarsTest, CounterClampsItsPosition) {
    const struct {
        int index, count;
        const char* text;
        double fraction;
    } rows[] = {{0, 0, "1/1", 1}, {7, 5, "5/5", 1}, {-3, 4, "1/4", 0.25}, {1, 4, "2/4", 0.5}};
    for (const auto& r : rows) {
        StepPagerInput in;
        in.index = r.index;
        in.count = r.count;
        const auto s = layoutStepPager(360, in, Qt::LeftToRight, theme);
        EXPECT_EQ(pagerCounterText(s), QLatin1String(r.text));
        EXPECT_DOUBLE_EQ(s.fraction, r.fraction);
        EXPECT_EQ(s.counter.layout->textOption().textDirection(), Qt::LeftToRight);
    }
}

TEST_F(PagerBarsTest, BottomSpacingFollowsTheSystemInset) {
    StepPagerInput in;
    in.insets = QMargins(0, 0, 0, 20);
    // The inset of 20 gets 8 more, making 28 below the buttons and 88 in all; without an inset the
    // space is 12 and the bar 72 high.
    EXPECT_EQ(layoutStepPager(360, in, Qt::LeftToRight, theme).size.height(), 12 + 48 + 28);
    in.insets = {};
    EXPECT_EQ(layoutStepPager(360, in, Qt::LeftToRight, theme).size.height(), 12 + 48 + 12);
}

TEST_F(PagerBarsTest, ButtonsMirrorAndShowTheirEnabledState) {
    StepPagerInput in;
    in.count = 3;
    in.hasNext = true;
    in.nextLabel = QStringLiteral("Terminer");
    in.nextIcon = MaterialIcon{QStringLiteral("check")};
    const auto ltr = layoutStepPager(400, in, Qt::LeftToRight, theme);
    const auto rtl = layoutStepPager(400, in, Qt::RightToLeft, theme);
    EXPECT_EQ(ltr.previous.box.left(), 16);
    EXPECT_EQ(rtl.previous.box.right(), 400 - 16);
    EXPECT_EQ(ltr.next.box.right(), 400 - 16);
    EXPECT_EQ(rtl.next.box.left(), 16);
    // 368 is the width between the two margins of 16, so the previous button may take at most
    // 132.48; the 0.01 allows for rounding.
    EXPECT_LE(ltr.previous.box.width(), 0.36 * 368 + 0.01);
    // hasPrevious was not set, so this button is laid out as disabled while next is enabled.
    EXPECT_EQ(ltr.previous.ink, theme.tokens->textMuted);
    EXPECT_EQ(ltr.next.fill, AppPalette::current().primary);
    EXPECT_EQ(ltr.next.label.layout->text(), QStringLiteral("Terminer"));
    EXPECT_EQ(ltr.next.icon.ligature, QStringLiteral("check"));
    // With the flag off the button keeps its place in the layout but changes from the primary fill
    // to the soft one with muted ink.
    in.hasNext = false;
    const auto off = layoutStepPager(400, in, Qt::LeftToRight, theme);
    EXPECT_EQ(off.next.fill, theme.tokens->softFill);
    EXPECT_EQ(off.next.ink, theme.tokens->textMuted);
}

// Which way a painted chevron points: its tip is the ink nearest to the side it points to,
// at the middle row, while its arms reach back at the top and bottom rows. Ink is what is
// nearer the button's ink colour than its ground.
bool chevronPointsLeft(const QImage& image, const QRectF& box, QColor ink, QColor ground) {
    // Sum of the differences in red, green and blue; alpha is ignored.
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    // Grows the box to whole pixels, so ink on a fractional edge is not missed.
    const QRect r = box.toAlignedRect();
    // Gives the first and last ink column of a row, or -1 for both when the row has none.
    const auto inkSpan = [&](int y) {
        int first = -1, last = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Edge pixels blend the two colours; one exactly halfway counts as ground.
            if (distance(c, ink) < distance(c, ground)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return std::pair{first, last};
    };
    // Finds the rows where the chevron itself starts and ends, as the icon box may have empty rows
    // above and below it.
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if (inkSpan(y).first >= 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    const auto mid = inkSpan((top + bottom) / 2);
    const auto arm = inkSpan(top + 1);
    // A tip on the left makes the middle row start further left than the arm: with ink from 100 in
    // the middle and from 105 at the arm the answer is true. Pointing right, the middle row starts
    // further right and the answer is false.
    return mid.first < arm.first;
}

TEST_F(PagerBarsTest, NextChevronPointsForwardAndPreviousBackInEachDirection) {
    StepPagerInput in;
    in.count = 3;
    // The middle page of three with both flags on, so both chevrons are drawn in their enabled
    // colours.
    in.index = 1;
    in.hasPrevious = true;
    in.hasNext = true;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        const StepPagerState s = layoutStepPager(400, in, direction, theme);
        const bool rtl = direction == Qt::RightToLeft;
        QImage image(400, int(s.size.height()), QImage::Format_ARGB32_Premultiplied);
        {
            // Lives in its own block so that painting has ended before the pixels are read.
            QPainter p(&image);
            p.setLayoutDirection(direction);
            paintStepPager(p, s);
        }
        // Forward is to the left in Arabic, to the right in French; back the other way.
        EXPECT_EQ(chevronPointsLeft(image, s.next.iconBox, s.next.ink, s.next.fill), rtl);
        // Next is compared with its own fill and previous with the surface of the bar, the ground
        // each chevron is drawn on.
        EXPECT_EQ(chevronPointsLeft(image, s.previous.iconBox, s.previous.ink, s.surface), !rtl);
        // Next reads label then icon.
        if (rtl)
            EXPECT_LT(s.next.iconBox.right(), s.next.labelAt.x());
        else
            EXPECT_GT(s.next.iconBox.left(), s.next.labelAt.x());
    }
}

struct PagerHapticCounter : core::DevicePlatform {
    int n = 0;
    void selectionClick() override { ++n; }
};

TEST_F(PagerBarsTest, BarRunsOnlyGivenCallbacksAndAnnouncesItsPosition) {
    PagerHapticCounter clicks;
    core::setDevicePlatform(&clicks);
    int next = 0;
    QWidget window;
    // Sits on the stack after its parent and so is destroyed first, taking itself off the window;
    // in the other order the window would delete it too. The first callback is empty, which leaves
    // previous disabled.
    StepPagerBar bar({0, 3}, {{}, [&] { ++next; }, {}}, &window);
    bar.resize(400, 72);
    window.show();
    const auto s = bar.state();
    // The click lands on the previous button, which has no callback, so there must be no haptic
    // either.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, s.previous.box.center().toPoint());
    EXPECT_EQ(clicks.n, 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, s.next.box.center().toPoint());
    EXPECT_EQ(next, 1);
    EXPECT_EQ(clicks.n, 1);
    bar.setPosition(1, 3);
    // Searched from the window, so it does not matter at which depth below it the region was
    // placed. Index 1 is announced as position 2.
    auto* region = window.findChild<LiveRegion*>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->text(), QStringLiteral("2 sur 3"));
    ASSERT_NE(bar.counterBar(), nullptr);
    core::setDevicePlatform(nullptr);
}

TEST_F(PagerBarsTest, HeaderStartsWithAGapOrTheBackButton) {
    HeaderGeometryInput in;
    in.titleHeight = 19;
    const auto plain = layoutHeader(360, in, Qt::LeftToRight);
    EXPECT_FALSE(plain.back.has_value());
    EXPECT_EQ(plain.title.left(), 16); // 12 + 4
    EXPECT_EQ(plain.size.height(), 56);
    // What is left of the width after 16 at the start and 8 at the end, 336.
    EXPECT_EQ(plain.title.width(), 360 - 16 - 8);
    in.canGoBack = true;
    in.prominent = true;
    in.insets = QMargins(0, 24, 0, 30);
    const auto back = layoutHeader(360, in, Qt::RightToLeft);
    EXPECT_EQ(back.back->right(), 360 - 4);
    // The back button takes 48 with 4 on either side, so the title ends at 304 when mirrored.
    EXPECT_EQ(back.title.right(), 360 - 4 - 48 - 4);
    EXPECT_EQ(back.size.height(), 24 + 72); // the bottom inset is not the header's
}

TEST_F(PagerBarsTest, CentreViewStaysCentred) {
    // Runs without and with actions at the end, since a wide group there must not push the centre
    // view aside.
    for (const QSizeF actions : {QSizeF(), QSizeF(96, 48)}) {
        HeaderGeometryInput in;
        in.titleHeight = 200; // a long title wraps within its half
        in.center = QSizeF(80, 36);
        in.actions = actions;
        const auto g = layoutHeader(400, in, Qt::LeftToRight);
        EXPECT_DOUBLE_EQ(g.center->center().x(), 200);
        // The view is 80 wide around 200 and so starts at 160; the title has to stop 8 before it,
        // at 152 or less.
        EXPECT_LE(g.title.right(), g.center->left() - 8 + 0.01);
    }
}

TEST_F(PagerBarsTest, DarkProminentHeaderIsFlat) {
    const AppTheme dark = AppTheme::dark({});
    const auto d = headerBackground(true, dark, Qt::LeftToRight);
    EXPECT_EQ(d.color, AppPalette::current().surfaceAltDark);
    EXPECT_FALSE(d.gradient.has_value());
    // A header that is not prominent is set off by a hairline along its bottom edge.
    const auto plain = headerBackground(false, theme, Qt::LeftToRight);
    EXPECT_EQ(plain.border->bottom->color, theme.tokens->hairline);
}

} // namespace
} // namespace orva::ui
