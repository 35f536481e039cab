// The arrangement views driven by clicks, drops (drag events carrying our MIME data) and
// screen-reader actions, with the calls they make recorded: the tap-to-place controller, the
// drag token and the matching view.

#include "question_view_fixture.h"

#include "core/theme/app_motion.h"
#include "features/quiz/views/classification_view.h"
#include "features/quiz/views/matching_view.h"
#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "ui/manual_animation_driver.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGlyphRun>
#include <QMimeData>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextLayout>
#include <QWindow>

namespace orva::test::quiz {
namespace {

using features::quiz::DragToken;
using features::quiz::MatchingView;
using features::quiz::MatchRow;
using features::quiz::TapPlaceController;

TEST(TapPlaceController, TogglesTakesAndClears) {
    TapPlaceController tap;
    QSignalSpy changed(&tap, &TapPlaceController::changed);
    EXPECT_TRUE(tap.toggle(QStringLiteral("a")));
    EXPECT_TRUE(tap.toggle(QStringLiteral("b"))); // another chip replaces it
    EXPECT_EQ(tap.picked(), QStringLiteral("b"));
    EXPECT_FALSE(tap.toggle(QStringLiteral("b"))); // the picked one again unpicks
    EXPECT_EQ(tap.picked(), std::nullopt);
    EXPECT_EQ(changed.count(), 3);
    // Nothing picked: take and clear notify nobody.
    EXPECT_EQ(tap.take(), std::nullopt);
    tap.clear();
    EXPECT_EQ(changed.count(), 3);
    tap.toggle(QStringLiteral("c"));
    EXPECT_EQ(tap.take(), QStringLiteral("c"));
    EXPECT_EQ(tap.picked(), std::nullopt);
    EXPECT_EQ(changed.count(), 5);
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(w, &e);
}

// A plain widget counting the releases it gets (the tap of a chip).
struct TapCounter : QWidget {
    int taps = 0;
    void mouseReleaseEvent(QMouseEvent*) override { ++taps; }
};

TEST(DragToken, StartsOnPressAndMoveUnlessDisabled) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        QWidget window;
        auto* chip = new TapCounter;
        chip->setFixedSize(80, 48);
        chip->setAutoFillBackground(true);
        DragToken<QString> token(QStringLiteral("r2"), chip, enabled, &window);
        token.resize(80, 48);
        window.show();
        std::optional<QString> carried;
        token.setDragRunner([&](QDrag* drag) {
            carried = features::quiz::droppedKey(drag->mimeData());
            EXPECT_FALSE(features::quiz::droppedIndex(drag->mimeData())); // one kind per drag
        });
        const int far = QApplication::startDragDistance() + 2;
        sendMouse(chip, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
        sendMouse(chip, QEvent::MouseMove, {10 + far, 10}, Qt::LeftButton);
        sendMouse(chip, QEvent::MouseButtonRelease, {10 + far, 10}, Qt::NoButton);
        if (enabled) {
            EXPECT_EQ(carried, QStringLiteral("r2"));
            EXPECT_EQ(chip->taps, 0);                   // the release that ends a drag is no tap
            EXPECT_EQ(chip->graphicsEffect(), nullptr); // full opacity again
        } else {
            EXPECT_EQ(carried, std::nullopt);
            EXPECT_EQ(chip->taps, 1);
            // Just its child: the token paints nothing of its own.
            EXPECT_EQ(token.grab().toImage().convertToFormat(QImage::Format_ARGB32),
                      chip->grab().toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
}

class MatchingViewTest : public QuestionViewTest {
protected:
    static QList<models::QuizItem> items(int lefts = 3) {
        QList<models::QuizItem> out;
        for (int i = 1; i <= lefts; ++i)
            out << item(QByteArray("l" + QByteArray::number(i)).constData(), "left",
                        QStringLiteral("يسار %1").arg(i));
        out << item("r1", "right", QStringLiteral("أ")) << item("r2", "right", QStringLiteral("ب"))
            << item("r3", "right", QStringLiteral("ج"));
        return out;
    }
    static models::QuizAnswer pairs(std::initializer_list<models::TextMap::Entry> e) {
        return models::PairsAnswer{models::TextMap(e)};
    }
    static QStringList poolKeys(const MatchingView* v) {
        QStringList keys;
        for (const auto* chip : v->poolChips())
            keys << chip->key();
        return keys;
    }
    // A chip dropped on `target`: enter, move and drop carrying `mime`.
    static bool drop(QWidget* target, QMimeData* mime) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        const bool hovered = static_cast<MatchRow*>(target)->highlighted();
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        delete mime;
        return hovered;
    }
    QList<QWidget*> sheetTiles() {
        return window.findChildren<QWidget*>(QStringLiteral("matchSheetTile"));
    }
};

TEST_F(MatchingViewTest, PairsByDropAndPoolFollowsOneToOne) {
    struct Case {
        Json payload;
        QString expected;
        QStringList pool;
    };
    const Case cases[] = {
        // One-to-one by default: r1 moves from l1 to l2; the pool holds only unused items.
        {Json::object(), QStringLiteral(R"(changed:{"pairs":{"l2":"r1"}})"), {"r2", "r3"}},
        // Shared: the pool keeps every item and r1 pairs with both rows.
        {{{"one_to_one", false}},
         QStringLiteral(R"(changed:{"pairs":{"l1":"r1","l2":"r1"}})"),
         {"r1", "r2", "r3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        log.calls.clear();
        auto* view = show<MatchingView>(
            args(question(QuestionType::matching, items(), c.payload), pairs({{"l1", "r1"}})));
        EXPECT_EQ(poolKeys(view), c.pool);
        EXPECT_TRUE(drop(view->rows()[1], features::quiz::dragKeyData(QStringLiteral("r1"))));
        EXPECT_EQ(log.calls, QStringList{c.expected});
        // Data of another kind is no key: nothing.
        drop(view->rows()[2], features::quiz::dragIndexData(0));
        EXPECT_EQ(log.calls.size(), 1);
        delete view;
    }
}

TEST_F(MatchingViewTest, PickedChipThenRowPairsWithoutSheet) {
    auto* view = show<MatchingView>(args(question(QuestionType::matching, items())));
    click(view->poolChips()[1]);
    EXPECT_EQ(view->tapPlace()->picked(), QStringLiteral("r2"));
    QCoreApplication::processEvents();
    // A drop pairs but leaves the pick.
    drop(view->rows()[0], features::quiz::dragKeyData(QStringLiteral("r3")));
    EXPECT_EQ(view->tapPlace()->picked(), QStringLiteral("r2"));
    click(view->rows()[1]->slot());
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"pairs":{"l1":"r3"}})"),
                                      QStringLiteral(R"(changed:{"pairs":{"l2":"r2"}})")}));
    EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
    EXPECT_TRUE(sheetTiles().isEmpty());
}

