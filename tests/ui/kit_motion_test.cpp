// Staggered entrances, press feedback and the fading page stack, on the manual clock.

#include "brand_guard.h"
#include "manual_animation_driver.h"

#include "ui/cards/soft_kit.h"
#include "ui/kit/motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/theme_lookup.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using KitMotion = BrandGuard;

TEST_F(KitMotion, EntrancesOfAFreshListStartFortyMillisecondsApartUpTo280) {
    ManualAnimationDriver clock;
    // Qt reads wall time until its clock runs; once it runs, only the test moves it.
    QVariantAnimation awake;
    // At 100000 ms this outlasts the roughly one second the test steps through, so an animation is
    // running throughout.
    awake.setStartValue(0.0);
    awake.setEndValue(1.0);
    awake.setDuration(100000);
    awake.start();
    clock.advanceBy(1);
    QWidget list;
    // The scope must be there before the items are attached: an item that finds none shows at
    // once.
    AppStaggerScope::install(&list);
    QList<AppStaggerEntrance*> items;
    for (int i = 0; i < 10; ++i)
        items << AppStaggerEntrance::attach(new QWidget(&list), i);
    for (AppStaggerEntrance* e : items) {
        // A waiting entrance already counts as started, though its progress stays 0 until its
        // delay has passed.
        EXPECT_TRUE(e->started());
        EXPECT_EQ(e->progress(), 0);
    }
    // When each began, in 10 ms steps.
    QList<int> began(items.size(), -1);
    // Each entry keeps the first step at which progress was seen above 0; -1 means not yet seen.
    for (int now = 10; now <= 400; now += 10) {
        clock.advanceBy(10);
        for (int i = 0; i < items.size(); ++i)
            if (began[i] < 0 && items[i]->progress() > 0)
                began[i] = now;
    }
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_GE(began[i], 0) << "item " << i;
        // At the exact end of its delay an item is still at 0, so movement shows one 10 ms step
        // later. Item 0 is seen at 10, item 3 at 130, and items 7, 8 and 9 all at 290, as the
        // delay stops growing at 7 * 40 = 280.
        EXPECT_EQ(began[i], 10 + 40 * std::min(i, 7)) << "item " << i;
    }
    clock.advanceBy(600);
    for (AppStaggerEntrance* e : items)
        EXPECT_EQ(e->progress(), 1);
}

TEST_F(KitMotion, LateItemsAndItemsWithoutAScopeShowAtOnce) {
    ManualAnimationDriver clock;
    QWidget list;
    AppStaggerScope::install(&list);
    clock.advanceBy(600);
    AppStaggerEntrance* late = AppStaggerEntrance::attach(new QWidget(&list), 0);
    // The scope is 600 ms old by now, so an item added to it is no longer part of the first
    // appearance and sits at its end state.
    EXPECT_FALSE(late->started());
    EXPECT_EQ(late->progress(), 1);
    QWidget loose;
    EXPECT_FALSE(AppStaggerEntrance::attach(new QWidget(&loose), 0)->started());
    // With reduced motion even a new scope holds nothing back.
    core::AppMotion::setUserReduced(true);
    QWidget fresh;
    AppStaggerScope::install(&fresh);
    EXPECT_FALSE(AppStaggerEntrance::attach(new QWidget(&fresh), 0)->started());
}

TEST_F(KitMotion, PressScaleShrinksOnlyInteractiveCardsAndJumpsUnderReducedMotion) {
    QWidget plain;
    plain.resize(100, 60);
    // Empty options give no tap handler, so the card isn't interactive and a press leaves its
    // scale alone.
    PressScale* inert = PressScale::attach(&plain, {});
    QTest::mousePress(&plain, Qt::LeftButton);
    EXPECT_EQ(inert->scale(), 1.0);
    QTest::mouseRelease(&plain, Qt::LeftButton);

    core::AppMotion::setUserReduced(true);
    QWidget card;
    card.resize(100, 60);
    auto* inner = new QWidget(&card);
    inner->resize(50, 30);
    int taps = 0;
    PressScale* press = PressScale::attach(&card, {[&taps] { ++taps; }, {}, true});
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(5, 5)); // contact on a child counts
    // No clock is stepped here: under reduced motion the scale has to be at its target as soon as
    // the mouse event returns.
    EXPECT_EQ(press->scale(), PressScale::pressedScale);
    QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(press->scale(), 1.0);
    EXPECT_EQ(taps, 1);
}

TEST_F(KitMotion, SoftPressAndPressScaleShareOnePressAtTheirOwnScale) {
    ManualAnimationDriver clock;
    int taps = 0;
    const struct {
        const char* name;
        std::function<PressScale*(QWidget*)> attach;
        qreal pressedTo;
        // Taps counted after one press and release. With the third option false the card still
        // shrinks, but PressScale doesn't run the handler, so the count stays 0.
        int tapsAfter;
    } cases[] = {
        {"card press", [&](QWidget* w) { return PressScale::attach(w, {[&] { ++taps; }}); }, 0.97,
         1},
        {"card press, taps left to the card",
         [&](QWidget* w) {
             return PressScale::attach(w, {[&] { ++taps; }, {}, false});
         },
         0.97, 0},
        {"soft press", [](QWidget* w) { return SoftPress::attach(w); }, 0.98, 0},
    };
    // Ties the constants to the literal scales in the table, so changing one fails here first.
    EXPECT_EQ(PressScale::pressedScale, 0.97);
    EXPECT_EQ(SoftPress::pressedScale, 0.98);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        taps = 0;
        QWidget card;
        card.resize(100, 60);
        PressScale* press = c.attach(&card);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(5, 5));
        // Half the press time catches the scale on its way. The full duration added next brings
        // the total to one and a half, past the end, where it must rest on the target.
        clock.advanceBy(AppMotion::press.count() / 2);
        EXPECT_GT(press->scale(), c.pressedTo);
        EXPECT_LT(press->scale(), 1.0);
        clock.advanceBy(AppMotion::press.count());
        EXPECT_DOUBLE_EQ(press->scale(), c.pressedTo);
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(5, 5));
        clock.advanceBy(2 * AppMotion::press.count());
        EXPECT_EQ(press->scale(), 1.0);
        EXPECT_EQ(taps, c.tapsAfter);
    }
}

