// The kit's shared chrome: the app bar's layout and back button, the check box's look and
// input, the overlay scroll bars, the icon button's direction and the page frame's slots and
// hero.

#include "brand_guard.h"
#include "manual_animation_driver.h"

#include "models/font_settings.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "support/color_near.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orva::ui {
namespace {

using KitChrome = BrandGuard;

// --- app bar -------------------------------------------------------------------------------

TEST(AppBarLayout, BackOnTheStartEdgeTitleCentredInBothDirections) {
    struct Case {
        Qt::LayoutDirection direction;
        QList<QSize> actions;
    };
    // The sides are uneven on purpose: two actions take 96 pixels against a leading button of 48,
    // and the title must stay centred all the same.
    for (const Case& c : {Case{Qt::LeftToRight, {}}, Case{Qt::RightToLeft, {}},
                          Case{Qt::LeftToRight, {QSize(48, 48), QSize(48, 48)}},
                          Case{Qt::RightToLeft, {QSize(48, 48)}}}) {
        AppBarLayoutInput in;
        in.width = 400;
        in.leading = QSize(48, 48);
        in.actions = c.actions;
        in.titleWidth = 120;
        in.direction = c.direction;
        const AppBarGeometry g = layoutAppBar(in);
        const bool rtl = c.direction == Qt::RightToLeft;
        EXPECT_EQ(g.height, 56);
        EXPECT_EQ(g.leading.top(), (56 - 48) / 2);
        if (rtl) {
            // QRect::right() is the last pixel inside, left + width - 1, so a gap of 4 at the
            // right edge of 400 gives 395.
            EXPECT_EQ(g.leading.right(), 400 - 4 - 1);
        } else {
            EXPECT_EQ(g.leading.left(), 4);
        }
        // As far from both edges: centred on the bar.
        EXPECT_EQ(g.title.left(), 400 - 1 - g.title.right()) << rtl;
        // 200 is the middle of the bar, so this checks the half an action lies in and not its
        // exact place.
        for (const QRect& a : g.actions) // the actions keep to the end edge
            EXPECT_TRUE(rtl ? a.right() < 200 : a.left() > 200);
    }
}

TEST(AppBarLayout, ALongTitleTakesTheRoomBetweenTheSidesAndTheInsetPushesAllDown) {
    AppBarLayoutInput in;
    in.width = 300;
    in.topInset = 24;
    in.leading = QSize(48, 48);
    // Far wider than the bar, so the title is cut to the room left over: from 4 + 48 + 16 = 68 to
    // 300 - 16 - 1 = 283.
    in.titleWidth = 1000;
    const AppBarGeometry g = layoutAppBar(in);
    EXPECT_EQ(g.height, 24 + 56);
    EXPECT_EQ(g.title.left(), 4 + 48 + 16);
    EXPECT_EQ(g.title.right(), 300 - 16 - 1);
    EXPECT_EQ(g.leading.top(), 24 + 4);
}

TEST(AppBarLayout, ATextActionKeepsThePageInsetAnIconActionItsOwnRoom) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool text : {false, true}) {
            AppBarLayoutInput in;
            in.width = 400;
            in.actions = {text ? QSize(120, 40) : QSize(48, 48)};
            in.textActionAtEnd = text;
            in.titleWidth = 120;
            in.direction = dir;
            // value(0) returns a null rectangle when there is no action, so the check below fails
            // instead of the access going out of range.
            const QRect a = layoutAppBar(in).actions.value(0);
            // The end edge is the left one in right-to-left, so the gap is measured from the side
            // that the direction makes the end.
            const int fromEdge = dir == Qt::RightToLeft ? a.left() : 400 - 1 - a.right();
            EXPECT_EQ(fromEdge, text ? 16 : 4) << dir << text;
        }
    }
}

