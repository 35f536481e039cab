// Filter chips, badges and the soft card kit: geometry in both directions, texts, colours
// and what a press does.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"
#include "../choice_nodes.h"
#include "../manual_animation_driver.h"

#include "core/device/device_platform.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/soft_kit.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QLabel>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Stands in for the device and counts selection haptics, so tests can tell a press that was acted
// on from one that was ignored.
struct ChipsHapticCounter : core::DevicePlatform {
    int selections = 0;
    void selectionClick() override { ++selections; }
};

struct ChipsSoftTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        // Registers a pointer to a fixture member in global state. TearDown must clear it, or it
        // would dangle once the fixture is destroyed and the next haptic would go through it.
        core::setDevicePlatform(&platform);
    }
    void TearDown() override {
        core::setDevicePlatform(nullptr);
        BrandGuard::TearDown();
    }
    ChipsHapticCounter platform;
    AppTheme theme = AppTheme::light({});
    l10n::ScopedLanguage lang{u"fr"};
};

TEST_F(ChipsSoftTest, ChipRowMirrorsAndKeepsTargetsTall) {
    // The second chip is the selected one, so it carries the primary fill and the first keeps the
    // surface fill.
    const CategoryChipsInput in{{QStringLiteral("Tout"), QStringLiteral("Leçons")}, 1};
    for (const auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir);
        const auto s = layoutCategoryChips(400, in, dir, theme);
        ASSERT_EQ(s.chips.size(), 2);
        const QRectF first = s.chips[0].box;
        EXPECT_EQ(first.height(), 40);
        // The press target is taller than the drawn chip: at least 48 against 40, so it reaches
        // beyond the visible box.
        EXPECT_GE(s.chips[0].target.height(), 48);
        if (dir == Qt::LeftToRight)
            EXPECT_EQ(first.left(), 16);
        else
            EXPECT_EQ(first.right(), 400 - 16);
        // In right-to-left the second chip lies to the left of the first, so the gap runs from its
        // right edge to the first one's left edge. Either way it must come out as 8, not negative.
        const qreal gap = dir == Qt::LeftToRight ? s.chips[1].box.left() - first.right()
                                                 : first.left() - s.chips[1].box.right();
        EXPECT_DOUBLE_EQ(gap, 8);
        EXPECT_EQ(s.chips[1].look.fill, theme.scheme.primary);
        EXPECT_EQ(s.chips[0].look.fill, theme.scheme.surface);
    }
}

TEST_F(ChipsSoftTest, ManyChipsScrollWithinTheirContent) {
    CategoryChipsInput in;
    for (int i = 0; i < 12; ++i)
        in.labels << QStringLiteral("Catégorie %1").arg(i);
    // Far beyond any real content, to show that the scroll is limited to the content width minus
    // the 300 visible.
    in.scroll = 1e6;
    const auto s = layoutCategoryChips(300, in, Qt::RightToLeft, theme);
    EXPECT_GT(s.contentWidth, 300);
    EXPECT_DOUBLE_EQ(s.scroll, s.contentWidth - 300);
    EXPECT_NEAR(s.chips.last().box.left(), 16, 0.01); // the end inset shows at the far end
}

TEST_F(ChipsSoftTest, OnlyAnotherChipCallsBackWithAHaptic) {
    // Animation time moves only when the test advances this clock, so the colour checks below do
    // not depend on real time.
    ManualAnimationDriver clock;
    QList<int> picked;
    CategoryChips row({QStringLiteral("A"), QStringLiteral("B")}, 0, [&](int i) { picked << i; });
    row.resize(300, 56);
    const auto s = row.state();
    // Pressing the chip that is already selected must do nothing: no callback and no haptic.
    QTest::mouseClick(&row, Qt::LeftButton, {}, s.chips[0].box.center().toPoint());
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(platform.selections, 0);
    QTest::mouseClick(&row, Qt::LeftButton, {}, s.chips[1].box.center().toPoint());
    EXPECT_EQ(picked, QList<int>{1});
    EXPECT_EQ(platform.selections, 1);
    // A press reports the choice without applying it. The selection changes through
    // setSelectedIndex, so a caller that ignores the callback keeps the old chip selected.
    EXPECT_EQ(row.selectedIndex(), 0); // the caller rebuilds with the new choice
    row.setSelectedIndex(1);
    // 90 into the tween the fill is still between the two colours; at 290 in total it has to be
    // finished.
    clock.advanceBy(90);
    const auto mid = row.state();
    EXPECT_NE(mid.chips[1].look.fill, theme.scheme.primary); // colours tween
    clock.advanceBy(200);
    EXPECT_EQ(row.state().chips[1].look.fill, theme.scheme.primary);
}

