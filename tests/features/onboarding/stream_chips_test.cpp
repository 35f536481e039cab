// The stream chips as a screen reader sees them: each chip a checked or unchecked button,
// pressed to choose it, as a tap does.

#include "../../ui/choice_nodes.h"

#include "features/onboarding/stream_chips.h"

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

} // namespace
} // namespace orva::features::onboarding
