// A pull on each page that refreshes runs the page's refresh once: the mouse drags the column
// down from its top past the pull's threshold, as a pupil does.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "ui/app_fonts_fixture.h"
#include "ui/manual_animation_driver.h"
#include "ui/widgets/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace orva::test::app {
namespace {

using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

// `at` is in the widget's own coordinates. `buttons` is what is still held after the event: the
// left button for a press or a move, none for a release. The event goes directly to `to`, whatever
// lies above it.
void sendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, to->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

TEST(PageRefresh, APullOnEachRefreshablePageRefreshesItOnce) {
    ui::test::ensureAppFonts();
    // A value already set in the environment wins; the source directory is only the fallback.
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    ui::ManualAnimationDriver clock;
    const char* const pages[] = {
        "QuizListScreen · loaded, long title",
        "QuizHistoryScreen · loaded, more pages",
        "MistakesScreen · two units",
        "DailyChallengeScreen · available",
        "QuizIntroScreen · with a draft",
        "UnitsScreen · loaded",
        "UnitScreen · loaded",
        "UnitSectionPage · lessons, over a page",
    };
    for (const char* name : pages) {
        const auto& catalogue = screenCatalogue();
        // Entries are found by their full name, decoded as UTF-8 because of the dot in it.
        // Renaming an entry in the catalogue fails here with that name.
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& e) {
            return e.name == QString::fromUtf8(name);
        });
        ASSERT_NE(entry, catalogue.end()) << name;
        CatalogueStage stage(*entry, arabicLightLook());
        QList<ui::PullToRefresh*> shown;
        int runs = 0;
        // Every pull is counted, hidden ones too, so a refresh set off on the wrong one shows up
        // in `runs`. Only the visible one is dragged, and there must be exactly one.
        for (auto* pull : stage.window().findChildren<ui::PullToRefresh*>()) {
            if (pull->isVisible())
                shown << pull;
            QObject::connect(pull, &ui::PullToRefresh::refreshed, [&runs] { ++runs; });
        }
        ASSERT_EQ(shown.size(), 1) << name;
        ui::PullToRefresh* pull = shown.first();
        QWidget* viewport = pull->child()->viewport();
        const QPointF from(viewport->width() / 2.0, 10);
        // Twice the threshold and a little more, so the pull passes even if just half of the drag
        // counts: for a threshold of 80 the pointer moves 164, and half of that is 82.
        const QPointF to = from + QPointF(0, 2 * pull->threshold() + 4);
        sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Moves both the animation clock and the stage's own clock, settling after each step, so
        // that the refresh and its indicator can finish before the checks.
        for (int i = 0; i < 4; ++i) {
            clock.advanceBy(400);
            stage.graph().clock().advance(core::Millis(1000));
            stage.settle();
        }
        EXPECT_FALSE(pull->isRefreshing()) << name;
        EXPECT_EQ(runs, 1) << name;
    }
}

} // namespace
} // namespace orva::test::app