TEST_F(MatchingViewTest, SheetMarksPairUsersAndClears) {
    auto* view = show<MatchingView>(
        args(question(QuestionType::matching, items()), pairs({{"l1", "r1"}, {"l2", "r2"}})));
    // An unpaired row: no clear tile; r1 and r2 say who uses them.
    click(view->rows()[2]->slot());
    QList<QWidget*> tiles = sheetTiles();
    ASSERT_EQ(tiles.size(), 3);
    ui::ModalRoute* route = ui::routeOf(tiles[0]);
    ASSERT_NE(route, nullptr);
    auto* tile0 = dynamic_cast<features::quiz::TileAccess*>(tiles[0]);
    EXPECT_EQ(tile0->tileLabel(), QStringLiteral("أ، مستعمل مع: يسار 1"));
    EXPECT_EQ(dynamic_cast<features::quiz::TileAccess*>(tiles[2])->tileLabel(),
              QStringLiteral("ج"));
    route->close(QVariant());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(log.calls.isEmpty()); // dismissed: nothing

    // A paired row: its pair marked, the clear tile last; the last pair gone reports none.
    log.calls.clear();
    delete view;
    view =
        show<MatchingView>(args(question(QuestionType::matching, items()), pairs({{"l1", "r1"}})));
    click(view->rows()[0]->slot());
    tiles = sheetTiles();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(dynamic_cast<features::quiz::TileAccess*>(tiles[0])->tileChecked(), true);
    EXPECT_EQ(dynamic_cast<features::quiz::TileAccess*>(tiles[1])->tileChecked(), std::nullopt);
    EXPECT_EQ(dynamic_cast<features::quiz::TileAccess*>(tiles[3])->tileLabel(),
              QStringLiteral("إزالة الاختيار"));
    click(tiles[3]);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("changed:none")});
}

