// The page navigator, AppNav.open, openInTab and goTab, and the transitions on the animation
// clock.
#include "../manual_animation_driver.h"
#include "nav_fixture.h"

#include "ui/kit/breadcrumb_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/widgets/page_back.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// A root navigator whose first page holds the home tab's navigator, as the shell will.
class PageNavigatorTest : public NavFixture {
protected:
    static AppPage shellWithHomeTab() {
        return AppPage{QStringLiteral("shell"), [](ScreenContext& c) -> QWidget* {
                           auto* shell = new QWidget;
                           auto* layout = new QVBoxLayout(shell);
                           layout->addWidget(new PageNavigator(c, &tabNavigatorKey(AppTab::home),
                                                               namedPage("home")));
                           return shell;
                       }};
    }
};

// A popped or replaced page lingers until its deletion runs; meanwhile it counts as closed,
// so an answer arriving then shows nothing.
TEST_F(PageNavigatorTest, APageThatLeftItsNavigatorIsClosedBeforeItGoes) {
    PageNavigator root(context, &rootNavigatorKey(), namedPage("home"));
    root.push(namedPage("unit"));
    QPointer<QWidget> unit = root.topPage();
    auto* inside = new QWidget(unit);
    EXPECT_FALSE(PageNavigator::isClosed(inside));
    root.replaceTop(namedPage("lesson"));
    QPointer<QWidget> lesson = root.topPage();
    root.pop();
    ASSERT_TRUE(unit && lesson); // not deleted yet
    EXPECT_TRUE(PageNavigator::isClosed(inside));
    EXPECT_TRUE(PageNavigator::isClosed(lesson));
    EXPECT_FALSE(PageNavigator::isClosed(root.topPage()));
}

class RefusingPage : public QWidget, public PopGuard {
public:
    using QWidget::QWidget;
    bool allowsPop() const override { return false; }
    void popRefused() override { ++refused; }
    int refused = 0;
};