TEST_F(KitChrome, TheBackButtonShowsOnlyWhileThePageCanGoBack) {
    // Covers three states: no way back registered at all, one registered that answers no, and one
    // that answers yes. The button is hidden in the first two.
    for (const std::optional<bool> can :
         {std::optional<bool>(), std::optional(false), std::optional(true)}) {
        QWidget page;
        int backs = 0;
        if (can)
            setPageBack(&page, {[can] { return *can; }, [&backs] { ++backs; }});
        // The layout and the bar are children of the page on the stack, which deletes them at the
        // end of each round.
        auto* layout = new QVBoxLayout(&page);
        auto* bar = new AppBar({}, &page);
        bar->setTitle(LiveText::literal(QStringLiteral("Title")));
        layout->addWidget(bar);
        layout->addStretch(1);
        page.resize(360, 300);
        page.show();
        // The button exists even when it is hidden, so visibility is what changes and not whether
        // it was created.
        ASSERT_NE(bar->backButton(), nullptr);
        EXPECT_EQ(bar->backButton()->isVisible(), can.value_or(false));
        if (can.value_or(false)) {
            QTest::mouseClick(bar->backButton(), Qt::LeftButton);
            EXPECT_EQ(backs, 1);
        }
    }
}

TEST_F(KitChrome, TheBarIs56HighUnderTheTopInsetWithAMirroredArrowAndAHeaderTitle) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget page;
        page.setLayoutDirection(dir);
        setPageBack(&page, {[] { return true; }, [] {}});
        auto* layout = new QVBoxLayout(&page);
        // Without margins the bar fills the page's width, so 180, half of 360, is where the
        // title's centre must lie.
        layout->setContentsMargins(0, 0, 0, 0);
        AppBarOptions options;
        options.title = LiveText::literal(QStringLiteral("Réglages"));
        auto* bar = new AppBar(options, &page);
        layout->addWidget(bar);
        layout->addStretch(1);
        page.resize(360, 400);
        page.show();
        // Lets pending layout work finish, so that the geometry read below is final.
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->height(), 56);
        const bool rtl = dir == Qt::RightToLeft;
        const QRect back = bar->backButton()->geometry();
        EXPECT_EQ(rtl ? back.right() > 300 : back.left() < 60, true);
        EXPECT_EQ(bar->backButton()->state().mirrored, rtl);
        const QRect title = bar->titleText()->geometry();
        EXPECT_NEAR(title.center().x(), 180, 1);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar->titleText());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Heading);

        // The inset changes while the page is showing, and the bar must grow from 56 to 86 and
        // move its title below the inset without being rebuilt.
        setSafeAreaInsets(&page, QMargins(0, 30, 0, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->height(), 30 + 56);
        EXPECT_GE(bar->titleText()->y(), 30);
    }
}

// --- check box -----------------------------------------------------------------------------

TEST_F(KitChrome, TheCheckBoxFillsAndMarksWhenCheckedAndIsAnOutlineOtherwise) {
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        const AppTheme theme = AppTheme::build(b, models::FontSettings{});
        const QColor mark =
            b == Brightness::light ? QColor(Qt::white) : AppPalette::current().backgroundDark;
        for (const bool checked : {false, true}) {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            // Starts clear, so a pixel that wasn't painted reads as alpha 0; the check of the
            // unchecked box's interior relies on it.
            image.fill(Qt::transparent);
            QPainter p(&image);
            paintCheckBox(p, layoutCheckBox(QSizeF(48, 48), checked, true, false, theme));
            p.end();
            // The 18-pixel box lies at (15, 15).
            if (checked) {
                // Pixel (29, 29) lies near the lower right corner of the box, away from the mark,
                // so it shows the plain fill.
                EXPECT_TRUE(orva::test::nearRgba(image.pixelColor(15 + 14, 15 + 14),
                                                 theme.colors.selection, 3));
                // Pixel (22, 27) lies on the mark. The wide tolerance of 40 leaves room for
                // antialiasing that blends the mark with the fill.
                EXPECT_TRUE(orva::test::nearRgba(image.pixelColor(15 + 7, 15 + 12), mark, 40))
                    << image.pixelColor(22, 27).name(QColor::HexArgb).toStdString();
            } else {
                EXPECT_EQ(image.pixelColor(24, 24).alpha(), 0);
                // The middle of the box's left edge, where the outline runs.
                EXPECT_TRUE(orva::test::nearRgba(image.pixelColor(15, 24), theme.colors.muted, 12))
                    << image.pixelColor(15, 24).name(QColor::HexArgb).toStdString();
            }
        }
    }
}

