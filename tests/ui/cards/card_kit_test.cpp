// The card kit: merged labels, the quiz card's texts and bar, the year card's looks, the
// lesson thumbnail's address and strip, and the hero tag.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/async/post_frame.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/progress_track.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

struct CardKitTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    AppTheme theme = AppTheme::light({});
    l10n::ScopedLanguage lang{u"fr"};
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
};

TEST_F(CardKitTest, SemanticsTrimAndDropEmptyParts) {
    EXPECT_EQ(cardSemantics({QStringLiteral("  Titre "), std::nullopt, QString(),
                             QStringLiteral("Sous-titre")}),
              QStringLiteral("Titre، Sous-titre"));
    EXPECT_EQ(cardSemantics({std::nullopt, QStringLiteral("   ")}), QString());
    auto* doc = makeDocumentRowCard(
        {QStringLiteral("  Résumé  "), std::nullopt, *AppHues::byName(u"green")});
    EXPECT_EQ(doc->accessibleName(), QStringLiteral("Résumé"));
    EXPECT_FALSE(doc->state().interactive);
    delete doc;
}

TEST_F(CardKitTest, DocumentTileTakesTheBadgeHueForItsGlyph) {
    DocumentRowInput in{QStringLiteral("T"), {}, *AppHues::byName(u"green")};
    in.icon = MaterialIcon{QStringLiteral("description")};
    in.glyph = QStringLiteral("atom");
    in.badgeHue = *AppHues::byName(u"orange");
    const auto tile = documentRowTile(in, theme);
    EXPECT_FALSE(tile.icon.has_value()); // a glyph wins over the icon
    EXPECT_EQ(tile.color, in.badgeHue->mark(Brightness::light));
    EXPECT_EQ(tile.size, 56);
}

TEST_F(CardKitTest, QuizBestRoundsItsTextButNotItsBar) {
    QuizCardInput in{QStringLiteral("Quiz 1"), QStringLiteral("10 questions"), true, 49.5, false};
    const auto t = quizCardTexts(in, AppTokens::light());
    EXPECT_EQ(t.best, QStringLiteral("Meilleur score : 50 %"));
    EXPECT_DOUBLE_EQ(t.barFraction, 0.495);
    EXPECT_EQ(t.status, dangerRed());
    EXPECT_EQ(t.semantics, QStringLiteral("Quiz 1، 10 questions، Examen، Meilleur score : 50 %"));
    auto* card = makeQuizCard(in);
    auto* bar = card->findChild<AppProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->shown(), 0.495);
    delete card;
    in.bestPercent.reset();
    auto* plain = makeQuizCard(in);
    EXPECT_EQ(plain->findChild<AppProgressBar*>(), nullptr);
    EXPECT_EQ(quizCardTexts(in, AppTokens::light()).semantics,
              QStringLiteral("Quiz 1، 10 questions، Examen"));
    delete plain;
}

TEST_F(CardKitTest, YearCardLooks) {
    YearCardInput in{QStringLiteral("3as"), QStringLiteral("3e année"), QStringLiteral("Sciences")};
    in.mine = true;
    in.selected = true;
    in.onTap = [] {};
    const auto s = layoutYearCard(QSizeF(320, 96), in, false, Qt::RightToLeft, theme);
    EXPECT_EQ(s.borderWidth, 2);
    EXPECT_EQ(s.border, AppPalette::current().primary);
    EXPECT_EQ(s.fill, theme.tokens->brandSoft);
    EXPECT_EQ(s.pillFill, theme.scheme.surface);
    EXPECT_EQ(s.pill->right(), 320 - 12);
    EXPECT_EQ(s.check->left(), 8);
    EXPECT_TRUE(s.semantics.endsWith(QStringLiteral("، Ton année")));
    EXPECT_TRUE(s.button);
    in.selected = false;
    in.onTap = nullptr;
    const auto idle = layoutYearCard(QSizeF(320, 96), in, false, Qt::LeftToRight, theme);
    EXPECT_FALSE(idle.button);
    EXPECT_FALSE(idle.check.has_value());
    EXPECT_EQ(idle.pillFill, theme.tokens->brandSoft);
    YearCard card(context, in);
    EXPECT_EQ(card.accessibleName(), QStringLiteral("3e année، Sciences، Ton année"));
}

TEST_F(CardKitTest, LessonThumbAddressAndStrip) {
    EXPECT_FALSE(LessonThumb::posterUrl(QStringLiteral("  "), std::nullopt).has_value());
    EXPECT_EQ(LessonThumb::posterUrl(QStringLiteral(" /p.png "), QStringLiteral("abc")),
              QStringLiteral("/p.png"));
    EXPECT_EQ(LessonThumb::posterUrl(std::nullopt, QStringLiteral("abc")),
              QStringLiteral("https://img.youtube.com/vi/abc/hqdefault.jpg"));
    const QSizeF size(104, 76);
    EXPECT_FALSE(LessonThumb::strip(size, 0, Qt::LeftToRight).has_value());
    EXPECT_FALSE(LessonThumb::strip(size, std::nan(""), Qt::LeftToRight).has_value());
    EXPECT_EQ(LessonThumb::strip(size, 1.4, Qt::LeftToRight)->fill, QRectF(0, 73, 104, 3));
    EXPECT_EQ(LessonThumb::strip(size, 0.25, Qt::RightToLeft)->fill, QRectF(78, 73, 26, 3));
}

TEST_F(CardKitTest, HeroTags) {
    EXPECT_EQ(experimentHeroTag(QStringLiteral("rc-circuit")), QStringLiteral("exp-rc-circuit"));
    EXPECT_EQ(experimentHeroTag(QString()), QStringLiteral("exp-"));
}

} // namespace
} // namespace orva::ui
