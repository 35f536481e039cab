// A paper's action sheet and the saving of one paper: what the sheet offers, what each choice
// does, and that a dismissed sheet or a choice made after the list went does nothing.
#include "exams_graph.h"

#include "features/exams/exam_actions.h"
#include "features/exams/exam_cards.h"
#include "features/exams/exam_lists.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/snack_bar_host.h"

#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::exams {
namespace {

using l10n::Tr;
using test::exams::ExamsGraph;
using test::exams::paper;

TEST(ExamActionsSheet, OffersWhatThePaperAllows) {
    struct Case {
        bool canDownload, downloaded, solution;
        QStringList tiles;
        QList<bool> enabled;
    };
    const QString open = QStringLiteral("exams.actions.open");
    const QString download = QStringLiteral("exams.actions.download");
    const QString saved = QStringLiteral("exams.actions.downloaded");
    const QString solution = QStringLiteral("exams.actions.solution");
    const Case cases[] = {
        {true, false, true, {open, download, solution}, {true, true, true}},
        {true, true, false, {open, saved}, {true, false}},
        {false, true, true, {open, solution}, {true, true}},
        {false, false, false, {open}, {true}},
    };
    for (const Case& c : cases) {
        // Each tile's object name is its translation key, so one list checks both which tiles are
        // there and their order.
        ExamActionsSheet sheet(paper(1, models::ExamType::test, c.solution), c.canDownload,
                               c.downloaded);
        QStringList names;
        QList<bool> enabled;
        for (ExamActionTile* tile : sheet.tiles()) {
            names << tile->objectName();
            enabled << tile->isEnabled();
            EXPECT_GE(tile->sizeHint().height(), ExamActionTile::minHeight);
        }
        EXPECT_EQ(names, c.tiles);
        EXPECT_EQ(enabled, c.enabled);
    }
}

// Shows one paper in a navigator and follows what its action sheet does, through the route names,
// the calls that reach the service and the snack bar texts. The page is an empty widget, so row()
// can give it a layout of its own.
struct ExamActionsTest : ::testing::Test {
    ExamActionsTest() {
        // Holds for the whole process. With reduced motion a sheet opens and closes within
        // settle(); the destructor turns it off again for the tests that follow.
        ui::AppMotion::setPlatformReduced(true);
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("exams"), [](ui::ScreenContext&) { return new QWidget; }});
        navigator->resize(420, 800);
        navigator->show();
        graph.settle();
        snacks = ui::SnackBarHost::of(navigator.get());
        shown = std::make_unique<QSignalSpy>(snacks, &ui::SnackBarHost::shown);
    }
    ~ExamActionsTest() override { ui::AppMotion::setPlatformReduced(false); }

    // A widget takes only one layout, so before a second call on the same page the first layout
    // has to be deleted. The page owns the item.
    ExamItem* row(const models::Exam& exam) {
        auto* item = new ExamItem(*graph.context, exam);
        auto* layout = new QVBoxLayout(navigator->topPage());
        layout->addWidget(item);
        graph.settle();
        return item;
    }
    // Looks in the topmost modal route and gives null when none is open, which is also how the
    // tests tell that a sheet has closed.
    ExamActionsSheet* sheet() const {
        const auto routes = ui::ModalRoute::routesOf(navigator.get());
        return routes.isEmpty() ? nullptr : routes.last()->findChild<ExamActionsSheet*>();
    }
    void choose(const char* tile) {
        ASSERT_NE(sheet(), nullptr);
        auto* button = sheet()->findChild<ExamActionTile*>(QLatin1String(tile));
        ASSERT_NE(button, nullptr);
        button->click();
        graph.settle();
    }
    QString top() const { return navigator->routeNames().constLast(); }
    QStringList snackTexts() const {
        QStringList out;
        // The signal's first argument is the text shown, so this lists the messages in the order
        // they appeared since the fixture was made.
        for (const QList<QVariant>& args : *shown)
            out << args.first().toString();
        return out;
    }

    ExamsGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    // Belongs to the navigator and is not deleted here.
    ui::SnackBarHost* snacks = nullptr;
    std::unique_ptr<QSignalSpy> shown;
};

