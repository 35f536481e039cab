// The summary is reachable from the running app: opened over the shell on the home tab, its
// PDF bar opens the PDF viewer.

#include "app_fixture.h"

#include "features/documents/pdf_viewer_screen.h"
#include "features/summary/summary_actions.h"
#include "features/summary/summary_screen.h"
#include "ui/kit/kit_button.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

TEST(SummaryReach, FromTheHomeTabToTheSummaryAndOnToItsPdf) {
    AppHarness h;
    models::SummaryDetail summary;
    summary.id = 5;
    summary.title = QStringLiteral("Ohm");
    summary.hasPdf = true;
    // The summary has a PDF that may not be downloaded, and its bar must still be there and open
    // the viewer.
    summary.isDownloadable = false;
    h.api->answer(QStringLiteral("summary"), summary);
    // The PDF is handed over as bytes in memory with a file name, so the viewer opens without a
    // real file.
    h.api->answer(QStringLiteral("summaryPdf"),
                  core::PdfSource(core::MemoryPdfSource{"%PDF-1.4", "ohm.pdf"}));
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(h.authScreen(), nullptr);

    // Opening from the shell's own screen puts the summary on the app's root navigator, which is
    // why the checks below read h.navigator() and not the home tab's.
    auto opened =
        launch(ui::AppNav::open(*h.authScreen(), ui::Routes::summary(ui::SummaryById{5})));
    h.settle();
    h.drawFrame();
    ASSERT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("summary"));
    auto* screen = dynamic_cast<features::summary::SummaryScreen*>(h.navigator()->topPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->actionBar(), nullptr);

    screen->actionBar()->button()->click();
    // The tap sets off work that can queue further work, so several rounds are run before the top
    // page is read.
    for (int i = 0; i < 5; ++i)
        h.settle();
    EXPECT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("pdf"));
    EXPECT_NE(dynamic_cast<features::documents::PdfViewerScreen*>(h.navigator()->topPage()),
              nullptr)
        << "the viewer, not a placeholder";
    // Closes the viewer first and then the summary, settling after each pop so that neither page
    // is still open when the harness goes.
    h.navigator()->pop();
    h.settle();
    h.navigator()->pop();
    h.settle();
}

} // namespace
} // namespace orva::test::app
