// The mind-map page: which title shows, when the details sheet comes, which map is drawn,
// resetting the view, a summary without a map, and sharing.
#include "features/reviews/mind_map_screen.h"
#include "features/reviews/reviews_routes.h"
#include "features/reviews/widgets/review_title.h"

#include "l10n/tr.h"
#include "reviews_graph.h"
#include "ui/app_fonts_fixture.h"
#include "ui/blocks/block_views.h"
#include "ui/blocks/content_views.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/platform/share_sheet_provider.h"
#include "ui/widgets/snack_bar_host.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::reviews {
namespace {

using l10n::Tr;

// Opens the mind-map page on a prepared summary and checks what it builds from the summary's
// blocks and from the title given in the route. The fixture puts this share sheet in place of the
// platform's, so a share ends in two string lists the test can read. Text and subject are recorded
// before the optional failure is thrown, so a failed attempt is recorded too. Animations run on a
// manual driver and the graph is settled around them, so the page is at rest when a test looks at
// it.
struct RecordingShareSheet : platform::ShareSheet {
    bool fails = false;
    QStringList texts, subjects;
    QCoro::Task<void> share(QString text, QString subject) override {
        texts << text;
        subjects << subject;
        if (fails)
            throw platform::ShareUnavailable();
        co_return;
    }
};

// Walks every descendant, not the widget itself, and tests each with dynamic_cast, which works for
// a T that has no Q_OBJECT macro of its own.
template <class T> int countOf(const QWidget* inside) {
    int n = 0;
    for (QWidget* w : inside->findChildren<QWidget*>())
        n += dynamic_cast<T*>(w) != nullptr;
    return n;
}

// A root with one child, the smallest tree that has a branch; the root's label tells the maps
// apart.
models::MindmapBlock mapOf(const char* root) {
    return models::MindmapBlock{
        models::MindNode{QString::fromUtf8(root), {{QStringLiteral("child"), {}}}}};
}

// The kind is mindmap whatever the blocks are, so a summary of that kind without any map can be
// built as well. The id 21 is the one open() puts in the route.
models::SummaryDetail summaryOf(QString title, QList<models::ContentBlock> blocks) {
    models::SummaryDetail s;
    s.id = 21;
    s.kind = models::SummaryKind::mindmap;
    s.title = std::move(title);
    s.blocks = std::move(blocks);
    return s;
}

struct MindMapScreenTest : ::testing::Test {
    // The override captures the share sheet while the graph is being built, so sharing has to be
    // declared before graph: members are initialised in the order of their declaration, not in
    // that of this list.
    MindMapScreenTest()
        : graph(models::AppConfigData{}, {ui::shareSheetProvider.overrideWithValue(
                                             std::shared_ptr<platform::ShareSheet>(sharing))}) {}
    void SetUp() override { ui::test::ensureAppFonts(); }

    void open(models::SummaryDetail summary, std::optional<QString> title) {
        graph.api->answer(QStringLiteral("summary"), std::move(summary));
        installReviewsRoutes(graph.context->routes);
        // Destroying the old navigator first keeps two of them from holding the root key at once
        // when a test opens the page twice.
        navigator.reset();
        navigator = std::make_unique<ui::PageNavigator>(*graph.context, &ui::rootNavigatorKey(),
                                                        ui::Routes::years());
        navigator->resize(420, 860);
        navigator->show();
        navigator->push(ui::Routes::mindMap(21, title));
        graph.settle();
        animations.advanceBy(1000);
        graph.settle();
        screen = dynamic_cast<MindMapScreen*>(navigator->topPage());
        ASSERT_NE(screen, nullptr);
    }
    ReviewTitle* title() const { return qobject_cast<ReviewTitle*>(screen->appBar()->titleView()); }

    std::shared_ptr<RecordingShareSheet> sharing = std::make_shared<RecordingShareSheet>();
    ui::ManualAnimationDriver animations;
    test::reviews::ReviewsGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    MindMapScreen* screen = nullptr;
};

TEST_F(MindMapScreenTest, AnEmptyTitleGivesNoSubtitleAlsoAfterTheLoad) {
    open(summaryOf(QStringLiteral("Electricity"), {mapOf("root")}), QString());
    EXPECT_EQ(screen->body(), MindMapScreen::Body::map);
    // An empty title and a missing one differ. An empty string from the route means no subtitle,
    // and the loaded "Electricity" must not replace it; with nullopt the summary's own title is
    // shown.
    EXPECT_EQ(screen->subtitle(), std::nullopt);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->subtitleText(), nullptr);
}