TEST_F(MatchingViewTest, TitlesHuesAndLockedRows) {
    auto* view = show<MatchingView>(args(
        question(QuestionType::matching, items(11), {{"left_title", "  "}, {"right_title", 3}}),
        std::nullopt, std::nullopt, true));
    EXPECT_EQ(view->leftTitle(), QStringLiteral("العناصر"));
    EXPECT_EQ(view->rightTitle(), QStringLiteral("ما يناسبها"));
    EXPECT_EQ(view->rows()[10]->input().hue, 0); // the eleventh row is blue again
    EXPECT_NE(view->notChosenLine(), nullptr);
    EXPECT_TRUE(view->poolChips().isEmpty());
    MatchRow* row = view->rows()[0];
    EXPECT_FALSE(row->acceptDrops());
    EXPECT_FALSE(row->slot()->hasChevron());
    EXPECT_TRUE(dynamic_cast<features::quiz::TileAccess*>(row->slot())->tileActions().isEmpty());
    // Clicks, drops and actions change nothing.
    click(row->slot());
    drop(row, features::quiz::dragKeyData(QStringLiteral("r1")));
    view->assign(QStringLiteral("l1"), QStringLiteral("r1"));
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(sheetTiles().isEmpty());
    // Revealed: no not-chosen line.
    delete view;
    view = show<MatchingView>(args(question(QuestionType::matching, items()), std::nullopt,
                                   verdict(Json::object()), true));
    EXPECT_EQ(view->notChosenLine(), nullptr);
}

TEST_F(MatchingViewTest, ActionsAndRevealLines) {
    auto* view = show<MatchingView>(args(question(QuestionType::matching, items())));
    const QList<features::quiz::TileAction> actions =
        dynamic_cast<features::quiz::TileAccess*>(view->rows()[0]->slot())->tileActions();
    ASSERT_EQ(actions.size(), 4); // press, then one per right item
    EXPECT_EQ(actions[2].name, QStringLiteral("اربط بـ ب"));
    actions[2].run();
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"pairs":{"l1":"r2"}})")});
    delete view;

    // l1 wrong with a key entry, l2 wrong without one, l3 right.
    view = show<MatchingView>(
        args(question(QuestionType::matching, items()),
             pairs({{"l1", "r2"}, {"l2", "r1"}, {"l3", "r3"}}),
             verdict({{"pairs", {{"l1", "r1"}}}},
                     Json{{"pairs", {{"l1", false}, {"l2", false}, {"l3", true}}}}),
             true));
    ASSERT_NE(view->rows()[0]->correctLine(), nullptr);
    EXPECT_EQ(static_cast<features::quiz::QuizText*>(view->rows()[0]->correctLine())->text(),
              QStringLiteral("الصحيح: \u2068أ\u2069"));
    EXPECT_EQ(view->rows()[1]->correctLine(), nullptr);
    EXPECT_EQ(view->rows()[2]->correctLine(), nullptr);
    // The slot's label: served text holding a placeholder stays as served.
    delete view;
    QList<models::QuizItem> odd = items(1);
    odd[0].text = QStringLiteral("x {value}");
    view = show<MatchingView>(args(question(QuestionType::matching, odd), pairs({{"l1", "r2"}})));
    EXPECT_EQ(dynamic_cast<features::quiz::TileAccess*>(view->rows()[0]->slot())->tileLabel(),
              QStringLiteral("x {value}: ب"));
}

