// Block views as the pupil sees them: pieces in order, numbering, notes, factors, tables,
// mind maps and the document controls.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/async/post_frame.h"
#include "core/time/manual_clock.h"
#include "l10n/tr.h"
#include "models/content_block.h"
#include "models/font_settings.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/blocks/content_views.h"
#include "ui/blocks/document_controls.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/content_text.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using namespace models;

// Members are initialised in the order they are declared: the container takes the clock's address
// and the context takes the container and the frames, so those must stay above their users. The
// language is fixed to English because the tests compare texts such as "Warning" and "Copied".
// Fonts are registered in SetUp, before a test builds and measures a view.
struct BlockViewsTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    core::ManualClock clock;
    state::ProviderContainer container{QList<state::Override>{}, &clock};
    core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
    std::shared_ptr<const AppTheme> theme = std::make_shared<AppTheme>(AppTheme::light({}));
    l10n::ScopedLanguage language{u"en"};

    // Builds a shown list that has had its pending events handled, so that a test can read
    // positions straight away. The caller owns the list and must keep it alive while it uses
    // pointers obtained from views().
    std::unique_ptr<BlockList> list(QList<ContentBlock> blocks, BlockStyle style, int width = 400) {
        auto view = std::make_unique<BlockList>(context, theme, std::move(blocks), style);
        view->resize(width, view->sizeHint().height());
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
};

QList<ContentText*> contentTextsIn(const QWidget* w,
                                   Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    return w->findChildren<ContentText*>(QString(), options);
}

// The texts come in the order in which the children are found, which lets a caller rely on the
// first and the last.
QStringList blockTextsOf(QWidget* w) {
    QStringList out;
    for (auto* t : w->findChildren<KitText*>())
        out.append(t->text());
    return out;
}

TEST_F(BlockViewsTest, SummaryBarsTakeTheSectionGradientsAndPiecesSit12PxApart) {
    auto view = list({HeadingBlock{"One"}, ParagraphBlock{"text"}, HeadingBlock{"Two"}},
                     BlockStyle::summary);
    const auto views = view->views();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[0]->objectName(), "SectionBar");
    EXPECT_EQ(views[2]->objectName(), "SectionBar");
    // The paragraph sits at index 1, so i * 2 picks the bars at 0 and 2, and bar i must wear
    // gradient i.
    for (int i = 0; i < 2; ++i) {
        auto* bar = static_cast<BlockFrame*>(views[i * 2]);
        EXPECT_EQ(bar->decoration().gradient,
                  AppGradients::sectionBar(i, *theme->tokens, Qt::RightToLeft));
    }
    // QRect::bottom() is y + height - 1, hence the extra 1: a view at y 0 with height 40 has
    // bottom 39, and a neighbour at y 52 gives 52 - 39 - 1 = 12.
    EXPECT_EQ(views[1]->y() - views[0]->geometry().bottom() - 1, 12);
    EXPECT_EQ(views[2]->y() - views[1]->geometry().bottom() - 1, 12);

    auto unknown = list({UnknownBlock{}, UnknownBlock{}}, BlockStyle::lesson);
    EXPECT_TRUE(unknown->views().isEmpty());
    EXPECT_EQ(unknown->sizeHint().height(), 0);
}

TEST_F(BlockViewsTest, NumberedItemsAndNoteAndDefinitionTexts) {
    // Twelve items take the numbering into two digits.
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(QStringLiteral("item"));
    auto view = list({NumberedBlock{twelve}, NoteBlock{NoteVariant::warning, {}, "careful"},
                      DefinitionBlock{{}, "a text"}},
                     BlockStyle::lesson);
    const auto views = view->views();
    ASSERT_EQ(views.size(), 3);
    // This also shows that only the marks are KitText: an item's own text found after its mark
    // would make the last entry "item" instead of "12.".
    const QStringList marks = blockTextsOf(views[0]);
    EXPECT_EQ(marks.first(), "1.");
    EXPECT_EQ(marks.last(), "12.");
    EXPECT_EQ(views[1]->findChild<KitText*>("NoteTitle")->text(), "Warning");
    // Tag, gap, text: no term view between them.
    auto* tag = dynamic_cast<BlockTag*>(views[2]->findChild<QWidget*>());
    // The tag has to be the first child widget found; for another kind of widget the cast gives
    // null, and the test stops here before using it.
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->text(), "Definition");
    const auto texts = contentTextsIn(views[2], Qt::FindDirectChildrenOnly);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]->y() - tag->geometry().bottom() - 1, 8);
}

