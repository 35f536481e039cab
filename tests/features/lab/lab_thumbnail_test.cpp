// The stage backdrop, the category look-ups, the cover art cache and the thumbnail views.
#include "core/async/post_frame.h"
#include "core/time/manual_clock.h"
#include "features/lab/lab_routes.h"
#include "features/lab/widgets/lab_category_ui.h"
#include "features/lab/widgets/lab_cover_art.h"
#include "features/lab/widgets/lab_stage_backdrop.h"
#include "features/lab/widgets/lab_thumbnail.h"
#include "providers/settings_providers.h"
#include "state/provider_container.h"
#include "ui/cards/cover_image.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/brand_palette.h"

#include <QImage>
#include <QPainter>

#include "support/color_near.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::features::lab;
using lab3d::Brightness;

namespace {

QColor mixed(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

TEST(LabBackdropTest, ColoursFollowThemeAndPlace) {
    const auto& palette = ui::AppPalette::current();
    const ui::AppHue red = labCategoryHue(models::LabCategory::electricity);
    // In the light theme the hue is mixed towards white, and the stage takes more white than a
    // cover: 0.93 against 0.86 at the start. In the dark theme the stage mixes towards
    // backgroundDark and the cover towards navyDeep. With no hue, textSecondary takes its place.
    // The glow differs in opacity as well, 166 of 255 being about 0.65 and 204 being 0.8.
    const struct {
        std::optional<ui::AppHue> hue;
        bool dark, stage;
        QColor start, end, glow;
    } cases[] = {
        {red, false, true, mixed(red.light(), Qt::white, 0.93), mixed(red.light(), Qt::white, 0.74),
         QColor(255, 255, 255, 166)},
        {red, false, false, mixed(red.light(), Qt::white, 0.86),
         mixed(red.light(), Qt::white, 0.52), QColor(255, 255, 255, 204)},
        {red, true, true, mixed(red.light(), palette.backgroundDark, 0.86),
         mixed(red.light(), palette.backgroundDark, 0.66),
         QColor(red.dark().red(), red.dark().green(), red.dark().blue(), 56)},
        {std::nullopt, true, false, mixed(palette.textSecondary, palette.navyDeep, 0.8),
         mixed(palette.textSecondary, palette.navyDeep, 0.48), QColor(0xA3, 0xB4, 0xCC, 107)},
    };
    for (const auto& c : cases) {
        const auto colors = LabStageBackdrop::colorsOf(c.hue, c.dark, c.stage);
        EXPECT_TRUE(orva::test::nearRgba(colors.start, c.start, 1)) << c.dark << c.stage;
        EXPECT_TRUE(orva::test::nearRgba(colors.end, c.end, 1)) << c.dark << c.stage;
        EXPECT_TRUE(orva::test::nearRgba(colors.glow, c.glow, 1)) << c.dark << c.stage;
    }
}

TEST(LabBackdropTest, TheGlowIsCircularInANarrowAreaAndNothingIsPaintedInAnEmptyOne) {
    const auto colors = LabStageBackdrop::colorsOf(std::nullopt, false, false);
    const auto tall = layoutLabBackdrop({50, 100}, colors);
    // For a width of 50, 0.62 of the width is 31, less than the radius of 36. The stretch stays at
    // 1 there, so the glow remains a circle and is not squeezed.
    EXPECT_EQ(tall.glowStretch, 1);
    EXPECT_DOUBLE_EQ(tall.glowRadius, 36);
    EXPECT_EQ(tall.glowCentre, QPointF(25, 84));
    const auto wide = layoutLabBackdrop({300, 100}, colors);
    // In a wide area the stretch carries the glow sideways until its half-width is 0.62 of the
    // width, here 186.
    EXPECT_DOUBLE_EQ(wide.glowRadius * wide.glowStretch, 0.62 * 300);
    EXPECT_TRUE(layoutLabBackdrop({0, 100}, colors).area.isEmpty());

    // The image starts fully transparent, so any paint at all would leave some alpha at the pixel
    // read below.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLabBackdrop(painter, layoutLabBackdrop({0, 40}, colors));
    // Ends painting before the image is read, so that whatever was drawn has reached its pixels.
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
}

TEST(LabBackdropTest, OnlyNewColoursRepaint) {
    LabStageBackdrop backdrop(std::nullopt, false, false);
    // Setting the look it already has must not count as a repaint; only the change to dark below
    // does.
    backdrop.setLook(std::nullopt, false);
    EXPECT_EQ(backdrop.repaints(), 0);
    backdrop.setLook(std::nullopt, true);
    EXPECT_EQ(backdrop.repaints(), 1);
}

TEST(LabCategoryTest, CategoriesComeFromTheRegistry) {
    EXPECT_EQ(labCategoryOf(QStringLiteral("rc-circuit")), models::LabCategory::electricity);
    // An unknown slug is not an error: it has no category and gets the light stage.
    EXPECT_EQ(labCategoryOf(QStringLiteral("nope")), std::nullopt);
    EXPECT_FALSE(labDarkStageOf(QStringLiteral("nope")));
    EXPECT_FALSE(labDarkStageOf(QStringLiteral("rc-circuit")));
    EXPECT_EQ(labCategoryHue(models::LabCategory::chemistry).name, QStringLiteral("sky"));
    EXPECT_EQ(labCategoryHue(models::LabCategory::chemistry).role, ui::HueRole::accent);
    EXPECT_EQ(labCategoryHue(models::LabCategory::heat).name, QStringLiteral("orange"));
}

TEST(LabCoverArtTest, SizesAndLabelScales) {
    // The width is the screen less 32, kept between 1 and 640, and the height is 9/16 of it. A
    // screen of 375 gives 343 by 192.9375, one of 1200 stops at 640 by 360, and one of 20 would
    // give -12 and is raised to 1.
    const struct {
        qreal screen;
        QSizeF size;
    } sizes[] = {{375, {343, 192.9375}}, {1200, {640, 360}}, {20, {1, 0.5625}}};
    for (const auto& s : sizes)
        EXPECT_EQ(labCoverArtSize(s.screen), s.size) << s.screen;
    // The scale is the first argument over 331, times the second over the third, held between 0.3
    // and 1. So 1.4 is cut to 1, 33.1 gives 0.1 and is raised to 0.3, and 331 with 2 and 4 gives
    // 0.5.
    EXPECT_EQ(labCoverLabelScale(331 * 1.4, 1, 1), 1.0);
    EXPECT_EQ(labCoverLabelScale(33.1, 1, 1), 0.3);
    EXPECT_DOUBLE_EQ(labCoverLabelScale(331, 2, 4), 0.5);
    // The key holds whole pixels, the height of 192.9375 being rounded to 193, so sizes that round
    // alike share an entry.
    EXPECT_EQ(LabCoverArtCache::keyOf(QStringLiteral("rc-circuit"), Brightness::light,
                                      labCoverArtSize(375)),
              QStringLiteral("rc-circuit|light|343x193"));
}

// Gives the cache a renderer that records its calls and a queue the test drains by hand. The cache
// is declared last and so destroyed first, while the scheduler and the list its functions use
// still exist.
struct CacheTest : ::testing::Test {
    core::ManualPostFrameScheduler frames;
    QStringList rendered;
    std::optional<QString> failFor;
    std::shared_ptr<LabCoverArtCache> cache = std::make_shared<LabCoverArtCache>(
        [this](const QString& slug, const QSizeF& size, qreal ratio, Brightness) {
            // Throws before the call is recorded, so a failed drawing does not appear in rendered.
            if (failFor == slug)
                throw std::runtime_error("no canvas");
            rendered << QStringLiteral("%1@%2").arg(slug).arg(ratio);
            // The image has device pixels: the logical size multiplied by the ratio.
            QImage image(size.toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return std::optional(image);
        },
        [this](std::function<void()> task) { frames.addPostFrameCallback(std::move(task)); });
};

TEST_F(CacheTest, EntriesByBrightnessAndSizeNotRatio) {
    const auto slug = QStringLiteral("rc-circuit");
    const auto light = cache->request(slug, Brightness::light, {100, 50}, 1);
    // The pixel ratio is not part of the key, so asking again at 3 returns the same entry and
    // queues no second drawing. The list checked after the frame shows ratio 1 twice, once for
    // each brightness.
    EXPECT_EQ(cache->request(slug, Brightness::light, {100, 50}, 3), light);
    cache->request(slug, Brightness::dark, {100, 50}, 1);
    EXPECT_EQ(cache->keys().size(), 2);
    EXPECT_FALSE(light->image());
    frames.drawFrame(); // rendered after the frame
    EXPECT_EQ(rendered, (QStringList{"rc-circuit@1", "rc-circuit@1"}));
    ASSERT_TRUE(light->image());

    // A width below one pixel and a slug that is not registered both get an entry, so the count
    // goes from two to four, but neither queues a drawing.
    cache->request(slug, Brightness::light, {0.6, 200}, 1);
    cache->request(QStringLiteral("not-a-lab"), Brightness::light, {100, 50}, 1);
    EXPECT_EQ(frames.pending(), 0);
    EXPECT_EQ(cache->keys().size(), 4);
}

TEST_F(CacheTest, TheLeastRecentEntryGoesAndAShownPictureStays) {
    const auto slug = QStringLiteral("rc-circuit");
    // This entry is drawn and shown in a view before the cache fills up, so that its eviction can
    // later be checked against a picture in use.
    const auto first = cache->request(slug, Brightness::light, {10, 10}, 1);
    frames.drawFrame();
    RenderedThumbnail view(new QWidget);
    view.setNotifier(first);
    ASSERT_TRUE(view.showsImage());

    // Adds widths 11 to 25, which together with width 10 makes the full 16 entries.
    for (int i = 1; i < 16; ++i)
        cache->request(slug, Brightness::light, {10.0 + i, 10}, 1);
    // A hit moves the entry to the recent end. Without this request width 10 would be the oldest
    // and would be evicted next in place of width 11.
    cache->request(slug, Brightness::light, {10, 10}, 1); // the newest again
    cache->request(slug, Brightness::light, {99, 10}, 1); // the 17th evicts 11x10
    EXPECT_EQ(cache->keys().size(), 16);
    EXPECT_FALSE(cache->keys().contains(QStringLiteral("rc-circuit|light|11x10")));
    // The keys are listed from least to most recently used, so the newest comes last.
    EXPECT_EQ(cache->keys().last(), QStringLiteral("rc-circuit|light|99x10"));

    // Twenty dark sizes push out the 16 light entries and then the first four dark ones, leaving
    // 16 that have not been drawn.
    for (int i = 0; i < 20; ++i)
        cache->request(slug, Brightness::dark, {10.0 + i, 10}, 1);
    frames.drawFrame(); // only the entries still cached render
    // One drawing from the first frame and one for each of the 16 survivors; the entries evicted
    // while waiting cost nothing.
    EXPECT_EQ(rendered.size(), 1 + 16);
    cache->dispose();
    // The view's entry was evicted and the cache is now disposed, yet the picture stays, so a
    // thumbnail on screen does not go blank when the cache lets go of it.
    EXPECT_TRUE(view.showsImage());
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(CacheTest, ARenderErrorIsLoggedAndLeavesTheGlyph) {
    // Static because qInstallMessageHandler takes a plain function pointer, so the lambda cannot
    // capture a local list. It is cleared in case the test runs more than once in a process.
    static QStringList lines;
    lines.clear();
    failFor = QStringLiteral("rc-circuit");
    const auto entry = cache->request(*failFor, Brightness::light, {10, 10}, 1);
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    // The exception has to be caught within the queued task; if it escaped, it would leave
    // drawFrame and end the test here.
    frames.drawFrame();
    // The earlier handler is put back before any assertion, since a failed ASSERT returns at once
    // and would leave this one installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(entry->image());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[lab] cover art of rc-circuit failed: no canvas"));
}

TEST(LabCoverArtTest, ARegisteredSlugRendersItsScene) {
    const auto image =
        renderLabCoverArt(QStringLiteral("rc-circuit"), {160, 90}, 2, Brightness::light);
    ASSERT_TRUE(image);
    // The size asked for is logical, so 160 by 90 at a ratio of 2 comes out as 320 by 180 pixels.
    EXPECT_EQ(image->size(), QSize(320, 180));
    EXPECT_FALSE(renderLabCoverArt(QStringLiteral("not-a-lab"), {160, 90}, 1, Brightness::light));
    // The floor is gone: a corner shows the backdrop through.
    EXPECT_EQ(image->pixelColor(0, 0).alpha(), 0);
}

TEST(LabThumbnailTest, GlyphsBySlug) {
    EXPECT_EQ(ExperimentGlyphInput::forSlug(QStringLiteral("rl-circuit"), false).glyph,
              QStringLiteral("magnet"));
    const auto unknown = ExperimentGlyphInput::forSlug(QStringLiteral("not-a-lab"), false);
    EXPECT_FALSE(unknown.glyph);
    EXPECT_FALSE(unknown.category);
    // The drawn scene needs both lengths. With one of them absent the glyph is chosen, as it is
    // when the second flag is false.
    EXPECT_EQ(labThumbnailContentOf(true, true, 100.0, std::nullopt), LabThumbnailContent::glyph);
    EXPECT_EQ(labThumbnailContentOf(true, true, 100.0, 50.0), LabThumbnailContent::rendered);
    EXPECT_EQ(labThumbnailContentOf(true, false, 100.0, 50.0), LabThumbnailContent::glyph);
}

// The container keeps pointers to the clock and the scheduler, and the context refers to the
// container. Members are destroyed in reverse order, so this order of declaration keeps each one
// alive for as long as it is used.
struct ThumbnailViewTest : ::testing::Test {
    core::ManualClock clock;
    core::ManualPostFrameScheduler frames;
    bool rendering = true; // what labThumbnailsEnabledProvider gives when next built
    // The override reads rendering when the provider is built, so changing the field has no effect
    // until the provider is invalidated.
    state::ProviderContainer container{
        {providers::postFrameSchedulerProvider.overrideWithValue(
             static_cast<core::PostFrameScheduler*>(&frames)),
         labThumbnailsEnabledProvider.overrideWith([this](state::Ref&) { return rendering; })},
        &clock};
    ui::ScreenContext context{container, frames};
};

TEST_F(ThumbnailViewTest, AThumbnailShowsItsGlyphThenItsScene) {
    LabThumbnail unknown(context, QStringLiteral("not-a-lab"));
    // With an unregistered slug there is no scene to draw, so the view for one is not created at
    // all.
    EXPECT_EQ(unknown.rendered(), nullptr);
    EXPECT_FALSE(unknown.glyph()->input().glyph);

    LabThumbnail thumb(context, QStringLiteral("rc-circuit"));
    // The size decides which picture is requested, and show() is needed because isVisible() is
    // false for a child of a hidden widget.
    thumb.resize(160, 90);
    thumb.show();
    ASSERT_NE(thumb.rendered(), nullptr);
    EXPECT_FALSE(thumb.rendered()->showsImage());
    EXPECT_TRUE(thumb.rendered()->fallback()->isVisible());
    // Drawing waits for the end of the frame, so the fallback is what shows until this call.
    frames.drawFrame();
    EXPECT_TRUE(thumb.rendered()->showsImage());
    EXPECT_FALSE(thumb.rendered()->fallback()->isVisible());
}

TEST_F(ThumbnailViewTest, AThumbnailFollowsTheCacheAndTheSwitch) {
    LabThumbnail thumb(context, QStringLiteral("rc-circuit"));
    thumb.resize(160, 90);
    thumb.show();
    frames.drawFrame();
    ASSERT_TRUE(thumb.rendered()->showsImage());

    // The cache made afresh (the old one disposed once a later view reads the new one): a new
    // size is drawn by the new cache.
    container.invalidate(labCoverArtCacheProvider);
    LabThumbnail later(context, QStringLiteral("rc-circuit"));
    thumb.resize(200, 100);
    frames.drawFrame();
    // The view must have moved to an entry that gets drawn; one left waiting on the disposed cache
    // would have no image after the frame.
    ASSERT_TRUE(thumb.rendered()->notifier());
    EXPECT_TRUE(thumb.rendered()->notifier()->image());

    // Rendering switched off, then on again: the glyph, then the scene.
    rendering = false;
    container.invalidate(labThumbnailsEnabledProvider);
    // The switch takes effect as soon as the provider is invalidated, with no frame in between.
    // The view for the scene is gone and the glyph becomes the direct child of the backdrop.
    EXPECT_EQ(thumb.rendered(), nullptr);
    EXPECT_EQ(thumb.backdrop()->child(), thumb.glyph());
    EXPECT_TRUE(thumb.glyph()->isVisible());
    thumb.resize(180, 90); // a size not drawn yet: the glyph stands in until it is
    rendering = true;
    container.invalidate(labThumbnailsEnabledProvider);
    // The view for the scene is back straight away, but its picture is still queued, so the glyph
    // remains visible until the next frame.
    ASSERT_NE(thumb.rendered(), nullptr);
    EXPECT_TRUE(thumb.glyph()->isVisible());
    frames.drawFrame();
    EXPECT_TRUE(thumb.rendered()->showsImage());
    EXPECT_FALSE(thumb.glyph()->isVisible());
}

TEST_F(ThumbnailViewTest, CoverImagesShowTheLabThumbnailOnceInstalled) {
    // Must come before the cover is built, because this call is what makes CoverImage use a
    // LabThumbnail for a lab slug.
    installLabRoutes(context);
    ui::CoverImageInput input;
    input.slug = QStringLiteral("rc-circuit");
    ui::CoverImage cover(context, input);
    EXPECT_NE(dynamic_cast<LabThumbnail*>(cover.picture()), nullptr);
}

} // namespace
