// Cover pictures and the image cover card: which fallback shows, its glyph size, the ground,
// and the card's geometry in both directions.
#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "core/async/post_frame.h"
#include "core/storage/asset_bundle.h"
#include "models/font_settings.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/soft_kit.h"
#include "ui/navigation/feature_bridge.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/cover_view.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/brand_palette.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// Checks cover pictures at two levels. The layout tests call layoutCoverImage and
// layoutImageCoverCard, which turn an input, a size and a theme or direction into rectangles,
// colours and a fallback, and compare those numbers. The widget tests build a CoverImage or
// ImageCoverCard and ask which child view, text or tag came out. The fixture supplies what they
// share: fonts, a light and a dark theme, and a context whose provider container reads assets from
// the source tree. GoogleTest builds a new fixture for each test, so a thumbnail registered on the
// context stays within its test.
struct CoverImageTest : BrandGuard {
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    state::ProviderContainer container{providers::assetBundleProvider.overrideWithValue(
        std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR)))};
    core::ManualPostFrameScheduler frames;
    // Takes container and frames, so it has to stay declared after them: members are initialised
    // in the order of their declaration.
    ScreenContext context{container, frames};
    AppTheme light = AppTheme::light({});
    AppTheme dark = AppTheme::dark({});
};

// A 200 by 100 space gives 42, a small one stops at 20 and a large one at 72. An unknown width
// gives 40 at the same height of 100.
TEST_F(CoverImageTest, FallbackGlyphSizeFollowsTheSpace) {
    EXPECT_NEAR(coverGlyphSize(200, 100), 42, 1e-9);
    EXPECT_EQ(coverGlyphSize(30, 30), 20);
    EXPECT_EQ(coverGlyphSize(1000, 1000), 72);
    EXPECT_EQ(coverGlyphSize(std::nullopt, 100), 40);
    const auto s = layoutCoverImage(200, 100, {}, false, light);
    // The glyph is centred: (200 - 42) / 2 = 79 across and (100 - 42) / 2 = 29 down.
    EXPECT_EQ(s.glyphBox, QRectF(79, 29, 42, 42));
    EXPECT_EQ(s.glyph, QStringLiteral("flask"));
}

TEST_F(CoverImageTest, SourceFallbackAndGround) {
    const AppHue green = *AppHues::byName(u"green");
    CoverImageInput in;
    in.hue = green;
    // A URL of spaces counts as no URL, so source stays empty and, with neither art nor a slug
    // given, the fallback is the bare glyph.
    in.coverImageUrl = QStringLiteral("   ");
    auto s = layoutCoverImage(100, 100, in, false, light);
    EXPECT_FALSE(s.source.has_value());
    EXPECT_EQ(s.fallback, CoverFallback::glyph);
    EXPECT_EQ(s.ground, green.wash(Brightness::light));
    EXPECT_EQ(s.glyphColor, green.mark(Brightness::light));

    in.coverImageUrl = QStringLiteral(" /storage/u.png ");
    // A fallback is chosen even when there is a source. Slug and art are both set from here on, so
    // the boolean argument decides between lab thumbnail and art.
    in.slug = QStringLiteral("rc-circuit");
    in.art = CoverArt::unit(QStringLiteral("green"), QStringLiteral("optics"), std::nullopt);
    s = layoutCoverImage(100, 100, in, false, light);
    EXPECT_EQ(s.source, QStringLiteral("/storage/u.png"));
    EXPECT_EQ(s.fallback, CoverFallback::art); // the lab registered nothing yet
    EXPECT_EQ(s.ground, AppPalette::current().brand100);
    s = layoutCoverImage(100, 100, in, true, dark);
    EXPECT_EQ(s.fallback, CoverFallback::labThumbnail);
    EXPECT_EQ(s.ground, AppPalette::current().surfaceAltDark);
}

TEST_F(CoverImageTest, ViewsPickTheirPicture) {
    CoverImage blank(context, CoverImageInput::unit(QStringLiteral("green"), QStringLiteral(" "),
                                                    QStringLiteral("optics"), std::nullopt));
    EXPECT_NE(dynamic_cast<CoverArtView*>(blank.picture()), nullptr);

    CoverImage withUrl(context, CoverImageInput::unit(QStringLiteral("green"),
                                                      QStringLiteral("assets/images/app_icon.png"),
                                                      QStringLiteral("optics"), std::nullopt));
    EXPECT_NE(dynamic_cast<AppNetworkImage*>(withUrl.picture()), nullptr);

    // Has to be registered before the third cover is built. The label shows the slug it was
    // handed, so its text proves that the slug reached the callback.
    context.bridge.setLabThumbnail([](ScreenContext&, const QString& slug, QWidget* parent) {
        return new QLabel(slug, parent);
    });
    CoverImageInput lab;
    lab.slug = QStringLiteral("rc-circuit");
    // Art is given as well, so finding the label shows that the thumbnail wins over it.
    lab.art = CoverArt::unit(QStringLiteral("green"), QStringLiteral("optics"), std::nullopt);
    CoverImage thumb(context, lab);
    auto* label = dynamic_cast<QLabel*>(thumb.picture());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("rc-circuit"));
}