TEST_F(MatchingViewTest, TheRowOutsideItsSlotTakesThePickedChip) {
    auto* view = show<MatchingView>(args(question(QuestionType::matching, items())));
    // Nothing picked: a tap on the row's text does nothing, and opens no sheet.
    const auto onText = [&](int row) {
        MatchRow* r = view->rows()[row];
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() - 24, r->height() / 2));
        QCoreApplication::processEvents();
    };
    onText(0);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(sheetTiles().isEmpty());
    // Picked: the row takes it as its slot would, and the pick is spent.
    click(view->poolChips()[2]);
    QCoreApplication::processEvents();
    onText(1);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"pairs":{"l2":"r3"}})")});
    EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
    EXPECT_TRUE(sheetTiles().isEmpty());
}

TEST_F(MatchingViewTest, TheSheetTitleKeepsTheSheetsInset) {
    window.resize(400, 700);
    auto* view = show<MatchingView>(args(question(QuestionType::matching, items())));
    window.resize(400, 700);
    click(view->rows()[0]->slot());
    QCoreApplication::processEvents();
    const QList<QWidget*> tiles = sheetTiles();
    ASSERT_FALSE(tiles.isEmpty());
    QWidget* list = tiles[0]->parentWidget();
    features::quiz::QuizText* title = nullptr;
    for (auto* t : list->findChildren<features::quiz::QuizText*>(Qt::FindDirectChildrenOnly))
        if (t->text().contains(QStringLiteral("يسار 1")))
            title = t;
    ASSERT_NE(title, nullptr);
    // The title's text starts and ends as far in as the tiles' texts do.
    EXPECT_GE(title->x(), ui::AppSpacing::lg);
    EXPECT_LE(title->geometry().right(), list->width() - 1 - ui::AppSpacing::lg);
    EXPECT_GE(title->y(), ui::AppSpacing::md);
    ui::routeOf(tiles[0])->close(QVariant());
    QCoreApplication::processEvents();
}

} // namespace
} // namespace orva::test::quiz

namespace orva::test::quiz {
namespace {

using features::quiz::ClassificationView;

class ClassificationViewTest : public QuestionViewTest {
protected:
    static QList<models::QuizItem> items(int categories = 2) {
        QList<models::QuizItem> out;
        for (int i = 1; i <= categories; ++i)
            out << item(QByteArray("c" + QByteArray::number(i)).constData(), "category",
                        QStringLiteral("صنف %1").arg(i));
        out << item("a", "item", QStringLiteral("أ")) << item("b", "item", QStringLiteral("ب"));
        return out;
    }
    static models::QuizAnswer placed(std::initializer_list<models::TextMap::Entry> e) {
        return models::MapAnswer{models::TextMap(e)};
    }
    static void dropKey(QWidget* target, const QString& key) {
        QMimeData* mime = features::quiz::dragKeyData(key);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        delete mime;
    }
};

TEST_F(ClassificationViewTest, PlacesByPickDropAndReturn) {
    auto* view = show<ClassificationView>(args(question(QuestionType::classification, items())));
    ASSERT_NE(view->poolHeading(), nullptr);
    // A bin click with nothing picked does nothing; pick then bin places and unpicks.
    click(view->bins()[0]);
    EXPECT_TRUE(log.calls.isEmpty());
    click(view->poolChips()[1]);
    EXPECT_EQ(view->tapPlace()->picked(), QStringLiteral("b"));
    QCoreApplication::processEvents();
    click(view->bins()[1]);
    EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
    // A drop unpicks whatever was picked; a hovering chip highlights the bin.
    QCoreApplication::processEvents();
    click(view->poolChips()[1]);
    QCoreApplication::processEvents();
    {
        QMimeData* mime = features::quiz::dragKeyData(QStringLiteral("a"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(view->bins()[0], &enter);
        EXPECT_TRUE(view->bins()[0]->hovered());
        EXPECT_FALSE(view->bins()[1]->hovered());
        delete mime;
    }
    dropKey(view->bins()[0], QStringLiteral("a"));
    EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral(R"(changed:{"map":{"b":"c2"}})"),
                                      QStringLiteral(R"(changed:{"map":{"a":"c1"}})")}));
    delete view;

