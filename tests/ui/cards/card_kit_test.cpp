// The card kit: merged labels, the quiz card's texts and bar, the year card's looks and layers,
// the lesson thumbnail's address and strip, and the hero tag.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/async/post_frame.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/progress_track.h"
#include "ui/mathtext/content_text.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

// The context is built from the container and the frame scheduler, and members are initialised in
// declaration order, so it has to stay last. French is pinned because the tests compare whole
// French texts.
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
    // Parts are joined with the Arabic comma and a space even in French. Missing, empty and blank
    // parts vanish together with their separator, so no comma is left dangling.
    EXPECT_EQ(cardSemantics({QStringLiteral("  Titre "), std::nullopt, QString(),
                             QStringLiteral("Sous-titre")}),
              QStringLiteral("Titre، Sous-titre"));
    EXPECT_EQ(cardSemantics({std::nullopt, QStringLiteral("   ")}), QString());
    auto* doc = makeDocumentRowCard(
        {QStringLiteral("  Résumé  "), std::nullopt, *AppHues::byName(u"green")});
    EXPECT_EQ(doc->accessibleName(), QStringLiteral("Résumé"));
    // No tap callback was given, so the card must not offer itself as something to press.
    EXPECT_FALSE(doc->state().interactive);
    // The card has no parent widget, so the test owns it and must delete it.
    delete doc;
}

TEST_F(CardKitTest, DocumentTileTakesTheBadgeHueForItsGlyph) {
    DocumentRowInput in{QStringLiteral("T"), {}, *AppHues::byName(u"green")};
    in.icon = MaterialIcon{QStringLiteral("description")};
    in.glyph = QStringLiteral("atom");
    // The badge hue differs from the row's green on purpose: with equal hues the colour check
    // could not tell which one was used.
    in.badgeHue = *AppHues::byName(u"orange");
    const auto tile = documentRowTile(in, theme);
    EXPECT_FALSE(tile.icon.has_value()); // a glyph wins over the icon
    EXPECT_EQ(tile.color, in.badgeHue->mark(Brightness::light));
    EXPECT_EQ(tile.size, 56);
}

// 49.5 separates the two uses of the score: the text rounds to 50 % while the bar keeps 0.495. The
// status is still red although the text reads 50 %.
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
    // Checks that the real widget receives the unrounded fraction, not one worked back from the
    // text.
    EXPECT_DOUBLE_EQ(bar->shown(), 0.495);
    delete card;
    // Without a best score the card has no bar child at all, rather than an empty bar, and the
    // spoken text loses its last part but keeps "Examen".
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
    // A selected card is itself filled with brandSoft, so the pill switches to the surface colour
    // to stay visible; on the unselected card below it goes back to brandSoft.
    EXPECT_EQ(s.pillFill, theme.scheme.surface);
    // In right-to-left the pill ends 12 from the card's right edge, while the check starts 8 from
    // the left, so the two sit on opposite sides.
    EXPECT_EQ(s.pill->right(), 320 - 12);
    EXPECT_EQ(s.check->left(), 8);
    EXPECT_TRUE(s.semantics.endsWith(QStringLiteral("، Ton année")));
    EXPECT_TRUE(s.button);
    in.selected = false;
    // Being a button follows from the callback alone: the card is still the user's year, yet
    // without onTap it is not announced as one.
    in.onTap = nullptr;
    const auto idle = layoutYearCard(QSizeF(320, 96), in, false, Qt::LeftToRight, theme);
    EXPECT_FALSE(idle.button);
    EXPECT_FALSE(idle.check.has_value());
    EXPECT_EQ(idle.pillFill, theme.tokens->brandSoft);
    YearCard card(context, in);
    EXPECT_EQ(card.accessibleName(), QStringLiteral("3e année، Sciences، Ton année"));
}

