// The lab is reached as a pupil reaches it: the home tab's lab tile opens the list of the
// pupil's year, a row opens its experiment, the stage's button its full screen, and back again,
// by mouse and by keys alone.

#include "app_fixture.h"

#include "features/home/home_screen.h"
#include "features/lab/experiment_fullscreen_screen.h"
#include "features/lab/experiment_screen.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/sim_controls.h"
#include "features/lab/virtual_lab_screen.h"
#include "features/shell/physics_shell.h"
#include "providers/backend_providers.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/focus_keys.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

models::YearDetail labYear() {
    models::YearDetail detail;
    detail.year.id = 3;
    detail.year.slug = QStringLiteral("bac");
    detail.year.name = QStringLiteral("Bac");
    models::UnitSummary unit;
    unit.id = 7;
    unit.schoolYearId = 3;
    unit.number = 1;
    unit.title = QStringLiteral("Electricity");
    detail.units << unit;
    return detail;
}

struct LabReach {
    AppHarness h;
    features::shell::PhysicsShell* shell = nullptr;

    LabReach() {
        ui::AppMotion::setPlatformReduced(true); // pages come and go at once
        models::SchoolYear year = labYear().year;
        year.unitsCount = 1;
        h.api->answer(QStringLiteral("years"), QList<models::SchoolYear>{year});
        h.api->answer(QStringLiteral("year"), labYear());
        models::ExperimentSummary summary;
        summary.id = 1;
        summary.slug = QStringLiteral("rc-circuit");
        summary.title = QStringLiteral("Charging a capacitor");
        summary.category = models::LabCategory::electricity;
        summary.schoolYearId = 3;
        summary.unitId = 7;
        h.api->answer(QStringLiteral("experiments"), QList<models::ExperimentSummary>{summary});
        models::ExperimentDetail detail;
        detail.id = 1;
        detail.slug = summary.slug;
        detail.title = summary.title;
        detail.category = summary.category;
        h.api->answer(QStringLiteral("experiment"), detail);
        // The stage as a still picture: the renderer's own threads are not what is tested.
        h.extraOverrides << providers::fakeMediaProvider.overrideWithValue(true);
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        shell = h.root->findChild<features::shell::PhysicsShell*>();
    }
    ui::PageNavigator* home() const { return shell->tabNavigator(AppTab::home); }
    QString top() const { return home()->routeNames().constLast(); }
    template <class T> T* topAs() const { return dynamic_cast<T*>(home()->topPage()); }
    // Full screen covers the shell: it goes on the window's own navigator.
    features::lab::ExperimentFullscreenScreen* fullScreen() const {
        ui::PageNavigator* root = ui::rootNavigatorKey().navigator();
        return root ? dynamic_cast<features::lab::ExperimentFullscreenScreen*>(root->topPage())
                    : nullptr;
    }
    // As the pointer does: to the widget on top at that point.
    void tap(QWidget* w) {
        const QPoint at = w->rect().center();
        QWidget* target = w->childAt(at);
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {},
                          target ? target->mapFrom(w, at) : at);
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : h.root.get();
        QTest::keyClick(target, k, mods);
        settle();
    }
    void settle() {
        h.settle();
        h.drawFrame();
        h.advance(std::chrono::milliseconds(500));
    }
    // Tabs until the focused widget, or one it lies in, is named `name`.
    QWidget* tabTo(const QString& name, int limit = 80) {
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (w->objectName() == name)
                    return w;
        }
        return nullptr;
    }
};

TEST(LabReach, FromTheHomeTileToAnExperimentItsFullScreenAndBackByMouse) {
    LabReach r;
    ASSERT_NE(r.shell, nullptr);
    auto* tile = r.home()->findChild<QWidget*>(QStringLiteral("home.lab"));
    ASSERT_NE(tile, nullptr);
    r.tap(tile);
    auto* list = r.topAs<features::lab::VirtualLabScreen>();
    ASSERT_NE(list, nullptr) << r.top().toStdString();
    ASSERT_EQ(list->rows().size(), 1);

    r.tap(list->rows().front());
    auto* page = r.topAs<features::lab::ExperimentScreen>();
    ASSERT_NE(page, nullptr) << r.top().toStdString();
    ASSERT_EQ(page->body(), features::lab::ExperimentScreen::Body::guided);

    r.tap(page->guided()->stageHeader()->stage()->fullscreenButton());
    auto* full = r.fullScreen();
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->view(), nullptr);

    r.tap(full->view()->closeButton());
    EXPECT_EQ(r.fullScreen(), nullptr);
    EXPECT_EQ(r.topAs<features::lab::ExperimentScreen>(), page);
    r.home()->pop();
    r.settle();
    EXPECT_EQ(r.topAs<features::lab::VirtualLabScreen>(), list);
}