    // All placed: no pool heading; returning the last placed item reports none.
    log.calls.clear();
    view = show<ClassificationView>(
        args(question(QuestionType::classification, items()), placed({{"a", "c1"}})));
    ASSERT_EQ(view->bins()[0]->chips().size(), 1);
    EXPECT_TRUE(view->bins()[0]->chips()[0]->tileLabel().endsWith(
        QStringLiteral("اضغط لإعادته إلى العناصر")));
    click(view->bins()[0]->chips()[0]);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("changed:none")});
    delete view;
    view = show<ClassificationView>(
        args(question(QuestionType::classification, items()), placed({{"a", "c1"}, {"b", "c2"}})));
    EXPECT_EQ(view->poolHeading(), nullptr);
}

TEST_F(ClassificationViewTest, LockedAndRevealed) {
    // 11 categories: the eleventh bin is blue again. a wrong with a key entry, b unplaced
    // without one.
    auto* view = show<ClassificationView>(
        args(question(QuestionType::classification, items(11)), placed({{"a", "c1"}}),
             verdict({{"map", {{"a", "c2"}}}}, Json{{"items", {{"a", false}}}}), true));
    EXPECT_EQ(view->bins()[10]->hue(), 0);
    ASSERT_EQ(view->poolChips().size(), 1);
    EXPECT_TRUE(view->poolChips()[0]->tileActions().isEmpty());
    EXPECT_EQ(view->bins()[0]->chips()[0]->input().belongsTo, QStringLiteral("صنف 2"));
    ASSERT_EQ(view->unplacedLines().size(), 1);
    EXPECT_EQ(view->unplacedLines()[0]->text(),
              QStringLiteral("\u2068ب\u2069 — مكانها: \u2068\u2069"));
    // Clicks, drops and actions change nothing.
    EXPECT_FALSE(view->bins()[1]->acceptDrops());
    click(view->poolChips()[0]);
    click(view->bins()[1]);
    dropKey(view->bins()[1], QStringLiteral("b"));
    view->place(QStringLiteral("b"), QStringLiteral("c1"));
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
}