TEST_F(KitChrome, TheCheckBoxTogglesByClickAndSpaceAndReadsAsACheckBox) {
    QWidget window;
    auto* box = new KitCheckBox(&window);
    box->setLabel(LiveText::literal(QStringLiteral("I agree")));
    window.show();
    // No layout manages the box, so this is the size it gives itself.
    EXPECT_EQ(box->size(), QSize(48, 48));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    // Pressed a second time to leave the box checked, which both the accessible state and the
    // disabled click below depend on.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("I agree"));
    box->setEnabled(false);
    // A disabled box ignores the click, so it keeps its check.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(KitChrome, KitControlsDrawTheFocusRingOnlyUnderKeyboardFocus) {
    const AppTheme theme = AppTheme::light(models::FontSettings{});
    // The second flag after the checked state asks for the focus ring; the same call without it
    // must give no ring.
    const CheckBoxState box = layoutCheckBox(QSizeF(48, 48), false, true, true, theme);
    ASSERT_TRUE(box.ring.has_value());
    EXPECT_EQ(box.ringSide, (BorderSide{theme.colors.selection, 1.6}));
    EXPECT_FALSE(layoutCheckBox(QSizeF(48, 48), false, true, false, theme).ring.has_value());
    const IconButtonState icon = layoutIconButton(QSizeF(48, 48), MaterialIcon{"close"}, 24,
                                                  Qt::black, true, true, Qt::LeftToRight, theme);
    ASSERT_TRUE(icon.ring.has_value());
    // The icon button takes its ring from the theme's control styles, while the check box is held
    // to a width of 1.6 in the selection colour.
    EXPECT_EQ(icon.ringSide, theme.controls.focusRing);
}

// --- scroll bars ---------------------------------------------------------------------------

struct ScrollFixture {
    // Sets up a 240 by 300 scroll area whose content has a given minimum height, so 2000 overflows
    // and 100 fits. The area takes ownership of the content in setWidget().
    QScrollArea area;
    QWidget* content = new QWidget;
    explicit ScrollFixture(Qt::LayoutDirection dir, int contentHeight) {
        area.setLayoutDirection(dir);
        area.setFrameShape(QFrame::NoFrame);
        // Makes the content follow the viewport's width, so a bar that took up room would show as
        // a narrower content.
        area.setWidgetResizable(true);
        content->setMinimumHeight(contentHeight);
        area.setWidget(content);
        useKitScrollBars(&area);
        area.resize(240, 300);
        area.show();
        QCoreApplication::processEvents();
    }
    KitScrollBar* bar() const { return area.findChild<KitScrollBar*>(); }
};

