// Signing in and moving through the shell prints no Qt warning: every frame of the onboarding
// screen's loading-to-list switch and of the tab switches is painted on the way.

#include "app_fixture.h"

#include "features/onboarding/onboarding_year_screen.h"
#include "features/shell/physics_shell.h"
#include "models/curriculum.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/section_header.h"
#include "ui/manual_animation_driver.h"
#include "ui/qt_warning_log.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Holds the school years back until the test opens the gate, so that their skeleton shows.
struct YearsHeldBackApi : AppFakeApi {
    core::SharedPromise<void> yearsGate;
    Task<QList<models::SchoolYear>> years() override {
        const auto gate = yearsGate;
        auto answer = AppFakeApi::years();
        co_await gate.future();
        co_return co_await std::move(answer);
    }
};

models::SchoolYear onboardingYear() {
    models::SchoolYear year;
    year.id = 3;
    year.slug = QStringLiteral("year-3");
    year.name = QStringLiteral("3AS");
    return year;
}

// Paints the window as the screen would, now and at every 16 ms step through `ms`.
void paintEachFrame(AppHarness& h, ui::ManualAnimationDriver& clock, int ms) {
    h.root->repaint();
    for (int t = 0; t < ms; t += 16) {
        clock.advanceBy(16);
        h.settle();
        h.root->repaint();
    }
}

TEST(QtWarnings, NoneFromSignInThroughOnboardingToTheShellAndItsTabs) {
    ui::QtWarningLog log;
    ui::ManualAnimationDriver clock;
    AppHarness h;
    auto api = std::make_shared<YearsHeldBackApi>();
    h.api = api;
    h.start();
    h.pastSplash();
    h.drawFrame();

    models::AppUser fresh = onboardedPupil();
    fresh.schoolYearId.reset();
    fresh.streamId.reset();
    h.api->answer(QStringLiteral("years"), QList<models::SchoolYear>{onboardingYear()});
    h.api->answer(QStringLiteral("login"),
                  models::AuthResult{QStringLiteral("token-8"), fresh, false, false});
    runTask(h.container()
                .notifierHandle(providers::authProvider)
                ->login(QStringLiteral("a@b.co"), QStringLiteral("secret1")));
    paintEachFrame(h, clock, 100); // the skeleton, shimmering
    api->yearsGate.setValue();
    h.settle();
    h.drawFrame();
    paintEachFrame(h, clock, 400); // the skeleton fades through to the list

    auto* onboarding = qobject_cast<features::onboarding::OnboardingYearScreen*>(h.authScreen());
    ASSERT_NE(onboarding, nullptr);
    onboarding->tapYear(3);
    models::AppUser done = fresh;
    done.schoolYearId = 3;
    h.api->answer(QStringLiteral("updateMe"), done);
    QTest::mouseClick(onboarding->bottomButton(), Qt::LeftButton);
    h.settle();
    h.drawFrame();
    paintEachFrame(h, clock, 400);

    auto* shell = h.app()->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    for (int tab : {1, 2, 0, 2}) {
        shell->select(tab);
        h.settle();
        paintEachFrame(h, clock, 400);
        EXPECT_EQ(shell->currentIndex(), tab);
    }
    EXPECT_TRUE(log.messages().isEmpty()) << log.text();
}

} // namespace
} // namespace orva::test::app
