// Choosing the school year and stream as the pupil does: what is saved, the steps and their
// header, the bottom button in every situation, the empty and busy states, errors, back
// requests, and the current-year mark.

#include "../shell/study_graph.h"

#include "core/json/json.h"
#include "core/run_task.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/onboarding/onboarding_routes.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/onboarding/stream_chips.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/snack_bar_host.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::onboarding {
namespace {

using l10n::Tr;
using models::SchoolYear;
using test::study::schoolYear;
using test::study::StudyGraph;
using test::study::studyPupil;

// Years: 1 without streams, 2 with one stream (21), 3 with two (31, 32), 4 with 32 and 41.
QList<SchoolYear> someYears() {
    // Stream 32 is offered by both year 3 and year 4, so a switch between them can keep the
    // stream; 31 and 41 each belong to one year and cannot be kept.
    return {schoolYear(1, "1AS"), schoolYear(2, "2AS", {21}), schoolYear(3, "3AS", {31, 32}),
            schoolYear(4, "BAC", {32, 41})};
}

// First run: the screen is the gate's only page. Edit: pushed over a first page.
struct OnboardingHarness {
    // Declared before the navigator so that it outlives it: the navigator and its pages use the
    // graph's context and are destroyed first.
    StudyGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    OnboardingYearScreen* screen = nullptr;