TEST_F(KitChrome, AnOverflowingPageKeepsItsWidthAndTheBarLiesOnTheEndEdge) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        ScrollFixture f(dir, 2000);
        // The full 240 pixels remain, because the bar lies over the content and not beside it.
        EXPECT_EQ(f.area.viewport()->width(), 240);
        EXPECT_EQ(f.content->width(), 240);
        KitScrollBar* bar = f.bar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        const QRect strip = bar->geometry();
        if (dir == Qt::RightToLeft)
            EXPECT_EQ(strip.left(), 0);
        else
            EXPECT_EQ(strip.right(), 239);
        EXPECT_EQ(strip.height(), 300);
        // Qt's own bar stays hidden but still holds the scroll position, which other tests set
        // through it.
        EXPECT_FALSE(f.area.verticalScrollBar()->isVisible());
        // The thumb keeps to the outer edge of the strip.
        const ScrollThumbState s = bar->state();
        // The thumb is measured in the strip's own coordinates, so the outer side is the left in
        // right-to-left and the right otherwise.
        EXPECT_EQ(dir == Qt::RightToLeft ? s.thumb.left() < 5 : s.thumb.right() > 5, true);
    }
    ScrollFixture fits(Qt::LeftToRight, 100);
    EXPECT_FALSE(fits.bar()->isVisible());
}

// A row that scrolls sideways brings each control Tab reaches into view, in both directions,
// also one reached from outside the row.
TEST_F(KitChrome, ASidewaysRowScrollsTheFocusedControlIntoView) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget window;
        window.setLayoutDirection(dir);
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("before"));
        column->addWidget(before);
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        QList<QPushButton*> tiles;
        for (int i = 0; i < 8; ++i) {
            tiles << new QPushButton(QString::number(i));
            // Eight tiles of 100 pixels are over three times as wide as the 260-pixel window, so
            // reaching the later ones needs scrolling.
            tiles.last()->setFixedWidth(100);
            row->addWidget(tiles.last());
        }
        column->addWidget(kitScrollArea(strip));
        window.resize(260, 200);
        window.show();
        // Focus is reported only within the active window, so the window must be active before
        // focusWidget() is used below.
        QApplication::setActiveWindow(&window);
        // Qt sets this attribute when the user moves focus with the keyboard; the test sets it to
        // match.
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        before->setFocus(Qt::TabFocusReason);
        auto* area = window.findChild<QScrollArea*>();
        for (QPushButton* tile : tiles) {
            // The key goes to whichever widget has the focus. The first press starts from the
            // button above the row, so the first tile is reached from outside.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), tile);
            // Mapped into the viewport, so the check asks for the whole tile to be in view and not
            // just a part of it.
            const QRect at(tile->mapTo(area->viewport(), QPoint(0, 0)), tile->size());
            EXPECT_TRUE(area->viewport()->rect().contains(at)) << tile->text().toStdString();
        }
        // Back to the first, from the far end.
        tiles.first()->setFocus(Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        const QRect first(tiles.first()->mapTo(area->viewport(), QPoint(0, 0)),
                          tiles.first()->size());
        EXPECT_TRUE(area->viewport()->rect().contains(first));
    }
}

TEST_F(KitChrome, TheBarShowsWhileScrollingOrHoveredThenFades) {
    ManualAnimationDriver clock;
    // Qt reads wall time until its clock runs; once it runs, only the test moves it.
    QVariantAnimation awake;
    // Keeps one animation running while the clock is stepped; its 100000 ms are long beside the
    // steps of 5000 and 1000 ms below.
    awake.setStartValue(0.0);
    awake.setEndValue(1.0);
    awake.setDuration(100000);
    awake.start();
    clock.advanceBy(1);
    QCursor::setPos(QPoint(5000, 5000)); // the pointer says when it comes
    ScrollFixture f(Qt::LeftToRight, 2000);
    KitScrollBar* bar = f.bar();
    // Sends the enter or leave event straight to the scroll area. sendEvent() delivers at once and
    // doesn't take ownership, so the event can live on the stack.
    const auto pointer = [&f](QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(&f.area, &event);
    };
    pointer(QEvent::Enter);
    EXPECT_EQ(bar->opacity(), 1);
    clock.advanceBy(5000);
    EXPECT_EQ(bar->opacity(), 1); // stays while the pointer is over the page
    pointer(QEvent::Leave);
    // Long enough for both the hold and the fade that follows it.
    clock.advanceBy(KitScrollBar::hold.count() + 1000);
    EXPECT_EQ(bar->opacity(), 0);

    // Moves Qt's hidden bar; the kit's bar must notice the change and show itself again without
    // the pointer.
    f.area.verticalScrollBar()->setValue(500);
    EXPECT_EQ(bar->opacity(), 1);
    const ScrollThumbState s = bar->state();
    EXPECT_GT(s.thumb.top(), 0);
    EXPECT_EQ(s.color, themeOf(bar).scheme.outline);
    // Stops about 100 ms before the hold ends, so the bar must still be fully shown.
    for (int t = 0; t < KitScrollBar::hold.count() - 100; t += 50)
        clock.advanceBy(50);
    EXPECT_EQ(bar->opacity(), 1);
    // Another 1000 ms reaches at least 900 ms past the end of the hold, which covers the fade.
    for (int t = 0; t < 1000; t += 50)
        clock.advanceBy(50);
    EXPECT_EQ(bar->opacity(), 0);
}