TEST_F(PageNavigatorTest, OpenPushesDeeperPagesBesideTheCallerAndTheRestOnTheRoot) {
    PageNavigator root(context, &rootNavigatorKey(), shellWithHomeTab());
    PageNavigator* home = tabNavigatorKey(AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    QWidget* caller = home->topPage();

    auto deeper = outcomeOf(AppNav::open(*caller, namedPage("unit")));
    auto over = outcomeOf(AppNav::open(*caller, namedPage("summary", PushKind::overShell)));
    auto full = outcomeOf(AppNav::open(*caller, namedPage("exam-pdf", PushKind::takeover)));
    EXPECT_EQ(home->routeNames(), QStringList({"home", "unit"}));
    EXPECT_EQ(root.routeNames(), QStringList({"shell", "summary", "exam-pdf"}));
    EXPECT_EQ(qobject_cast<QLabel*>(root.topPage())->text(), u"exam-pdf");

    root.pop(QVariant(7));
    ASSERT_TRUE(full->has_value());
    EXPECT_EQ(**full, QVariant(7));
    EXPECT_FALSE(over->has_value());
    home->pop(QStringLiteral("done"));
    ASSERT_TRUE(deeper->has_value());
    EXPECT_EQ(**deeper, QVariant(QStringLiteral("done")));
    root.popToFirst();
    ASSERT_TRUE(over->has_value());
    EXPECT_FALSE((*over)->isValid()); // gone without a value
    EXPECT_EQ(root.depth(), 1);
    EXPECT_EQ(tabNavigatorKeys()[2]->label(), u"tab-more");
    EXPECT_EQ(rootNavigatorKey().label(), u"root");
}

// A shown guard anywhere on the top page speaks for it, also on a first page (the shell, a
// step inside a gate's screen); a guard on a page of an inner navigator speaks for that one.
TEST_F(PageNavigatorTest, AGuardOnThePageRefusesForItEvenOnTheFirstPage) {
    RefusingPage* onFirst = nullptr;
    PageNavigator root(context, &rootNavigatorKey(),
                       AppPage{QStringLiteral("gate"), [&onFirst](ScreenContext& c) -> QWidget* {
                                   auto* gate = new QWidget;
                                   auto* layout = new QVBoxLayout(gate);
                                   onFirst = new RefusingPage(gate);
                                   layout->addWidget(onFirst);
                                   layout->addWidget(new PageNavigator(
                                       c, &tabNavigatorKey(AppTab::home), namedPage("home")));
                                   return gate;
                               }});
    EXPECT_TRUE(root.maybePop());
    EXPECT_EQ(onFirst->refused, 1);
    onFirst->hide();
    EXPECT_FALSE(root.maybePop());
    EXPECT_EQ(onFirst->refused, 1);

    PageNavigator* home = tabNavigatorKey(AppTab::home).navigator();
    home->push(AppPage{QStringLiteral("step"),
                       [](ScreenContext&) -> QWidget* { return new RefusingPage; }});
    auto* step = static_cast<RefusingPage*>(home->topPage());
    EXPECT_FALSE(root.maybePop());
    EXPECT_TRUE(home->maybePop());
    EXPECT_EQ(step->refused, 1);
    EXPECT_EQ(home->depth(), 2);
}

TEST_F(PageNavigatorTest, BackActionsReplaceAndTheConclusion) {
    PageNavigator navigator(context, nullptr, namedPage("first"));
    EXPECT_FALSE(navigator.maybePop());
    navigator.push(AppPage{QStringLiteral("update"),
                           [](ScreenContext&) -> QWidget* { return new RefusingPage; }});
    EXPECT_TRUE(navigator.maybePop()); // refused, and handled
    EXPECT_EQ(navigator.depth(), 2);
    navigator.pop(); // an explicit pop still removes it
    auto player = outcomeOf(navigator.push(namedPage("quiz-player", PushKind::takeover)).task());
    EXPECT_TRUE(navigator.maybePop(QVariant(1)));
    EXPECT_EQ(**player, QVariant(1));

    navigator.push(namedPage("quiz-player", PushKind::takeover));
    auto result = outcomeOf(AppNav::replaceWithConclusion(
        *navigator.topPage(), [](ScreenContext&) -> QWidget* { return new QLabel("result"); }));
    EXPECT_EQ(navigator.routeNames(), QStringList({"first", "quiz-result"}));
    navigator.pop(QVariant(3));
    EXPECT_EQ(**result, QVariant(3));
}

// A page of buttons named after it.
AppPage buttonsPage(const QString& name) {
    return AppPage{name, [name](ScreenContext&) -> QWidget* {
                       auto* page = new QWidget;
                       auto* column = new QVBoxLayout(page);
                       for (int i = 0; i < 3; ++i)
                           column->addWidget(new QPushButton(name + QString::number(i), page));
                       return page;
                   }};
}

QPushButton* buttonOf(QWidget* page, int index) {
    return page->findChildren<QPushButton*>().value(index);
}

// The keyboard goes with the pages: into a new one, and back to the control that opened it
// when it goes, also past a page put in its place and an opener made ready again only when
// the page's result arrives (a busy start button).
TEST_F(PageNavigatorTest, ANewPageTakesTheKeyboardAndGivesItBackToItsOpener) {
    PageNavigator root(context, &rootNavigatorKey(), buttonsPage("first"));
    root.resize(320, 480);
    root.show();
    QApplication::setActiveWindow(&root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    QWidget* first = root.topPage();
    buttonOf(first, 1)->setFocus(Qt::TabFocusReason);

    root.push(buttonsPage("second"));
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(root.topPage(), 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    root.pop();
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(first, 1));

    root.push(buttonsPage("second"));
    root.replaceTop(buttonsPage("third"));
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(root.topPage(), 0));
    root.pop();
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(first, 1));

    QPushButton* start = buttonOf(first, 2);
    start->setFocus(Qt::TabFocusReason);
    lifetime.track(root.push(buttonsPage("player")).task(),
                   [start](const QVariant&) { start->setEnabled(true); });
    start->setEnabled(false);
    root.pop();
    EXPECT_EQ(QApplication::focusWidget(), start);

    // The page below built its rows again while covered: the row in the opener's place.
    buttonOf(first, 1)->setFocus(Qt::TabFocusReason);
    root.push(buttonsPage("lesson"));
    for (QPushButton* b : first->findChildren<QPushButton*>())
        delete b;
    for (int i = 0; i < 3; ++i)
        first->layout()->addWidget(new QPushButton(QStringLiteral("row %1").arg(i), first));
    root.pop();
    EXPECT_EQ(QApplication::focusWidget(), buttonOf(first, 1));
    root.hide();
}

