// The divided row card: hairlines only between rows, what a row with and without a tap offers,
// the meta line's room and limit, and figures that keep their order right to left.
#include "../app_fonts_fixture.h"
#include "../manual_animation_driver.h"

#include "core/device/device_platform.h"
#include "ui/cards/list_card.h"

#include <QAccessible>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Checks the divided row card as real widgets. Tests make rows with row(), put them in a ListCard
// and hand it to show(), which owns it, sets its direction and lays it out 360 wide before
// anything is measured. Taps go in as mouse and key events, and their effect is read from a
// callback counter and from this counter of haptic clicks, which the fixture installs as the
// device platform.
struct ListCardHaptics : core::DevicePlatform {
    int selections = 0;
    void selectionClick() override { ++selections; }
};

struct ListCardTest : ::testing::Test {
    void SetUp() override {
        test::ensureAppFonts();
        core::setDevicePlatform(&haptics);
    }
    // The platform is a raw pointer to a fixture member, so it has to be cleared before the
    // fixture goes.
    void TearDown() override { core::setDevicePlatform(nullptr); }

    // Title, number and spoken label are the same for every row made here, so rows differ just by
    // tap and meta line.
    ListCardRow* row(std::function<void()> onTap = {}, std::optional<LiveText> meta = {}) {
        ListCardRowInput in;
        in.leading = new UnitNumberSquare(3, true);
        in.title = LiveText::literal(QStringLiteral("Unit three"));
        in.meta = std::move(meta);
        in.onTap = std::move(onTap);
        in.semanticLabel = LiveText::literal(QStringLiteral("Unit three, due"));
        return new ListCardRow(in);
    }
    void show(QWidget* w, Qt::LayoutDirection direction = Qt::LeftToRight) {
        // Deletes the widget shown before, so a test may call show() in a loop; pointers into the
        // earlier card are dead after this.
        holder.reset(w);
        w->setLayoutDirection(direction);
        // A plain QWidget without a layout answers -1 to heightForWidth, and then 300 is used.
        w->resize(360, w->heightForWidth(360) > 0 ? w->heightForWidth(360) : 300);
        w->show();
        QCoreApplication::processEvents();
    }

    ListCardHaptics haptics;
    ManualAnimationDriver animations;
    // Declared last, so the widgets are destroyed before the animation driver and the haptics
    // counter.
    std::unique_ptr<QWidget> holder;
};

TEST_F(ListCardTest, HairlinesStandOnlyBetweenRows) {
    // One row must give no line at all and three rows two, so neither the top nor the bottom edge
    // of the card gets one.
    for (int rows : {1, 3}) {
        QList<QWidget*> list;
        for (int i = 0; i < rows; ++i)
            list << row();
        auto* card = new ListCard(list);
        show(card);
        const QList<QRect> lines = card->dividers();
        EXPECT_EQ(lines.size(), rows - 1);
        for (const QRect& line : lines) {
            EXPECT_EQ(line.height(), 1);
            EXPECT_EQ(line.left(), ListCardRow::dividerIndent) << "after the leading tiles";
        }
    }
}

TEST_F(ListCardTest, OnlyARowWithATapHasAChevronAHapticAndAButtonRole) {
    int taps = 0;
    auto* open = row([&] { ++taps; });
    auto* plain = row();
    auto* card = new ListCard({open, plain});
    show(card);

    EXPECT_NE(open->chevron(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(open)->role(), QAccessible::Button);
    QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(haptics.selections, 1);
    open->setFocus(Qt::TabFocusReason);
    // The key counts as a full tap, haptic included: the 2 expected further down is one mouse
    // click plus this key.
    QTest::keyClick(open, Qt::Key_Space);
    EXPECT_EQ(taps, 2);

    EXPECT_EQ(plain->chevron(), nullptr);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::Button);
    QTest::mouseClick(plain, Qt::LeftButton, {}, plain->rect().center());
    EXPECT_EQ(haptics.selections, 2) << "no haptic for a row without a tap";
    EXPECT_FALSE(plain->rippleVisible());
    // A row without a tap loses the button role but keeps its spoken label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->text(QAccessible::Name),
              QStringLiteral("Unit three, due"));
}

TEST_F(ListCardTest, AnEmptyMetaLineLeavesNoGapAndALongOneStopsAtTwoLines) {
    auto* bare = row();
    auto* empty = row({}, LiveText::literal(QString()));
    // 17 characters repeated 20 times, 340 in all, far more than two lines hold at this width.
    auto* longMeta = row({}, LiveText::literal(QStringLiteral("a long meta line ").repeated(20)));
    auto* card = new ListCard({bare, empty, longMeta});
    show(card);
    // isVisibleTo asks whether the view itself is hidden, whatever the state of the window. The
    // view exists but must take no height, as the next check shows.
    EXPECT_FALSE(empty->meta()->isVisibleTo(empty));
    EXPECT_EQ(empty->heightForWidth(360), bare->heightForWidth(360));
    const TextBox meta = longMeta->meta()->layoutAt(longMeta->meta()->width());
    EXPECT_EQ(meta.lines, 2);
    EXPECT_TRUE(meta.elided);
}

TEST_F(ListCardTest, AValueKeepsItsFiguresLeftToRightInARightToLeftRow) {
    auto* value = new ListCardValue(false, LiveText::literal(QStringLiteral("7 / 10")));
    ListCardRowInput in;
    in.title = LiveText::literal(QStringLiteral("الوحدة"));
    in.value = value;
    auto* muted = new ListCardValue(true, LiveText::literal(QStringLiteral("قريباً")));
    auto* card = new ListCard({new ListCardRow(in)});
    show(card, Qt::RightToLeft);
    // Joins the card after it was shown, which gives the card ownership and passes its
    // right-to-left direction on.
    muted->setParent(card);
    EXPECT_EQ(value->textDirection(), Qt::LeftToRight);
    // On screen: the 7 stands left of the 10.
    const TextBox box = value->layoutAt(value->width());
    const QTextLine line = box.layout->lineAt(0);
    // Position 0 is before the 7 and position 4 before the 1 of 10, so the smaller x must belong
    // to the 7.
    EXPECT_LT(line.cursorToX(0), line.cursorToX(4));
    EXPECT_TRUE(value->style().tabular);
    EXPECT_EQ(value->style().weight, 800);
    EXPECT_EQ(muted->textDirection(), Qt::RightToLeft);
    EXPECT_FALSE(muted->style().tabular);
}

TEST_F(ListCardTest, ANumberSquareIsBrandWashedOnlyWhenOpen) {
    auto* open = new UnitNumberSquare(4, true);
    auto* closed = new UnitNumberSquare(5, false);
    auto* box = new QWidget;
    open->setParent(box);
    closed->setParent(box);
    show(box);
    EXPECT_NE(open->fill(), closed->fill());
    EXPECT_NE(open->ink(), closed->ink());
    QImage shot = open->grab().toImage();
    // Three pixels in from the left at half height is beside the number, so the fill alone is
    // seen. rgb() leaves alpha out of the comparison.
    EXPECT_EQ(shot.pixelColor(3, shot.height() / 2).rgb(), open->fill().rgb());
}

} // namespace
} // namespace orva::ui
