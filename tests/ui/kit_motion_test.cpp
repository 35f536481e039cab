// Staggered entrances, press feedback and the fading page stack, on the manual clock.

#include "brand_guard.h"
#include "manual_animation_driver.h"

#include "ui/cards/soft_kit.h"
#include "ui/kit/motion.h"

#include <QLineEdit>
#include <QTest>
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
    awake.setStartValue(0.0);
    awake.setEndValue(1.0);
    awake.setDuration(100000);
    awake.start();
    clock.advanceBy(1);
    QWidget list;
    AppStaggerScope::install(&list);
    QList<AppStaggerEntrance*> items;
    for (int i = 0; i < 10; ++i)
        items << AppStaggerEntrance::attach(new QWidget(&list), i);
    for (AppStaggerEntrance* e : items) {
        EXPECT_TRUE(e->started());
        EXPECT_EQ(e->progress(), 0);
    }
    // When each began, in 10 ms steps.
    QList<int> began(items.size(), -1);
    for (int now = 10; now <= 400; now += 10) {
        clock.advanceBy(10);
        for (int i = 0; i < items.size(); ++i)
            if (began[i] < 0 && items[i]->progress() > 0)
                began[i] = now;
    }
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_GE(began[i], 0) << "item " << i;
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
    EXPECT_FALSE(late->started());
    EXPECT_EQ(late->progress(), 1);
    QWidget loose;
    EXPECT_FALSE(AppStaggerEntrance::attach(new QWidget(&loose), 0)->started());
    core::AppMotion::setUserReduced(true);
    QWidget fresh;
    AppStaggerScope::install(&fresh);
    EXPECT_FALSE(AppStaggerEntrance::attach(new QWidget(&fresh), 0)->started());
}

TEST_F(KitMotion, PressScaleShrinksOnlyInteractiveCardsAndJumpsUnderReducedMotion) {
    QWidget plain;
    plain.resize(100, 60);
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
    EXPECT_EQ(PressScale::pressedScale, 0.97);
    EXPECT_EQ(SoftPress::pressedScale, 0.98);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        taps = 0;
        QWidget card;
        card.resize(100, 60);
        PressScale* press = c.attach(&card);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(5, 5));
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
    clock.advanceBy(60);
    stack.setIndex(2);
    EXPECT_EQ(stack.previous(), 1);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_TRUE(pages[1]->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(ticker->state(), QAbstractAnimation::Paused);
    clock.advanceBy(300);
    EXPECT_FALSE(stack.previous());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_TRUE(pages[2]->isVisible());

    stack.setIndex(0);
    EXPECT_EQ(ticker->state(), QAbstractAnimation::Running);
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));

    core::AppMotion::setUserReduced(true);
    stack.setIndex(1);
    EXPECT_FALSE(stack.previous()); // instant
    EXPECT_FALSE(pages[0]->isVisible());
}

} // namespace
} // namespace orva::ui