// A page whose content is replaced after it opens (the skeleton giving way to what arrived)
// keeps the keyboard: it goes to the new first control, not to a bar beside the navigator.
TEST_F(PageNavigatorTest, APageThatRebuildsKeepsTheKeyboard) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* root = new PageNavigator(context, &rootNavigatorKey(), buttonsPage("first"), &window);
    column->addWidget(root);
    auto* bar = new QPushButton(QStringLiteral("bar"), &window);
    column->addWidget(bar);
    window.resize(320, 480);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    buttonOf(root->topPage(), 0)->setFocus(Qt::TabFocusReason);

    root->push(buttonsPage("loading"));
    QWidget* page = root->topPage();
    ASSERT_EQ(QApplication::focusWidget(), buttonOf(page, 0));
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
        b->hide(); // as a rebuild does: hidden, then deleted later
        b->deleteLater();
    }
    auto* arrived = new QPushButton(QStringLiteral("arrived"), page);
    page->layout()->addWidget(arrived);
    arrived->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), arrived);

    // Where the pupil takes the keyboard on purpose, it stays.
    bar->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), bar);
    window.hide();
}

// The keyboard never rests on a part no key can reach: a page that took it while loading gives
// it to its first control once that comes, a header built again gives it to its own back, and
// a filler handed it gives it to the page's first control.
TEST_F(PageNavigatorTest, TheKeyboardWaitingOnAPageGoesToItsFirstControl) {
    PageNavigator root(context, &rootNavigatorKey(), buttonsPage("list"));
    root.resize(320, 480);
    root.show();
    QApplication::setActiveWindow(&root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    QPointer<QVBoxLayout> column;
    QPointer<BreadcrumbHeader> header;
    const auto page = [&](bool headed) {
        return AppPage{QStringLiteral("unit"), [&, headed](ScreenContext&) -> QWidget* {
                           auto* w = new QWidget;
                           column = new QVBoxLayout(w);
                           if (headed) {
                               BreadcrumbHeaderInput in;
                               in.title = QStringLiteral("unit");
                               header = new BreadcrumbHeader(in);
                               column->addWidget(header);
                           }
                           column->addWidget(new QLabel(QStringLiteral("loading")));
                           return w;
                       }};
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    const auto arrive = [&] {
        auto* arrived = new QPushButton(QStringLiteral("arrived"));
        column->addWidget(arrived);
        arrived->show();
        settle();
        return arrived;
    };

    // Loading: the page holds the keyboard, then its first control takes it.
    buttonOf(root.topPage(), 0)->setFocus(Qt::TabFocusReason);
    root.push(page(false));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), root.topPage());
    QPushButton* arrived = arrive();
    EXPECT_EQ(QApplication::focusWidget(), arrived);

    // A filler handed the keyboard passes it on.
    column->parentWidget()->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), arrived);
    root.pop();
    settle();

    // The header's back has it; a header built again keeps it on its back.
    buttonOf(root.topPage(), 0)->setFocus(Qt::TabFocusReason);
    root.push(page(true));
    settle();
    ASSERT_NE(header->backButton(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), header->backButton());
    BreadcrumbHeaderInput in;
    in.title = QStringLiteral("unit, arrived");
    auto* next = new BreadcrumbHeader(in);
    replaceHeaderIn(*column, header, next);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), next->backButton());
    root.hide();
}

// A page with a navigator of its own and a bar built before that navigator's pages (the
// tabbed shell) gives the keyboard to the shown page's first control, or to that page while
// it has none yet, never to the bar.
TEST_F(PageNavigatorTest, APageOfTabsGivesTheKeyboardToTheShownTabsPage) {
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "ready");
        PageNavigator root(context, &rootNavigatorKey(), buttonsPage("gate"));
        root.resize(320, 480);
        root.show();
        QApplication::setActiveWindow(&root);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
        buttonOf(root.topPage(), 0)->setFocus(Qt::TabFocusReason);
        PageNavigator* inner = nullptr;
        root.push(AppPage{QStringLiteral("shell"), [&](ScreenContext& c) -> QWidget* {
                              auto* shell = new QWidget;
                              auto* column = new QVBoxLayout(shell);
                              auto* bar = new QPushButton(QStringLiteral("bar"), shell);
                              inner = new PageNavigator(
                                  c, &tabNavigatorKey(AppTab::home),
                                  loading ? namedPage("home") : buttonsPage("home"), shell);
                              column->addWidget(inner);
                              column->addWidget(bar);
                              return shell;
                          }});
        ASSERT_NE(inner, nullptr);
        QWidget* page = inner->topPage();
        EXPECT_EQ(QApplication::focusWidget(), loading ? page : buttonOf(page, 0));
        root.hide();
    }
}