// With no other animation running Qt would time a pause by the wall clock; the hold and the
// fade both follow the animation clock.
TEST_F(KitChrome, TheBarFadesOnTheAnimationClockWhenNothingElseRuns) {
    ManualAnimationDriver clock;
    // Moves the real pointer away, so that hovering can't keep the bar shown.
    QCursor::setPos(QPoint(5000, 5000));
    ScrollFixture f(Qt::LeftToRight, 2000);
    KitScrollBar* bar = f.bar();
    f.area.verticalScrollBar()->setValue(500);
    EXPECT_EQ(bar->opacity(), 1);
    // A single long step up to 100 ms before the end of the hold, with no other animation running
    // to keep Qt's clock awake.
    clock.advanceBy(KitScrollBar::hold.count() - 100);
    EXPECT_EQ(bar->opacity(), 1);
    for (int t = 0; t < 1000; t += 100)
        clock.advanceBy(100);
    EXPECT_EQ(bar->opacity(), 0);
}

// A row of its own colour with its number: a row shown at the wrong place changes pixels.
class NumberedRow : public QWidget {
public:
    explicit NumberedRow(int n)
        : m_n(n) {
        setFixedHeight(50);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // 37 and 360 have no common factor, so the 40 rows used below get 40 different hues, and
        // neighbours lie 37 degrees apart.
        p.fillRect(rect(), QColor::fromHsv((m_n * 37) % 360, 120, 230));
        // The diagonal makes the pixel lines within a row differ, so even a shift of a few pixels
        // shows up.
        p.drawLine(0, 0, width(), height());
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_n));
    }

private:
    int m_n;
};

// The pixels handed to the paint events of one widget.
class PaintedPixels : public QObject {
public:
    // Listens as an event filter on the target. Qt drops the filter when this object is destroyed,
    // so a counter made inside a loop counts for that round alone.
    explicit PaintedPixels(QWidget* target) { target->installEventFilter(this); }
    qint64 pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The rectangles of a region don't overlap, so their areas add up to the number of pixels
        // to be painted.
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        // Returning false lets the widget go on and paint as usual.
        return false;
    }
};