TEST_F(KitMotion, QuickTabSwitchesFadeTheNewestInThePreviousOutAndHideTheOlder) {
    ManualAnimationDriver clock;
    QList<QWidget*> pages;
    for (int i = 0; i < 3; ++i)
        pages << new QWidget;
    auto* edit = new QLineEdit(pages[0]);
    edit->setText(QStringLiteral("kept"));
    // Stands for an animation living inside a page. It loops without end, so it can't stop by
    // itself and a change of state must come from the stack.
    auto* ticker = new QVariantAnimation(pages[0]);
    ticker->setStartValue(0.0);
    ticker->setEndValue(1.0);
    ticker->setDuration(1000);
    ticker->setLoopCount(-1);
    ticker->start();
    MotionIndexedStack stack(pages, 0);
    stack.resize(300, 400);
    stack.show();
    EXPECT_FALSE(stack.previous()); // the first page shows without a transition

    stack.setIndex(1);
    // The second switch comes 60 ms into the first. Page 1, still fading in, becomes the outgoing
    // page, and page 0 is hidden at once, so no more than two pages show together.
    clock.advanceBy(60);
    stack.setIndex(2);
    EXPECT_EQ(stack.previous(), 1);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    // A page on its way out is still visible but must not take clicks meant for the new one.
    EXPECT_TRUE(pages[1]->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(ticker->state(), QAbstractAnimation::Paused);
    clock.advanceBy(300);
    EXPECT_FALSE(stack.previous());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_TRUE(pages[2]->isVisible());

    stack.setIndex(0);
    // Coming back resumes the paused animation and finds the typed text, since the pages are kept
    // and not rebuilt.
    EXPECT_EQ(ticker->state(), QAbstractAnimation::Running);
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));

    core::AppMotion::setUserReduced(true);
    stack.setIndex(1);
    EXPECT_FALSE(stack.previous()); // instant
    EXPECT_FALSE(pages[0]->isVisible());
}

// A page as the tabs hold them: a plain frame around an opaque screen.
QWidget* solidPage(QColor color) {
    auto* page = new QWidget;
    auto* screen = new QWidget;
    // A plain child widget doesn't paint its palette's window colour unless this is set.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, color);
    screen->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    // Without margins the screen covers the whole page, so a pixel read at the centre has the
    // screen's colour.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    return page;
}

// Each channel of `c` lies strictly between those of `a` and `b` (where they differ).
bool strictlyBetween(QColor c, QColor a, QColor b) {
    // The ends may come in either order: 200 and 30 accept 31 to 199. Where both ends are equal,
    // the value must equal them.
    const auto between = [](int v, int x, int y) {
        return x == y ? v == x : (v > std::min(x, y) && v < std::max(x, y));
    };
    return between(c.red(), a.red(), b.red()) && between(c.green(), a.green(), b.green()) &&
           between(c.blue(), a.blue(), b.blue());
}

TEST_F(KitMotion, ATabSwitchFadesTheOldPageOutAndTheNewOneInOnTheWindow) {
    ManualAnimationDriver clock;
    const QColor red(200, 30, 30), blue(30, 30, 200);
    QWidget window;
    window.resize(120, 160);
    auto* stack = new MotionIndexedStack({solidPage(red), solidPage(blue)}, 0, &window);
    stack->resize(window.size());
    window.show();
    // The colours are read from the screen, so the window has to be up before the first grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QColor ground = themeOf(stack).colors.page;
    const QPoint centre(60, 80);
    // What the window put on the screen, not a fresh rendering of it.
    const auto shown = [&] {
        // repaint() paints at once, where update() would wait for the event loop and the grab
        // could read the frame before.
        window.repaint();
        return window.screen()->grabWindow(window.winId()).toImage().pixelColor(centre);
    };
    ASSERT_EQ(shown(), red);

    stack->setIndex(1);
    EXPECT_EQ(shown(), red); // the first frame is the old page whole
    clock.advanceBy(40);     // fading out over the ground
    // The old page blends towards the ground and not towards blue: the pages take turns over the
    // ground instead of crossfading.
    EXPECT_TRUE(strictlyBetween(shown(), red, ground)) << shown().name().toStdString();
    // 170 ms in, the old page is gone and the new one is partly in.
    clock.advanceBy(130); // past the middle: coming in over the ground
    EXPECT_TRUE(strictlyBetween(shown(), ground, blue)) << shown().name().toStdString();
    EXPECT_TRUE(stack->layer()->isVisible());
    clock.advanceBy(100);
    // At 270 ms the switch is over. The layer is hidden, and the pixel read next is the plain blue
    // of the new page.
    EXPECT_FALSE(stack->layer()->isVisible());
    EXPECT_EQ(shown(), blue);
}

} // namespace
} // namespace orva::ui