TEST_F(PageNavigatorTest, ViewsOnAPageCloseItThroughItsBackHandler) {
    PageNavigator navigator(context, nullptr, namedPage("first"));
    const auto first = nearestPageBack(navigator.topPage());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->canGoBack()); // nothing under the first page

    navigator.push(namedPage("unit"));
    auto* view = new QLabel(navigator.topPage());
    const auto back = nearestPageBack(view);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->canGoBack());
    navigator.push(namedPage("lesson"));
    EXPECT_FALSE(back->canGoBack()); // covered: only the page on top goes back
    navigator.pop();
    back->goBack();
    EXPECT_EQ(navigator.routeNames(), QStringList({"first"}));
}

// A reading page's header: its back shows while the page can go back, and a press closes that
// page, never one that covers it.
TEST_F(PageNavigatorTest, AHeaderGoesBackForItsOwnPageOnly) {
    const auto headed = [](const QString& name, QPointer<BreadcrumbHeader>& header) {
        return AppPage{name, [name, &header](ScreenContext&) -> QWidget* {
                           auto* page = new QWidget;
                           auto* column = new QVBoxLayout(page);
                           BreadcrumbHeaderInput in;
                           in.title = name;
                           header = new BreadcrumbHeader(in);
                           column->addWidget(header);
                           return page;
                       }};
    };
    QPointer<BreadcrumbHeader> first, unit;
    PageNavigator navigator(context, nullptr, headed("first", first));
    navigator.resize(400, 600);
    navigator.show();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->backButton(), nullptr); // nothing under the first page

    navigator.push(headed("unit", unit));
    ASSERT_TRUE(unit);
    auto* back = qobject_cast<QAbstractButton*>(unit->backButton());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());

    navigator.push(namedPage("lesson"));
    back->click(); // covered: the lesson on top stays
    EXPECT_EQ(navigator.routeNames(), QStringList({"first", "unit", "lesson"}));
    navigator.pop();
    back->click();
    EXPECT_EQ(navigator.routeNames(), QStringList({"first"}));
}

TEST_F(PageNavigatorTest, OpenInTabWithoutTheShellOnlySwitchesTheTab) {
    auto ended = endOf(openInTab(context, AppTab::library, namedPage("lesson")));
    EXPECT_EQ(tabIndex(), 1);
    frames.drawFrame();
    EXPECT_TRUE(*ended);
}

TEST_F(PageNavigatorTest, OpenInTabLandsInTheNamedTabAfterTheFrame) {
    PageNavigator root(context, &rootNavigatorKey(), namedPage("shell"));
    PageNavigator home(context, &tabNavigatorKey(AppTab::home), namedPage("home"));
    PageNavigator library(context, &tabNavigatorKey(AppTab::library), namedPage("library"));
    PageNavigator more(context, &tabNavigatorKey(AppTab::more), namedPage("more"));
    setTabIndex(1);

    auto lesson = endOf(openInTab(context, AppTab::home, namedPage("lesson")));
    EXPECT_EQ(tabIndex(), 0);
    EXPECT_EQ(home.depth(), 1); // the shell shows the tab first
    frames.drawFrame();
    EXPECT_EQ(home.routeNames(), QStringList({"home", "lesson"}));
    EXPECT_EQ(library.depth(), 1);
    EXPECT_FALSE(*lesson); // waits for the page to be popped
    auto pdf = endOf(openInTab(context, AppTab::home, namedPage("pdf", PushKind::takeover)));
    frames.drawFrame();
    EXPECT_EQ(root.routeNames(), QStringList({"shell", "pdf"}));
    home.pop();
    EXPECT_TRUE(*lesson);

    more.push(namedPage("settings"));
    more.push(namedPage("about"));
    goTab(context, AppTab::more, true);
    EXPECT_EQ(more.routeNames(), QStringList({"more"}));
    EXPECT_EQ(tabIndex(), 2);
}