// The check sits over the picture tile, and the "yours" pill keeps clear of the title, in both
// directions; the card grows rather than letting the texts run under the pill.
TEST_F(CardKitTest, YearCardCheckOverTheArtAndTitleClearOfThePill) {
    struct Case {
        Qt::LayoutDirection direction;
        bool mine, selected;
    };
    // One case leaves out the pill and one leaves out the check, so each optional part is also
    // tested as absent, and the checks below are guarded to match.
    const Case cases[] = {{Qt::LeftToRight, true, true},
                          {Qt::RightToLeft, true, true},
                          {Qt::LeftToRight, true, false},
                          {Qt::RightToLeft, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction << " mine " << c.mine << " selected " << c.selected);
        // The long subtitle has to wrap in a 360 wide window, which is what pushes the texts
        // towards the pill and makes the card grow.
        YearCardInput in{QStringLiteral("bac"), QStringLiteral("Terminale"),
                         QStringLiteral("Sciences expérimentales, année du baccalauréat")};
        in.mine = c.mine;
        in.selected = c.selected;
        in.onTap = [] {};
        // Adding the card to the window's layout makes the window its parent, so the card is
        // destroyed with it at the end of the pass and is not deleted here.
        QWidget window;
        window.setLayoutDirection(c.direction);
        auto* column = new QVBoxLayout(&window);
        auto* card = new YearCard(context, in);
        column->addWidget(card);
        column->addStretch(1);
        window.resize(360, 400);
        window.show();
        // The layout gives the card its final size while these events run; state and geometry read
        // earlier would describe the wrong size.
        QApplication::processEvents();
        const YearCardState s = card->state();

        const auto texts = card->findChildren<ContentText*>();
        // Stops the test here if the count is wrong, since the title is read as texts[0] and the
        // subtitle as texts[1] below.
        ASSERT_EQ(texts.size(), 2);
        // The texts sit in a nested widget, so their own positions are relative to that parent and
        // must be mapped before they are compared with rectangles in card coordinates.
        const auto inCard = [card](QWidget* w) {
            return QRect(w->mapTo(card, QPoint()), w->size());
        };
        if (c.mine) {
            // The pill is optional and exists when the year is the user's, so it may be
            // dereferenced only under this condition.
            EXPECT_FALSE(QRectF(inCard(texts[0])).intersects(*s.pill)) << inCard(texts[0]).y();
        }
        // An integer rectangle's bottom is top + height - 1, so adding 1 gives the real lower
        // edge, which must leave 16 of padding.
        EXPECT_LE(inCard(texts[1]).bottom() + 1, card->height() - 16);

        if (c.selected) {
            // Below the check's centre, inside the disc and under the art's top edge.
            const QImage shot = card->grab().toImage();
            const QColor accent = AppPalette::current().primary;
            for (const QPointF at :
                 {QPointF(12.5, 19.5), QPointF(11.5, 19.5), QPointF(13.5, 19.5)}) {
                const QColor seen = shot.pixelColor((s.check->topLeft() + at).toPoint());
                // Sums the differences of the three channels and allows 24, so slight edge
                // blending passes but the picture's own colours showing through the disc would
                // not.
                EXPECT_LE(std::abs(seen.red() - accent.red()) +
                              std::abs(seen.green() - accent.green()) +
                              std::abs(seen.blue() - accent.blue()),
                          24)
                    << seen.name().toStdString();
            }
            EXPECT_TRUE(s.art.contains(s.check->topLeft() + QPointF(12.5, 19.5))); // the art's
            // The texts' parent widget must lie exactly where the computed state says, which ties
            // the layout numbers to the real widget tree.
            EXPECT_EQ(QRectF(texts[0]->parentWidget()->geometry()), s.texts);
        }
    }
}

TEST_F(CardKitTest, LessonThumbAddressAndStrip) {
    // A blank address counts as missing, so with no video id there is nothing to load. A real
    // address is trimmed and wins over the id; the thumbnail link is built from the id as the last
    // resort.
    EXPECT_FALSE(LessonThumb::posterUrl(QStringLiteral("  "), std::nullopt).has_value());
    EXPECT_EQ(LessonThumb::posterUrl(QStringLiteral(" /p.png "), QStringLiteral("abc")),
              QStringLiteral("/p.png"));
    EXPECT_EQ(LessonThumb::posterUrl(std::nullopt, QStringLiteral("abc")),
              QStringLiteral("https://img.youtube.com/vi/abc/hqdefault.jpg"));
    const QSizeF size(104, 76);
    EXPECT_FALSE(LessonThumb::strip(size, 0, Qt::LeftToRight).has_value());
    // NaN compares false with everything, so a plain "zero or less" test would let it through to
    // the geometry.
    EXPECT_FALSE(LessonThumb::strip(size, std::nan(""), Qt::LeftToRight).has_value());
    // Progress above 1 is cut to the full width. The strip is 3 high at the bottom edge, so it
    // starts at 76 - 3 = 73.
    EXPECT_EQ(LessonThumb::strip(size, 1.4, Qt::LeftToRight)->fill, QRectF(0, 73, 104, 3));
    // A quarter of 104 is 26; in right-to-left it grows from the right edge, so it starts at 104 -
    // 26 = 78.
    EXPECT_EQ(LessonThumb::strip(size, 0.25, Qt::RightToLeft)->fill, QRectF(78, 73, 26, 3));
}

TEST_F(CardKitTest, HeroTags) {
    EXPECT_EQ(experimentHeroTag(QStringLiteral("rc-circuit")), QStringLiteral("exp-rc-circuit"));
    // An empty id is not rejected and gives the bare prefix, so two experiments without an id
    // would share one tag.
    EXPECT_EQ(experimentHeroTag(QString()), QStringLiteral("exp-"));
}

} // namespace
} // namespace orva::ui