TEST_F(ExamActionsTest, DismissedNothingHappensChosenTheSolutionOpens) {
    ExamItem* item = row(paper(7, models::ExamType::exam, true));
    // The context-menu key does what a long press does.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), QPoint(4, 4));
    QCoreApplication::sendEvent(item->card(), &menu);
    graph.settle();
    ASSERT_NE(sheet(), nullptr);
    ui::ModalRoute::routesOf(navigator.get()).last()->dismiss();
    graph.settle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(top(), QStringLiteral("exams"));
    // Neither opening the sheet nor dismissing it may reach the service; a failure prints the
    // calls that did.
    EXPECT_EQ(graph.api->calls.size(), 0) << graph.api->calls.join(u' ').toStdString();

    item->showActions();
    graph.settle();
    choose("exams.actions.solution");
    EXPECT_EQ(top(), QStringLiteral("exam-pdf"));
    auto* opened = dynamic_cast<ui::PlaceholderPage*>(navigator->topPage());
    ASSERT_NE(opened, nullptr);
    // The placeholder page writes out its route's arguments, which is how the test sees that paper
    // 7 was opened at its solution.
    EXPECT_TRUE(opened->details().contains(QStringLiteral("id 7")));
    EXPECT_TRUE(opened->details().endsWith(QStringLiteral("tab solution")))
        << opened->details().toStdString();
    EXPECT_TRUE(graph.savedKeys().isEmpty());
}

TEST_F(ExamActionsTest, SavingKeepsThePaperAloneAndSaysSo) {
    ExamItem* item = row(paper(7, models::ExamType::exam, true));
    item->showActions();
    graph.settle();
    choose("exams.actions.download");
    EXPECT_EQ(graph.savedKeys(), QStringList({"exam-7-100"}));
    // This paper has a solution, yet the save fetches the paper's own file only.
    EXPECT_EQ(graph.calls(QStringLiteral("examSolutionFile")), 0);
    EXPECT_EQ(snackTexts(),
              QStringList({Tr::tr(u"exams.actions.downloading"),
                           Tr::tr(u"exams.download.done",
                                  {{QStringLiteral("title"), QStringLiteral("Paper 7")}})}));
    // The card already on screen has to learn of the save without being built again, and the user
    // stays on the list.
    EXPECT_TRUE(item->card()->downloaded());
    EXPECT_EQ(top(), QStringLiteral("exams"));

    // Saved now: the sheet shows the saved mark in place of the button.
    item->showActions();
    graph.settle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->findChild<ExamActionTile*>(QStringLiteral("exams.actions.download")),
              nullptr);
    auto* mark = sheet()->findChild<ExamActionTile*>(QStringLiteral("exams.actions.downloaded"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isEnabled());
}

TEST_F(ExamActionsTest, AFailedSaveTellsTheServicesError) {
    core::ApiException refused(core::ApiErrorCode::serverError);
    // The failure is set for one call and one paper, so the name and the id together have to match
    // the request.
    graph.api->failing.insert(QStringLiteral("examFile:7"), refused);
    ExamItem* item = row(paper(7));
    item->showActions();
    graph.settle();
    choose("exams.actions.download");
    EXPECT_TRUE(graph.savedKeys().isEmpty());
    // The first message appears before the request is answered, so it stays in the list and the
    // error follows it.
    EXPECT_EQ(snackTexts(),
              QStringList({Tr::tr(u"exams.actions.downloading"), l10n::errorText(refused)}));
}

TEST_F(ExamActionsTest, AChoiceMadeAfterTheListWentDoesNothing) {
    for (const char* tile : {"exams.actions.open", "exams.actions.download"}) {
        ExamItem* item = row(paper(7));
        item->showActions();
        graph.settle();
        ASSERT_NE(sheet(), nullptr);
        // Deleting the layout leaves its widgets alone, so the item is deleted separately. The
        // sheet is held by the navigator's modal route and stays open without the item, which is
        // the state the choice is then made in. It also frees the page for the next round's
        // layout.
        delete navigator->topPage()->layout();
        delete item;
        choose(tile);
        EXPECT_EQ(top(), QStringLiteral("exams")) << tile;
        EXPECT_EQ(graph.calls(QStringLiteral("examFile")), 0) << tile;
        // The spy is not cleared between rounds, so this covers both choices: not even the message
        // that a download has started may show.
        EXPECT_TRUE(snackTexts().isEmpty()) << tile;
    }
}

} // namespace
} // namespace orva::features::exams