TEST_F(BlockViewsTest, SixFactorsFillFourAlignedColumnsAndTheHuesCycle) {
    QList<FactorItem> items;
    for (int i = 0; i < 11; ++i)
        items.append({"atom", QString::number(i)});
    auto view = list({FactorsBlock{items.mid(0, 6)}, FactorsBlock{items}}, BlockStyle::lesson);
    const auto cells = view->views()[0]->findChildren<QWidget*>("Factor");
    ASSERT_EQ(cells.size(), 6);
    // With four columns, cells 4 and 5 open the second row, so they must line up with cells 0 and
    // 1.
    EXPECT_EQ(cells[4]->x(), cells[0]->x());
    EXPECT_GT(cells[4]->y(), cells[0]->y());
    EXPECT_EQ(cells[5]->x(), cells[1]->x());
    // At the list's width of 400 this expects (400 - 24) / 4 = 94 px a cell; the tolerance leaves
    // room for rounding to whole pixels.
    EXPECT_NEAR(cells[0]->width(), (view->width() - 24) / 4.0, 1.5);
    // Eleven items are needed to reach index 10, where the hues start again at blue.
    EXPECT_EQ(view->views()[1]->findChildren<QWidget*>("Factor")[10]->property("hue"), "blue");
}

TEST_F(BlockViewsTest, TablesStartAtTheRightScrollWhenWideAndShowMath) {
    auto view = list({TableBlock{{"A", "B"}, {{"$x^2$", "plain"}}}}, BlockStyle::lesson);
    auto* table = static_cast<TableBlockView*>(view->views()[0]);
    // Header cells come first, then the row: 0 is "A", 1 is "B", 2 is the formula and 3 is
    // "plain". The positions below are mapped into the grid so that they share one coordinate
    // system, whatever the cells' direct parents are.
    const auto cells = contentTextsIn(table->grid());
    ASSERT_EQ(cells.size(), 4);
    // Column one ("A") sits right of column two ("B") in a right-to-left list.
    EXPECT_GT(cells[0]->mapTo(table->grid(), QPoint()).x(),
              cells[1]->mapTo(table->grid(), QPoint()).x());
    EXPECT_TRUE(cells[2]->showsMath());
    EXPECT_LT(table->grid()->width(), view->width());

    QStringList wide;
    for (int i = 0; i < 12; ++i)
        wide.append(QStringLiteral("a long header %1").arg(i));
    auto wideView = list({TableBlock{wide, {}}}, BlockStyle::lesson, 300);
    auto* wideTable = static_cast<TableBlockView*>(wideView->views()[0]);
    // The grid may outgrow the list, but the view around it may not: the surplus width has to stay
    // inside the table instead of widening the page.
    EXPECT_GT(wideTable->grid()->width(), 300);
    EXPECT_LE(wideTable->width(), 300);
}

