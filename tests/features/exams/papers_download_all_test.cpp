// Saving every paper of a list: what the control shows before, during and after a run, which
// items a run saves, the items it passes over, a failure that ends it, and leaving mid-run.
#include "exams_graph.h"

#include "core/run_task.h"
#include "features/exams/papers_download_all.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/snack_bar_host.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exams {
namespace {

using l10n::Tr;
using Look = PapersDownloadAll::Look;
using test::exams::ExamsGraph;
using test::exams::paper;

// Gives a test its own graph of fakes, a visible window and a spy on the window's snack bars.
// Member order matters: the window is declared after the graph and so destroyed before it, and
// with it the control, which was built on the graph's context.
struct DownloadAllTest : ::testing::Test {
    DownloadAllTest() {
        ui::AppMotion::setPlatformReduced(true);
        window.resize(420, 300);
        window.show();
        snacks = ui::SnackBarHost::of(&window);
        shown = std::make_unique<QSignalSpy>(snacks, &ui::SnackBarHost::shown);
        // The service's records are separate from the exams handed to control(), so a test can
        // change one side and leave the other as it was.
        for (qint64 id = 1; id <= 4; ++id)
            graph.api->records.insert(id, paper(id));
    }
    ~DownloadAllTest() override { ui::AppMotion::setPlatformReduced(false); }

    // The window's layout takes ownership of the control. Call it once per test, because a widget
    // accepts a single layout.
    PapersDownloadAll* control(const QList<models::Exam>& exams) {
        auto* all = new PapersDownloadAll(*graph.context, exams);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(all);
        layout->addStretch(1);
        graph.settle();
        return all;
    }
    // Puts a finished download in place before the control is built. The bytes come from memory,
    // so the service's call list stays empty.
    void save(const QString& key) {
        test::runTask(graph.container->notifierHandle(providers::downloadsProvider)
                          ->ensure({key, models::DownloadKind::exam, QStringLiteral("Old"),
                                    core::MemoryPdfSource{"%PDF-old", "o.pdf"}}));
        graph.settle();
    }
    // Returns with the run still pending when one of its calls is held, which lets a test look at
    // the control mid-run. The asserts leave this helper but not the test that called it.
    void press(PapersDownloadAll* all) {
        ASSERT_EQ(all->look(), Look::button);
        ASSERT_TRUE(all->button()->isEnabled());
        all->button()->click();
        graph.settle();
    }
    QStringList snackTexts() const {
        QStringList out;
        for (const QList<QVariant>& args : *shown)
            out << args.first().toString();
        return out;
    }
    // The pattern takes exam, examFile and examSolutionFile alike, in the order they were called.
    QStringList fileCalls() const {
        return graph.api->calls.filter(QRegularExpression(QStringLiteral("^exam")));
    }