TEST_F(ClassificationViewTest, ChipAndBinColoursEaseOverTheirTime) {
    // A picked chip and a hovered bin ease over 200 ms on the animation clock; under reduced
    // motion they change at once.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        core::AppMotion::setUserReduced(reduced);
        ui::ManualAnimationDriver clock;
        auto* view =
            show<ClassificationView>(args(question(QuestionType::classification, items())));
        const ui::AppTheme& theme = ui::themeOf(view);
        click(view->poolChips()[0]);
        QCoreApplication::processEvents();
        const features::quiz::ClassItemChip* chip = view->poolChips()[0];
        ASSERT_TRUE(chip->input().selected);
        EXPECT_EQ(chip->stateLook().fill, theme.tokens->brandSoft);
        EXPECT_EQ(chip->shownLook() == chip->stateLook(), reduced);

        features::quiz::ClassBin* bin = view->bins()[1];
        QMimeData* mime = features::quiz::dragKeyData(QStringLiteral("b"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(bin, &enter);
        delete mime;
        const features::quiz::ChipLook hovered = bin->stateLook();
        EXPECT_EQ(hovered.fill, theme.tokens->brandSoft);
        EXPECT_EQ(hovered.border.rgb(), theme.scheme.primary.rgb());
        EXPECT_NEAR(hovered.border.alphaF(), 0.4, 1e-3);
        EXPECT_EQ(bin->shownLook() == hovered, reduced);
        clock.advanceBy(150);
        EXPECT_EQ(chip->shownLook() == chip->stateLook(), reduced);
        clock.advanceBy(60);
        EXPECT_EQ(chip->shownLook(), chip->stateLook());
        EXPECT_EQ(bin->shownLook(), hovered);
        // Qt keeps the entered widget as the drag's target until a leave or a drop; a target
        // deleted under it would be what the next test's drop is delivered to.
        QDragLeaveEvent leave;
        QApplication::sendEvent(bin, &leave);
        delete view;
    }
    core::AppMotion::setUserReduced(false);
}

// The characters of `value` as a right-to-left line draws them, left to right (each occurs
// once in the line).
QString drawnOrder(const QString& line, const QString& value, const ui::AppTheme& theme) {
    ui::TextRequest request{line, theme.text.bodySmall};
    request.direction = Qt::RightToLeft;
    const ui::TextBox box = ui::layoutText(request);
    QList<std::pair<qreal, QChar>> placed;
    for (const QGlyphRun& run : box.layout->glyphRuns())
        for (const QChar c : value) {
            const QList<quint32> glyph = run.rawFont().glyphIndexesForString(QString(c));
            for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                if (!glyph.isEmpty() && run.glyphIndexes()[i] == glyph[0])
                    placed.append({run.positions()[i].x(), c});
        }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& p : placed)
        out += p.second;
    return out;
}

TEST_F(ClassificationViewTest, ServedNumbersKeepTheirOrderInTheRevealLines) {
    // After the Arabic words of a line, a bare "2%" reads "%2" and "-5" reads "5-".
    auto* sorting = show<ClassificationView>(args(
        question(QuestionType::classification, {item("c1", "category", QStringLiteral("2%")),
                                                item("c2", "category", QStringLiteral("-5")),
                                                item("a", "item", "أ"), item("b", "item", "ب")}),
        placed({{"a", "c1"}}),
        verdict({{"map", {{"a", "c2"}, {"b", "c1"}}}}, Json{{"items", {{"a", false}}}}), true));
    const ui::AppTheme& theme = ui::themeOf(sorting);
    QString belongs;
    for (const auto* t : sorting->bins()[0]->chips()[0]->findChildren<features::quiz::QuizText*>())
        if (t->text().contains(QStringLiteral("مكانها")))
            belongs = t->text();
    ASSERT_EQ(sorting->unplacedLines().size(), 1);
    auto* matching = show<MatchingView>(
        args(question(QuestionType::matching, {item("l1", "left", QStringLiteral("س")),
                                               item("r1", "right", QStringLiteral("-7")),
                                               item("r2", "right", QStringLiteral("ب"))}),
             models::PairsAnswer{models::TextMap({{QStringLiteral("l1"), QStringLiteral("r2")}})},
             verdict({{"pairs", {{"l1", "r1"}}}}, Json{{"pairs", {{"l1", false}}}}), true));
    ASSERT_NE(matching->rows()[0]->correctLine(), nullptr);
    struct Line {
        QString text;
        QString value;
    };
    const QList<Line> lines = {
        {belongs, QStringLiteral("-5")},
        {sorting->unplacedLines()[0]->text(), QStringLiteral("2%")},
        {static_cast<features::quiz::QuizText*>(matching->rows()[0]->correctLine())->text(),
         QStringLiteral("-7")},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_EQ(drawnOrder(line.text, line.value, theme), line.value);
    }
}