TEST_F(ChipsSoftTest, ScreenReadersSeeOneButtonAChipAndPressThroughIt) {
    using test::ChoiceNode;
    QList<int> picked;
    CategoryChips row({QStringLiteral("Tout"), QStringLiteral("Leçons"), QStringLiteral("Quiz")}, 1,
                      [&](int i) { picked << i; });
    row.resize(300, 56);
    // The nodes follow the order of the labels, and the selected chip is exposed as the checked
    // one.
    EXPECT_EQ(test::choiceNodes(&row), (std::vector<ChoiceNode>{{QStringLiteral("Tout"), false},
                                                                {QStringLiteral("Leçons"), true},
                                                                {QStringLiteral("Quiz"), false}}));
    test::pressChoiceNode(&row, 1); // the chosen one: nothing
    EXPECT_TRUE(picked.isEmpty());
    // Pressing through accessibility takes the same path as a click: one callback and one haptic.
    test::pressChoiceNode(&row, 2);
    EXPECT_EQ(picked, QList<int>{2});
    EXPECT_EQ(platform.selections, 1);
    // Changing the selection must also move the checked state, or a screen reader would go on
    // announcing the old chip.
    row.setSelectedIndex(2);
    EXPECT_EQ(test::choiceNodes(&row)[1].checked, false);
    EXPECT_EQ(test::choiceNodes(&row)[2].checked, true);
    // Each node lies over its chip.
    QAccessibleInterface* quiz = QAccessible::queryAccessibleInterface(&row)->child(2);
    const QRect chip = row.state().chips[2].box.toAlignedRect();
    // Accessible rectangles are in screen coordinates, so the chip's centre is mapped from the row
    // before the comparison.
    EXPECT_TRUE(quiz->rect().contains(row.mapToGlobal(chip.center())));
}

TEST_F(ChipsSoftTest, DifficultyColoursAndTexts) {
    const AppTokens& k = *theme.tokens;
    const struct {
        models::Difficulty d;
        QColor fill, ink;
        QString text;
    } rows[] = {
        {models::Difficulty::easy, k.positiveBg, k.positiveInk, QStringLiteral("Facile")},
        {models::Difficulty::medium, k.cautionBg, k.cautionInk, QStringLiteral("Moyen")},
        {models::Difficulty::hard, k.negativeBg, k.negativeInk, QStringLiteral("Difficile")},
    };
    for (const auto& r : rows) {
        const PillState p = layoutDifficultyChip(r.d, Qt::LeftToRight, theme);
        EXPECT_EQ(p.fill, r.fill);
        EXPECT_EQ(p.text.color, r.ink);
        EXPECT_EQ(p.text.layout->text(), r.text);
        EXPECT_GE(p.box.height(), 26);
        // The pill hugs its text with 12 of padding on each side, 24 in all.
        EXPECT_NEAR(p.box.width(), p.text.size.width() + 24, 0.01);
    }
}

TEST_F(ChipsSoftTest, NumbersStayLeftToRight) {
    // The second argument is the diameter, so the box is 28 by 28 whatever the number.
    const PillState disc = layoutNumberDisc(12, 28, theme);
    EXPECT_EQ(disc.text.layout->text(), QStringLiteral("12"));
    EXPECT_EQ(disc.text.layout->textOption().textDirection(), Qt::LeftToRight);
    EXPECT_EQ(disc.box.size(), QSizeF(28, 28));
    // Numbers are padded to two digits, so 5 reads "05" and 0 reads "00"; longer ones such as 123
    // are kept whole, not cut.
    const struct {
        int n;
        const char* text;
    } pills[] = {{5, "05"}, {0, "00"}, {12, "12"}, {123, "123"}};
    for (const auto& r : pills) {
        const auto p = layoutNumberPill(r.n, theme);
        EXPECT_EQ(p.text.layout->text(), QLatin1String(r.text));
        EXPECT_EQ(p.text.layout->textOption().textDirection(), Qt::LeftToRight);
    }
}