TEST_F(PageNavigatorTest, TransitionsRunOnTheAnimationClock) {
    ManualAnimationDriver clock;
    PageNavigator navigator(context, nullptr, namedPage("first"));
    navigator.resize(400, 300);
    navigator.show();

    navigator.push(namedPage("second"));
    EXPECT_TRUE(navigator.isTransitioning());
    clock.advanceBy(AppPageTransitionsBuilder::forwardDuration.count());
    EXPECT_FALSE(navigator.isTransitioning());

    navigator.pop();
    EXPECT_EQ(navigator.depth(), 1); // the stack changes at once; only the picture moves
    clock.advanceBy(219);
    EXPECT_TRUE(navigator.isTransitioning());
    clock.advanceBy(1);
    EXPECT_FALSE(navigator.isTransitioning());

    core::AppMotion::setUserReduced(true);
    navigator.push(namedPage("third"));
    EXPECT_FALSE(navigator.isTransitioning());
    EXPECT_TRUE(navigator.topPage()->isVisible());
    navigator.pop();
    EXPECT_FALSE(navigator.isTransitioning());
    EXPECT_TRUE(navigator.topPage()->isVisible());
}

// A solid page, to tell in a picture of the navigator which page shows where.
AppPage solidColourPage(QColor colour, const char* name) {
    return AppPage{QString::fromLatin1(name), [colour](ScreenContext&) -> QWidget* {
                       auto* page = new QWidget;
                       QPalette palette = page->palette();
                       palette.setColor(QPalette::Window, colour);
                       page->setPalette(palette);
                       page->setAutoFillBackground(true);
                       return page;
                   }};
}

TEST_F(PageNavigatorTest, ADeeperPageEntersFromTheStartSide) {
    const QColor below(0, 0, 255);
    const QColor entering(255, 0, 0);
    ManualAnimationDriver clock;
    for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        PageNavigator navigator(context, nullptr, solidColourPage(below, "below"));
        navigator.setLayoutDirection(direction);
        navigator.resize(400, 100);
        navigator.show();
        navigator.push(solidColourPage(entering, "entering"));
        // A quarter in, the entering page is still about ten pixels short of its place.
        clock.advanceBy(AppPageTransitionsBuilder::forwardDuration.count() / 4);
        const QImage frame = navigator.grab().toImage();
        const bool rtl = direction == Qt::RightToLeft;
        const int uncoveredX = rtl ? 395 : 4;
        const int coveredX = rtl ? 4 : 395;
        EXPECT_EQ(frame.pixelColor(uncoveredX, 50), below) << rtl;
        EXPECT_NE(frame.pixelColor(coveredX, 50), below) << rtl;
        clock.advanceBy(AppPageTransitionsBuilder::forwardDuration.count());
        EXPECT_EQ(navigator.grab().toImage().pixelColor(uncoveredX, 50), entering);
    }
}

TEST_F(PageNavigatorTest, TaggedWidgetsFlyBetweenTheirRectangles) {
    const auto pageWithCover = [](QRect where) {
        return AppPage{QStringLiteral("page"), [where](ScreenContext&) -> QWidget* {
                           auto* page = new QWidget;
                           auto* cover = new QWidget(page);
                           cover->setGeometry(where);
                           setHeroTag(cover, QStringLiteral("cover-3"));
                           return page;
                       }};
    };
    ManualAnimationDriver clock;
    PageNavigator navigator(context, nullptr, pageWithCover(QRect(10, 10, 40, 40)));
    navigator.resize(400, 300);
    navigator.show();

    navigator.push(pageWithCover(QRect(100, 50, 80, 80)));
    clock.advanceBy(AppPageTransitionsBuilder::forwardDuration.count() / 2);
    EXPECT_EQ(navigator.heroFlights(), QList<QRectF>({QRectF(55, 30, 60, 60)}));
    clock.advanceBy(AppPageTransitionsBuilder::forwardDuration.count());
    EXPECT_TRUE(navigator.heroFlights().isEmpty());

    core::AppMotion::setUserReduced(true);
    navigator.pop();
    EXPECT_TRUE(navigator.heroFlights().isEmpty());
}

} // namespace
} // namespace orva::ui