TEST_F(KitChrome, AScrollStepMovesThePixelsShownAndPaintsOnlyWhatItUncovers) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "rtl" : "ltr");
        auto* band = new QWidget;
        band->setFixedHeight(120);
        ScrollPageOptions options;
        options.appBar = AppBarOptions{LiveText::literal(QStringLiteral("Titre"))};
        // A band with no card and no lift, so the app bar lies over content that moves beneath it.
        options.hero = ScrollPageHero{band, nullptr, 0};
        QWidget window;
        window.setLayoutDirection(dir);
        auto* page = new ScrollPage(options, &window);
        for (int i = 0; i < 40; ++i)
            page->column()->addWidget(new NumberedRow(i));
        window.resize(240, 400);
        page->resize(window.size());
        window.show();
        // The window must be exposed before its backing store is painted and can be compared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Delivers pending events and then forces the repaint at once, so the backing store is up
        // to date when the lambda returns.
        const auto frame = [&window] {
            QCoreApplication::processEvents();
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&window, &request);
        };
        // Paints the first full frame before any counter exists, so it isn't charged to the first
        // step.
        frame();
        QWidget* viewport = page->scrollArea()->viewport();
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        // Down and up by small steps, a jump, and steps under the bar taking its ground.
        int last = 0;
        // Starting from 0, the moves to 40, 80, 120, 160, 1160 and 260 are steps of 40 pixels;
        // those to 1200 and 300 are jumps.
        for (const int y : {40, 80, 120, 160, 1200, 1160, 300, 260}) {
            SCOPED_TRACE(y);
            PaintedPixels painted(viewport);
            bar->setValue(y);
            frame();
            const qint64 paintedByStep = painted.pixels;
            // A 40-px step paints the strip it uncovers and what lies under the overlays.
            if (std::abs(y - last) == 40) {
                // For a viewport of 240 by 400 the limit is 48000 pixels, while the uncovered
                // strip is 240 * 40 = 9600; the rest leaves room for what lies under the overlays.
                EXPECT_LT(paintedByStep, viewport->width() * viewport->height() / 2);
            }
            last = y;
            // The backing store holds what scrolling left on the screen. The cast works only where
            // the store is a QImage, so the result is checked before use.
            const auto* shown = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
            ASSERT_NE(shown, nullptr);
            // grab() paints the whole window afresh. The format is matched first because images of
            // different formats don't compare equal.
            const QImage drawn = window.grab().toImage().convertToFormat(shown->format());
            EXPECT_EQ(*shown, drawn) << "the pixels moved are not those a full paint draws";
        }
    }
}

TEST_F(KitChrome, ScrollPageAppliesTheKitBars) {
    ScrollPage page(ScrollPageOptions::titled(LiveText::literal(QStringLiteral("T"))));
    EXPECT_NE(page.scrollArea()->findChild<KitScrollBar*>(), nullptr);
    // Qt's own bar is switched off by policy, so it can't take width from the page when the
    // content overflows.
    EXPECT_EQ(page.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(page.column()->contentsMargins(), QMargins(16, 8, 16, 24));
}

// The page frame itself shows nothing to focus: Tab goes from one control to the next.
TEST_F(KitChrome, TabSkipsThePageFrameItself) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new KitCheckBox(&window);
    layout->addWidget(before);
    auto* page = new ScrollPage(ScrollPageOptions{}, &window);
    auto* inside = new KitCheckBox;
    page->column()->addWidget(inside);
    layout->addWidget(page);
    window.resize(300, 400);
    window.show();
    // Tab moves the focus only in an active window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    // If the frame, its scroll area or its bar accepted Tab, it would hold the focus here in place
    // of the box.
    EXPECT_EQ(QApplication::focusWidget(), inside);
}

// A fixed-height block standing in for a page's parts.
class Block : public QWidget {
public:
    explicit Block(int height)
        : m_height(height) {}
    // The width of 10 is only a hint, far below the windows' 300 and 320, so the full widths
    // checked below come from the page's layout.
    QSize sizeHint() const override { return {10, m_height}; }

private:
    int m_height;
};