TEST_F(BlockViewsTest, MindMapFollowsResizesUntilTheUserZoomsAndCopiesLabels) {
    auto* view = new MindMapView(theme, MindNode{"root", {MindNode{"leaf", {}}}}, 280);
    std::unique_ptr<QWidget> window(new QWidget);
    // From here the window owns the view and deletes it.
    view->setParent(window.get());
    view->resize(300, 280);
    window->resize(300, 280);
    window->show();
    view->setLayoutDirection(Qt::RightToLeft);
    view->resize(200, 280); // narrower than the map: home moves
    const QTransform home = view->controller().transform();
    // A negative dx puts the map's origin beyond the left edge of the view.
    EXPECT_LT(home.dx(), 0);
    // Setting the transform through the controller stands for the pupil's own zoom. After it,
    // neither a new theme nor a resize may bring back the home position, so the scale m11 must
    // still be 2.
    view->controller().setTransform(QTransform(2, 0, 0, 2, -10, -10));
    view->setTheme(std::make_shared<AppTheme>(AppTheme::dark({})));
    view->resize(250, 280);
    EXPECT_EQ(view->controller().transform().m11(), 2);

    const QRectF chip = view->mapLayout().nodes[1].rect;
    // Chip rectangles are in layout coordinates, while nodeAt expects a point in the view. The
    // padding is added first and the transform applied after: with scale 2 and shift -10, a centre
    // at c lands at 2 * (c + padding) - 10.
    const int at = view->nodeAt(view->controller().transform().map(
        chip.center() + QPointF(mindMapPadding, mindMapPadding)));
    EXPECT_EQ(at, 1);
    view->copyNode(at);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "leaf");
    EXPECT_EQ(SnackBarHost::of(view)->currentText(), "Copied");
    // The root counts as an item, so root and leaf make 2.
    EXPECT_EQ(view->accessibleName(), "Mind map: root, 2 items");

    // Inside a block list too: a new theme keeps the pupil's zoom.
    auto blocks = list({MindmapBlock{MindNode{"r", {MindNode{"a", {}}}}}}, BlockStyle::lesson);
    auto* map = static_cast<MindMapView*>(blocks->views()[0]);
    map->controller().setTransform(QTransform::fromScale(1.5, 1.5));
    blocks->setTheme(std::make_shared<AppTheme>(AppTheme::dark({})));
    // The view is fetched again after the theme change instead of going through `map`, so the
    // check holds whether the list keeps its views or builds new ones.
    ASSERT_EQ(blocks->views().size(), 1);
    EXPECT_EQ(static_cast<MindMapView*>(blocks->views()[0])->controller().transform().m11(), 1.5);
}

// A reader walks the map's chips as the items of a tree and copies one by its action; the
// keys move the ring from chip to chip, and a chip they reach is brought into view.
TEST_F(BlockViewsTest, AMindMapIsATreeOfChipsAReaderAndTheKeysReach) {
    std::unique_ptr<QWidget> window(new QWidget);
    auto* view =
        new MindMapView(theme,
                        MindNode{"root",
                                 {MindNode{"left", {MindNode{"far leaf with a long label", {}}}},
                                  MindNode{"right", {}}}},
                        200, nullptr, window.get());
    view->resize(220, 200);
    window->resize(220, 200);
    window->show();
    // Qt gives keyboard focus only within the active window, and the focused states checked below
    // depend on it.
    QApplication::setActiveWindow(window.get());
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->text(QAccessible::Name), "Mind map: root, 4 items");
    ASSERT_EQ(map->childCount(), 4);
    QStringList names;
    // Parent, child and index have to agree with one another, because a reader moves through the
    // tree in both directions.
    for (int i = 0; i < map->childCount(); ++i) {
        QAccessibleInterface* chip = map->child(i);
        names << chip->text(QAccessible::Name);
        EXPECT_EQ(chip->parent(), map);
        EXPECT_EQ(map->indexOfChild(chip), i);
        EXPECT_TRUE(chip->state().focusable);
        ASSERT_NE(chip->actionInterface(), nullptr);
        EXPECT_EQ(chip->actionInterface()->actionNames(), QStringList{"copy"});
    }
    // Chips are listed depth first: the leaf under "left" comes before its parent's sibling
    // "right". The same indices serve child(), currentNode() and nodeRect().
    EXPECT_EQ(names, (QStringList{"root", "left", "far leaf with a long label", "right"}));
    map->child(3)->actionInterface()->doAction("copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "right");

    // Focus arriving by Tab lands on chip 0, and two Down keys then lead over chip 1 to chip 2,
    // the long leaf.
    view->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(map->child(0)->state().focused);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentNode(), 2);
    EXPECT_TRUE(map->child(2)->state().focused);
    EXPECT_FALSE(map->child(0)->state().focused);
    EXPECT_TRUE(view->rect().contains(view->nodeRect(2))) << "the chip the keys reach is in view";
    QTest::keyClick(view, Qt::Key_Return);
    // The clipboard held "right" from the action above, so a Return that copied nothing would fail
    // here.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "far leaf with a long label");
}