    OnboardingHarness(OnboardingMode mode, models::AppUser user = studyPupil(),
                      QList<SchoolYear> years = someYears())
        : graph(user) {
        // The years must be set before a page exists, since the final settle lets the screen load
        // them.
        graph.api->answer("years", years);
        // The edit branch pushes a named route, which can be resolved once the routes are
        // installed.
        features::installOnboardingRoutes(graph.context->routes);
        if (mode == OnboardingMode::firstRun) {
            navigator = std::make_unique<ui::PageNavigator>(
                *graph.context, nullptr,
                ui::AppPage{QStringLiteral("gate"), [](ui::ScreenContext& c) -> QWidget* {
                                return new OnboardingYearScreen(c, OnboardingMode::firstRun);
                            }});
        } else {
            // The plain page below gives the edit screen something to return to: depth is 2 while
            // it is open and 1 after it closes.
            navigator = std::make_unique<ui::PageNavigator>(
                *graph.context, nullptr,
                ui::AppPage{QStringLiteral("more"),
                            [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
            navigator->push(ui::Routes::onboarding());
        }
        // Points at a page the navigator holds. After the screen has been popped, tests go through
        // the navigator instead.
        screen = qobject_cast<OnboardingYearScreen*>(navigator->topPage());
        navigator->resize(420, 900);
        navigator->show();
        graph.settle();
    }
    // What a press does depends on the state: with a year of several streams it moves to the
    // stream step, otherwise, or on that step, it saves.
    void press() {
        QTest::mouseClick(screen->bottomButton(), Qt::LeftButton);
        graph.settle();
    }
    QString label() const { return screen->bottomButton()->content().label; }
    // The pill is the current-year mark. Cards are counted from 0 in list order, so year 1 is card
    // 0 and year 2 is card 1.
    bool mine(int card) const { return screen->yearCards()[card]->state().pill.has_value(); }
};

TEST(OnboardingSave, AYearWithoutStreamsSendsAnExplicitNullStream) {
    OnboardingHarness h(OnboardingMode::firstRun);
    h.screen->tapYear(1);
    h.press();
    ASSERT_TRUE(h.graph.api->lastUpdate);
    const Json sent = h.graph.api->lastUpdate->toJson();
    EXPECT_EQ(sent.at("school_year_id"), 1);
    // The key is checked on its own because a missing stream_id and a null one are different
    // requests; the year has no stream, and the update must say so.
    ASSERT_TRUE(sent.contains("stream_id"));
    EXPECT_TRUE(sent.at("stream_id").is_null());
    EXPECT_FALSE(h.graph.container->read(providers::needsOnboardingProvider));
}

TEST(OnboardingSave, AOneStreamYearSavesItsStreamWithoutAStreamStepOrStepRow) {
    OnboardingHarness h(OnboardingMode::firstRun);
    // Card 1 is year 2. This goes through a real click, where other tests call tapYear directly.
    QTest::mouseClick(h.screen->yearCards()[1], Qt::LeftButton);
    h.graph.settle();
    EXPECT_EQ(h.screen->selectedYearId(), 2);
    EXPECT_FALSE(h.screen->stepHeader()->showsStepRow());
    // Year 2 has the single stream 21, so this press saves at once and the stream is filled in
    // without being asked for.
    h.press();
    EXPECT_FALSE(h.screen->onStreamStep());
    ASSERT_TRUE(h.graph.api->lastUpdate);
    EXPECT_EQ(h.graph.api->lastUpdate->schoolYearId, 2);
    EXPECT_EQ(h.graph.api->lastUpdate->streamId, 21);
}

TEST(OnboardingSave, TheStepRowCountsTwoStepsOnlyWhileAStreamStepMayFollow) {
    OnboardingHarness h(OnboardingMode::firstRun);
    // With no year chosen a stream step is still possible, so the row already reads step 1 of 2.
    // Year 2 rules the step out and hides the row; year 3 brings it back.
    ASSERT_TRUE(h.screen->stepHeader()->showsStepRow());
    EXPECT_EQ(h.screen->stepHeader()->stepText(),
              Tr::tr(u"onboarding.step", {{QStringLiteral("n"), 1}, {QStringLiteral("total"), 2}}));
    h.screen->tapYear(2);
    EXPECT_FALSE(h.screen->stepHeader()->showsStepRow());
    h.screen->tapYear(3);
    EXPECT_TRUE(h.screen->stepHeader()->showsStepRow());
    h.press();
    ASSERT_TRUE(h.screen->onStreamStep());
    EXPECT_EQ(h.screen->stepHeader()->stepText(),
              Tr::tr(u"onboarding.step", {{QStringLiteral("n"), 2}, {QStringLiteral("total"), 2}}));
    // On the second of two steps both segments of the track are full.
    EXPECT_EQ(h.screen->stepHeader()->track()->plan().fractions, (QList<double>{1.0, 1.0}));
}

TEST(OnboardingSave, ASwitchedYearKeepsTheStreamOnlyWhenItOffersTheSameId) {
    struct Case {
        qint64 year;
        std::optional<qint64> stream;
    };
    // From year 3 with stream 32.
    const Case cases[] = {{4, 32}, {3, 32}, {1, std::nullopt}, {2, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // A fresh screen for each case, so that a stream changed by one switch is not the starting
        // point of the next.
        OnboardingHarness h(OnboardingMode::edit, studyPupil(3, 32));
        h.screen->tapYear(c.year);
        EXPECT_EQ(h.screen->selectedStreamId(), c.stream);
    }
    OnboardingHarness h(OnboardingMode::edit, studyPupil(4, 41));
    // Year 3 has two streams and neither is 41, so the choice is cleared and not guessed.
    h.screen->tapYear(3);
    EXPECT_EQ(h.screen->selectedStreamId(), std::nullopt);
}

TEST(OnboardingSave, TheBottomButtonFollowsTheStepTheYearAndTheMode) {
    enum Situation { streamStep, multiStreamYear, oneStreamYear, noYear };
    struct Case {
        Situation situation;
        OnboardingMode mode;
        const char16_t* label;
        bool enabled;
    };
    // On first run the label is the same in every situation. In edit mode it says save where the
    // press would save, and continue where year 3 still has its stream step ahead.
    const Case cases[] = {
        {streamStep, OnboardingMode::firstRun, u"onboarding.continue", true},
        {streamStep, OnboardingMode::edit, u"common.save", true},
        {multiStreamYear, OnboardingMode::firstRun, u"onboarding.continue", true},
        {multiStreamYear, OnboardingMode::edit, u"onboarding.continue", true},
        {oneStreamYear, OnboardingMode::firstRun, u"onboarding.continue", true},
        {oneStreamYear, OnboardingMode::edit, u"common.save", true},
        {noYear, OnboardingMode::firstRun, u"onboarding.continue", false},
        {noYear, OnboardingMode::edit, u"common.save", false},
    };
    for (const Case& c : cases) {
        // Puts situation and mode into one number for the failure message: the tens are the
        // situation, so noYear gives 30 plus the mode.
        SCOPED_TRACE(static_cast<int>(c.situation) * 10 + static_cast<int>(c.mode));
        const bool withYear = c.situation != noYear;
        const qint64 year = c.situation == oneStreamYear ? 2 : 3;
        OnboardingHarness h(c.mode, withYear ? studyPupil(year, 31) : studyPupil());
        // The streamStep and multiStreamYear cases start from the same pupil, year 3 with stream
        // 31; this press is the only difference between them.
        if (c.situation == streamStep)
            h.press();
        EXPECT_EQ(h.screen->onStreamStep(), c.situation == streamStep);
        EXPECT_EQ(h.label(), Tr::tr(c.label));
        EXPECT_EQ(h.screen->bottomButton()->isEnabled(), c.enabled);
    }
    // On the stream step without a stream the button waits for one.
    OnboardingHarness h(OnboardingMode::firstRun, studyPupil(3));
    h.press();
    ASSERT_TRUE(h.screen->onStreamStep());
    EXPECT_FALSE(h.screen->bottomButton()->isEnabled());
    QTest::mouseClick(h.screen->streamChips()->chips()[1], Qt::LeftButton);
    EXPECT_EQ(h.screen->selectedStreamId(), 32);
    // The count covers the press that opened this step as well, so one click in total comes from
    // the chip alone.
    EXPECT_EQ(h.graph.haptics.clicks, 1);
    EXPECT_TRUE(h.screen->bottomButton()->isEnabled());
}

TEST(OnboardingStates, AnEmptyListShowsTheEmptyStateWithoutBarAndWithTheHintOnlyOnFirstRun) {
    for (const auto mode : {OnboardingMode::firstRun, OnboardingMode::edit}) {
        SCOPED_TRACE(static_cast<int>(mode));
        OnboardingHarness h(mode, studyPupil(), {});
        auto* empty = h.screen->body()->current()->findChild<ui::EmptyState*>();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->options().title.resolve(), Tr::tr(u"onboarding.empty"));
        EXPECT_EQ(empty->options().message.isEmpty(), mode == OnboardingMode::edit);
        // isVisibleTo asks whether the bar itself is hidden within the screen, whatever the state
        // of the window around it.
        EXPECT_FALSE(h.screen->bottomBar()->isVisibleTo(h.screen));
    }
}

TEST(OnboardingStates, TheFirstRunBarKeepsTheSignOutActionAtThePageInset) {
    for (const auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        OnboardingHarness h(OnboardingMode::firstRun);
        // Set on the navigator and inherited by the screen inside it.
        h.navigator->setLayoutDirection(dir);
        h.graph.settle();
        // Distances from the screen's left and right edges, both 0 for a widget that touches them;
        // QRect::right() lies one pixel inside the width, hence the extra one.
        const auto edges = [&h](const QWidget* w) {
            const QRect r(w->mapTo(h.screen, QPoint(0, 0)), w->size());
            return std::pair(r.left(), h.screen->width() - 1 - r.right());
        };
        // The action at the end edge lines up with the page's content below it.
        const auto [left, right] = edges(h.screen->signOutButton());
        const auto [headerLeft, headerRight] = edges(h.screen->stepHeader());
        // The end edge is the left one in right-to-left layouts. The action and the header below
        // it must both sit at the same inset there.
        EXPECT_EQ(dir == Qt::RightToLeft ? left : right, ui::AppSpacing::lg) << dir;
        EXPECT_EQ(dir == Qt::RightToLeft ? headerLeft : headerRight, ui::AppSpacing::lg) << dir;
    }
}

TEST(OnboardingStates, AnEditSaveSaysSavedAndClosesThePage) {
    OnboardingHarness h(OnboardingMode::edit, studyPupil(1));
    h.screen->tapYear(2);
    h.press();
    EXPECT_EQ(h.navigator->depth(), 1);
    // The message is looked up on the navigator because the page that caused it has closed by now.
    auto* snacks = ui::SnackBarHost::existing(h.navigator.get());
    ASSERT_NE(snacks, nullptr);
    EXPECT_EQ(snacks->currentText(), Tr::tr(u"onboarding.saved"));
}

TEST(OnboardingStates, ARateLimitedSaveCountsDownWithoutHoldingTheButton) {
    // Year 1 has no streams, so a single press goes straight to the save that fails.
    OnboardingHarness h(OnboardingMode::firstRun, studyPupil(1));
    h.graph.api->failures.insert(QStringLiteral("updateMe"),
                                 core::ApiException(core::ApiErrorCode::tooManyRequests,
                                                    {.retryAfter = std::chrono::seconds(30)}));
    h.press();
    ASSERT_TRUE(h.screen->errorBanner()->isVisibleTo(h.screen));
    EXPECT_EQ(h.screen->errorBanner()->secondsLeft(), 30);
    // One second on the test clock takes the wait from 30 to 29. The button stays enabled
    // meanwhile, and the chosen year is kept.
    h.graph.base.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(h.screen->errorBanner()->visibleText(),
              Tr::tr(u"auth.error.too_many_wait", {{QStringLiteral("n"), 29}}));
    EXPECT_TRUE(h.screen->bottomButton()->isEnabled());
    EXPECT_EQ(h.screen->selectedYearId(), 1);
    // A new selection clears the error.
    h.screen->tapYear(2);
    EXPECT_FALSE(h.screen->errorBanner()->isVisibleTo(h.screen));
}

TEST(OnboardingStates, WhileSavingNothingChangesTheSelectionStepOrSession) {
    {
        OnboardingHarness h(OnboardingMode::firstRun, studyPupil(1));
        // Holds the update unanswered until setValue, which keeps the screen in its saving state
        // for the checks between.
        h.graph.api->updateGate = core::SharedPromise<void>();
        h.press();
        EXPECT_TRUE(h.screen->bottomButton()->isBusy());
        h.screen->tapYear(2);
        QTest::mouseClick(h.screen->signOutButton(), Qt::LeftButton);
        h.graph.settle();
        EXPECT_EQ(h.screen->selectedYearId(), 1);
        EXPECT_EQ(h.graph.calls(QStringLiteral("logout")), 0);
        h.graph.api->updateGate->setValue();
        h.graph.settle();
        EXPECT_FALSE(h.screen->bottomButton()->isBusy());
    }
    OnboardingHarness h(OnboardingMode::edit, studyPupil(3, 31));
    h.press();
    ASSERT_TRUE(h.screen->onStreamStep());
    // Set after the first press, because that one merely moves to the stream step; the next press
    // is the save that is held.
    h.graph.api->updateGate = core::SharedPromise<void>();
    h.press();
    QTest::mouseClick(h.screen->streamChips()->chips()[1], Qt::LeftButton);
    EXPECT_FALSE(h.screen->backButton()->isEnabled());
    // True although nothing closes: the screen takes the back request itself, and the depth stays
    // 2.
    EXPECT_TRUE(h.navigator->maybePop());
    EXPECT_EQ(h.screen->selectedStreamId(), 31);
    EXPECT_TRUE(h.screen->onStreamStep());
    EXPECT_EQ(h.navigator->depth(), 2);
    // Lets the held save finish before the harness is torn down.
    h.graph.api->updateGate->setValue();
    h.graph.settle();
}

TEST(OnboardingStates, ABackRequestOnTheStreamStepReturnsToTheYearStep) {
    OnboardingHarness h(OnboardingMode::edit, studyPupil(3, 31));
    h.press();
    ASSERT_TRUE(h.screen->onStreamStep());
    // The first back request is used up by the step change, so the page stays on the stack and
    // stream 31 remains selected.
    EXPECT_TRUE(h.navigator->maybePop());
    EXPECT_FALSE(h.screen->onStreamStep());
    EXPECT_EQ(h.navigator->depth(), 2);
    EXPECT_EQ(h.screen->selectedStreamId(), 31);
    // On the year step the page closes as usual.
    h.navigator->maybePop();
    EXPECT_EQ(h.navigator->depth(), 1);
}

TEST(OnboardingStates, TheCurrentYearMarkFollowsTheSavedProfileNotTheSelection) {
    OnboardingHarness h(OnboardingMode::edit, studyPupil(1));
    EXPECT_TRUE(h.mine(0));
    // With the save refused, the profile still says year 1 while the selection says year 2, which
    // is what separates the mark from the selection.
    h.graph.api->failures.insert(QStringLiteral("updateMe"),
                                 core::ApiException(core::ApiErrorCode::serverError));
    h.screen->tapYear(2);
    h.press();
    EXPECT_TRUE(h.screen->errorBanner()->isVisibleTo(h.screen));
    EXPECT_TRUE(h.mine(0));
    EXPECT_FALSE(h.mine(1));
    EXPECT_EQ(h.screen->selectedYearId(), 2);

    // A saved change moves it.
    h.graph.api->failures.clear();
    models::UpdateMeRequest change;
    change.schoolYearId = 2;
    change.streamId = 21;
    // The profile is changed through the auth notifier, not the button: a successful save from the
    // screen would close the page, and its cards could no longer be checked.
    test::runTask(
        h.graph.container->notifierHandle(providers::authProvider)->updateProfile(change));
    h.graph.settle();
    EXPECT_FALSE(h.mine(0));
    EXPECT_TRUE(h.mine(1));

    // First run never marks.
    OnboardingHarness first(OnboardingMode::firstRun, studyPupil(1));
    // The pupil's saved year is 1, the same as in the edit case above, so the missing mark on card
    // 0 is due to the mode.
    EXPECT_FALSE(first.mine(0));
}

} // namespace
} // namespace orva::features::onboarding