// The optional name picks the glyph, with cap used when there is none, while the seed comes from
// the year's text: 3AS and 1AS get different seeds.
TEST_F(CoverImageTest, YearIsAConstellationSeededByItsText) {
    const auto a = CoverImageInput::year(std::nullopt, QStringLiteral("3AS"));
    const auto b = CoverImageInput::year(QStringLiteral("atom"), QStringLiteral("3AS"));
    ASSERT_TRUE(a.art.has_value());
    EXPECT_EQ(a.art->motif, CoverMotif::constellation);
    EXPECT_EQ(a.art->seed, CoverArt::seedOf({QStringLiteral("3AS")}));
    EXPECT_EQ(a.glyph, QStringLiteral("cap"));
    EXPECT_EQ(b.glyph, QStringLiteral("atom"));
    EXPECT_EQ(a.art->colors->start, AppPalette::current().brand);
    EXPECT_FALSE(a.coverImageUrl.has_value());
    EXPECT_NE(CoverImageInput::year({}, QStringLiteral("1AS")).art->seed, a.art->seed);
}

TEST_F(CoverImageTest, HorizontalCardGivesThePictureItsShare) {
    // At a share of 0.32 a width of 600 gives 192. 200 would give 64 and is raised to 88, 1000
    // would give 320 and is cut to 220, and a missing width counts as 360, giving 115.2.
    const struct {
        std::optional<qreal> width;
        qreal picture;
    } rows[] = {{600.0, 192}, {200.0, 88}, {std::nullopt, 115.2}, {1000.0, 220}};
    for (const auto& r : rows) {
        ImageCoverGeometryInput in;
        in.width = r.width;
        in.coverShare = 0.32;
        in.textHeight = 60;
        const auto ltr = layoutImageCoverCard(in, Qt::LeftToRight);
        const auto rtl = layoutImageCoverCard(in, Qt::RightToLeft);
        EXPECT_NEAR(ltr.picture.width(), r.picture, 1e-9);
        EXPECT_EQ(ltr.size.height(), 148); // at least 148
        EXPECT_EQ(ltr.picture.left(), 0);
        EXPECT_NEAR(rtl.picture.right(), ltr.size.width(), 1e-9);
        // The text keeps 16 from the picture: beside a picture of 192 it starts at 208, or ends
        // 208 short of the right edge when mirrored.
        EXPECT_NEAR(ltr.text.left(), r.picture + 16, 1e-9);
        EXPECT_NEAR(rtl.text.right(), ltr.size.width() - r.picture - 16, 1e-9);
        EXPECT_FALSE(ltr.pill.has_value());
    }
    ImageCoverGeometryInput tall;
    tall.textHeight = 200;
    tall.number = true;
    tall.pillSize = QSizeF(30, 20);
    const auto g = layoutImageCoverCard(tall, Qt::RightToLeft);
    // 200 of text plus 32 passes the minimum. The same 32 around the 60 above makes 92, so those
    // cards end at 148.
    EXPECT_EQ(g.size.height(), 232);
    // Right to left the picture lies at the right edge, and the pill keeps 12 from there and from
    // the bottom: its corner is at 318, 200.
    EXPECT_EQ(g.pill, QRectF(360 - 12 - 30, 232 - 12 - 20, 30, 20));
}

TEST_F(CoverImageTest, VerticalCardUsesTheRatioOrTheLeftoverHeight) {
    ImageCoverGeometryInput in;
    in.layout = ImageCoverLayout::vertical;
    in.width = 320;
    in.textHeight = 80;
    in.aspectRatio = 16.0 / 9;
    const auto open = layoutImageCoverCard(in, Qt::LeftToRight);
    EXPECT_EQ(open.picture, QRectF(0, 0, 320, 180));
    EXPECT_EQ(open.size.height(), 180 + 12 + 80 + 20);
    EXPECT_FALSE(open.chevron.has_value());
    in.height = 300;
    // A fixed height replaces the ratio: the text and its spacing, 12 + 80 + 20 = 112, leave 188
    // of 300 instead of 180.
    EXPECT_EQ(layoutImageCoverCard(in, Qt::LeftToRight).picture.height(), 300 - 112);
}

TEST_F(CoverImageTest, CardHidesABlankDescriptionAndItsFlightUnderReducedMotion) {
    ImageCoverCardInput in;
    in.title = QStringLiteral("Optique");
    in.description = QStringLiteral("   ");
    in.heroTag = QStringLiteral("exp-lens");
    in.semanticLabel = QStringLiteral("Optique");
    ImageCoverCard card(in);
    EXPECT_EQ(card.descriptionView(), nullptr);
    EXPECT_EQ(card.pill(), nullptr);
    EXPECT_EQ(card.heroTag(), QStringLiteral("exp-lens"));
    EXPECT_EQ(card.card()->accessibleName(), QStringLiteral("Optique"));
    AppMotion::setPlatformReduced(true);
    // heroTag() follows the motion setting at the time of the call: the same card still gave its
    // tag before the switch.
    EXPECT_FALSE(card.heroTag().has_value());
}

} // namespace
} // namespace orva::ui
