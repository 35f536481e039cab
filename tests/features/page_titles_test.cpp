// Every page frame that moved onto the kit's app bar puts its title at the same height, and
// its back arrow at the start edge, pointing there.

#include "shell/study_graph.h"

#include "features/auth/widgets/auth_bar_page.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "l10n/tr.h"
#include "ui/kit/account_page.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/widgets/page_back.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace orva::features {
namespace {

// The name goes into the failure messages. The builder returns a new page without a parent, which
// the test's layout then hands to the host; of the builders listed below, just the onboarding one
// uses the context.
struct Frame {
    const char* name;
    std::function<QWidget*(ui::ScreenContext&)> build;
};

TEST(PageTitles, EveryFrameShowsItsTitleAtOneHeightWithTheBackArrowAtTheStart) {
    test::study::StudyGraph graph(test::study::studyPupil());
    const QList<Frame> frames = {
        {"account page",
         [](ui::ScreenContext&) { return new ui::AccountPage(ui::LiveText("more.title")); }},
        {"settings frame",
         [](ui::ScreenContext&) {
             return new ui::ScrollPage(
                 ui::ScrollPageOptions::titled(ui::LiveText("settings.title")));
         }},
        {"auth bar page",
         [](ui::ScreenContext&) {
             return new auth::AuthBarPage(ui::LiveText("auth.forgot.title"), new QWidget);
         }},
        {"onboarding",
         [](ui::ScreenContext& c) {
             return new onboarding::OnboardingYearScreen(c, onboarding::OnboardingMode::edit);
         }},
        {"placeholder",
         [](ui::ScreenContext&) {
             return new ui::PlaceholderPage(QStringLiteral("QuizScreen"), QStringLiteral("quiz"));
         }},
    };
    for (const Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
        // Empty again for each direction, so frames are compared with others laid out the same
        // way, never across directions.
        std::optional<int> titleCentre;
        for (const Frame& frame : frames) {
            // On the stack, so that the end of the iteration deletes the host together with the
            // page its layout has reparented to it.
            QWidget host;
            host.setLayoutDirection(dir);
            // Back handling sits on the host, not the page, and is in place before the page is
            // built; the checks below expect a visible back button.
            ui::setPageBack(&host, {[] { return true; }, [] {}});
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget* page = frame.build(*graph.context);
            layout->addWidget(page);
            host.resize(400, 700);
            host.show();
            graph.settle();
            QCoreApplication::processEvents();

            auto* bar = page->findChild<ui::AppBar*>();
            ASSERT_NE(bar, nullptr) << frame.name;
            const QWidget* title = bar->titleView();
            // Measured in host coordinates, since the frames may nest their bars at different
            // depths.
            const int centre = title->mapTo(&host, title->rect().center()).y();
            // The first frame supplies the reference height that the later ones must match to the
            // pixel.
            if (!titleCentre)
                titleCentre = centre;
            EXPECT_EQ(centre, *titleCentre) << frame.name;
            EXPECT_EQ(bar->height(), ui::AppBar::toolbarHeight) << frame.name;

            ui::IconButton* back = bar->backButton();
            ASSERT_NE(back, nullptr) << frame.name;
            ASSERT_TRUE(back->isVisible()) << frame.name;
            const int x = back->mapTo(&host, back->rect().center()).x();
            // The host is 400 wide, so the arrow's centre must lie within 100 of the start edge:
            // past 300 in right-to-left, under 100 in left-to-right.
            EXPECT_TRUE(dir == Qt::RightToLeft ? x > 300 : x < 100) << frame.name;
            EXPECT_EQ(back->icon().ligature, QStringLiteral("arrow_back")) << frame.name;
            // The ligature is the same in both directions; the mirrored flag is what turns the
            // arrow toward the right edge.
            EXPECT_EQ(back->state().mirrored, dir == Qt::RightToLeft) << frame.name;
        }
    }
}

TEST(PageTitles, ThePlaceholderSaysComingSoonAndNeverItsRouteName) {
    ui::PlaceholderPage page(QStringLiteral("QuizScreen"), QStringLiteral("quiz — id 3"));
    EXPECT_EQ(page.notice()->text(), l10n::Tr::tr(u"common.coming_soon"));
    // The search is recursive, so it covers texts nested at any depth in the page. Both spellings
    // are tried because contains() is case-sensitive by default.
    for (const ui::KitText* text : page.findChildren<ui::KitText*>()) {
        EXPECT_FALSE(text->text().contains(QStringLiteral("Quiz"))) << text->text().toStdString();
        EXPECT_FALSE(text->text().contains(QStringLiteral("quiz"))) << text->text().toStdString();
    }
}

} // namespace
} // namespace orva::features