TEST_F(BlockViewsTest, EveryKindFitsANarrowPage) {
    QStringList wide;
    for (int i = 0; i < 12; ++i)
        wide.append(QStringLiteral("a long header %1").arg(i));
    // The long title makes the chart's height depend on its width, which the last check of this
    // test needs.
    ChartBlock chart;
    chart.title = QStringLiteral("a chart title long enough to wrap over two lines at least");
    chart.series = {ChartSeries{std::nullopt, false, {{0, 0}, {1, 1}}}};
    // The order matters: the chart is read back below as views()[10], so a block added or removed
    // before it shifts that index.
    const QList<ContentBlock> all{
        HeadingBlock{"h"},
        ParagraphBlock{"p"},
        FormulaBlock{"x^2", std::nullopt},
        DefinitionBlock{"t", "d"},
        BulletsBlock{{"b"}},
        NumberedBlock{{"n"}},
        ChecklistBlock{{"c"}},
        FactorsBlock{{{"atom", "a"}}},
        NoteBlock{},
        ImageBlock{"asset:none.png", "cap", std::nullopt},
        chart,
        TableBlock{wide, {}},
        QuestionsBlock{{"q"}},
        ExampleBlock{"e", {ParagraphBlock{"p"}}},
        MindmapBlock{MindNode{"root", {MindNode{"a", {}}, MindNode{"b", {}}}}},
        DividerBlock{}};
    QWidget page;
    auto* view = new BlockList(context, theme, all, BlockStyle::lesson, &page);
    page.resize(300, 4000);
    view->resize(300, 4000);
    page.show();
    QCoreApplication::processEvents();
    for (auto* piece : view->views())
        EXPECT_LE(piece->width(), 300) << piece->objectName().toStdString();
    // The minimum must stay within the page as well, or a layout would be forced wider by the
    // twelve-column table.
    EXPECT_LE(view->minimumSizeHint().width(), 300);
    auto* chartView = static_cast<ChartBlockView*>(view->views()[10]);
    // The list has to give the chart the height that belongs to its actual width, wrapped title
    // included.
    EXPECT_EQ(chartView->height(), chartView->heightForWidth(chartView->width()));
}

TEST_F(BlockViewsTest, DocumentControlsReportTheirSteps) {
    // An empty optional equals neither true nor false, so a callback that is never called fails
    // the check too.
    std::optional<bool> toggled;
    BookToggle toggle(*theme, true, [&](bool v) { toggled = v; });
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(toggled, false);

    std::optional<double> zoom;
    DocumentZoomActions actions(*theme, 1.1, [&](double z) { zoom = z; });
    actions.show();
    QTest::mouseClick(actions.zoomIn(), Qt::LeftButton);
    // Zooming in from 1.1 reports 1.25, and the control passes the new zoom itself to the
    // callback, not a difference.
    EXPECT_EQ(zoom, 1.25);
    QTest::mouseClick(actions.reset(), Qt::LeftButton);
    EXPECT_EQ(zoom, 1.0);
    // With the last argument false all three buttons must be disabled; a single enabled one makes
    // the condition true and fails the test.
    DocumentZoomActions off(*theme, 2.0, {}, false);
    EXPECT_FALSE(off.zoomOut()->isEnabled() || off.zoomIn()->isEnabled() ||
                 off.reset()->isEnabled());
}

} // namespace
} // namespace orva::ui
