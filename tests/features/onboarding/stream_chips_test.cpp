// The stream chips as a screen reader sees them: each chip a checked or unchecked button,
// pressed to choose it, as a tap does.

#include "../../ui/choice_nodes.h"
#include "../focus_ring_probe.h"

#include "features/onboarding/stream_chips.h"

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::features::onboarding {
namespace {

using ui::test::ChoiceNode;

TEST(StreamChips, EachChipIsACheckedButtonPressedLikeATap) {
    QList<qint64> picked;
    StreamChips row(
        {{31, QStringLiteral("Sciences")}, {32, QStringLiteral("Maths")}}, 32,
        [&](qint64 id) { picked << id; }, true);
    row.resize(320, row.heightForWidth(320));
    EXPECT_EQ(ui::test::choiceNodes(&row),
              (std::vector<ChoiceNode>{{QStringLiteral("Sciences"), false},
                                       {QStringLiteral("Maths"), true}}));
    // The chips stay the focusable buttons they are.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&row)->child(0)->object(), row.chips()[0]);
    ui::test::pressChoiceNode(&row, 1);
    EXPECT_TRUE(picked.isEmpty());
    ui::test::pressChoiceNode(&row, 0);
    EXPECT_EQ(picked, QList<qint64>{31});
    EXPECT_FALSE(row.chips()[0]->isChecked()); // the screen decides what is chosen
    row.setSelectedId(31);
    EXPECT_EQ(ui::test::choiceNodes(&row),
              (std::vector<ChoiceNode>{{QStringLiteral("Sciences"), true},
                                       {QStringLiteral("Maths"), false}}));
    row.setChipsEnabled(false);
    ui::test::pressChoiceNode(&row, 1);
    EXPECT_EQ(picked, QList<qint64>{31});
}

// The row with the keyboard: Tab enters it, the arrows walk the chips the way they point and
// stop at the row's ends, the focused chip shows the ring and Enter or Space chooses it.
TEST(StreamChips, KeysWalkTheRowAndChoose) {
    for (const Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "rtl" : "ltr");
        QList<qint64> picked;
        QWidget window;
        window.setLayoutDirection(dir);
        auto* column = new QVBoxLayout(&window);
        auto* row = new StreamChips(
            {{31, QStringLiteral("Sciences")},
             {32, QStringLiteral("Maths")},
             {33, QStringLiteral("Lettres")}},
            31, [&](qint64 id) { picked << id; }, true);
        column->addWidget(row);
        auto* after = new QPushButton(QStringLiteral("Next"));
        column->addWidget(after);
        window.resize(420, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        const auto& chips = row->chips();
        chips[0]->setFocus(Qt::TabFocusReason);
        const Qt::Key next = dir == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        const Qt::Key back = dir == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
        QTest::keyClick(chips[0], back);
        EXPECT_EQ(QApplication::focusWidget(), chips[0]);
        QTest::keyClick(chips[0], next);
        EXPECT_EQ(QApplication::focusWidget(), chips[1]);
        EXPECT_EQ(chips[1]->x() > chips[0]->x(), dir == Qt::LeftToRight);

        EXPECT_TRUE(test::showsFocusRing(chips[1]));
        EXPECT_FALSE(test::showsFocusRing(chips[2])); // no ring, and not the chosen look

        QTest::keyClick(chips[1], Qt::Key_Return);
        EXPECT_EQ(picked, QList<qint64>{32});
        QTest::keyClick(chips[1], next);
        QTest::keyClick(chips[2], next); // the row's end: the focus stays
        EXPECT_EQ(QApplication::focusWidget(), chips[2]);
        QTest::keyClick(chips[2], Qt::Key_Space);
        EXPECT_EQ(picked, (QList<qint64>{32, 33}));
        QTest::keyClick(chips[2], Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
    }
}

// A chosen chip's check comes first in reading order, the check and label centred together;
// with the focus the body steps in from the edge the ring takes.
TEST(StreamChips, ChipPutsTheCheckBeforeItsLabel) {
    const ui::AppTheme theme = ui::AppTheme::light({});
    const QSizeF size(220, 48);
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "rtl" : "ltr");
        for (const bool focused : {false, true}) {
            SCOPED_TRACE(focused ? "focused" : "unfocused");
            const StreamChipState s = layoutStreamChip(
                size, {QStringLiteral("Sciences"), true, 1, true, focused}, dir, theme);
            ASSERT_TRUE(s.check);
            const qreal labelLeft = s.labelAt.x(), labelRight = labelLeft + s.label.size.width();
            if (dir == Qt::LeftToRight)
                EXPECT_LT(s.check->right(), labelLeft);
            else
                EXPECT_GT(s.check->left(), labelRight);
            const qreal left = std::min(s.check->left(), labelLeft);
            const qreal right = std::max(s.check->right(), labelRight);
            EXPECT_NEAR(left, size.width() - right, 1e-6);
            EXPECT_EQ(s.ring.has_value(), focused);
            EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(s.body));
            if (focused) {
                EXPECT_GT(s.body.left(), 0.5);
            }
        }
        const StreamChipState plain =
            layoutStreamChip(size, {QStringLiteral("Sciences"), false, 1, true, false}, dir, theme);
        EXPECT_FALSE(plain.check);
        EXPECT_NEAR(plain.labelAt.x(), size.width() - plain.labelAt.x() - plain.label.size.width(),
                    1e-6);
    }
}

} // namespace
} // namespace orva::features::onboarding