TEST_F(ChipsSoftTest, StreakIsGreyAtZeroAndOrangeFromOne) {
    const AppHue orange = *AppHues::byName(u"orange");
    // The arguments are the current streak, then the best one. A best of 4 does not light the
    // badge: the current streak alone decides.
    const auto idle = layoutStreakBadge(0, 4, Qt::LeftToRight, theme);
    EXPECT_FALSE(idle.active);
    EXPECT_EQ(idle.pill.fill, theme.scheme.surfaceContainerHighest);
    EXPECT_EQ(idle.iconColor, theme.scheme.outline);
    const auto on = layoutStreakBadge(1, 4, Qt::RightToLeft, theme);
    EXPECT_TRUE(on.active);
    EXPECT_EQ(on.pill.fill, orange.wash(theme.brightness));
    EXPECT_EQ(on.iconColor, orange.mark(theme.brightness));
    EXPECT_GT(on.iconBox.left(), on.pill.textAt.x()); // icon at the start: the right
    // The plural is chosen per number, "1 jour" beside "4 jours", so the two counts cannot share
    // one form.
    EXPECT_EQ(on.semantics, QStringLiteral("Série d'activité : 1 jour، Meilleure série : 4 jours"));
}

TEST_F(ChipsSoftTest, SoftCardInteractionDependsOnCallbacks) {
    ManualAnimationDriver clock;
    int longPresses = 0;
    SoftCard plain({});
    plain.resize(200, 100);
    EXPECT_FALSE(plain.state().interactive);
    // Without callbacks there is no press helper at all, so code that uses press() must first know
    // that the card is interactive.
    EXPECT_EQ(plain.press(), nullptr);
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(plain.rippleVisible());

    // The first callback, the tap, is left empty and the second is the long press. Such a card
    // reacts to the pointer but is not announced as a button, as there is nothing to click.
    SoftCard holdOnly({{}, [&] { ++longPresses; }});
    holdOnly.resize(200, 100);
    // childAt finds visible children only, so the card has to be shown before its surface can be
    // looked up.
    holdOnly.show();
    EXPECT_TRUE(holdOnly.state().interactive);
    EXPECT_FALSE(holdOnly.state().button);
    QWidget* surface = holdOnly.childAt(50, 50);
    ASSERT_NE(surface, nullptr);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(holdOnly.rippleVisible());
    // Long enough for the hold to fire while the button is still down. The callback runs once and
    // the card stays at its pressed scale.
    clock.advanceBy(600);
    EXPECT_EQ(longPresses, 1);
    EXPECT_NEAR(holdOnly.press()->scale(), SoftPress::pressedScale, 1e-9);
    // A drag keeps the card pressed; only the release lets go.
    QTest::mouseMove(surface, QPoint(190, 95));
    clock.advanceBy(200);
    EXPECT_TRUE(holdOnly.press()->pressed());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(190, 95));
    clock.advanceBy(200);
    // The scale needs time to return, so it is read 200 after the release. The long press plays no
    // selection haptic.
    EXPECT_EQ(holdOnly.press()->scale(), 1);
    EXPECT_EQ(platform.selections, 0);
}

TEST_F(ChipsSoftTest, TappingACardPlaysTheHapticFirstAndCoversItsContent) {
    int taps = 0, inner = 0;
    SoftCard card({[&] {
        // Checked inside the callback, because the order matters: by the time the tap handler runs
        // the haptic must already have been played. A check after the click could not show that.
        EXPECT_EQ(platform.selections, 1);
        ++taps;
    }});
    auto* content = new QLabel(QStringLiteral("x"));
    QObject::connect(content, &QLabel::linkActivated, [&] { ++inner; });
    card.setChild(content);
    card.resize(200, 100);
    card.show();
    EXPECT_TRUE(card.state().button);
    QWidget* top = card.childAt(100, 50);
    EXPECT_NE(top, content); // the overlay takes every pointer event
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(taps, 1);
}

TEST_F(ChipsSoftTest, ReducedMotionJumpsThePressScale) {
    AppMotion::setPlatformReduced(true);
    SoftCard card({[] {}});
    card.resize(100, 60);
    card.show();
    QTest::mousePress(card.childAt(10, 10), Qt::LeftButton, {}, QPoint(10, 10));
    // No time is advanced here, so the scale must reach its end value within the press itself
    // instead of tweening. BrandGuard's TearDown resets the reduced-motion flag for the tests that
    // follow.
    EXPECT_NEAR(card.press()->scale(), SoftPress::pressedScale, 1e-9);
}

TEST_F(ChipsSoftTest, IconTileDerivesItsSizes) {
    IconTileInput in;
    in.icon = MaterialIcon{QStringLiteral("school")};
    in.hue = *AppHues::byName(u"green");
    in.size = 40;
    const auto s = layoutIconTile(in, theme);
    // Both sizes scale with the tile: the glyph is 0.46 of it (40 × 0.46 = 18.4) and the radius
    // about two sevenths (40 × 2 / 7 = 11.43).
    EXPECT_NEAR(s.glyph.box.width(), 18.4, 1e-9);
    EXPECT_NEAR(s.radius, 11.43, 0.01);
    EXPECT_EQ(s.glyph.box.center(), QPointF(20, 20));
    EXPECT_EQ(s.fill, AppHueInk::brandWash(in.hue, theme));
}