TEST_F(MindMapScreenTest, TheFirstMapIsDrawnAndNoMapIsListedInTheSheet) {
    open(summaryOf(QStringLiteral("S"), {mapOf("only")}), std::nullopt);
    // A sheet is made only when the summary has something besides its map.
    EXPECT_EQ(screen->detailsSheet(), nullptr) << "the map alone";
    EXPECT_EQ(screen->subtitle(), QStringLiteral("S"));
    navigator->pop();
    graph.settle();

    open(summaryOf(QStringLiteral("S"),
                   {mapOf("first"), models::ParagraphBlock{"p"}, mapOf("second")}),
         std::nullopt);
    ASSERT_NE(screen->mapView(), nullptr);
    // The first node of the layout is the root, so its label shows which of the two maps was
    // drawn.
    EXPECT_EQ(screen->mapView()->mapLayout().nodes.first().label, QStringLiteral("first"));
    ASSERT_NE(screen->detailsSheet(), nullptr);
    // The second map is left out of the sheet as well, so only the paragraph remains there, in one
    // block list.
    EXPECT_EQ(countOf<ui::MindMapView>(screen->detailsSheet()), 0);
    EXPECT_EQ(countOf<ui::BlockList>(screen->detailsSheet()), 1);
    // The sheet opens at a fixed share of its parent's height; one pixel is allowed for rounding.
    EXPECT_NEAR(screen->detailsSheet()->height(),
                screen->detailsSheet()->parentWidget()->height() * DetailsSheet::startShare, 1);
}

TEST_F(MindMapScreenTest, ResetBringsThePannedAndZoomedMapBackToItsOrigin) {
    open(summaryOf(QStringLiteral("S"), {mapOf("root")}), std::nullopt);
    ui::MindMapView* map = screen->mapView();
    ASSERT_NE(map, nullptr);
    const QPoint at = map->rect().center();
    QTest::mousePress(map, Qt::LeftButton, {}, at);
    // The drag pans by 40 and 30 pixels. The wheel event below then zooms by 240, two notches of
    // 120 in Qt's units, so a reset has both a shift and a scale to undo.
    QTest::mouseMove(map, at + QPoint(40, 30));
    QTest::mouseRelease(map, Qt::LeftButton, {}, at + QPoint(40, 30));
    QWheelEvent wheel(QPointF(at), map->mapToGlobal(QPointF(at)), {}, {0, 240}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(map, &wheel);
    EXPECT_FALSE(screen->controller()->transform().isIdentity());
    ASSERT_NE(screen->resetButton(), nullptr);
    QTest::mouseClick(screen->resetButton(), Qt::LeftButton);
    // Identity covers both parts: a reset that cleared only the shift would leave the scale and
    // fail here.
    EXPECT_TRUE(screen->controller()->transform().isIdentity());
}

TEST_F(MindMapScreenTest, WithoutAMapTheSummaryShowsAndNoActions) {
    open(summaryOf(QStringLiteral("S"), {models::ParagraphBlock{"p"}}), std::nullopt);
    EXPECT_EQ(screen->body(), MindMapScreen::Body::content);
    // Share and reset act on a map, so without one neither button is created, rather than being
    // shown disabled.
    EXPECT_EQ(screen->shareButton(), nullptr);
    EXPECT_EQ(screen->resetButton(), nullptr);
    EXPECT_TRUE(screen->appBar()->actions().isEmpty());
    EXPECT_EQ(countOf<ui::BlockList>(screen), 1);
}

TEST_F(MindMapScreenTest, SharingWithoutAnyTitleUsesThePageTitleAndAFailureSaysSo) {
    open(summaryOf(QString(), {mapOf("root")}), std::nullopt);
    ASSERT_NE(screen->shareButton(), nullptr);
    QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
    graph.settle();
    // Neither the route nor the summary gives a title here, so the page's own translated title
    // stands in, both inside the text and as the subject.
    const QString page = Tr::tr(u"reviews.mindmap.title");
    EXPECT_EQ(sharing->texts,
              QStringList{Tr::tr(u"reviews.mindmap.share_text", {{"title", page}})});
    EXPECT_EQ(sharing->subjects, QStringList{page});

    // The page holds the same object as the fixture, so setting the flag changes the next share
    // without reopening the page.
    sharing->fails = true;
    QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
    graph.settle();
    auto* snacks = ui::SnackBarHost::existing(screen);
    // The host is looked up, not created, so a null result here would mean that the failure
    // produced no message.
    ASSERT_NE(snacks, nullptr);
    EXPECT_EQ(snacks->currentText(), Tr::tr(u"reviews.mindmap.share_failed"));
}

} // namespace
} // namespace orva::features::reviews