    ExamsGraph graph;
    QWidget window;
    ui::SnackBarHost* snacks = nullptr;
    std::unique_ptr<QSignalSpy> shown;
};

TEST_F(DownloadAllTest, CountsThePapersThenSavesWhatIsMissingOneAfterTheOther) {
    // Paper 3 is already saved under the key the run would use, so it must not be counted or
    // fetched.
    save(QStringLiteral("exam-3-100"));
    models::Exam closed = paper(4);
    closed.isDownloadable = false;
    auto* all = control({paper(1, models::ExamType::test, true), paper(2), paper(3), closed});
    ASSERT_EQ(all->look(), Look::button);
    EXPECT_TRUE(all->isVisible());
    EXPECT_GE(all->height(), PapersDownloadAll::minHeight);
    EXPECT_EQ(all->button()->objectName(), QStringLiteral("exams.download_all"));
    // The label counts files to save, not papers: paper 1, its solution and paper 2 make 3. Paper
    // 3 is saved and paper 4 is closed.
    EXPECT_EQ(all->button()->content().label,
              Tr::tr(u"exams.download_all.action", {{QStringLiteral("n"), 3}}));

    // Held on its first item: the run shows done of total.
    graph.api->held.insert(QStringLiteral("exam:1"), core::SharedPromise<void>());
    press(all);
    EXPECT_EQ(all->look(), Look::running);
    EXPECT_EQ(all->done(), 0);
    EXPECT_EQ(all->total(), 3);
    EXPECT_EQ(all->statusText()->text(),
              Tr::tr(u"exams.download_all.running",
                     {{QStringLiteral("done"), 0}, {QStringLiteral("total"), 3}}));
    graph.api->held.value(QStringLiteral("exam:1")).setValue();
    graph.settle();

    // One record per exam; the paper, then its solution, then the next paper.
    EXPECT_EQ(fileCalls(), QStringList({"exam(1)", "examFile(1)", "examSolutionFile(1)", "exam(2)",
                                        "examFile(2)"}));
    // Three from the run and the one saved beforehand.
    EXPECT_EQ(graph.savedKeys().size(), 4);
    for (const char* key : {"exam-1-100", "examSolution-1-100", "exam-2-100", "exam-3-100"})
        EXPECT_TRUE(graph.savedKeys().contains(QLatin1String(key))) << key;
    // One message for the whole run, none for the single items.
    EXPECT_EQ(snackTexts(), QStringList({Tr::tr(u"exams.download_all.done")}));
    EXPECT_FALSE(all->running());
    EXPECT_EQ(all->look(), Look::saved);
    EXPECT_EQ(all->statusText()->text(), Tr::tr(u"exams.download_all.saved"));
}

TEST_F(DownloadAllTest, ACopyOfAnOlderVersionIsSavedAgainUnderTheNewKey) {
    // The paper's current key ends in 100, so a copy ending in 50 does not count as saved and the
    // button is still offered.
    save(QStringLiteral("exam-2-50"));
    auto* all = control({paper(2)});
    press(all);
    EXPECT_TRUE(graph.savedKeys().contains(QStringLiteral("exam-2-100")));
    EXPECT_EQ(all->look(), Look::saved);
}

TEST_F(DownloadAllTest, PapersTheServiceNoLongerOffersArePassedOver) {
    // The list's copy of paper 1 stays downloadable, so the control counts it and learns otherwise
    // from the record during the run.
    graph.api->records[1].isDownloadable = false; // the record says so
    graph.api->failing.insert(QStringLiteral("examFile:2"),
                              core::ApiException(core::ApiErrorCode::notDownloadable));
    graph.api->failing.insert(QStringLiteral("exam:3"),
                              core::ApiException(core::ApiErrorCode::notFound));
    auto* all = control({paper(1), paper(2), paper(3), paper(4)});
    press(all);
    // Papers 2 and 4. Paper 1 is stopped by its record, and for paper 3 the record itself is not
    // found.
    EXPECT_EQ(graph.calls(QStringLiteral("examFile")), 2); // not for the closed record
    // Three refusals in a row do not keep the run from reaching paper 4.
    EXPECT_EQ(graph.savedKeys(), QStringList({"exam-4-100"}));
    EXPECT_EQ(snackTexts(), QStringList({Tr::tr(u"exams.download_all.done")}));
    // The list's own papers still count as missing.
    EXPECT_EQ(all->look(), Look::button);
}

TEST_F(DownloadAllTest, AFailureEndsTheRunAndPressingAgainRetriesWhatIsLeft) {
    // Unlike notDownloadable and notFound, which are passed over, a server error ends the run.
    const core::ApiException down(core::ApiErrorCode::serverError);
    graph.api->failing.insert(QStringLiteral("examFile:2"), down);
    auto* all = control({paper(1), paper(2), paper(3)});
    press(all);
    EXPECT_EQ(graph.savedKeys(), QStringList({"exam-1-100"}));
    // The records of papers 1 and 2; paper 3 is not asked for.
    EXPECT_EQ(graph.calls(QStringLiteral("exam")), 2) << "nothing after the failure";
    EXPECT_EQ(snackTexts(), QStringList({l10n::errorText(down)}));
    EXPECT_FALSE(all->running());
    EXPECT_EQ(all->look(), Look::button);

    graph.api->failing.clear();
    press(all);
    // Papers 1 and 2 in the first run, then 2 and 3 in the second.
    EXPECT_EQ(graph.calls(QStringLiteral("examFile")), 4) << "paper 1 is not fetched again";
    EXPECT_EQ(graph.savedKeys().size(), 3);
    // The spy still holds the first run's error, so the last text is the one to check.
    EXPECT_EQ(snackTexts().constLast(), Tr::tr(u"exams.download_all.done"));
}

TEST_F(DownloadAllTest, LeavingStopsTheRunBeforeTheNextItemWithoutAMessage) {
    // Paper 1 goes through and the run waits on the record of paper 2, which is why done() is 1
    // below.
    graph.api->held.insert(QStringLiteral("exam:2"), core::SharedPromise<void>());
    auto* all = control({paper(1), paper(2), paper(3)});
    press(all);
    EXPECT_EQ(all->done(), 1);
    delete all;
    // The held call is answered after the control is gone, so the run resumes without it and has
    // to stop quietly.
    graph.api->held.value(QStringLiteral("exam:2")).setValue();
    graph.settle();
    // The records of papers 1 and 2. Whether paper 2 itself is still saved is left open here.
    EXPECT_EQ(graph.calls(QStringLiteral("exam")), 2);
    EXPECT_TRUE(graph.savedKeys().contains(QStringLiteral("exam-1-100")));
    EXPECT_FALSE(graph.savedKeys().contains(QStringLiteral("exam-3-100")));
    EXPECT_TRUE(snackTexts().isEmpty());
}

TEST_F(DownloadAllTest, WithoutPapersToSaveItTakesNoRoom) {
    models::Exam noFile = paper(1);
    noFile.hasFile = false;
    auto* all = control({noFile});
    EXPECT_EQ(all->look(), Look::none);
    EXPECT_FALSE(all->isVisible());
    // The same control works out its look again from the new list and becomes visible.
    all->setExams({paper(2)});
    EXPECT_TRUE(all->isVisible());
    EXPECT_EQ(all->look(), Look::button);
}

} // namespace
} // namespace orva::features::exams