TEST_F(ChipsSoftTest, TagChipFilledOrPlain) {
    TagChipInput in{QStringLiteral("Nouveau"), MaterialIcon{QStringLiteral("star")},
                    *AppHues::byName(u"green"), false};
    const auto plain = layoutTagChip(in, 500, Qt::LeftToRight, theme);
    EXPECT_FALSE(plain.fill.has_value());
    EXPECT_EQ(plain.iconBox.left(), 0);
    // A plain tag has no padding: its width is the 15 wide icon, a gap of 4 and the label.
    EXPECT_NEAR(plain.box.width(), 15 + 4 + plain.label.size.width(), 0.01);
    in.filled = true;
    const auto filled = layoutTagChip(in, 500, Qt::RightToLeft, theme);
    ASSERT_TRUE(filled.fill.has_value());
    // A filled tag adds 10 of padding at both ends. In right-to-left the icon ends 10 from the
    // right edge and the label starts 10 from the left.
    EXPECT_EQ(filled.iconBox.right(), filled.box.width() - 10);
    EXPECT_EQ(filled.labelAt.x(), 10);
    // With at most 60 to use, the label gives way and is elided rather than the tag overflowing;
    // the 0.01 allows for rounding.
    const auto narrow = layoutTagChip(in, 60, Qt::LeftToRight, theme);
    EXPECT_LE(narrow.box.width(), 60.01);
    EXPECT_TRUE(narrow.label.elided);
}

TEST_F(ChipsSoftTest, SectionHeaderDropsABlankSubtitle) {
    SectionHeader2Input in{QStringLiteral("Titre"), QStringLiteral("   ")};
    const auto bare = layoutSectionHeader2(300, in, Qt::LeftToRight, theme);
    // A subtitle of spaces counts as none, so the header is just the title plus 12 and no empty
    // line adds to its height.
    EXPECT_FALSE(bare.subtitle.has_value());
    EXPECT_DOUBLE_EQ(bare.size.height(), bare.title.size.height() + 12);
    in.subtitle = QStringLiteral(" Sous-titre ");
    in.trailing = QSizeF(40, 20);
    const auto full = layoutSectionHeader2(300, in, Qt::RightToLeft, theme);
    ASSERT_TRUE(full.subtitle.has_value());
    EXPECT_EQ(full.subtitle->layout->text(), QStringLiteral("Sous-titre"));
    // The trailing box goes to the end side, which is the left edge in right-to-left. The subtitle
    // is trimmed and starts 4 below the title.
    EXPECT_EQ(full.trailingBox->left(), 0);
    EXPECT_DOUBLE_EQ(full.subtitleAt.y(), full.title.size.height() + 4);
}

TEST_F(ChipsSoftTest, SectionCardMirrorsItsTileAndArrow) {
    SectionCardInput in{MaterialIcon{QStringLiteral("science")}, *AppHues::byName(u"green"),
                        QStringLiteral("Chimie"), QStringLiteral("  "), QStringLiteral("Ouvrir")};
    const auto ltr = layoutSectionCard(300, in, Qt::LeftToRight, theme);
    const auto rtl = layoutSectionCard(300, in, Qt::RightToLeft, theme);
    EXPECT_EQ(ltr.tileAt.x(), 0);
    // The tile is 48 wide and hugs the start edge, so mirrored it begins at 300 - 48. The title
    // follows after a gap of 12, at 48 + 12 = 60.
    EXPECT_EQ(rtl.tileAt.x(), 300 - 48);
    EXPECT_EQ(ltr.titleAt.x(), 60);
    EXPECT_FALSE(ltr.subtitle.has_value());
    EXPECT_LT(ltr.action.size.width(), 100); // a short label keeps the arrow beside it
    // The arrow stands 4 after the label's measured width, not at the card's far edge; mirrored,
    // the same distance is counted back from 300.
    EXPECT_DOUBLE_EQ(ltr.arrow.left(), ltr.action.size.width() + 4);
    EXPECT_DOUBLE_EQ(rtl.arrow.right(), 300 - rtl.action.size.width() - 4);
    EXPECT_EQ(ltr.action.color, theme.tokens->brandInk);
    EXPECT_EQ(ltr.arrowIcon.ligature, QStringLiteral("arrow_forward"));
    // Moving the arrow is not enough: the icon itself must change too, or it would point back at
    // its own label in right-to-left.
    EXPECT_EQ(rtl.arrowIcon.ligature, QStringLiteral("arrow_back"));
}

} // namespace
} // namespace orva::ui