TEST(LabReach, TheSameWayByKeysAlone) {
    LabReach r;
    ASSERT_NE(r.shell, nullptr);
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    ASSERT_NE(r.tabTo(QStringLiteral("home.lab")), nullptr);
    r.key(Qt::Key_Return);
    ASSERT_NE(r.topAs<features::lab::VirtualLabScreen>(), nullptr) << r.top().toStdString();

    ASSERT_NE(r.tabTo(QStringLiteral("lab-row-rc-circuit")), nullptr);
    r.key(Qt::Key_Return);
    // The page keeps the window active: nothing in it comes up as a window of its own.
    EXPECT_EQ(QApplication::activeWindow(), r.h.root.get());
    auto* page = r.topAs<features::lab::ExperimentScreen>();
    ASSERT_NE(page, nullptr) << r.top().toStdString();

    ASSERT_NE(r.tabTo(QStringLiteral("lab-fullscreen")), nullptr);
    r.key(Qt::Key_Space);
    ASSERT_NE(r.fullScreen(), nullptr);

    r.key(Qt::Key_Escape); // leaves full screen
    EXPECT_EQ(r.fullScreen(), nullptr);
    EXPECT_EQ(r.topAs<features::lab::ExperimentScreen>(), page);
    r.key(Qt::Key_Escape); // the page
    EXPECT_NE(r.topAs<features::lab::VirtualLabScreen>(), nullptr) << r.top().toStdString();
    r.key(Qt::Key_Escape); // the list
    EXPECT_EQ(r.home()->depth(), 1);
}

// The data card's tabs swap the panel under them: the new panel's controls come next under Tab,
// not after the rest of the page.
TEST(LabReach, DataTabsHandTabToThePanelTheyShow) {
    LabReach r;
    ASSERT_NE(r.shell, nullptr);
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    ASSERT_NE(r.tabTo(QStringLiteral("home.lab")), nullptr);
    r.key(Qt::Key_Return);
    ASSERT_NE(r.tabTo(QStringLiteral("lab-row-rc-circuit")), nullptr);
    r.key(Qt::Key_Return);
    auto* page = r.topAs<features::lab::ExperimentScreen>();
    ASSERT_NE(page, nullptr) << r.top().toStdString();
    auto* data = page->findChild<features::lab::LabDataSection*>();
    ASSERT_NE(data, nullptr);
    QWidget* tabs = r.tabTo(QStringLiteral("lab-data-tabs"));
    ASSERT_NE(tabs, nullptr);
    QWidget* params = data->content();
    ASSERT_NE(params, nullptr);
    ASSERT_NE(ui::firstFocusWithin(params), nullptr) << "the parameters have no control";

    // The arrow towards the next segment points left in a right-to-left layout.
    const bool ltr = tabs->layoutDirection() == Qt::LeftToRight;
    const Qt::Key next = ltr ? Qt::Key_Right : Qt::Key_Left;
    const Qt::Key previous = ltr ? Qt::Key_Left : Qt::Key_Right;
    for (const Qt::Key k : {next, previous}) {
        r.key(k);
        ASSERT_NE(data->content(), nullptr);
        r.key(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (ui::firstFocusWithin(data->content())) {
            EXPECT_TRUE(data->content()->isAncestorOf(now))
                << "Tab left the panel for " << now->metaObject()->className() << " "
                << now->objectName().toStdString();
        }
        r.key(Qt::Key_Backtab);
        EXPECT_TRUE(tabs->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == tabs);
    }
    EXPECT_NE(data->content(), params) << "the parameters were not built again";
}

// Space on the switch position already chosen keeps it chosen, for the eye and for a screen
// reader alike.
TEST(LabReach, TheChosenSwitchPositionStaysChosenWhenPressedAgain) {
    LabReach r;
    ASSERT_NE(r.shell, nullptr);
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    ASSERT_NE(r.tabTo(QStringLiteral("home.lab")), nullptr);
    r.key(Qt::Key_Return);
    ASSERT_NE(r.tabTo(QStringLiteral("lab-row-rc-circuit")), nullptr);
    r.key(Qt::Key_Return);
    auto* page = r.topAs<features::lab::ExperimentScreen>();
    ASSERT_NE(page, nullptr) << r.top().toStdString();
    QList<QAbstractButton*> chips;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QStringLiteral("lab-opt-")))
            chips << b;
    ASSERT_GE(chips.size(), 2);
    for (QAbstractButton* chip : chips) {
        chip->setFocus(Qt::TabFocusReason);
        r.key(Qt::Key_Space); // chooses it
        r.key(Qt::Key_Space); // again
        for (QAbstractButton* other : chips)
            EXPECT_EQ(other->isChecked(), other == chip)
                << "after choosing " << chip->objectName().toStdString() << " twice, "
                << other->objectName().toStdString();
    }
}

} // namespace
} // namespace orva::test::app