TEST_F(ClassificationViewTest, BinTitleLeavesTheDotItsRoom) {
    // The dot is painted at the header's start (right); the title must end before it.
    auto* view = show<ClassificationView>(args(question(QuestionType::classification, items())));
    const features::quiz::ClassBin* bin = view->bins()[0];
    const auto* title = bin->findChild<features::quiz::QuizText*>();
    ASSERT_NE(title, nullptr);
    const QRect placed(title->mapTo(bin, QPoint(0, 0)), title->size());
    EXPECT_LE(placed.right(), bin->width() - 8 - 10 - 4);
}

TEST_F(ClassificationViewTest, PlacedChipsGrowToTheirText) {
    // A long item in a bin of half the width wraps over several lines; the chip and the bin
    // grow with it, before checking and in review with the lines under the text.
    const QString longText =
        QStringLiteral("قوة الاحتكاك على جسم ينزلق فوق سطح أفقي خشن بسرعة ثابتة تحت تأثير قوة جر");
    QList<models::QuizItem> list = items();
    list[2].text = longText;
    struct Case {
        const char* what;
        std::optional<models::QuestionVerdict> verdict;
        bool locked;
    };
    const Case cases[] = {
        {"play", std::nullopt, false},
        {"review",
         verdict({{"map", {{"a", "c2"}}}}, Json{{"items", {{"a", false}}}},
                 {{QStringLiteral("a"), longText}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = show<ClassificationView>(args(question(QuestionType::classification, list),
                                                   placed({{"a", "c1"}}), c.verdict, c.locked));
        QCoreApplication::processEvents();
        features::quiz::ClassBin* bin = view->bins()[0];
        ASSERT_EQ(bin->chips().size(), 1);
        features::quiz::ClassItemChip* chip = bin->chips()[0];
        const QList<features::quiz::QuizText*> texts =
            chip->findChildren<features::quiz::QuizText*>();
        ASSERT_FALSE(texts.isEmpty());
        for (const features::quiz::QuizText* t : texts) {
            SCOPED_TRACE(t->text().toStdString());
            // Every line of the text is inside the chip, and the chip inside its bin.
            EXPECT_GE(t->height(), t->heightForWidth(t->width()));
            EXPECT_LE(t->geometry().bottom(), chip->height() - 1);
        }
        const QRect inBin(chip->mapTo(bin, QPoint(0, 0)), chip->size());
        EXPECT_LE(inBin.bottom(), bin->height() - 1);
        const QRect inView(bin->mapTo(view, QPoint(0, 0)), bin->size());
        EXPECT_LE(inView.bottom(), view->height() - 1);
        delete view;
    }
}

TEST_F(ClassificationViewTest, APlacedChipGoesBackWhileAnotherIsPicked) {
    // A tap anywhere on a placed chip's text, its last line too, returns it; only the bin
    // around it takes the picked one.
    QList<models::QuizItem> list = items();
    list[2].text = QStringLiteral("قوة الاحتكاك على جسم ينزلق فوق سطح أفقي خشن بسرعة ثابتة");
    auto* view = hosted<ClassificationView>(
        args(question(QuestionType::classification, list), placed({{"a", "c1"}})));
    QTest::mouseClick(view->poolChips()[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->tapPlace()->picked(), QStringLiteral("b"));
    // Through the window, as a pointer would, on the text's last line.
    features::quiz::ClassItemChip* placedChip = view->bins()[0]->chips()[0];
    const auto* text = placedChip->findChild<features::quiz::QuizText*>();
    ASSERT_NE(text, nullptr);
    const QPoint lastLine =
        text->mapTo(&window, QPoint(text->width() / 2, text->heightForWidth(text->width()) - 4));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, lastLine);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("changed:none")});
    EXPECT_EQ(view->tapPlace()->picked(), QStringLiteral("b"));
    EXPECT_TRUE(view->bins()[0]->chips().isEmpty());
}

TEST_F(ClassificationViewTest, KeysAndThePressActionPickPlaceAndReturnAndTheFocusFollows) {
    // Space, Return, the keypad's Enter and a screen reader's press each do what a tap does: on
    // a chip they pick it (or send a placed one back), on a bin they place the picked one. The
    // focus stays on the chip that was pressed, wherever it now sits, and on the bin.
    window.show();
    window.activateWindow();
    struct Way {
        const char* name;
        std::function<void(QWidget*)> press;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m](QWidget* w) { QTest::keyClick(w, k, m); };
    };
    const QList<Way> ways = {
        {"space", key(Qt::Key_Space)},
        {"return", key(Qt::Key_Return)},
        {"keypad enter", key(Qt::Key_Enter, Qt::KeypadModifier)},
        {"press action",
         [](QWidget* w) {
             QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
             ASSERT_NE(node, nullptr);
             ASSERT_NE(node->actionInterface(), nullptr);
             node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        log.calls.clear();
        auto* view =
            hosted<ClassificationView>(args(question(QuestionType::classification, items())));
        view->poolChips()[1]->setFocus();
        way.press(view->poolChips()[1]);
        QCoreApplication::processEvents();
        ASSERT_EQ(view->tapPlace()->picked(), QStringLiteral("b"));
        ASSERT_EQ(view->poolChips().size(), 2);
        EXPECT_TRUE(view->poolChips()[1]->hasFocus());
        view->bins()[1]->setFocus();
        way.press(view->bins()[1]);
        QCoreApplication::processEvents();
        EXPECT_EQ(log.calls, QStringList{QStringLiteral(R"(changed:{"map":{"b":"c2"}})")});
        EXPECT_EQ(view->tapPlace()->picked(), std::nullopt);
        ASSERT_EQ(view->bins()[1]->chips().size(), 1);
        EXPECT_TRUE(view->bins()[1]->hasFocus());
        // The placed chip goes back to the pool and keeps the focus there.
        QWidget* placedChip = view->bins()[1]->chips()[0];
        placedChip->setFocus();
        way.press(placedChip);
        QCoreApplication::processEvents();
        EXPECT_EQ(log.calls.last(), QStringLiteral("changed:none"));
        ASSERT_EQ(view->poolChips().size(), 2);
        EXPECT_TRUE(view->poolChips()[1]->hasFocus());
        delete view;
    }
    // Locked: the keys place nothing.
    log.calls.clear();
    auto* locked = show<ClassificationView>(
        args(question(QuestionType::classification, items()), {}, {}, true));
    QTest::keyClick(locked->bins()[0], Qt::Key_Space);
    QTest::keyClick(locked->poolChips()[0], Qt::Key_Return);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(locked->tapPlace()->picked(), std::nullopt);
}

TEST_F(ClassificationViewTest, FocusedChipsDrawThePrimaryFrameInsideTheirBox) {
    // One frame helper for the matching and the classification chips: the focus ring is the
    // primary colour, drawn whole inside the chip.
    window.show();
    window.activateWindow();
    auto* sorting = show<ClassificationView>(args(question(QuestionType::classification, items())));
    auto* matching = show<MatchingView>(
        args(question(QuestionType::matching, {item("l1", "left", QStringLiteral("س")),
                                               item("r1", "right", QStringLiteral("أ"))})));
    const QList<QWidget*> chips = {sorting->poolChips()[0], matching->poolChips()[0]};
    for (QWidget* chip : chips) {
        SCOPED_TRACE(chip->metaObject()->className());
        chip->setFocus();
        ASSERT_TRUE(chip->hasFocus());
        const QImage image = chip->grab().toImage();
        const QColor primary = ui::themeOf(chip).scheme.primary;
        const int mid = image.height() / 2;
        EXPECT_EQ(image.pixelColor(1, mid).rgb(), primary.rgb());
        EXPECT_EQ(image.pixelColor(image.width() - 2, mid).rgb(), primary.rgb());
    }
}

} // namespace
} // namespace orva::test::quiz