// The slots sit around the scrolling part at full width; a new one replaces the old.
TEST_F(KitChrome, ScrollPageHeaderAndBottomFrameTheScrollingPart) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new ScrollPage(ScrollPageOptions::titled(LiveText::literal(QStringLiteral("T"))));
    layout->addWidget(page);
    auto* header = new Block(40);
    auto* bottom = new Block(60);
    page->setHeader(header);
    page->setBottom(bottom);
    // Far taller than the window, so the middle part must scroll while the header and bottom stay
    // in place.
    page->column()->addWidget(new Block(2000));
    window.resize(300, 500);
    window.show();
    QCoreApplication::processEvents();
    const QRect scroll = page->scrollArea()->geometry();
    EXPECT_EQ(header->geometry(), QRect(0, page->appBar()->height(), 300, 40));
    // QRect::bottom() is the last row inside, so adding 1 gives the first row of the next part:
    // there is neither a gap nor an overlap.
    EXPECT_EQ(scroll.top(), header->geometry().bottom() + 1);
    EXPECT_EQ(bottom->geometry(), QRect(0, scroll.bottom() + 1, 300, 60));
    EXPECT_EQ(bottom->geometry().bottom(), 499);

    // A QPointer becomes null when its widget is destroyed, which makes the deletion visible
    // without touching freed memory.
    QPointer<QWidget> old = bottom;
    auto* next = new Block(30);
    page->setBottom(next);
    EXPECT_FALSE(old->isVisible());
    // The old widget is hidden at once but deleted later. No event loop runs here, so the deferred
    // deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(page->bottom(), next);
}

// The hero's card rises over the band's last pixels inside the side margins; the bar lies clear
// over the band and takes its ground and title once the band has scrolled away under it.
TEST_F(KitChrome, ScrollPageHeroLiftsTheCardAndTheBarTakesTheTitleOnceTheBandIsGone) {
    ManualAnimationDriver clock;
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new Block(240);
    auto* card = new Block(100);
    ScrollPageOptions options = ScrollPageOptions::titled(LiveText::literal(QStringLiteral("T")));
    options.hero = ScrollPageHero{band, card, 30};
    auto* page = new ScrollPage(options);
    layout->addWidget(page);
    page->column()->addWidget(new Block(1500));
    setPageBack(&window, {[] { return true; }, [] {}});
    window.resize(320, 600);
    window.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(band->geometry(), QRect(0, 0, 320, 240));
    // The card starts at 240 - 30 = 210, over the band's last 30 pixels, and is 320 - 32 = 288
    // wide between margins of 16.
    EXPECT_EQ(card->geometry(), QRect(16, 240 - 30, 320 - 32, 100));
    AppBar* bar = page->appBar();
    EXPECT_EQ(bar->mapTo(&window, QPoint(0, 0)), QPoint(0, 0)); // over the band, not above it
    EXPECT_TRUE(bar->backButton()->isVisible());
    EXPECT_FALSE(bar->titleView()->isVisible());
    EXPECT_EQ(bar->groundShown(), 0.0);

    QScrollBar* scroll = page->scrollArea()->verticalScrollBar();
    // With a bar of 56 this is 184, where the band's lower edge just meets the bar's. The bar
    // changes one pixel further on, at 185.
    scroll->setValue(240 - bar->height());
    EXPECT_FALSE(page->isCollapsed());
    scroll->setValue(240 - bar->height() + 1);
    EXPECT_TRUE(page->isCollapsed());
    // Runs the bar's transition to its end; isCollapsed() has already changed at the scroll step
    // itself.
    clock.advanceBy(400);
    EXPECT_EQ(bar->groundShown(), 1.0);
    EXPECT_TRUE(bar->titleView()->isVisible());
    scroll->setValue(0);
    clock.advanceBy(400);
    EXPECT_EQ(bar->groundShown(), 0.0);
    // One flip on passing the edge and one on returning to the top; stopping exactly on the edge
    // must not count.
    EXPECT_EQ(page->collapseFlips(), 2);

    // A new hero replaces the old one and the scroll position stays.
    scroll->setValue(100);
    QPointer<QWidget> oldBand = band;
    // The hero's height goes from 240 + 100 - 30 = 310 to 260 + 90 - 30 = 320, yet the scroll
    // value must stay at 100.
    page->setHero({new Block(260), new Block(90), 30});
    QCoreApplication::processEvents();
    EXPECT_TRUE(oldBand.isNull());
    EXPECT_EQ(scroll->value(), 100);
}

} // namespace
} // namespace orva::ui
